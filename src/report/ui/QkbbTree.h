#pragma once

#include "common/ui/QkTreeCtrl.h"
#include "report/BbCatalogEntry.h"

#include <functional>

class CQkbbDoc;
class Database;

// The report module's page in the template box: the year data file's report
// catalogue under "我的报表", mother reports by number and their child tables
// level by level, labelled "(key)name". From it reports are opened, created,
// renamed or renumbered, deleted, copied between data files and given month,
// quarter or unit child tables. m_arrPath, the item to select after the next
// refill, survives refills; the tree keeps no other state than its items.
class CQkbbTree : public CQkTreeCtrl
{
    Q_OBJECT

public:
    // What the tree asks of the program around it; an absent hook does nothing.
    struct Hooks
    {
        std::function<QString()> operatorNo;
        std::function<bool(const QString& strCode)> hasModuleRight;          // "03", "04" of module 3
        std::function<CQkbbDoc*(int nNo, const QString& sSubNo)> openReport; // -1: a new report
        std::function<void(bool bImport)> exchangeReports;                   // dialog 794
        std::function<void()> renameModule;                                  // RenameModule
        std::function<void()> openFiles;                                     // OpenFiles
        std::function<void()> toggleTemplateBox;                             // TemplateBox
        std::function<void(int nEvent, const QString& strText)> broadcast;   // to every module
        // The open windows on report nNo's table sSubNo or below it (any table for "").
        std::function<QStringList(int nNo, const QString& sSubNo)> openWindows;
    };

    explicit CQkbbTree(Hooks hooks, QWidget* pParent = nullptr);

    // Takes pDb, the open year data file, and initialises the control.
    bool CreateInBox(Database* pDb);
    // Rebuilds the tree and selects the remembered path.
    virtual void Refill();
    void SetRememberedPath(int nNo, const QString& sSubNo);
    // Selects path (keys from the report number down) after a refill.
    void refillAt(const QStringList& path);

    int GetClipboardFormat() const override;
    QString GetDatabaseName() const override;
    void GetIconIDs(QList<int>& ids, QList<int>& ids2) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    // The keys of the item's labels below the root; -1 when there is no item
    // or a label has no key, 0 for the root.
    int GetItemPath(QStringList& keys, QTreeWidgetItem* pItem = nullptr) const override;

    void OnDeleteItem() override;
    void OnNewItem() override;
    void OnModifyItem() override;
    void OnOpenItem() override;
    void OnPaste() override { Paste(false); }

    // EditPaste (false) pastes a copied report; PasteChildStructure (true) the structure below
    // a copied report or child table below the selected item.
    void Paste(bool bStructure);
    void MakeChildTables(int nId);
    void OnRefresh();

    QStringList m_arrPath; // keys of the item to select after the next refill
    Database* m_pDb = nullptr;

private:
    QTreeWidgetItem* addItem(QTreeWidgetItem* pParent, const QString& strKey, const CBbCatalogEntry& entry,
                             int nImage);
    void addChildren(QTreeWidgetItem* pParent, const QString& sParent, const CBbCatalogArray& children);
    void selectPath();
    bool selectedReport(int* pnNo, QString* psSubNo) const;
    bool selectedEntry(CBbCatalogEntry* pEntry) const;
    bool stillListed(const CBbCatalogEntry& listed);
    bool selectedStillListed(CBbCatalogEntry* pListed, bool bUnsaved = false);
    void refuseChanged(const CBbCatalogEntry& listed);
    bool askWritePassword(int nNo);
    bool closedEverywhere(int nNo, const QString& sSubNo, const QString& strCommand);
    void onItemExpanded(QTreeWidgetItem* pItem, bool bExpanded);

    Hooks m_hooks;
};
