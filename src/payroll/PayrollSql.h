#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>

class Database;

// What the payroll records share: the document types whose templates follow
// the salary formats, the refusal box, and the condition that lets a query
// over every month use the month-led indexes.

// Payroll document types whose template number is a salary format's number.
inline constexpr std::array<int, 13> PAYROLL_FORM_FLAGS = {145, 146, 147, 170, 171, 172, 173,
                                                           174, 175, 176, 177, 178, 179};
// The pay slips are numbered by the format as well; their columns are not
// salary items, so only the format renumbering and deletion reach them.
inline constexpr int PAY_SLIP_FORM_FLAG = 148;

// "TT In ('01',...,'12')": every month. The indexes of GzMen and GzVal lead
// with TT, so a query over all months of one code or department probes twelve
// index ranges instead of scanning the year. Months are always "01" to "12".
QString AllMonths(const QString& strColumn = QStringLiteral("TT"));

// Shows a refusal of a record operation in an error box; always false, so
// that the caller can return it.
bool RefuseWrite(const QString& strText);
// Runs write in a transaction, committed when it returns "" and otherwise
// rolled back before its refusal is shown, so that the file is free while
// the box stands. True when committed.
bool WriteOrRefuse(Database* pDb, const std::function<QString()>& write);

// True when the query yields at least one row.
bool RowExists(Database* pDb, const QString& strSql, const QVariantList& params);

// The number value of a code (StrToIntDef with default 0).
int CodeNumber(const QString& strCode);

// text without trailing blanks (Jet returned Char columns so).
QString TrimRight(const QString& text);
QByteArrayView TrimRight(QByteArrayView text);
