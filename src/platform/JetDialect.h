#pragma once

#include "platform/Database.h"

#include <QString>

struct sqlite3;

// What Jet did that SQLite does not, for the statements the program writes.

// Registers Jet's SQL functions (iif, Val, Mid, Left, Right, Len, Instr,
// UCase, LCase), gbklen for the length checks of text columns, a like()
// with Jet's wildcards that SQLite then uses for every LIKE, and a glob() in
// the place of the engine's, which can take exponential time.
void RegisterJetFunctions(sqlite3* db);
// Whether pName (any case) is one of those functions.
bool IsJetFunction(const char* pName);

// Adapts a table or index definition to Jet's behaviour: every text column
// compares without case and a Char(n)/Text(n) column refuses a text longer than
// n GBK bytes; an index named like its table gets a name of its own, as SQLite
// keeps both in one namespace. Comments before the statement stay as they
// are. Other statements come back unchanged.
QString AdaptJetStatement(const QString& strSql);

// The elements of a table definition's bracketed list (column definitions and
// table constraints), split at the commas outside brackets and quotes.
QStringList SplitTableElements(const QString& strBody);
// True when an element is a table constraint rather than a column.
bool IsTableConstraint(const QString& strElement);
// The column an element defines, without quotes; "" for a table constraint.
QString ColumnNameOf(const QString& strElement);

// The field type that a declared column type stands for, and its length.
FieldType FieldTypeOf(const QString& strDeclared, int* pSize = nullptr);

// Jet's Like: '*' any run, '?' one character, '#' one digit, '[list]' one of
// the list (ranges a-z, '!' in front negates); letters without case.
bool JetLikeMatch(const QString& strText, const QString& strPattern);

// Jet's Val: the number at the start of a text, blanks ignored, 0 when none.
double JetVal(const QString& strText);
