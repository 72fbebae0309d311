#pragma once

#include "common/ui/QkListCtrl.h"

#include <memory>

class CFormDataTypeUi;
class CQkTemplateListRules;
class CStructureFile;

// A form module's page in the template box: one row per entry of the
// module's document types, with the entry's icon and a check box that shows
// whether the operator holds its right (only Refresh sets it; a click changes
// nothing). From here the operator opens documents (double click, Enter,
// 打开, 新增), adds, copies, pastes and deletes stored templates, and
// exports and imports them as document-structure files; the rules of all that
// are CQkTemplateListRules, which the list owns, and CStructureFile.
//
// Its clipboard keys ("nFlag nForm") go under a format of its own (519).
class CQkTemplateList : public CQkListCtrl
{
    Q_OBJECT

public:
    CQkTemplateList(CFormDataTypeUi& module, QWidget* pParent);
    ~CQkTemplateList() override;

    // Sets the list up for module nModule: columns, check boxes, icons.
    bool Create(int nModule);
    // Rebuilds the added entries from the working data file and the rows.
    void Refresh();
    CQkTemplateListRules& Rules() const { return *m_rules; }

    // The stored view style: 0 icons, 1 report, 2 small icons, 3 list.
    void SetListStyle(int nStyle);
    int GetListStyle() const;
    // Selects a row (keeping the others) and scrolls to it; with bFocus it
    // becomes the focused row.
    void SelectRow(int nRow, bool bFocus);
    QList<int> SelectedRows() const;

    // CQkListCtrl
    int GetSelectedKeys(QStringList& keys) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    int GetClipboardFormat() const override;
    QString GetDatabaseName() const override;
    void GetIconIDs(QList<int>& ids) const override;
    void OnNewItem() override;
    void OnOpenItem() override;
    void OnDeleteItem() override;
    void OnPaste() override;

    void OnAddTemplate();
    void OnToggleTemplateBox();
    // Write the selected rows' structures into a file, or read one, chosen in
    // a file dialog.
    void OnExportStructure();
    void OnImportStructure();

    int m_nModule = 0;

private:
    void fillRows();
    // The structure files of the login now.
    CStructureFile structureFile() const;
    // The structure file chosen for saving or opening, starting from the
    // file's proposal; empty when the operator cancels.
    QString askStructurePath(const CStructureFile& file, bool bSave);

    CFormDataTypeUi& m_module;
    std::unique_ptr<CQkTemplateListRules> m_rules;
};
