/*
 * Lets the operator pick a folder by typing a path or by walking a tree that is read from disk one
 * level at a time. Items carry their full path and a flag that tells whether their children were
 * read; expanding an item fills it through FillTreeView. A selection in the tree is copied to the
 * edit, and CheckOK goes by the edit's text alone, so typed and picked paths take the same route
 * through checking, case resolution and creation.
 */
#include "common/ui/FolderBrowseDlg.h"

#include "common/QkPath.h"
#include "platform/Message.h"
#include "platform/PathCase.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;
// Hidden and system folders are listed too. Without NoDotAndDotDot the entries "." and ".." would
// make an empty folder look as if it held folders.
constexpr QDir::Filters kFolders = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

bool hasSubfolders(const QString& strPath)
{
    // Stops at the first entry found, so a folder with many subfolders costs no full listing here.
    return QDirIterator(strPath, kFolders).hasNext();
}

} // namespace

CFolderBrowseDlg::CFolderBrowseDlg(const QString& strFolder, QWidget* pParent)
    : CQkDlg(804, pParent), m_strFolder(strFolder), m_pEdit(new QLineEdit(this)),
      m_pTree(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("文件夹浏览"));
    // Enter checks and closes, as 确认 does.
    m_bEnterMovesFocus = false;
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pOk = pButtons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CFolderBrowseDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CFolderBrowseDlg::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pEdit);
    pLayout->addWidget(m_pTree, 1);
    pLayout->addWidget(pButtons);
    resize(360, 420);

    // Connected before PopulateTree runs, because expanding the first item there relies on
    // OnItemExpanding to read its children.
    connect(m_pTree, &QTreeWidget::itemExpanded, this, &CFolderBrowseDlg::OnItemExpanding);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &CFolderBrowseDlg::OnSelChanged);

    // The tree selects its first folder on the way; the edit still shows the
    // starting folder, and the tree does not move to it.
    const QString strStart = m_strFolder;
    PopulateTree();
    m_strFolder = strStart;
    m_pEdit->setText(m_strFolder);
}

void CFolderBrowseDlg::PopulateTree()
{
    m_pTree->clear();
    // The home folder comes first, so it is the one opened and selected below; if it holds no
    // folders it gets no item and the root takes its place.
    FillTreeView(nullptr, {QDir::homePath(), QDir::rootPath()});
    if (QTreeWidgetItem* pFirst = m_pTree->topLevelItem(0)) {
        pFirst->setExpanded(true);
        m_pTree->setCurrentItem(pFirst);
    }
}

// Adds under pParent (the top level when null) the folders that hold folders.
void CFolderBrowseDlg::FillTreeView(QTreeWidgetItem* pParent, const QStringList& folders)
{
    const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    for (const QString& strPath : folders) {
        // A folder left out here can still be chosen by typing its path.
        if (!hasSubfolders(strPath))
            continue;
        const QString strName = QFileInfo(strPath).fileName();
        auto* pItem = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(m_pTree);
        // The root "/" has an empty file name, so its whole path serves as the label.
        pItem->setText(0, strName.isEmpty() ? QDir::toNativeSeparators(strPath) : strName);
        pItem->setIcon(0, icon);
        pItem->setData(0, kPathRole, strPath);
        // The item has no children yet; without a forced indicator the operator could not open it,
        // and its children would not be read.
        pItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void CFolderBrowseDlg::OnItemExpanding(QTreeWidgetItem* pItem)
{
    // A second expansion would add the same children again. The flag is used rather than the child
    // count, which may stay 0 after a reading.
    if (pItem->data(0, kFilledRole).toBool())
        return;
    pItem->setData(0, kFilledRole, true);
    QStringList folders;
    const QString strPath = pItem->data(0, kPathRole).toString();
    for (const QFileInfo& info : QDir(strPath).entryInfoList(kFolders, QDir::Name | QDir::IgnoreCase))
        folders << info.absoluteFilePath();
    FillTreeView(pItem, folders);
    // Happens when the subfolders hold no folders themselves: with a/b and b empty, a is listed,
    // but b is skipped and a has nothing to show.
    if (pItem->childCount() == 0)
        pItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CFolderBrowseDlg::OnSelChanged()
{
    const QTreeWidgetItem* pItem = m_pTree->currentItem();
    // There is no current item after the tree is cleared; the folder and the edit then keep their
    // text.
    if (!pItem)
        return;
    m_strFolder = QDir::toNativeSeparators(pItem->data(0, kPathRole).toString());
    m_pEdit->setText(m_strFolder);
}

bool CFolderBrowseDlg::CheckOK()
{
    m_strFolder = m_pEdit->text();
    if (m_strFolder.isEmpty()) {
        ShowMessage(QStringLiteral("没有指定文件夹名！"), Msg::IconError);
        return false;
    }
    CQkPath path;
    path.SetPath(m_strFolder);
    path.CheckExisting();
    QString strMessage;
    if (path.GetStatusText(strMessage) != CQkPath::StatusOk) {
        ShowMessage(strMessage, Msg::IconError);
        return false;
    }
    // Both separators are accepted: "data\in" is looked up as "data/in".
    const QString strPath = QString(m_strFolder).replace(u'\\', u'/');
    if (QFileInfo::exists(ResolvePathCase(strPath))) {
        // GetFolder returns the resolved path, which may differ from what the edit shows.
        m_strFolder = ResolvePathCase(strPath);
        return true;
    }
    const QString strAsk = QStringLiteral("文件夹“%1”不存在，要创建它吗？").arg(m_strFolder);
    // Declining still lets the dialog close as confirmed: GetFolder then gives the path as typed,
    // and the caller must expect a folder that does not exist.
    if (ShowMessage(strAsk, Msg::IconQuestion | Msg::YesNo) != Msg::IdYes)
        return true;
    // A folder that could not be made is no answer: say so and let the
    // operator choose again.
    path.CreateFolder(m_strFolder);
    if (path.GetStatusText(strMessage) != CQkPath::StatusOk) {
        ShowMessage(strMessage, Msg::IconError);
        return false;
    }
    m_strFolder = ResolvePathCase(strPath);
    return true;
}
