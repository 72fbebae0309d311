/*
 * Shows the fonts and colours of four page regions and lets the user change them one row at a
 * time. The row number is the link between the list and the settings: regionFont and regionColor
 * turn it into references to the matching members, so a choice is written to the settings without
 * a copy to store later. The rows hold plain text made by RowTexts and do not follow the settings,
 * so Fill has to run after a change.
 */
#include "forms/ui/PageFontList.h"

#include "common/QkCommandIds.h"
#include "common/ui/FontChooserDlg.h"
#include "forms/PageSetupRules.h"
#include "forms/QkPageSet.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"

#include <QMenu>

#include <algorithm>
#include <cstdlib>

namespace {
// The order must match the arrays in regionFont and regionColor: row 2 is 正文, m_lfText and
// TextColor.
const char* const kRegions[] = {"标题", "页头", "正文", "页脚"};
}

CPageFontList::CPageFontList(CQkPageSet* pSettings, QWidget* pParent)
    : CQkListCtrl(pParent), m_pSettings(pSettings)
{
    Q_ASSERT(pSettings);
    SetViewMode(Details);
    SetSingleSelection(true);
    InsertColumns({60, 100, 50, 50, 60, 60, 50},
                  {QStringLiteral("区域"), QStringLiteral("字体"), QStringLiteral("字样"),
                   QStringLiteral("字号"), QStringLiteral("删除线"), QStringLiteral("下划线"),
                   QStringLiteral("颜色")});
    Initialize();
    Fill();
}

// nRow must be 0 to 3. The result refers into the settings object, so assigning to it changes the
// settings.
LogFont& CPageFontList::regionFont(int nRow) const
{
    LogFont* fonts[] = {&m_pSettings->m_lfTitle, &m_pSettings->m_lfHead, &m_pSettings->m_lfText,
                        &m_pSettings->m_lfTail};
    return *fonts[nRow];
}

int& CPageFontList::regionColor(int nRow) const
{
    int* colors[] = {&m_pSettings->TopicColor, &m_pSettings->HeadColor, &m_pSettings->TextColor,
                     &m_pSettings->TailColor};
    return *colors[nRow];
}

// A flag is ticked when it is exactly 1. The height is shown without its sign, as a LOGFONT height
// is negative when it gives the character height: -16 appears as 16.
QStringList CPageFontList::RowTexts(const QString& strRegion, const LogFont& lf, int nColor)
{
    const auto mark = [](int nFlag) { return nFlag == 1 ? QStringLiteral("√") : QStringLiteral("×"); };
    return {strRegion,
            lf.lfFaceName,
            PageSetupRules::FontStyleText(lf),
            QString::number(std::abs(lf.lfHeight)),
            mark(lf.lfStrikeOut),
            mark(lf.lfUnderline),
            PageSetupRules::ColorName(nColor)};
}

void CPageFontList::Fill()
{
    DeleteAllItems();
    for (int i = 0; i < 4; ++i)
        AddRow(RowTexts(QString::fromUtf8(kRegions[i]), regionFont(i), regionColor(i)), 0);
}

void CPageFontList::PrepareContextMenu(QMenu* pPopup)
{
    // The same six commands as in IsCommandAllowed; change both together, or the menu would offer
    // a command that is refused or hide one that is allowed.
    static const int refused[] = {QkCmd::NewItem, QkCmd::DeleteItem, Cmd::EditCut,
                                  Cmd::EditCopy,  Cmd::EditPaste,    Cmd::EditSelectAll};
    for (QAction* pAction : pPopup->actions())
        if (std::find(std::begin(refused), std::end(refused), CommandTable::commandId(pAction)) !=
            std::end(refused))
            delete pAction;
}

bool CPageFontList::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::NewItem:
    case QkCmd::DeleteItem:
    case Cmd::EditCut:
    case Cmd::EditCopy:
    case Cmd::EditPaste:
    case Cmd::EditSelectAll:
        return false;
    default:
        return true;
    }
}

void CPageFontList::GetIconIDs(QList<int>& ids) const
{
    ids = {686};
}

// Does nothing unless exactly one row is selected, and then sends no signal. Otherwise
// chooserRunning is sent in a pair around the modal dialog, with false following both OK and
// Cancel.
void CPageFontList::OnModifyItem()
{
    if (GetSelectedCount() != 1)
        return;
    const int nRow = GetFirstSelectedItem();
    emit chooserRunning(true);
    CFontChooserDlg dlg(regionFont(nRow), regionColor(nRow), QString(), this);
    if (dlg.exec() == QDialog::Accepted) {
        QString strCodes;
        dlg.GetChosenFont(&regionFont(nRow), &regionColor(nRow), strCodes);
        // Fill deletes the old rows and their selection with them, so the edited row is selected
        // again. Its number still fits because the regions keep their order.
        Fill();
        SetItemSelected(nRow, true);
    }
    emit chooserRunning(false);
}
