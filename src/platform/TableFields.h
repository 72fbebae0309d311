#pragma once

#include <QString>

class Database;

// Adding and dropping a table's fields, as DAO's field collection did. Table
// and field names come from the program's own constants; both are checked
// against the schema before they reach a statement.

// Adds strField of strType ("CHAR(100)", "LONG", ...) to strTable. A text
// field gets the same Jet adaptation as in a created table (case-blind
// comparison and the GBK length check). Throws DatabaseError when the table is
// missing or already has the field.
void AddField(Database& db, const QString& strTable, const QString& strField, const QString& strType);

// Drops strField from strTable. SQLCipher's engine cannot drop a column, so
// the table is rebuilt in one transaction without it: every row, every other
// column's definition (with its Jet adaptation), the table constraints and the
// indexes are kept. Throws DatabaseError, leaving the table as it was, when the
// table or field is missing, the field is the table's only one, or an index or
// a table constraint uses it (as Jet refuses to drop an indexed field).
void DropField(Database& db, const QString& strTable, const QString& strField);
