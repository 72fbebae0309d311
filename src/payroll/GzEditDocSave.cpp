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
    bool bStored = false;
    WrittenSince since = WrittenSince::Nobody;
    std::optional<QString> error;
    RunWaiting([&] {
        if (!m_bComputed)
            CalculateColumns();
        try {
            refused = WriteChanges(bStored, since);
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    });
    if (error) {
        ShowMessage(QStringLiteral("工资表存盘失败，已存的数据未改变：") + *error, Msg::Ok | Msg::IconError);
        return false;
    }
    if (!refused.isEmpty())
        return !ReloadAfterRefusal(refused, bStored);
    return since == WrittenSince::Nobody || !ReloadAfterWrites(since);
}

// A number cell is stored when its amount is at least 0.001 either way, a
// text cell with its first 40 GBK bytes when they are not empty. A cell
// that still holds what was stored is no change, even where it would not be
// stored so (an amount below 0.001, a longer text). The change handed on is
// one object, filled again for each cell: only the employee's fields stay
// from cell to cell of a row.
void CGzEditDoc::visitChanges(const std::function<bool(const GzValChange&, const ChangedCell&)>& visit) const
{
    for (const GzValChange& change : m_arrUnbound)
        if (!visit(change, {-1, -1, false}))
            return;
    const int nCodeCol = FindShownColumn(KIND_CODE);
    if (nCodeCol < 0)
        return;
    struct Item
    {
        int nItem;
        int nCol;
        int nSlot; // in a row's amounts; -1 for a text item
        bool bComputed;
    };
    QList<Item> items;
    for (const auto& [nItem, nCol] : shownItemColumns())
        items.append({nItem, nCol, m_arrAmountSlot[nCol], m_computedItems.contains(nItem)});
    std::stable_partition(items.begin(), items.end(), [](const Item& item) { return !item.bComputed; });
    const int nNameCol = FindShownColumn(KIND_NAME);
    const int nNameSlot = textSlot(nNameCol >= 0 ? nNameCol : ShownCols());
    const int nCodeSlot = textSlot(nCodeCol), nDeptSlot = textSlot(ShownCols() + 1);
    GzValChange change;
    for (int r = 0; r < Rows().size(); ++r) {
        const QStringList& row = Rows()[r];
        const size_t nRowAmounts = size_t(r) * size_t(m_nAmountSlots);
        bool bRowTaken = false;
        for (const Item& item : std::as_const(items)) {
            if (item.nSlot >= 0) {
                const size_t i = nRowAmounts + size_t(item.nSlot);
                const double dOld = m_aStoredAmounts[i], dNew = m_aAmounts[i];
                const bool bOld = !std::isnan(dOld), bNew = std::fabs(dNew) >= 0.001;
                if ((bOld && dNew == dOld) || (!bOld && !bNew))
                    continue;
                change.bOld = bOld;
                change.dOldMy = dOld;
                change.nRowid = m_aRowids[i];
                change.bNew = bNew;
                change.dMy = dNew;
                change.bText = false;
                change.strOldSy.clear();
                change.strSy.clear();
            } else if (!textChange(r, item.nCol, change)) {
                continue;
            }
            if (!bRowTaken) {
                change.strCode = row[nCodeSlot];
                change.strName = row[nNameSlot];
                change.strDept = row[nDeptSlot];
                bRowTaken = true;
            }
            change.nCol = item.nItem;
            change.bHeldTwice =
                !m_heldTwice.isEmpty() && m_heldTwice.contains(qsizetype(r) * ShownCols() + item.nCol);
            if (!visit(change, {r, item.nCol, item.bComputed}))
                return;
        }
    }
}

bool CGzEditDoc::textChange(int nRow, int nCol, GzValChange& change) const
{
    const QString& strText = Rows()[nRow][textSlot(nCol)];
    const auto it = m_storedTexts.constFind(qsizetype(nRow) * ShownCols() + nCol);
    const bool bOld = it != m_storedTexts.cend();
    if (bOld && it->strText == strText)
        return false;
    const QString strSy = FromGbk(TrimBrokenDbcsTail(ToGbk(strText).left(kTextBytes)));
    const bool bNew = !strSy.isEmpty();
    if ((bOld && bNew && strSy == it->strText) || (!bOld && !bNew))
        return false;
    change.bText = true;
    change.bOld = bOld;
    change.strOldSy = bOld ? it->strText : QString();
    change.nRowid = bOld ? it->nRowid : 0;
    change.dOldMy = 0;
    change.bNew = bNew;
    change.strSy = strSy;
    change.dMy = 0;
    return true;
}

