#include "report/ui/QkbbTree.h"

#include "common/DbAccess.h"
#include "common/QkCommandIds.h"
#include "common/QkNumber.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/WaitBox.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "report/BbCatalogEntry.h"
#include "report/BbCommandIds.h"
#include "report/QkbbData.h"
#include "report/QkbbDoc.h"
#include "report/ReportCommands.h"
#include "report/ReportTreeRules.h"
#include "report/ui/BbPasswordDlg.h"
#include "report/ui/ReportSaveDlg.h"
#include "module/ShellCommandIds.h"

#include <QMenu>

#include <algorithm>

namespace {
enum Image
{
    ImageRoot,
    ImageReport,
    ImageReportOpen,
    ImageChild
};

constexpr int kClipReportTree = 531;
constexpr int kSaveCountRole = Qt::UserRole;

QAction* menuCommand(const QMenu* pMenu, int nId)
{
    for (QAction* pAction : pMenu->actions())
        if (CommandTable::commandId(pAction) == nId)
            return pAction;
    return nullptr;
}

// The number after an item label's "(".
int labelNumber(const QTreeWidgetItem* pItem)
{
    QString key;
    ReportTreeLabelKey(pItem->text(0), &key);
    return StrToIntDef(key.section(u'\\', 0, 0), 0);
}
} // namespace

CQkbbTree::CQkbbTree(Hooks hooks, QWidget* pParent) : CQkTreeCtrl(pParent), m_hooks(std::move(hooks))
{
    const std::pair<int, std::function<void()>> handlers[] = {
        {BbCmd::MonthChildren, [this] { MakeChildTables(BbCmd::MonthChildren); }},
        {BbCmd::QuarterChildren, [this] { MakeChildTables(BbCmd::QuarterChildren); }},
        {BbCmd::UnitChildren, [this] { MakeChildTables(BbCmd::UnitChildren); }},
        {BbCmd::PasteChildStructure, [this] { Paste(true); }},
        {ShellCmd::RefreshTree, [this] { OnRefresh(); }},
        {ShellCmd::RenameModule, [this] { m_hooks.renameModule ? m_hooks.renameModule() : void(); }},
        {BbCmd::OpenFiles, [this] { m_hooks.openFiles ? m_hooks.openFiles() : void(); }},
        {ShellCmd::TemplateBox, [this] { m_hooks.toggleTemplateBox ? m_hooks.toggleTemplateBox() : void(); }},
        {BbCmd::ExportReports, [this] { m_hooks.exchangeReports ? m_hooks.exchangeReports(false) : void(); }},
        {BbCmd::ImportReports,
         [this] {
             if (m_hooks.exchangeReports)
                 m_hooks.exchangeReports(true);
             OnRefresh();
         }},
    };
    for (const auto& [nId, handler] : handlers)
        addCommand(nId, handler);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* p) { onItemExpanded(p, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* p) { onItemExpanded(p, false); });
}

bool CQkbbTree::CreateInBox(Database* pDb)
{
    m_pDb = pDb;
    Initialize();
    setObjectName(QStringLiteral("2003"));
    return true;
}

int CQkbbTree::GetClipboardFormat() const
{
    return kClipReportTree;
}

QString CQkbbTree::GetDatabaseName() const
{
    return m_pDb && m_pDb->isOpen() ? m_pDb->path() : QString();
}

void CQkbbTree::GetIconIDs(QList<int>& ids, QList<int>& ids2) const
{
    ids = ids2 = {304, 600, 601, 625};
}

