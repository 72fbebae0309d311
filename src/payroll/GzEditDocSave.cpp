// The salary table's save: the cells that differ from what GzVal held when
// the table was loaded or last saved, written where GzVal still holds that.
#include "payroll/GzEditDoc.h"

#include "common/QkString.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

#include <cmath>
#include <limits>

bool CGzEditDoc::SaveData(bool bCheckOnly)
{
    if (UpdateReadOnly()) {
        ShowMessage(QStringLiteral("该文档是只读的，不能存盘！"), Msg::Ok | Msg::IconError);
        return true;
    }
    if (bCheckOnly)
        return false;
    if (!m_bComputed)
        CalculateColumns();
    try {
        if (WriteChanges())
            return true;
    } catch (const DatabaseError& e) {
        ShowMessage(QStringLiteral("工资表存盘失败，已存的数据未改变：") + e.message(),
                    Msg::Ok | Msg::IconError);
        return false;
    }
    ShowMessage(QStringLiteral("工资表已被其他用户修改，请重新打开后再修改。"), Msg::Ok | Msg::IconWarning);
    return false;
}

// A number cell is stored when its amount is at least 0.001 either way, a
// text cell with its first 40 GBK bytes when they are not empty. A cell
// that still holds what was stored is no change, even where it would not be
// stored so (an amount below 0.001, a longer text).
QList<GzValChange> CGzEditDoc::CollectChanges(QList<std::pair<int, int>>* pCells) const
{
    QList<GzValChange> changes = m_arrUnbound;
    QList<std::pair<int, int>> cells(changes.size(), {-1, -1});
    const int nCodeCol = FindShownColumn(KIND_CODE);
    if (nCodeCol < 0) {
        if (pCells)
            *pCells = cells;
        return changes;
    }
    const QList<std::pair<int, int>> items = shownItemColumns();
    for (int r = 0; r < Rows().size(); ++r) {
        const QStringList& row = Rows()[r];
        for (const auto& [nItem, nCol] : items) {
            GzValChange change;
            change.strCode = row[nCodeCol];
            change.strDept = row[ShownCols() + 1];
            change.nCol = nItem;
            change.bText = amountIndex(r, nCol) < 0;
            change.bHeldTwice =
                !m_heldTwice.isEmpty() && m_heldTwice.contains(qsizetype(r) * ShownCols() + nCol);
            if (!change.bText) {
                const size_t i = size_t(amountIndex(r, nCol));
                change.dOldMy = m_aStoredAmounts[i];
                change.bOld = !std::isnan(change.dOldMy);
                change.dMy = m_aAmounts[i];
                change.bNew = std::fabs(change.dMy) >= 0.001;
                if ((change.bOld && change.dMy == change.dOldMy) || (!change.bOld && !change.bNew))
                    continue;
            } else {
                const auto it = m_storedTexts.constFind(qsizetype(r) * ShownCols() + nCol);
                change.bOld = it != m_storedTexts.cend();
                if (change.bOld && *it == row[nCol])
                    continue;
                change.strOldSy = change.bOld ? *it : QString();
                change.strSy = FromGbk(TrimBrokenDbcsTail(ToGbk(row[nCol]).left(kTextBytes)));
                change.bNew = !change.strSy.isEmpty();
                if ((change.bOld && change.bNew && change.strSy == change.strOldSy) ||
                    (!change.bOld && !change.bNew))
                    continue;
            }
            changes.append(change);
            cells.append({r, nCol});
        }
    }
    if (pCells)
        *pCells = cells;
    return changes;
}

bool CGzEditDoc::WriteChanges()
{
    QList<std::pair<int, int>> cells;
    const QList<GzValChange> changes = CollectChanges(&cells);
    if (changes.isEmpty())
        return true;
    QList<bool> written;
    {
        Transaction trans(*Db());
        GzValChange::WriteAll(m_strMonth, m_strFormat, changes, written, Db());
        trans.commit();
    }
    m_arrUnbound.clear();
    bool bAll = true;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        // A value of an employee not in the table that is gone already is
        // no conflict: nobody edits it here.
        if (written[i])
            takeStored(cells[i].first, cells[i].second, changes[i]);
        else if (cells[i].first >= 0)
            bAll = false;
    }
    return bAll;
}

void CGzEditDoc::takeStored(int nRow, int nCol, const GzValChange& change)
{
    if (nRow < 0)
        return;
    if (!change.bText) {
        m_aStoredAmounts[size_t(amountIndex(nRow, nCol))] =
            change.bNew ? change.dMy : std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const qsizetype nKey = qsizetype(nRow) * ShownCols() + nCol;
    if (change.bNew)
        m_storedTexts.insert(nKey, change.strSy);
    else
        m_storedTexts.remove(nKey);
}
