/*
 * Menu choices and keys go through one command table to virtual handlers, so a derived tree
 * changes a command by overriding its handler. IsCommandEnabled sets the state of the menu items
 * and guards the keys, except the calculator's, and the opening double-click. Copy and cut write
 * the selected path with the format and data file that Initialize stored, and GetClipboardKeys
 * reads such a text back. The key and mouse handlers compare a check box before and after the base
 * class has acted, and pass a change on through OnCheckChanged.
 */
#include "common/ui/QkTreeCtrl.h"

#include "common/ListClipText.h"
#include "common/ListCommandRules.h"
#include "common/ListCommands.h"
#include "common/QkCommandIds.h"
#include "common/ui/CalculatorHook.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/ResourceIcon.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/MainFrame.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

#include <climits>

namespace {
// Menu 302 "树视右键菜单".
QList<CommandItem> treeMenuItems()
{
    return ListCommands().menu({QkCmd::NewItem, QkCmd::OpenItem, QkCmd::ModifyItem, QkCmd::DeleteItem, 0,
                                Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, 0, Cmd::Help,
                                QkCmd::Calculator});
}

// A result of 0 means the key is no command of the tree; event and keyPressEvent both rely on
// that.
int keyCommand(const QKeyEvent* pEvent)
{
    return TreeKeyCommand(pEvent->key(), pEvent->modifiers() & Qt::ControlModifier,
                          pEvent->modifiers() & Qt::ShiftModifier);
}
} // namespace

CQkTreeCtrl::CQkTreeCtrl(QWidget* pParent)
    : QTreeWidget(pParent), m_nClipFormat(kClipPrivateFirst),
      m_pCommands(new CommandTable([this] { return QList<CommandTarget*>{this}; }, this))
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // These point to virtual members, so a derived tree's override runs without being registered
    // again.
    const std::pair<int, void (CQkTreeCtrl::*)()> handlers[] = {
        {QkCmd::NewItem, &CQkTreeCtrl::OnNewItem},
        {QkCmd::OpenItem, &CQkTreeCtrl::OnOpenItem},
        {QkCmd::ModifyItem, &CQkTreeCtrl::OnModifyItem},
        {QkCmd::DeleteItem, &CQkTreeCtrl::OnDeleteItem},
        {Cmd::EditCut, &CQkTreeCtrl::OnCut},
        {Cmd::EditCopy, &CQkTreeCtrl::OnCopy},
        {Cmd::EditPaste, &CQkTreeCtrl::OnPaste},
        {QkCmd::Calculator, &CQkTreeCtrl::OnCalculator},
    };
    // Each lambda keeps its own copy of the member pointer, because the array is gone once the
    // constructor returns.
    for (const auto& [nId, handler] : handlers)
        addCommand(nId, [this, pHandler = handler] { (this->*pHandler)(); });
    // Every item of the menu, a derived tree's own included, is enabled by the one rule.
    addUpdateRange(1, INT_MAX, [this](CommandState& state) { state.enabled = IsCommandEnabled(state.id); });
}

CQkTreeCtrl::~CQkTreeCtrl() = default;

void CQkTreeCtrl::OnCalculator()
{
    QString strResult;
    RunCalculator(false, QString(), strResult);
}

void CQkTreeCtrl::Initialize()
{
    // The getters are virtual and would not reach a derived tree from this class's constructor,
    // hence a separate call. Until it is made, copies carry kClipPrivateFirst and an empty data
    // file name.
    m_nClipFormat = GetClipboardFormat();
    m_strDatabase = GetDatabaseName();
    LoadImages();
}

void CQkTreeCtrl::LoadImages()
{
    QList<int> ids;
    QList<int> ids2;
    GetIconIDs(ids, ids2);
    m_nIcons = int(ids.size());
    if (m_nIcons == 0)
        return;
    m_images.clear();
    m_images2.clear();
    for (int i = 0; i < m_nIcons; ++i) {
        m_images.append(ResourceIcon(ids[i]));
        // value(i) yields 0 past the end, so a second list shorter than the first does not cause a
        // read out of bounds.
        m_images2.append(ResourceIcon(ids2.value(i)));
    }
}