void CQkbbTree::PrepareContextMenu(QMenu* pPopup)
{
    CommandTable* pTable = commandTable();
    auto insert = [pPopup, pTable](QAction* pBefore, const QList<CommandItem>& items) {
        for (const CommandItem& item : items) {
            QAction* pAction = pTable->createAction(item, pPopup);
            pPopup->insertAction(pBefore, pAction);
        }
    };
    const CommandCatalog& c = ReportCommands();
    QList<CommandItem> children = c.menu({BbCmd::MonthChildren, BbCmd::QuarterChildren});
    if (m_pDb && TableExists(m_pDb, QStringLiteral("Prg")) &&
        QueryScalarInt(m_pDb, QStringLiteral("Select Count(*) From Prg Where KNO Like '9*'")) != 0)
        children.append(c.item(BbCmd::UnitChildren));
    children += c.menu({0, ShellCmd::RenameModule, 0, BbCmd::OpenFiles, 0});
    // The box's own menu closes it, where the window's menus toggle it.
    children += QList<CommandItem>{{ShellCmd::TemplateBox, QStringLiteral("关闭文档模板框(&X)")}, {}};
    QAction* pCut = menuCommand(pPopup, Cmd::EditCut);
    insert(pCut, children);
    insert(menuCommand(pPopup, Cmd::EditPaste), c.menu({BbCmd::PasteChildStructure}));
    delete pCut;
    insert(menuCommand(pPopup, Cmd::Help),
           c.menu({ShellCmd::RefreshTree, 0, BbCmd::ExportReports, BbCmd::ImportReports, 0}));
}

bool CQkbbTree::IsCommandAllowed(int nId) const
{
    QStringList keys;
    ReportTreeContext context;
    context.nPathLength = GetItemPath(keys);
    context.bSystemManager = m_hooks.operatorNo && m_hooks.operatorNo() == QLatin1String("101");
    if (nId == BbCmd::PasteChildStructure) {
        QString text;
        context.bClipboardHasFormat = GetClipboardText(text, m_nClipFormat);
    }
    // Without the exchange dialog nothing is behind export and import.
    const bool bExchange = bool(m_hooks.exchangeReports) && bool(m_hooks.hasModuleRight);
    context.bExportRight = bExchange && m_hooks.hasModuleRight(QStringLiteral("03"));
    context.bImportRight = bExchange && m_hooks.hasModuleRight(QStringLiteral("04"));
    return IsReportTreeCommandAllowed(nId, context);
}

int CQkbbTree::GetItemPath(QStringList& keys, QTreeWidgetItem* pItem) const
{
    QStringList labels;
    if (CQkTreeCtrl::GetItemPath(labels, pItem) == 0) {
        keys.clear();
        return -1;
    }
    keys.clear();
    for (const QString& label : labels.mid(1)) {
        QString key;
        if (!ReportTreeLabelKey(label, &key)) {
            keys.clear();
            return -1;
        }
        keys.append(key);
    }
    return int(keys.size());
}

void CQkbbTree::SetRememberedPath(int nNo, const QString& sSubNo)
{
    m_arrPath = ReportTreePath(nNo, sSubNo);
}

void CQkbbTree::Refill()
{
    setEnabled(false);
    clear();
    m_strDatabase = GetDatabaseName();
    auto* pRoot = new QTreeWidgetItem(this, {QStringLiteral("我的报表")});
    pRoot->setIcon(0, m_images.value(ImageRoot));
    if (m_pDb && m_pDb->isOpen()) {
        CBbCatalogArray mothers;
        CBbCatalogEntry::LoadList(QStringLiteral("Where sSubNo='' Order by nNo"), {}, mothers, m_pDb);
        for (const CBbCatalogEntry& mother : mothers) {
            QTreeWidgetItem* pItem = addItem(pRoot, QString::number(mother.nNo), mother, ImageReport);
            CBbCatalogArray children;
            CBbCatalogEntry::LoadList(QStringLiteral("Where nNo=? And sSubNo<>''"), {mother.nNo}, children,
                                      m_pDb);
            addChildren(pItem, QString(), children);
        }
    }
    selectPath();
    setEnabled(true);
    // Hidden behind the report windows, the tree must not become the window's
    // focus: closing a dialog would then hand the focus to another report.
    if (isVisible())
        setFocus();
}

// The item keeps the save count its table had: a later command checks by it
// that the table is still the one shown.
QTreeWidgetItem* CQkbbTree::addItem(QTreeWidgetItem* pParent, const QString& strKey,
                                    const CBbCatalogEntry& entry, int nImage)
{
    auto* pItem = new QTreeWidgetItem(pParent, {u'(' + strKey + u')' + entry.sNa});
    pItem->setIcon(0, m_images.value(nImage));
    if (entry.nSaveCount)
        pItem->setData(0, kSaveCountRole, *entry.nSaveCount);
    return pItem;
}

