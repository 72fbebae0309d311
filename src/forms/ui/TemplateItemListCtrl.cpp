#include "forms/ui/TemplateItemListCtrl.h"

#include "forms/FormCommandIds.h"
#include "platform/ui/CommandTable.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItemModel>

CTemplateItemListCtrl::CTemplateItemListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate,
                                             CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkListCtrl(pParent), m_pDoc(pDoc), m_pTemplate(pTemplate), m_pStore(pStore)
{
    addCommand(FormCmd::Defaults, [this] { OnDefaults(); });
}

int CTemplateItemListCtrl::SelectedRow() const
{
    return GetSelectedCount() == 1 ? GetFirstSelectedItem() : -1;
}

void CTemplateItemListCtrl::SelectOnly(int nRow)
{
    currentView()->clearSelection();
    const QModelIndex index = model()->index(nRow, 0);
    if (!index.isValid())
        return;
    QItemSelectionModel* pSelection = currentView()->selectionModel();
    pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

void CTemplateItemListCtrl::FillAndSelect(int nFirst, int nLast)
{
    Fill();
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        if (nRow == nFirst)
            SelectOnly(nRow);
        else
            SetItemSelected(nRow, true);
}

void CTemplateItemListCtrl::PrepareMenu(QMenu* pPopup, const QList<int>& ids)
{
    for (QAction* pAction : pPopup->actions())
        if (ids.contains(CommandTable::commandId(pAction)))
            delete pAction;
    QAction* pDefaults =
        commandTable()->createAction({FormCmd::Defaults, QStringLiteral("取默认值(De&f)")}, pPopup);
    const QList<QAction*> actions = pPopup->actions();
    pPopup->insertAction(actions.size() > 1 ? actions[1] : nullptr, pDefaults);
}
