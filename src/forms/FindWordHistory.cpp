/*
 * Keeps each word group as rows numbered from the newest at 0, and the whole-cell flag as a single
 * row; a null database reads as empty or false and ignores writes.
 */
#include "forms/FindWordHistory.h"

#include "common/QkString.h"
#include "common/SysCsTabRow.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

QStringList FindWordHistory::Read(Database* pDb, int nCs)
{
    QStringList words;
    if (!pDb)
        return words;
    Statement stmt = pDb->prepare(QStringLiteral("Select CsVal From SysCsTab Where Cs=? Order By CsN"));
    stmt.bind(1, nCs);
    while (stmt.step())
        words.append(stmt.textValue(0));
    return words;
}

void FindWordHistory::Add(Database* pDb, int nCs, const QString& strWord)
{
    if (!pDb || strWord.isEmpty())
        return;
    // Cut before the comparison, so a long word matches the cut form stored earlier.
    const QString word = LeftGbkBytes(strWord, kMaxWordBytes);
    for (const QString& known : Read(pDb, nCs))
        if (known.compare(word, Qt::CaseInsensitive) == 0)
            return;
    Transaction trans(*pDb);
    // Shifting frees number 0 for the new word. A full group of 51 then holds 1 to 51; the delete
    // removes 51, and the insert makes it 51 rows again.
    pDb->execute(QStringLiteral("Update SysCsTab Set CsN=CsN+1 Where Cs=?"), {nCs});
    pDb->execute(QStringLiteral("Delete From SysCsTab Where Cs=? And CsN>=?"), {nCs, kMaxWords});
    CSysCsTabRow row;
    row.Set(nCs, 0, QString(), word);
    CSysCsTabRow(pDb).Insert(row);
    trans.commit();
}

bool FindWordHistory::ReadWholeCell(Database* pDb)
{
    return pDb && CSysCsTabRow(pDb).GetDouble(CS_WHOLE_CELL, 0) > 0;
}

void FindWordHistory::WriteWholeCell(Database* pDb, bool bWholeCell)
{
    if (!pDb)
        return;
    CSysCsTabRow row;
    row.Set(CS_WHOLE_CELL, 0, QString(), bWholeCell ? QStringLiteral("1") : QStringLiteral("0"));
    CSysCsTabRow(pDb).Replace(row);
}