// Adds the children of sParent (every path one level below it) ordered by
// the numeric value of their last level, each followed by its own children.
void CQkbbTree::addChildren(QTreeWidgetItem* pParent, const QString& sParent, const CBbCatalogArray& children)
{
    const QString prefix = sParent.isEmpty() ? QString() : sParent + u'\\';
    QList<int> level;
    for (int i = 0; i < children.size(); ++i)
        if (children[i].sSubNo.startsWith(prefix) && !children[i].sSubNo.mid(prefix.size()).contains(u'\\'))
            level.append(i);
    const auto key = [&](int i) { return children[i].sSubNo.mid(prefix.size()); };
    std::stable_sort(level.begin(), level.end(),
                     [&](int a, int b) { return StrToIntDef(key(a), 0) < StrToIntDef(key(b), 0); });
    for (const int i : level)
        addChildren(addItem(pParent, key(i), children[i], ImageChild), children[i].sSubNo, children);
}

// Selects m_arrPath level by level; where a level's number is missing, the
// first sibling with a greater number or the last sibling, so that after a
// deletion the next item down is selected.
void CQkbbTree::selectPath()
{
    QTreeWidgetItem* pRoot = topLevelItem(0);
    pRoot->setExpanded(true);
    QTreeWidgetItem* pItem = pRoot->childCount() ? pRoot->child(0) : pRoot;
    for (int nLevel = 0; nLevel < m_arrPath.size() && pItem != pRoot;) {
        const int nWanted = StrToIntDef(m_arrPath[nLevel], 0);
        const int nNumber = labelNumber(pItem);
        QTreeWidgetItem* pParent = pItem->parent();
        const int nIndex = pParent->indexOfChild(pItem);
        if (nNumber == nWanted) {
            if (nLevel + 1 == m_arrPath.size() || pItem->childCount() == 0)
                break;
            pItem->setExpanded(true);
            pItem = pItem->child(0);
            ++nLevel;
        } else if (nIndex + 1 < pParent->childCount() && nWanted >= nNumber) {
            pItem = pParent->child(nIndex + 1);
        } else {
            break;
        }
    }
    setCurrentItem(pItem);
    scrollToItem(pItem);
}

void CQkbbTree::onItemExpanded(QTreeWidgetItem* pItem, bool bExpanded)
{
    if (pItem->parent() && !pItem->parent()->parent() && pItem->text(0).startsWith(u'('))
        pItem->setIcon(0, m_images.value(bExpanded ? ImageReportOpen : ImageReport));
}

bool CQkbbTree::selectedReport(int* pnNo, QString* psSubNo) const
{
    QStringList keys;
    if (GetItemPath(keys) <= 0)
        return false;
    ParseReportTreePath(keys, pnNo, psSubNo);
    return true;
}

// The selected table as the tree shows it: number, path and the name after
// its label's key.
bool CQkbbTree::selectedEntry(CBbCatalogEntry* pEntry) const
{
    if (!selectedReport(&pEntry->nNo, &pEntry->sSubNo))
        return false;
    const QString label = selectedItem()->text(0);
    pEntry->sNa = label.mid(label.indexOf(u')', 1) + 1);
    const QVariant count = selectedItem()->data(0, kSaveCountRole);
    pEntry->nSaveCount = count.isValid() ? std::optional<qint64>(count.toLongLong()) : std::nullopt;
    return true;
}

// False after a message, the tree refilled, when another program has renamed,
// renumbered or deleted the table since the tree was filled: its number may
// now be another table's.
bool CQkbbTree::stillListed(const CBbCatalogEntry& listed)
{
    if (listed.StandsIn(m_pDb))
        return true;
    refuseChanged(listed);
    return false;
}

// The selected table when it still stands where the tree shows it; false
// after the message of stillListed. bUnsaved, for a command that changes the
// table: nor saved since, which tells apart tables of one name that took each
// other's places. Another program's save of values changes nothing a command
// that opens or adds to the table relies on.
bool CQkbbTree::selectedStillListed(CBbCatalogEntry* pListed, bool bUnsaved)
{
    if (!selectedEntry(pListed))
        return false;
    if (!bUnsaved)
        pListed->nSaveCount.reset();
    return stillListed(*pListed);
}

void CQkbbTree::refuseChanged(const CBbCatalogEntry& listed)
{
    ShowMessage(listed.ChangedMessage(), Msg::IconError);
    refillAt(ReportTreePath(listed.nNo, listed.sSubNo));
}

