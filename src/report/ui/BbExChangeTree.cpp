/*
 * Adapts the report tree to the exchange dialog. For export it is filled by the base class, and
 * opening an item passes its number and child path to m_addReport; for import it is built from the
 * preview of the plan that m_buildPlan returns. Items are identified by a key, their path joined
 * with backslashes. SelectedKey, SelectKey and m_selected use that key to keep the selection in
 * step with the dialog's list.
 */
#include "report/ui/BbExChangeTree.h"

#include "common/QkCommandIds.h"
#include "common/ui/MenuCommand.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "report/ReportCommands.h"
#include "module/ShellCommandIds.h"

#include <QMenu>

namespace {
constexpr int kImageReport = 1;
constexpr int kImageChild = 3;

// Only the operator hook is filled; the others keep their defaults.
CQkbbTree::Hooks TreeHooks(std::function<QString()> operatorNo)
{
    CQkbbTree::Hooks hooks;
    hooks.operatorNo = std::move(operatorNo);
    return hooks;
}

// Searches depth first, the item itself before its children, and returns null if nothing matches.
// An item without a path is never a match, but its children are still searched.
QTreeWidgetItem* FindItem(QTreeWidgetItem* pItem, const CQkbbTree& tree, const QString& strKey)
{
    QStringList keys;
    if (tree.GetItemPath(keys, pItem) > 0 && keys.join(u'\\') == strKey)
        return pItem;
    for (int i = 0; i < pItem->childCount(); ++i)
        if (QTreeWidgetItem* pFound = FindItem(pItem->child(i), tree, strKey))
            return pFound;
    return nullptr;
}
} // namespace

// The base class is initialized before the members, so TreeHooks gets its copy of operatorNo
// before the original is moved into m_operatorNo.
CBbExChangeTree::CBbExChangeTree(bool bExport, std::function<QString()> operatorNo, QWidget* pParent)
    : CQkbbTree(TreeHooks(operatorNo), pParent), m_bExport(bExport), m_operatorNo(std::move(operatorNo))
{
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_selected && !SelectedKey().isEmpty())
            m_selected(SelectedKey());
    });
}

void CBbExChangeTree::Refill()
{
    // An import tree without a plan callback also falls back to the base fill, so the owner sets
    // m_buildPlan before the first Refill.
    if (m_bExport || !m_buildPlan) {
        CQkbbTree::Refill();
        return;
    }
    const CBbImportPlan plan = m_buildPlan();
    clear();
    auto* pRoot = new QTreeWidgetItem(this, {QStringLiteral("我的报表")});
    pRoot->setIcon(0, m_images.value(0));
    for (const CBbCatalogEntry& entry : plan.preview) {
        // Child tables are skipped here and added below the report with their number, so a child
        // shows only if its mother is in the preview too.
        if (!entry.sSubNo.isEmpty())
            continue;
        auto* pItem =
            new QTreeWidgetItem(pRoot, {QStringLiteral("(%1)%2").arg(QString::number(entry.nNo), entry.sNa)});
        pItem->setIcon(0, m_images.value(kImageReport));
        AddPreviewChildren(pItem, entry, plan.preview);
    }
    expandAll();
}

void CBbExChangeTree::AddPreviewChildren(QTreeWidgetItem* pParent, const CBbCatalogEntry& parent,
                                         const CBbCatalogArray& all)
{
    // Counts path levels so that only direct children are added here. For parent "3" nLevels is 1:
    // "3\1" has two levels and is taken, while "3\1\2" has three and waits for the recursive call
    // with "3\1". For a mother report nLevels is 0, and "3" is a direct child.
    const int nLevels = parent.sSubNo.isEmpty() ? 0 : int(parent.sSubNo.count(u'\\')) + 1;
    for (const CBbCatalogEntry& entry : all) {
        // The added backslash keeps "31" from passing as a child of "3".
        const bool bBelow = parent.sSubNo.isEmpty() || entry.sSubNo.startsWith(parent.sSubNo + u'\\');
        if (entry.nNo != parent.nNo || entry.sSubNo.isEmpty() || !bBelow ||
            entry.sSubNo.count(u'\\') + 1 != nLevels + 1)
            continue;
        const QString strLast = entry.sSubNo.section(u'\\', -1);
        auto* pItem = new QTreeWidgetItem(pParent, {u'(' + strLast + u')' + entry.sNa});
        pItem->setIcon(0, m_images.value(kImageChild));
        AddPreviewChildren(pItem, entry, all);
    }
}

void CBbExChangeTree::PrepareContextMenu(QMenu* pPopup)
{
    // The refresh command goes in before Cut, so this has to happen while Cut is still in the
    // menu; the loop below deletes it.
    pPopup->insertAction(FindMenuCommand(pPopup, Cmd::EditCut),
                         commandTable()->createAction(ReportCommands().item(ShellCmd::RefreshTree), pPopup));
    for (const int nId : {int(QkCmd::NewItem), int(QkCmd::ModifyItem), int(QkCmd::DeleteItem),
                          int(Cmd::EditCut), int(Cmd::EditCopy), int(Cmd::EditPaste)})
        delete FindMenuCommand(pPopup, nId);
    QAction* pOpen = FindMenuCommand(pPopup, QkCmd::OpenItem);
    if (m_bExport && pOpen) {
        pOpen->setText(QStringLiteral("此表导出(&o)\tCtrl+O"));
        return;
    }
    delete pOpen;
    // With the open command gone, a separator may be left at the top of the menu.
    if (!pPopup->actions().isEmpty() && pPopup->actions().first()->isSeparator())
        delete pPopup->actions().first();
}

bool CBbExChangeTree::IsCommandAllowed(int nId) const
{
    // An empty std::function throws when called, hence the test; the operator then counts as an
    // empty string.
    return IsExchangeTreeCommandAllowed(nId, m_bExport, !SelectedKey().isEmpty(),
                                        m_operatorNo ? m_operatorNo() : QString());
}

QString CBbExChangeTree::SelectedKey() const
{
    QStringList keys;
    if (GetItemPath(keys) <= 0)
        return {};
    return keys.join(u'\\');
}

void CBbExChangeTree::OnOpenItem()
{
    // OnModifyItem arrives here as well, so the mode and the command state are checked again
    // before anything is added.
    if (!m_bExport || !IsCommandEnabled(QkCmd::OpenItem) || !m_addReport)
        return;
    int nNo = -1;
    QString sSubNo;
    SplitReportKey(SelectedKey(), &nNo, &sSubNo);
    m_addReport(nNo, sSubNo);
}

void CBbExChangeTree::SelectKey(const QString& strKey)
{
    if (SelectedKey() == strKey || topLevelItemCount() == 0)
        return;
    if (QTreeWidgetItem* pItem = FindItem(topLevelItem(0), *this, strKey)) {
        // Without the blocker, setCurrentItem would call m_selected and send the selection back to
        // the list that asked for it.
        const QSignalBlocker block(this);
        setCurrentItem(pItem);
        scrollToItem(pItem);
    }
}
