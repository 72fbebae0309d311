#pragma once

#include "forms/ui/TemplateItemListCtrl.h"

class QStandardItem;

// Page 2 "栏 属 性  " of the document-properties sheet (control 1007): one
// row per column of the working copy, its check box showing whether the
// column is shown. The operator shows and hides columns (not those whose use
// the document decides), adds and changes them in dialog 854, deletes those
// bound to no data field, and takes the document's default columns.
class CColumnListCtrl : public CTemplateItemListCtrl
{
    Q_OBJECT

public:
    CColumnListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate, CDlgPlacementStore* pStore, QWidget* pParent);

    void Fill() override;
    void OnDefaults() override;

    // CQkListCtrl
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    int GetColumnFormat(int nColumn) const override;
    void GetIconIDs(QList<int>& ids) const override;

protected:
    int EditItem(int nRow, bool bNew) override;
    bool CanDeleteItem(int nRow) const override;
    void RemoveItem(int nRow) override;

private:
    void onItemChanged(QStandardItem* pItem);

    bool m_bFilling = false; // check changes while filling are not the operator's
};
