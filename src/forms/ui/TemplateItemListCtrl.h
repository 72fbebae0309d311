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
//
// The commands run the same way in every list: 打开 and 修改 run the item's
// dialog on the only selected row, 新增 runs it for a new item, and the list
// is filled again with the edited row selected; 删除 removes the selected
// row when the list allows it; 复制 puts the selected items on the clipboard
// under the list's own format and 粘贴 appends them to the working copy.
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

    // CQkListCtrl
    bool IsCommandAllowed(int nId) const override;
    void CopySelection(bool bCut) override;
    int GetClipboardKeys(QStringList& keys, bool* pbCut) override;
    void OnNewItem() override;
    void OnOpenItem() override { OnModifyItem(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    void OnPaste() override;

protected:
    // Removes the commands ids from the popup and inserts 取默认值 second.
    void PrepareMenu(QMenu* pPopup, const QList<int>& ids);

    // Runs the item's dialog on row nRow, or for a new item (nRow is then
    // the first selected row, -1 for none); the row to select once the list
    // is filled again, -1 when the dialog was cancelled.
    virtual int EditItem(int nRow, bool bNew) = 0;
    // Whether 删除 may remove the item of row nRow.
    virtual bool CanDeleteItem(int) const { return true; }
    // Removes row nRow's item from the working copy and from the list.
    virtual void RemoveItem(int nRow) = 0;
    // The clip text of the items of rows; empty for a list that copies nothing.
    virtual QString ClipText(const QList<int>&) const { return {}; }
    // Appends the items of clip lines to the working copy; how many.
    virtual int AppendClipLines(const QStringList&) { return 0; }

    CQkDoc* m_pDoc;
    CQkFormTemplate* m_pTemplate;
    CDlgPlacementStore* m_pStore;

private:
    void showEdited(int nRow);
};
