// The salary table's save: the cells that differ from what GzVal held when
// the table was loaded or last saved, written where GzVal still holds that.
#include "payroll/GzEditDoc.h"

#include "common/QkString.h"
#include "payroll/GzValChangeWriter.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

bool CGzEditDoc::SaveData(bool bCheckOnly)
{
    if (UpdateReadOnly()) {
        ShowMessage(QStringLiteral("该文档是只读的，不能存盘！"), Msg::Ok | Msg::IconError);
        return true;
    }
    if (bCheckOnly)
        return false;
    QList<GzRefusedChange> refused;
    std::optional<QString> error;
    RunWaiting([&] {
        if (!m_bComputed)
            CalculateColumns();
        try {
            refused = WriteChanges();
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    });
    if (error) {
        ShowMessage(QStringLiteral("工资表存盘失败，已存的数据未改变：") + *error, Msg::Ok | Msg::IconError);
        return false;
    }
    return refused.isEmpty() || !ReloadAfterRefusal(refused);
}

// A number cell is stored when its amount is at least 0.001 either way, a
// text cell with its first 40 GBK bytes when they are not empty. A cell
// that still holds what was stored is no change, even where it would not be
// stored so (an amount below 0.001, a longer text).
void CGzEditDoc::visitChanges(const std::function<bool(const GzValChange&, int, int)>& visit) const
{
    for (const GzValChange& change : m_arrUnbound)
        if (!visit(change, -1, -1))
            return;
    const int nCodeCol = FindShownColumn(KIND_CODE);
    if (nCodeCol < 0)
        return;
    const QList<std::pair<int, int>> items = shownItemColumns();
    const int nNameCol = FindShownColumn(KIND_NAME);
    const int nNameSlot = textSlot(nNameCol >= 0 ? nNameCol : ShownCols());
    for (int r = 0; r < Rows().size(); ++r) {
        const QStringList& row = Rows()[r];
        for (const auto& [nItem, nCol] : items) {
            GzValChange change;
            const qsizetype i = amountIndex(r, nCol);
            if (i >= 0) {
                const double dOld = m_aStoredAmounts[size_t(i)], dNew = m_aAmounts[size_t(i)];
                const bool bOld = !std::isnan(dOld), bNew = std::fabs(dNew) >= 0.001;
                if ((bOld && dNew == dOld) || (!bOld && !bNew))
                    continue;
                change.bOld = bOld;
                change.dOldMy = dOld;
                change.nRowid = m_aRowids[size_t(i)];
                change.bNew = bNew;
                change.dMy = dNew;
            } else {
                const auto it = m_storedTexts.constFind(qsizetype(r) * ShownCols() + nCol);
                change.bOld = it != m_storedTexts.cend();
                if (change.bOld && it->strText == row[textSlot(nCol)])
                    continue;
                if (change.bOld) {
                    change.strOldSy = it->strText;
                    change.nRowid = it->nRowid;
                }
                change.strSy = FromGbk(TrimBrokenDbcsTail(ToGbk(row[textSlot(nCol)]).left(kTextBytes)));
                change.bNew = !change.strSy.isEmpty();
                if ((change.bOld && change.bNew && change.strSy == change.strOldSy) ||
                    (!change.bOld && !change.bNew))
                    continue;
                change.bText = true;
            }
            change.strCode = row[textSlot(nCodeCol)];
            change.strName = row[nNameSlot];
            change.strDept = row[textSlot(ShownCols() + 1)];
            change.nCol = nItem;
            change.bHeldTwice =
                !m_heldTwice.isEmpty() && m_heldTwice.contains(qsizetype(r) * ShownCols() + nCol);
            if (!visit(change, r, nCol))
                return;
        }
    }
}

// The empty cells are known to be empty in GzVal as well while nothing has
// written to the file since the table read or wrote it; after a save that
// found the file written by another, they are not, until the table is read
// again. A row with a typed change that does not fit stores none of its
// computed items: they were computed from that typing, and are computed
// again from what is stored.
QList<GzRefusedChange> CGzEditDoc::WriteChanges()
{
    bool bAny = false;
    visitChanges([&bAny](const GzValChange&, int, int) { return !(bAny = true); });
    if (!bAny)
        return {};
    struct Cell
    {
        int nRow;
        int nCol;
        qint64 nRowid;
    };
    std::vector<Cell> written;
    QList<std::pair<int, GzRefusedChange>> refused; // with its row
    QSet<int> typedRefused;                         // rows
    ChangeMark mark;
    {
        Transaction trans(*Db());
        const ChangeMark before = Db()->changeMark();
        GzValChangeWriter writer(m_strMonth, m_strFormat, m_arrDepartments, before == m_mark, Db());
        const auto write = [&](const GzValChange& change, int nRow, int nCol) {
            qint64 nRowid = 0;
            if (writer.Write(change, &nRowid)) {
                written.push_back({nRow, nCol, nRowid});
                return true;
            }
            refused.append({nRow, {change, Template().m_arrColumns[ShownIndex()[nCol]].Caption()}});
            return false;
        };
        visitChanges([&](const GzValChange& change, int nRow, int nCol) {
            if (nRow < 0)
                writer.RemoveUnbound(change);
            else if (!m_computedItems.contains(change.nCol) && !write(change, nRow, nCol))
                typedRefused.insert(nRow);
            return true;
        });
        if (!m_computedItems.isEmpty())
            visitChanges([&](const GzValChange& change, int nRow, int nCol) {
                if (nRow >= 0 && m_computedItems.contains(change.nCol) && !typedRefused.contains(nRow))
                    write(change, nRow, nCol);
                return true;
            });
        trans.commit();
        if (before == m_mark)
            mark = {before.nConnection, before.nOthers, Db()->changeMark().nOwn};
    }
    m_arrUnbound.clear();
    for (const Cell& w : written)
        takeStored(w.nRow, w.nCol, w.nRowid);
    m_mark = mark;
    // The message names an employee's items together, in the table's order.
    std::stable_sort(refused.begin(), refused.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<GzRefusedChange> out;
    for (const auto& r : std::as_const(refused))
        out.append(r.second);
    return out;
}

void CGzEditDoc::takeStored(int nRow, int nCol, qint64 nRowid)
{
    if (nRow < 0)
        return;
    if (const qsizetype i = amountIndex(nRow, nCol); i >= 0) {
        const double dAmount = m_aAmounts[size_t(i)];
        const bool bStored = std::fabs(dAmount) >= 0.001;
        m_aStoredAmounts[size_t(i)] = bStored ? dAmount : std::numeric_limits<double>::quiet_NaN();
        m_aRowids[size_t(i)] = bStored ? nRowid : 0;
        return;
    }
    const qsizetype nKey = qsizetype(nRow) * ShownCols() + nCol;
    const QString strText = FromGbk(TrimBrokenDbcsTail(ToGbk(Rows()[nRow][textSlot(nCol)]).left(kTextBytes)));
    if (strText.isEmpty())
        m_storedTexts.remove(nKey);
    else
        m_storedTexts.insert(nKey, {strText, nRowid});
}