// Asks the write password of report nNo when it has one; false when the
// report has no bbInfo row or the operator did not give the password.
bool CQkbbTree::askWritePassword(int nNo)
{
    CQkbbData data;
    if (!data.ReadBbInfo(nNo, m_pDb))
        return false;
    if (!data.sWritePsd.isEmpty()) {
        CBbPasswordDlg dlg(data.sNa, data.sWritePsd, this);
        if (dlg.exec() != QDialog::Accepted) {
            setFocus();
            return false;
        }
    }
    return true;
}

// False after a message naming them when windows of this program show the
// table (nNo, sSubNo) or one below it: renamed, renumbered or deleted under
// them, a window would stay on a number that no longer is its report, and
// could no longer save its edits.
bool CQkbbTree::closedEverywhere(int nNo, const QString& sSubNo, const QString& strCommand)
{
    const QStringList names = m_hooks.openWindows ? m_hooks.openWindows(nNo, sSubNo) : QStringList();
    if (names.isEmpty())
        return true;
    ShowMessage(QStringLiteral("    请关闭下列已打开的报表后，\n才可以") + strCommand +
                    QStringLiteral("此表！\n\n    ") + names.join(QStringLiteral("\n    ")),
                Msg::IconError);
    setFocus();
    return false;
}

void CQkbbTree::refillAt(const QStringList& path)
{
    m_arrPath = path;
    Refill();
}

void CQkbbTree::OnNewItem()
{
    QStringList keys;
    const int nLength = GetItemPath(keys);
    if (!IsCommandEnabled(QkCmd::NewItem) || !m_hooks.openReport)
        return;
    if (nLength == 0) {
        m_hooks.openReport(-1, QString());
        return;
    }
    CBbCatalogEntry listed;
    if (!selectedStillListed(&listed))
        return;
    CReportSaveDlg dlg(CReportSaveDlg::MODE_NEW_CHILD, listed.nNo, listed.sSubNo, m_pDb, this);
    // The number field would refuse the proposal and show nothing.
    if (dlg.m_child.sSubNo.size() > kMaxSubNo) {
        ShowMessage(QStringLiteral("该表子表的长度不够！"));
        return;
    }
    if (dlg.exec() != QDialog::Accepted) {
        setFocus();
        return;
    }
    if (CQkbbDoc* pDoc = m_hooks.openReport(dlg.m_child.nNo, dlg.m_child.sSubNo))
        pDoc->NameReport(dlg.m_child.sNa, dlg.m_child.srptNo);
}

void CQkbbTree::OnOpenItem()
{
    CBbCatalogEntry listed;
    if (IsCommandEnabled(QkCmd::OpenItem) && m_hooks.openReport && selectedStillListed(&listed))
        m_hooks.openReport(listed.nNo, listed.sSubNo);
}

void CQkbbTree::OnModifyItem()
{
    CBbCatalogEntry listed;
    if (!IsCommandEnabled(QkCmd::ModifyItem) || !selectedEntry(&listed) || !stillListed(listed))
        return;
    const int nNo = listed.nNo;
    const QString sSubNo = listed.sSubNo;
    if (!closedEverywhere(nNo, sSubNo, QStringLiteral("修改")) || !askWritePassword(nNo))
        return;
    const bool bMother = sSubNo.isEmpty();
    CReportSaveDlg dlg(bMother ? CReportSaveDlg::MODE_MODIFY_MOTHER : CReportSaveDlg::MODE_MODIFY_CHILD, nNo,
                       sSubNo, m_pDb, this);
    if (dlg.exec() != QDialog::Accepted) {
        if (!listed.StandsIn(m_pDb))
            refillAt(ReportTreePath(nNo, sSubNo));
        setFocus();
        return;
    }
    const CBbCatalogEntry& entry = bMother ? dlg.m_mother : dlg.m_child;
    SetRememberedPath(entry.nNo, entry.sSubNo);
    Refill();
}

