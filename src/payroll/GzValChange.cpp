// Writing a salary table's changed cells without overwriting a second
// program's changes: every statement names the old value it replaces, and a
// statement that finds another one changes nothing.
#include "payroll/GzValChange.h"

#include "common/QkNumber.h"
#include "platform/Database.h"
#include "platform/Statement.h"

namespace {
// ?1 month, ?2 employee, ?3 format, ?4 item code, then the old value: ?5 the
// amount of a number item, ?6 the text of a text item (the other one null).
constexpr const char* kStillHeld = " Where TT=?1 And KNO=?2 And FMT=?3 And COL=?4 And "
                                   "(?5 Is Null Or Coalesce(My,0)=?5) And "
                                   "(?6 Is Null Or Coalesce(RTrim(Sy),'')=?6)";

void bindKey(Statement& stmt, const QString& strMonth, const QString& strFormat, const GzValChange& change)
{
    stmt.bind(1, strMonth);
    stmt.bind(2, change.strCode);
    stmt.bind(3, strFormat);
    stmt.bind(4, GetZeroPaddedText(change.nCol, 2));
}

void bindOldValue(Statement& stmt, const GzValChange& change)
{
    if (change.bText) {
        stmt.bindNull(5);
        stmt.bind(6, change.strOldSy);
    } else {
        stmt.bind(5, change.dOldMy);
        stmt.bindNull(6);
    }
}

void bindNewValue(Statement& stmt, int nFirst, const GzValChange& change)
{
    stmt.bind(nFirst, change.strDept);
    stmt.bind(nFirst + 1, change.bText ? 0.0 : change.dMy);
    stmt.bind(nFirst + 2, change.bText ? change.strSy : QString());
}

// Runs stmt for change; whether it wrote a row.
bool run(Statement& stmt, const QString& strMonth, const QString& strFormat, const GzValChange& change,
         Database* pDb)
{
    stmt.reset();
    bindKey(stmt, strMonth, strFormat, change);
    if (change.bOld)
        bindOldValue(stmt, change);
    if (change.bNew)
        bindNewValue(stmt, change.bOld ? 7 : 5, change);
    stmt.exec();
    return pDb->changes() > 0;
}
} // namespace

void GzValChange::WriteAll(const QString& strMonth, const QString& strFormat,
                           const QList<GzValChange>& changes, QList<bool>& written, Database* pDb)
{
    written.clear();
    // Writing DW costs half as much again as the value, even where it stays
    // as it is (the row moves in the department index), and writing Sy with
    // an amount costs as much again: a row is first written without what
    // already reads as the full update would write it.
    Statement amountOnly = pDb->prepare(QStringLiteral("Update GzVal Set My=?8") + QLatin1String(kStillHeld) +
                                        QStringLiteral(" And DW=?7 Collate Binary And Sy=?9 Collate Binary"));
    Statement keepDept =
        pDb->prepare(QStringLiteral("Update GzVal Set My=?8,Sy=?9") + QLatin1String(kStillHeld) +
                     QStringLiteral(" And DW=?7 Collate Binary"));
    Statement update =
        pDb->prepare(QStringLiteral("Update GzVal Set DW=?7,My=?8,Sy=?9") + QLatin1String(kStillHeld));
    Statement remove = pDb->prepare(QStringLiteral("Delete From GzVal") + QLatin1String(kStillHeld));
    Statement insert = pDb->prepare(QStringLiteral(
        "Insert Into GzVal (TT,KNO,DW,FMT,COL,My,Sy) Select ?1,?2,?5,?3,?4,?6,?7 Where Not Exists "
        "(Select 1 From GzVal Where TT=?1 And KNO=?2 And FMT=?3 And COL=?4)"));
    for (const GzValChange& change : changes) {
        if (!change.bOld && !change.bNew) {
            written.append(true);
            continue;
        }
        const bool bNarrow = change.bOld && change.bNew &&
                             run(change.bText ? keepDept : amountOnly, strMonth, strFormat, change, pDb);
        if (bNarrow && !change.bHeldTwice) {
            written.append(true);
            continue;
        }
        // After a narrow write this finds only the other rows still holding
        // the old value.
        Statement& stmt = !change.bOld ? insert : change.bNew ? update : remove;
        const bool bFull = run(stmt, strMonth, strFormat, change, pDb);
        written.append(bNarrow || bFull);
    }
}
