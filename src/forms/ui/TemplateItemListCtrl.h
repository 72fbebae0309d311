#pragma once

#include "common/ui/QkListCtrl.h"

class CDlgPlacementStore;
class CQkDoc;
class CQkFormTemplate;

// The base of the document-properties sheet's item lists (columns, header
// blocks, notes): the document, the working copy the list edits, the store
// of its dialogs' places, the context menu with "取默认值(De&f)" (43406) as
// its second item, and Fill, which each list makes from the working copy
// (a derived list fills itself when it is made).
class CTemplateItemListCtrl : public CQkListCtrl
{
    Q_OBJECT

public:
    CTemplateItemListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate, CDlgPlacementStore* pStore,
                          QWidget* pParent);

    // Rebuilds the rows from the working copy.
    virtual void Fill() = 0;
    // 43406 取默认值: the document's defaults into the working copy.
    virtual void OnDefaults() = 0;

    // The only selected row; -1 unless exactly one is selected.
    int SelectedRow() const;
    // Makes nRow the selected, focused row and shows it.
    void SelectOnly(int nRow);
    // Fills, then selects rows [nFirst, nLast].
    void FillAndSelect(int nFirst, int nLast);

protected:
    // Removes the commands ids from the popup and inserts 取默认值 second.
    void PrepareMenu(QMenu* pPopup, const QList<int>& ids);

    CQkDoc* m_pDoc;
    CQkFormTemplate* m_pTemplate;
    CDlgPlacementStore* m_pStore;
};
