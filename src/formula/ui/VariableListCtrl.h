#pragma once

#include "common/ui/QkListCtrl.h"
#include "formula/QkVarList.h"

class CDlgPlacementStore;

// The list of the variables dialog: the working copy of the variables, one
// row each (name, expression, type text, note), with add, modify, delete,
// copy, paste and 取默认值 on the list's own commands and keys. Variables
// travel on the clipboard under a format that only variable lists accept.
class CVariableListCtrl : public CQkListCtrl
{
    Q_OBJECT

public:
    enum : int
    {
        CLIP_VARIABLES = 523, // clipboard format of copied variables
    };

    explicit CVariableListCtrl(QWidget* pParent = nullptr);

    // Rebuilds the rows from m_varList.
    void Reload();
    // Makes row nItem the only selected one, focused and shown.
    void SelectRow(int nItem);
    // Empties the working list (after asking, when it holds variables) and
    // fills it with the owner's defaults.
    void ResetDefaults();

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    int GetClipboardFormat() const override { return CLIP_VARIABLES; }
    QString GetDatabaseName() const override;
    void GetIconIDs(QList<int>& ids) const override;
    void OnNewItem() override;
    void OnOpenItem() override { OnModifyItem(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    void OnCopy() override;
    void OnPaste() override;
    int SelectAll() override;

    CQkVarList m_varList;                        // the working copy
    CDlgPlacementStore* m_pPlacements = nullptr; // where dialog 822 is remembered

signals:
    // The rows or their selection changed; the dialog refreshes its buttons.
    void changed();

private:
    // Runs dialog 822 on row nItem's texts; false on Cancel.
    bool editVariable(const QString& strTitle, const QString& strOldName, int nItem, CQkVar& var);
};
