#pragma once

#include "forms/ui/TemplateItemListCtrl.h"

// Page 3 "栏头属性" of the document-properties sheet (control 1008): the
// column-header blocks of the working copy, added and changed in dialog 856,
// deleted without asking, copied and pasted between templates and data files
// under a clipboard format of their own (541), and taken from the document's
// defaults (one block per shown column).
class CTopWordListCtrl : public CTemplateItemListCtrl
{
    Q_OBJECT

public:
    CTopWordListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate, CDlgPlacementStore* pStore, QWidget* pParent);

    void Fill() override;
    void OnDefaults() override;

    // CQkListCtrl
    void PrepareContextMenu(QMenu* pPopup) override;
    int GetClipboardFormat() const override;
    int GetColumnFormat(int nColumn) const override;
    void GetIconIDs(QList<int>& ids) const override;

protected:
    int EditItem(int nRow, bool bNew) override;
    void RemoveItem(int nRow) override;
    QString ClipText(const QList<int>& rows) const override;
    int AppendClipLines(const QStringList& lines) override;
};