int CQkTreeCtrl::GetClipboardFormat() const
{
    return kClipPrivateFirst;
}

QString CQkTreeCtrl::GetDatabaseName() const
{
    return {};
}

void CQkTreeCtrl::GetIconIDs(QList<int>&, QList<int>&) const {}

void CQkTreeCtrl::PrepareContextMenu(QMenu*) {}

bool CQkTreeCtrl::IsCommandEnabled(int nId) const
{
    // The clipboard is queried for the paste command alone, and IsCommandAllowed is asked only
    // after the built-in rule has agreed, so it can narrow that rule but not widen it.
    const bool bClipboard = nId == Cmd::EditPaste && ClipboardHasFormat();
    return IsTreeCommandEnabled(nId, selectedItem() != nullptr, bClipboard) && IsCommandAllowed(nId);
}

bool CQkTreeCtrl::IsCommandAllowed(int) const
{
    return true;
}

int CQkTreeCtrl::GetItemPath(QStringList& keys, QTreeWidgetItem* pItem) const
{
    keys.clear();
    // Climbing to the root while prepending puts the root first: for C under B under A, keys
    // becomes A, B, C and the result is 3.
    for (const QTreeWidgetItem* p = pItem ? pItem : selectedItem(); p; p = p->parent())
        keys.prepend(p->text(0));
    return int(keys.size());
}

bool CQkTreeCtrl::GetSelectedText(QString& strText) const
{
    const QTreeWidgetItem* pItem = selectedItem();
    strText = pItem ? pItem->text(0) : QString();
    return pItem != nullptr;
}

void CQkTreeCtrl::CopySelection(bool bCut)
{
    QStringList keys;
    // Without a selection the clipboard keeps what it holds.
    if (GetItemPath(keys) == 0)
        return;
    SetClipboardText(BuildListClipText(bCut, m_strDatabase, keys), m_nClipFormat);
}

bool CQkTreeCtrl::GetClipboardKeys(QStringList& keys, bool* pbCut)
{
    keys.clear();
    QString text;
    ListClipContent content;
    // On failure keys is already empty, while *pbCut and m_strClipSource keep their former values.
    if (!GetClipboardText(text, m_nClipFormat) || !ParseListClipText(text, content))
        return false;
    if (pbCut)
        *pbCut = content.bCut;
    m_strClipSource = content.strSource;
    keys = content.keys;
    // Reading is enough to use up a cut, so a second call finds nothing and the caller must hold
    // on to the keys it got. A copy stays and can be read again.
    if (content.bCut)
        QGuiApplication::clipboard()->clear();
    return true;
}

void CQkTreeCtrl::OnCheckChanged(QTreeWidgetItem* pItem, bool bChecked)
{
    // pItem already has its new state; only the items below it remain to be set.
    CheckChildren(pItem, bChecked);
}

void CQkTreeCtrl::CheckChildren(QTreeWidgetItem* pParent, bool bCheck)
{
    for (int i = 0; i < pParent->childCount(); ++i) {
        QTreeWidgetItem* pChild = pParent->child(i);
        pChild->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
        CheckChildren(pChild, bCheck);
    }
}

// The item commands do nothing here. A derived tree that leaves one empty still shows it in the
// menu, and can disable it through IsCommandAllowed.
void CQkTreeCtrl::OnDeleteItem() {}

void CQkTreeCtrl::OnNewItem() {}

void CQkTreeCtrl::OnModifyItem() {}

void CQkTreeCtrl::OnOpenItem() {}

void CQkTreeCtrl::OnCopy()
{
    CopySelection(false);
}

void CQkTreeCtrl::OnCut()
{
    CopySelection(true);
}

void CQkTreeCtrl::OnPaste() {}

