#pragma once

#include "forms/ui/TemplateItemListCtrl.h"

// Page 4 "表头表尾属性" of the document-properties sheet (control 1009): the
// head and foot notes of the working copy, added and changed in dialog 858,
// deleted without asking unless they are system fields, copied and pasted
// under a clipboard format of their own (542), and taken from the
// document's default notes.
class CHeadNoteListCtrl : public CTemplateItemListCtrl
{
    Q_OBJECT

public:
    CHeadNoteListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate, CDlgPlacementStore* pStore, QWidget* pParent);

    void Fill() override;
    void OnDefaults() override;

    // CQkListCtrl
    void PrepareContextMenu(QMenu* pPopup) override;
    int GetClipboardFormat() const override;
    int GetColumnFormat(int nColumn) const override;
    void GetIconIDs(QList<int>& ids) const override;

protected:
    int EditItem(int nRow, bool bNew) override;
    bool CanDeleteItem(int nRow) const override;
    void RemoveItem(int nRow) override;
    QString ClipText(const QList<int>& rows) const override;
    int AppendClipLines(const QStringList& lines) override;
};