// The empty cells are known to be empty in GzVal as well while nothing has
// written to the file since the table read or wrote it; after a save that
// found the file written by another, they are not, until the table is read
// again. Then an employee's changes are stored together or not at all: his
// computed items were computed from all his typing, and one refused typed
// change would leave them wrong beside the others. A row's cells are
// written together, as its values lie together in the file.
QList<GzRefusedChange> CGzEditDoc::WriteChanges(bool& bStored, WrittenSince& since)
{
    bStored = false;
    since = WrittenSince::Nobody;
    bool bAny = false;
    visitChanges([&bAny](const GzValChange&, const ChangedCell&) { return !(bAny = true); });
    if (!bAny)
        return {};
    struct Written
    {
        int nRow;
        int nCol;
        qint64 nRowid;
    };
    std::vector<Written> written;
    QList<GzRefusedChange> refused; // an employee's items together, in the table's order
    int nRow = -1;                  // the row being written
    bool bRowRefused = false;
    QList<GzRefusedChange> rowTyped; // the row's typed changes written so far
    size_t nRowWrites = 0;           // and all its cells written
    ChangeMark mark;
    {
        Transaction trans(*Db());
        const ChangeMark before = Db()->changeMark();
        const bool bUnchanged = before == m_mark;
        if (!bUnchanged)
            since = before.nConnection == m_mark.nConnection && before.nOthers == m_mark.nOthers
                        ? WrittenSince::ThisProgram
                        : WrittenSince::AnotherProgram;
        GzValChangeWriter writer(m_strMonth, m_strFormat, m_arrDepartments, bUnchanged, Db());
        const QSet<int> changedItems = bUnchanged ? QSet<int>() : itemsChangedSinceRead();
        std::optional<Transaction> rowTrans; // where another program wrote: the row's savepoint
        const auto caption = [this](const ChangedCell& cell) {
            return Template().m_arrColumns[ShownIndex()[cell.nCol]].Caption();
        };
        // A row's typed cells come before its computed ones.
        visitChanges([&](const GzValChange& change, const ChangedCell& cell) {
            if (cell.nRow < 0) {
                writer.RemoveUnbound(change);
                bStored = true;
                return true;
            }
            if (cell.nRow != nRow) {
                if (rowTrans)
                    rowTrans->commit();
                rowTrans.reset();
                if (!bUnchanged)
                    rowTrans.emplace(*Db());
                nRow = cell.nRow;
                bRowRefused = false;
                rowTyped.clear();
                nRowWrites = 0;
            }
            if (bRowRefused) {
                if (!cell.bComputed)
                    refused.append({change, caption(cell)});
                return true;
            }
            qint64 nRowid = 0;
            if (!changedItems.contains(change.nCol) && writer.Write(change, &nRowid)) {
                written.push_back({cell.nRow, cell.nCol, nRowid});
                ++nRowWrites;
                if (!cell.bComputed)
                    rowTyped.append({change, caption(cell)});
                return true;
            }
            if (rowTrans) {
                rowTrans.reset();
                written.resize(written.size() - nRowWrites);
                refused += rowTyped;
            }
            refused.append({change, caption(cell), cell.bComputed});
            bRowRefused = !bUnchanged || !cell.bComputed;
            return true;
        });
        if (rowTrans)
            rowTrans->commit();
        rowTrans.reset();
        trans.commit();
        if (bUnchanged)
            mark = {before.nConnection, before.nOthers, Db()->changeMark().nOwn};
    }
    m_arrUnbound.clear();
    bStored = bStored || !written.empty();
    for (const Written& w : written)
        takeStored(w.nRow, w.nCol, w.nRowid);
    m_mark = mark;
    return refused;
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
