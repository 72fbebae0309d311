// The salary table after a save that could not store every change: what it
// left out, and the table read again.
#include "payroll/GzEditDoc.h"

#include "platform/Message.h"

namespace {
constexpr int kNamedEmployees = 10; // employees the message names; the rest are counted
} // namespace

// The question comes only where some refused typing has a cell to stay in.
// The message names the typing only: refused results are computed again over
// the table read again, which leaves it to be saved when they differ.
bool CGzEditDoc::ReloadAfterRefusal(const QList<GzRefusedChange>& refused, bool bStored)
{
    QList<GzRefusedChange> typed;
    for (const GzRefusedChange& r : refused)
        if (!r.bComputed)
            typed.append(r);
    const QHash<int, ItemIdentity> typedUnder = m_readItems;
    Reload();
    const bool bRecomputed = computeStoredAgain();
    const QList<KeptTyping> kept = keptTyping(typed, typedUnder);
    bool bKept = false;
    const QString strReloaded = ReloadedText(bRecomputed);
    if (typed.isEmpty())
        ShowMessage(QStringLiteral("工资表已被其他用户修改，计算栏未能存盘。\n\n") + strReloaded,
                    Msg::Ok | Msg::IconWarning);
    else if (kept.isEmpty())
        ShowMessage(RefusalText(typed, bStored, false, strReloaded), Msg::Ok | Msg::IconWarning);
    else
        bKept = ShowMessage(RefusalText(typed, bStored, true, strReloaded), Msg::YesNo | Msg::IconWarning) ==
                Msg::IdYes;
    if (bKept)
        keepTyping(kept);
    return bKept || bRecomputed;
}

// The clerk's own values are stored, but the window would go on showing the
// other writer's employees, values and the totals as they were before it
// wrote: printed so, they would pay the wrong amounts. The clerk's own other
// window is no other user.
bool CGzEditDoc::ReloadAfterWrites(WrittenSince since)
{
    const std::vector<double> amounts = m_aAmounts;
    const QList<QStringList> rows = Rows();
    Reload();
    const bool bRecomputed = computeStoredAgain();
    const bool bShowsOthers = m_aAmounts != amounts || Rows() != rows || !ColumnsCurrent();
    if (since == WrittenSince::AnotherProgram && bShowsOthers)
        ShowMessage(QStringLiteral("工资表已被其他用户修改，您的修改均已存盘。\n\n") +
                        ReloadedText(bRecomputed),
                    Msg::Ok | Msg::IconInformation);
    else if (bRecomputed)
        ShowMessage(ReloadedText(bRecomputed), Msg::Ok | Msg::IconInformation);
    return bRecomputed;
}

// Columns of items another program changed hold nothing now: the table
// shows the items as they are once opened again.
QString CGzEditDoc::ReloadedText(bool bRecomputed) const
{
    QString text = bRecomputed ? QStringLiteral("工资表已按已存的数据重新读取并重新计算，请再次存盘。")
                               : QStringLiteral("工资表已按已存的数据重新读取。");
    if (!ColumnsCurrent())
        text += QStringLiteral("\n工资项目已被其他用户修改，请重新打开工资表。");
    return text;
}

// Results the save stored beside refused typing may have been computed with
// it, through a column total: computed again over the table read again, they
// leave it to be saved when they differ from the stored ones.
bool CGzEditDoc::computeStoredAgain()
{
    // Columns whose items changed compute nothing until the table is opened
    // again; the save has said so once.
    if (!ColumnsCurrent())
        return false;
    const std::vector<double> amounts = m_aAmounts;
    const QList<QStringList> rows = Rows();
    CalculateColumns();
    if (m_aAmounts == amounts && Rows() == rows)
        return false;
    MarkModified();
    return true;
}

// One line per employee, in the table's order (a save visits an employee's
// cells together): "0002 乙：奖金、备注".
QString CGzEditDoc::RefusalText(const QList<GzRefusedChange>& refused, bool bStored, bool bAsk,
                                const QString& strReloaded)
{
    QStringList lines;
    int nEmployees = 0;
    for (qsizetype i = 0; i < refused.size(); ++i) {
        const GzValChange& change = refused[i].change;
        const bool bNext = i == 0 || change.strCode != refused[i - 1].change.strCode;
        nEmployees += bNext ? 1 : 0;
        if (nEmployees > kNamedEmployees)
            continue;
        if (!bNext) {
            lines.last() += QStringLiteral("、") + refused[i].strItem;
            continue;
        }
        const QString strWho =
            change.strCode.isEmpty() ? QStringLiteral("（无职工）") : change.strCode + u' ' + change.strName;
        lines.append(strWho + QStringLiteral("：") + refused[i].strItem);
    }
    if (nEmployees > kNamedEmployees)
        lines.append(QStringLiteral("……共%1名职工").arg(nEmployees));
    QString strText = QStringLiteral("工资表已被其他用户修改，下列数据未能存盘：\n") + lines.join(u'\n') +
                      (bStored ? QStringLiteral("\n其余修改均已存盘。") : QString()) +
                      QStringLiteral("\n\n") + strReloaded;
    if (bAsk)
        strText += QStringLiteral("是否在本表仍有的单元格中保留未能存盘的输入？\n"
                                  "（是：保留，再次存盘时存入；否：显示已存的数据。）");
    return strText;
}

// A refused change has a cell where its employee, under his code and name,
// and its item, of the same kind, are shown in the table read again; an item
// number another item has taken since the typing is not the typed item.
QList<CGzEditDoc::KeptTyping> CGzEditDoc::keptTyping(const QList<GzRefusedChange>& refused,
                                                     const QHash<int, ItemIdentity>& typedUnder) const
{
    const auto sameItem = [&](int nItem) {
        return typedUnder.contains(nItem) && m_readItems.value(nItem) == typedUnder.value(nItem);
    };
    const int nCodeCol = FindShownColumn(KIND_CODE);
    if (nCodeCol < 0)
        return {};
    QHash<QString, int> rowOf;
    for (int r = 0; r < Rows().size(); ++r)
        rowOf.insert(Rows()[r][textSlot(nCodeCol)], r);
    QHash<int, int> colOf;
    for (const auto& [nItem, nCol] : shownItemColumns())
        colOf.insert(nItem, nCol);
    QList<KeptTyping> kept;
    for (const GzRefusedChange& r : refused) {
        const GzValChange& change = r.change;
        const int nRow = change.strCode.isEmpty() ? -1 : rowOf.value(change.strCode, -1);
        const int nCol = colOf.value(change.nCol, -1);
        if (nRow >= 0 && nCol >= 0 && EmployeeName(nRow) == change.strName && sameItem(change.nCol) &&
            (amountIndex(nRow, nCol) < 0) == change.bText)
            kept.append({nRow, nCol, change});
    }
    return kept;
}

void CGzEditDoc::keepTyping(const QList<KeptTyping>& kept)
{
    const Edit edit(*this, FormChange::Reloaded());
    for (const KeptTyping& k : kept) {
        if (const qsizetype i = amountIndex(k.nRow, k.nCol); i >= 0)
            setAmount(i, k.change.bNew ? k.change.dMy : 0.0);
        else
            MutableRows()[k.nRow][textSlot(k.nCol)] = k.change.bNew ? k.change.strSy : QString();
    }
    m_bComputed = false;
    setModified(true);
}
