#pragma once

#include "report/BbImportPlan.h"
#include "report/ui/QkbbTree.h"

#include <functional>

// The report tree of the exchange dialog (control 1094). In export mode it
// is the current data file's report tree, and opening a report or child
// table adds it to the list; in import mode it previews where the import
// would write (m_buildPlan), mother reports with their child tables.
class CBbExChangeTree : public CQkbbTree
{
    Q_OBJECT

public:
    CBbExChangeTree(bool bExport, std::function<QString()> operatorNo, QWidget* pParent = nullptr);

    void Refill() override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    void OnOpenItem() override;
    void OnModifyItem() override { OnOpenItem(); }

    // The key ("12", "12\3") of the selected report; empty for none.
    QString SelectedKey() const;
    // Selects the item of key unless it is selected already.
    void SelectKey(const QString& strKey);

    std::function<void(int nNo, const QString& sSubNo)> m_addReport; // export mode
    std::function<CBbImportPlan()> m_buildPlan;                      // import mode
    std::function<void(const QString& strKey)> m_selected;           // an item became selected

private:
    void AddPreviewChildren(QTreeWidgetItem* pParent, const CBbCatalogEntry& parent,
                            const CBbCatalogArray& all);

    bool m_bExport;
    std::function<QString()> m_operatorNo;
};
