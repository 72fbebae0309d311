/*
 * Joins a list of salary formats with a list of the items of the selected format. A selection
 * change on the left runs followFormatSelection, which gives the right list its format, or none
 * unless exactly one row is selected. Enter arrives in CheckOK and is passed to the list holding
 * the focus.
 */
#include "payroll/ui/GzFormatItemDlg.h"

#include "payroll/ui/GzFormatList.h"
#include "payroll/ui/GzItemList.h"
#include "payroll/ui/PayrollDlgParts.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QItemSelectionModel>

namespace {
void selectFirstRow(CQkListCtrl* pList)
{
    if (pList->GetItemCount() > 0)
        pList->SelectItemByText(pList->GetItemText(0, 0), false);
}
} // namespace

CGzFormatItemDlg::CGzFormatItemDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkDlg(904, pParent), m_pFormats(new CGzFormatList(pDb, pStore, this)),
      m_pItems(new CGzItemList(pDb, pStore, this))
{
    setWindowTitle(QStringLiteral("工资表格式和工资项目"));
    // Enter has to reach CheckOK here, where it opens the selected row for modifying.
    m_bEnterMovesFocus = false;
    for (CQkListCtrl* pList : {static_cast<CQkListCtrl*>(m_pFormats), static_cast<CQkListCtrl*>(m_pItems)})
        pList->Initialize();
    m_pFormats->InsertColumns({35, 120}, {QStringLiteral("序"), QStringLiteral("格式名")});
    m_pItems->InsertColumns({45, 90, 180, 50, 130},
                            {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("公式"),
                             QStringLiteral("值类型"), QStringLiteral("向下月复制工资数吗")});
    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&F.工资表格式"), m_pFormats, this), 0, 0);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&C.工资项目"), m_pItems, this), 0, 1);
    pLayout->addWidget(m_pFormats, 1, 0);
    pLayout->addWidget(m_pItems, 1, 1);
    pLayout->setColumnStretch(1, 3);
    resize(760, 420);

    // The formats are loaded before the signal is connected, so filling the list doesn't switch
    // the items. The direct call to followFormatSelection further down covers an empty list, where
    // no selection change occurs.
    m_pFormats->Reload();
    connect(m_pFormats->currentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { followFormatSelection(); });
    selectFirstRow(m_pFormats);
    followFormatSelection();
    selectFirstRow(m_pItems);
    // Several formats pasted: the items shown are the list's first format's.
    connect(m_pFormats, &CGzFormatList::formatsPasted, this, [this] {
        // A single pasted format is already followed through the selection. With three pasted and
        // selected, followFormatSelection has set no format, and this shows the items of the first
        // row instead.
        if (m_pFormats->GetSelectedCount() != 1 && m_pFormats->GetItemCount() > 0)
            m_pItems->SetFormat(m_pFormats->GetItemText(0, 0));
    });
}

void CGzFormatItemDlg::followFormatSelection()
{
    const QString format = m_pFormats->GetSelectedCount() == 1
                               ? m_pFormats->GetItemText(m_pFormats->GetFirstSelectedItem(), 0)
                               : QString();
    // An unchanged format isn't set again, but an empty one always is, which also covers the first
    // call at start.
    if (format != m_pItems->Format() || format.isEmpty())
        m_pItems->SetFormat(format);
}

bool CGzFormatItemDlg::CheckOK()
{
    if (HasFocusIn(this, m_pFormats))
        m_pFormats->OnModifyItem();
    else if (HasFocusIn(this, m_pItems))
        m_pItems->OnModifyItem();
    // False in every case keeps the dialog open, also when the focus is in neither list.
    return false;
}
