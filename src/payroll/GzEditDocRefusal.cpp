// The salary table after a save that could not store every change: what it
// left out, and the table read again.
#include "payroll/GzEditDoc.h"

#include "platform/Message.h"

namespace {
constexpr int kNamedEmployees = 10; // employees the message names; the rest are counted
} // namespace

bool CGzEditDoc::ReloadAfterRefusal(const QList<GzRefusedChange>& refused)
{
    const bool bKeep = ShowMessage(RefusalText(refused), Msg::YesNo | Msg::IconWarning) == Msg::IdYes;
    Reload();
    return bKeep && keepTyping(refused);
}

// One line per employee, in the table's order (a save visits an employee's
// cells together): "0002 乙：奖金、备注".
QString CGzEditDoc::RefusalText(const QList<GzRefusedChange>& refused)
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
    return QStringLiteral("工资表已被其他用户修改，下列数据未能存盘：\n") + lines.join(u'\n') +
           QStringLiteral("\n其余修改均已存盘。\n\n"
                          "现在按已存的数据重新读取工资表。是否在本表仍有的单元格中保留未能存盘的输入？\n"
                          "（是：保留，再次存盘时存入；否：显示已存的数据。）");
}

bool CGzEditDoc::keepTyping(const QList<GzRefusedChange>& refused)
{
    const int nCodeCol = FindShownColumn(KIND_CODE);
    if (nCodeCol < 0)
        return false;
    QHash<QString, int> rowOf;
    for (int r = 0; r < Rows().size(); ++r)
        rowOf.insert(Rows()[r][textSlot(nCodeCol)], r);
    QHash<int, int> colOf;
    for (const auto& [nItem, nCol] : shownItemColumns())
        colOf.insert(nItem, nCol);
    const Edit edit(*this, FormChange::Reloaded());
    bool bKept = false;
    for (const GzRefusedChange& r : refused) {
        const GzValChange& change = r.change;
        const int nRow = change.strCode.isEmpty() ? -1 : rowOf.value(change.strCode, -1);
        const int nCol = colOf.value(change.nCol, -1);
        if (nRow < 0 || nCol < 0 || EmployeeName(nRow) != change.strName)
            continue;
        if (const qsizetype i = amountIndex(nRow, nCol); i >= 0 && !change.bText)
            setAmount(i, change.bNew ? change.dMy : 0.0);
        else if (i < 0 && change.bText)
            MutableRows()[nRow][textSlot(nCol)] = change.bNew ? change.strSy : QString();
        else
            continue;
        bKept = true;
    }
    if (bKept) {
        m_bComputed = false;
        setModified(true);
    }
    return bKept;
}