QTreeWidgetItem* CQkTreeCtrl::selectedItem() const
{
    // The selection is asked, not currentItem(), since an item can stay current after
    // clearSelection. Single selection mode leaves at most one entry.
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

QMenu* CQkTreeCtrl::CreateContextMenu()
{
    QMenu* pMenu = m_pCommands->createMenu(QStringLiteral("树视右键菜单"), treeMenuItems(), this);
    PrepareContextMenu(pMenu);
    // This has to follow PrepareContextMenu, so that items added there get their enabled state
    // too.
    m_pCommands->updateActions(pMenu->actions());
    return pMenu;
}

void CQkTreeCtrl::ShowContextMenu(const QPoint& ptScreen)
{
    QMenu* pMenu = CreateContextMenu();
    pMenu->exec(ptScreen);
    delete pMenu;
}

bool CQkTreeCtrl::ClipboardHasFormat() const
{
    // Without the :: the name would find this member, which takes no argument, and the call would
    // not compile.
    return ::ClipboardHasFormat(m_nClipFormat);
}

bool CQkTreeCtrl::event(QEvent* pEvent)
{
    // The tree's own keys win over the window's shortcuts while it has the focus.
    if (pEvent->type() == QEvent::ShortcutOverride && keyCommand(static_cast<QKeyEvent*>(pEvent))) {
        // Once the override is accepted, Qt delivers the key as an ordinary key press, which
        // keyPressEvent turns into the command.
        pEvent->accept();
        return true;
    }
    return QTreeWidget::event(pEvent);
}

void CQkTreeCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    if (const int nId = keyCommand(pEvent)) {
        // The calculator's key skips IsCommandEnabled, so a derived tree's rule does not stop it
        // here. A disabled command is not run, but its key still goes through the tests below.
        if (nId == QkCmd::Calculator || IsCommandEnabled(nId))
            onCommand(nId);
        // Keys with Ctrl are used up, so that the view's own copy cannot
        // replace the tree's clipboard text; the others move as usual.
        if (pEvent->modifiers() & Qt::ControlModifier && pEvent->key() != Qt::Key_Home)
            return;
        // F12 ends here as well, whether or not its command ran.
        if (pEvent->key() == Qt::Key_F12)
            return;
    }
    QTreeWidgetItem* pItem = currentItem();
    // An item without a check box reads as Unchecked both times and so never counts as changed.
    const Qt::CheckState before = pItem ? pItem->checkState(0) : Qt::Unchecked;
    QTreeWidget::keyPressEvent(pEvent);
    // Space flips the box and leaves the current item in place, so the change is passed on. An
    // arrow key that moves to another item fails the comparison of items.
    if (pItem && pItem == currentItem() && pItem->checkState(0) != before)
        OnCheckChanged(pItem, pItem->checkState(0) == Qt::Checked);
}

void CQkTreeCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QTreeWidgetItem* pItem = itemAt(pEvent->position().toPoint());
    // The state is taken before the base class sees the release, because that call is what toggles
    // the box. A release that toggles nothing leaves both readings equal.
    const Qt::CheckState before = pItem ? pItem->checkState(0) : Qt::Unchecked;
    QTreeWidget::mouseReleaseEvent(pEvent);
    if (pItem && pItem->checkState(0) != before)
        OnCheckChanged(pItem, pItem->checkState(0) == Qt::Checked);
}

void CQkTreeCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // A branch only expands or collapses; a leaf opens.
    QTreeWidget::mouseDoubleClickEvent(pEvent);
    const QTreeWidgetItem* pItem = selectedItem();
    // An empty branch has no children either, so it counts as a leaf and opens.
    if (pItem && pItem->childCount() == 0 && IsCommandEnabled(QkCmd::OpenItem))
        OnOpenItem();
}

void CQkTreeCtrl::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // A right click acts on the item under it, selected before the menu shows.
    if (pEvent->reason() == QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem* pItem = itemAt(pEvent->pos()))
            setCurrentItem(pItem);
        else
            clearSelection();
    }
    pEvent->accept();
    ShowContextMenu(pEvent->globalPos());
}