void CQkbbTree::OnDeleteItem()
{
    CBbCatalogEntry listed;
    if (!IsCommandEnabled(QkCmd::DeleteItem) || !selectedEntry(&listed) || !stillListed(listed) ||
        !closedEverywhere(listed.nNo, listed.sSubNo, QStringLiteral("删除")) || !askWritePassword(listed.nNo))
        return;
    if (ShowMessage(QStringLiteral("真的要删除此表吗？"), Msg::IconQuestion | Msg::YesNo) != Msg::IdYes) {
        setFocus();
        return;
    }
    // Checked again within the deletion: the question may have stood while
    // another program renumbered.
    if (!listed.DeleteListed(m_pDb)) {
        refuseChanged(listed);
        return;
    }
    refillAt(ReportTreePath(listed.nNo, listed.sSubNo));
}

void CQkbbTree::MakeChildTables(int nId)
{
    CBbCatalogEntry listed;
    if (!IsCommandEnabled(nId) || !selectedStillListed(&listed))
        return;
    const int nNo = listed.nNo;
    const QString sSubNo = listed.sSubNo;
    if (nId == BbCmd::UnitChildren) {
        if (HasChildTables(nNo, sSubNo, m_pDb)) {
            ShowMessage(QStringLiteral("该表已有子表！"));
            return;
        }
        if (m_hooks.broadcast)
            m_hooks.broadcast(1, QString::number(nNo) + u' ' + sSubNo);
    } else {
        const bool bMonths = nId == BbCmd::MonthChildren;
        switch (::MakeChildTables(nNo, sSubNo, bMonths ? 12 : 4,
                                  bMonths ? QStringLiteral("月") : QStringLiteral("季"), m_pDb, &listed)) {
        case ChildTablesResult::Changed:
            refuseChanged(listed);
            return;
        case ChildTablesResult::HasChildren:
            ShowMessage(QStringLiteral("该表已有子表！"));
            return;
        case ChildTablesResult::PathTooLong:
            ShowMessage(QStringLiteral("该表子表的长度不够！"));
            return;
        case ChildTablesResult::Made:
            break;
        }
    }
    refillAt(ReportTreePath(nNo, sSubNo));
}

void CQkbbTree::Paste(bool bStructure)
{
    QStringList keys;
    if (!GetClipboardKeys(keys, nullptr))
        return;
    CBbCatalogEntry listed;
    int nDstNo = -1;
    QString sDstSubNo;
    if (bStructure) {
        if (keys.isEmpty() || !selectedStillListed(&listed, true))
            return;
        nDstNo = listed.nNo;
        sDstSubNo = listed.sSubNo;
        // The pasted structure renames the children it meets: a rename as
        // the tree's modify is, under the same guards.
        if (!closedEverywhere(nDstNo, sDstSubNo, QStringLiteral("修改")) || !askWritePassword(nDstNo))
            return;
        m_arrPath = ReportTreePath(nDstNo, sDstSubNo);
    } else if (keys.size() != 1) {
        return;
    }
    int nSrcNo = -1;
    QString sSrcSubNo;
    ParseReportTreePath(keys, &nSrcNo, &sSrcSubNo);
    // Another data file stays open only for this command.
    Database other;
    Database* pSrc = m_pDb;
    if (m_strClipSource != m_strDatabase) {
        if (!OpenDatabase(&other, m_strClipSource)) {
            ShowMessage(QStringLiteral("打开源数据库：") + m_strClipSource + QStringLiteral(" 失败！"));
            return;
        }
        pSrc = &other;
    }
    if (bStructure) {
        // Checked again within the write: the password may have been asked meanwhile.
        if (!CBbCatalogEntry::CopyChildStructure(nSrcNo, sSrcSubNo, nDstNo, sDstSubNo, m_pDb, pSrc,
                                                 &listed)) {
            refuseChanged(listed);
            return;
        }
    } else {
        int nNewNo = -1;
        CBbCatalogEntry::CopyResult result;
        {
            // A report of 900 rows takes seconds; its refusals are told
            // once the wait box has gone.
            HeldMessages held;
            CWaitBox wait;
            result = CBbCatalogEntry::CopyReport(nSrcNo, &nNewNo, m_pDb, pSrc);
        }
        if (result == CBbCatalogEntry::CopyResult::NoSource)
            ShowMessage(QStringLiteral("源报表已不存在！"));
        if (result != CBbCatalogEntry::CopyResult::Copied)
            return;
        m_arrPath = ReportTreePath(nNewNo, QString());
    }
    Refill();
}

void CQkbbTree::OnRefresh()
{
    QStringList keys;
    GetItemPath(keys);
    refillAt(keys);
}
