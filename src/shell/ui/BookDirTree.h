#pragma once

#include "common/ui/QkTreeCtrl.h"

struct CBookDirNode;

// The login dialog's tree of account sets: the data root folder, the
// account-set folders below it and, in each, the year data files as
// "<year> 年". Every refill rescans the disk, keeps the first level's
// expansion and selects m_arrSelectPath. Its New, Open, Delete and Search
// commands go to the dialog through the signals.
class CBookDirTree : public CQkTreeCtrl
{
    Q_OBJECT

public:
    explicit CBookDirTree(const QString& strExt, QWidget* pParent = nullptr);

    // Rebuilds the tree from the disk and selects m_arrSelectPath.
    void Refill();
    // 43112: refills, keeping the selected item.
    void OnRefresh();
    // The file path of the selected item.
    void GetSelectedPath(QString& strPath) const;
    // True when the selected item names an existing file.
    bool GetSelectedFile(QString& strPath) const;
    // The item of a year file's path; null when the tree does not show it.
    QTreeWidgetItem* FindItem(const QStringList& texts) const;

    void GetIconIDs(QList<int>& ids, QList<int>& ids2) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    void OnDeleteItem() override;
    void OnNewItem() override;
    void OnOpenItem() override;

    QStringList m_arrSelectPath; // item texts from the root to the item to select
    QString m_strRoot;           // the root folder, without a trailing separator

signals:
    void newRequested();
    void openRequested();
    void deleteRequested();
    void searchRequested();

private:
    QIcon image(int nIndex) const;
    void insertNode(QTreeWidgetItem* pParent, const CBookDirNode& node);
    static QTreeWidgetItem* childNamed(QTreeWidgetItem* pParent, const QString& text, bool bFolder);
    static bool isYearItem(const QTreeWidgetItem* pItem);
    void onExpandedChanged(QTreeWidgetItem* pItem, bool bExpanded);

    QString m_strExt; // data-file extension without the dot
};
