/*
 * Shows the account set folders under m_strRoot as a tree with their year files as leaves, and
 * turns the selected item back into a path. Refill rebuilds the items from a fresh ScanBookDir,
 * carrying the expanded folders and the selection over by text, since the old items are destroyed.
 * Year items carry a flag in Qt::UserRole, because their text alone does not tell them from
 * folders. Opening, creating, deleting and searching are passed on as signals to whoever holds the
 * tree.
 */
#include "shell/ui/BookDirTree.h"

#include "common/QkCommandIds.h"
#include "common/ui/WaitBox.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "shell/BookDirScan.h"
#include "module/ShellCommandIds.h"
#include "shell/ShellCommands.h"

#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>

namespace {
// Used as indexes: the ids in GetIconIDs and the fallback icons in image() are listed in this same
// order, so a new value needs an entry in both.
enum Image
{
    ImageRoot,
    ImageFolder,
    ImageFolderOpen,
    ImageYear
};

// Null when the menu lacks the command. PrepareContextMenu relies on that: inserting before a null
// action appends, and deleting null does nothing.
QAction* menuCommand(const QMenu* pMenu, int nId)
{
    for (QAction* pAction : pMenu->actions())
        if (CommandTable::commandId(pAction) == nId)
            return pAction;
    return nullptr;
}
} // namespace

CBookDirTree::CBookDirTree(const QString& strExt, QWidget* pParent) : CQkTreeCtrl(pParent), m_strExt(strExt)
{
    setObjectName(QStringLiteral("1050"));
    addCommand(ShellCmd::RefreshTree, [this] { OnRefresh(); });
    addCommand(Cmd::EditFind, [this] { emit searchRequested(); });
    // The signals also come when code expands an item, so folders opened again by Refill get the
    // open icon too.
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* pItem) { onExpandedChanged(pItem, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* pItem) { onExpandedChanged(pItem, false); });
}

void CBookDirTree::GetIconIDs(QList<int>& ids, QList<int>& ids2) const
{
    ids = {606, 600, 601, 129};
    ids2 = ids;
}

QIcon CBookDirTree::image(int nIndex) const
{
    const QIcon icon = m_images.value(nIndex);
    if (!icon.isNull())
        return icon;
    // Without the program's own icons the desktop's stand in.
    static const QStyle::StandardPixmap standard[] = {QStyle::SP_DriveHDIcon, QStyle::SP_DirClosedIcon,
                                                      QStyle::SP_DirOpenIcon, QStyle::SP_FileIcon};
    return style()->standardIcon(standard[nIndex]);
}

void CBookDirTree::Refill()
{
    CWaitBox wait;
    // Must be read before clear(). Only the folders directly under the root are remembered; deeper
    // ones open again if they lead to the selected item, since scrollToItem expands its parents.
    QStringList expanded;
    if (QTreeWidgetItem* pRoot = topLevelItem(0))
        for (int i = 0; i < pRoot->childCount(); ++i)
            if (pRoot->child(i)->isExpanded())
                expanded.append(pRoot->child(i)->text(0));
    clear();
    LoadImages();

    CBookDirNode node;
    node.m_strName = m_strRoot;
    node.m_strPath = m_strRoot;
    ScanBookDir(m_strRoot, m_strExt, &node);
    auto* pRoot = new QTreeWidgetItem(this, {m_strRoot});
    pRoot->setIcon(0, image(ImageRoot));
    insertNode(pRoot, node);
    pRoot->setExpanded(true);
    // A folder that has become empty is left closed.
    for (const QString& text : std::as_const(expanded))
        if (QTreeWidgetItem* pChild = childNamed(pRoot, text, true); pChild && pChild->childCount() > 0)
            pChild->setExpanded(true);
    if (QTreeWidgetItem* pItem = FindItem(m_arrSelectPath)) {
        setCurrentItem(pItem);
        scrollToItem(pItem);
    }
}

// Adds the years before the subfolders and calls itself for each subfolder. The year "2024" gets
// the text "2024 年".
void CBookDirTree::insertNode(QTreeWidgetItem* pParent, const CBookDirNode& node)
{
    for (const QString& year : node.m_years) {
        auto* pItem = new QTreeWidgetItem(pParent, {year + QStringLiteral(" 年")});
        pItem->setIcon(0, image(ImageYear));
        // A folder may be named "2024 年" as well.
        pItem->setData(0, Qt::UserRole, true);
    }
    for (const CBookDirNode& child : node.m_nodes) {
        auto* pItem = new QTreeWidgetItem(pParent, {child.m_strName});
        pItem->setIcon(0, image(ImageFolder));
        insertNode(pItem, child);
    }
}

bool CBookDirTree::isYearItem(const QTreeWidgetItem* pItem)
{
    return pItem->data(0, Qt::UserRole).toBool();
}

// Names differing in letter case are two account sets here: the one written
// so comes first, another spelling only when none is. bFolder passes year
// files over.
QTreeWidgetItem* CBookDirTree::childNamed(QTreeWidgetItem* pParent, const QString& text, bool bFolder)
{
    // With children "Abc" and "abc", the text "abc" finds the second, while "ABC" finds the first,
    // as the earliest match in another case.
    QTreeWidgetItem* pOtherCase = nullptr;
    for (int i = 0; i < pParent->childCount(); ++i) {
        QTreeWidgetItem* pChild = pParent->child(i);
        if (bFolder && isYearItem(pChild))
            continue;
        if (pChild->text(0) == text)
            return pChild;
        if (!pOtherCase && pChild->text(0).compare(text, Qt::CaseInsensitive) == 0)
            pOtherCase = pChild;
    }
    return pOtherCase;
}

// Null if the tree is empty or the first text is not the root's. After that, a text that is not
// found ends the walk at the deepest item reached: for root, "A", "2024 年" the result is "A" if
// the year is gone, and the root if "A" is gone. The selection thus falls back to the nearest
// surviving folder.
QTreeWidgetItem* CBookDirTree::FindItem(const QStringList& texts) const
{
    QTreeWidgetItem* pItem = topLevelItem(0);
    if (!pItem || texts.isEmpty() || pItem->text(0).compare(texts[0], Qt::CaseInsensitive) != 0)
        return nullptr;
    for (qsizetype n = 1; n < texts.size(); ++n) {
        // Only the last text may name a year file.
        QTreeWidgetItem* pNext = childNamed(pItem, texts[n], n + 1 < texts.size());
        if (!pNext)
            break;
        pItem = pNext;
    }
    return pItem;
}

void CBookDirTree::onExpandedChanged(QTreeWidgetItem* pItem, bool bExpanded)
{
    // The root has no parent and keeps its own icon.
    if (pItem->parent())
        pItem->setIcon(0, image(bExpanded ? ImageFolderOpen : ImageFolder));
}

void CBookDirTree::OnRefresh()
{
    CWaitBox wait;
    // Taken before Refill destroys the items, which then selects by this path.
    GetItemPath(m_arrSelectPath);
    Refill();
    setFocus();
}

void CBookDirTree::GetSelectedPath(QString& strPath) const
{
    QStringList texts;
    GetItemPath(texts);
    const QTreeWidgetItem* pItem = selectedItem();
    // The flag decides between a year file and a folder whose name looks like one.
    strPath = BookDirItemPath(texts, m_strExt, pItem && isYearItem(pItem));
}

// strPath is filled in even when the result is false, for example with a folder's path.
bool CBookDirTree::GetSelectedFile(QString& strPath) const
{
    GetSelectedPath(strPath);
    return !strPath.isEmpty() && QFileInfo(strPath).isFile();
}

void CBookDirTree::PrepareContextMenu(QMenu* pPopup)
{
    // The new entries are placed before the cut command, so it may be deleted only after both are
    // in.
    QAction* pCut = menuCommand(pPopup, Cmd::EditCut);
    pPopup->insertAction(
        pCut, commandTable()->createAction(MainWindowCommands().item(ShellCmd::RefreshTree), pPopup));
    pPopup->insertAction(pCut,
                         commandTable()->createAction({Cmd::EditFind, QStringLiteral("搜索 ...")}, pPopup));
    for (const int nId : {int(Cmd::EditCut), int(Cmd::EditCopy), int(Cmd::EditPaste), int(QkCmd::ModifyItem)})
        delete menuCommand(pPopup, nId);
}

bool CBookDirTree::IsCommandAllowed(int nId) const
{
    // Outside a dialog no command of the tree is allowed.
    if (!qobject_cast<const QDialog*>(window()))
        return false;
    QString strPath;
    switch (nId) {
    case QkCmd::OpenItem:
    case QkCmd::DeleteItem:
        return GetSelectedFile(strPath);
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    case Cmd::EditFind:
        // Searching is offered only while something is connected to the signal.
        return receivers(SIGNAL(searchRequested())) > 0;
    default:
        return true;
    }
}

// The tree deletes nothing itself; the receiver handles the file and any refill.
void CBookDirTree::OnDeleteItem()
{
    emit deleteRequested();
}

void CBookDirTree::OnNewItem()
{
    emit newRequested();
}

void CBookDirTree::OnOpenItem()
{
    emit openRequested();
}
