/*
 * Drives a tree control with synthetic mouse, key and menu events and checks its clipboard, menu,
 * check boxes and opening of items. KindTree supplies what a derived tree has to: a clipboard
 * format, a source name, a veto on commands and a record of opened items. Events are sent directly
 * to the widget or its viewport and are handled before the call returns, so the state can be
 * checked at once. The clipboard is shared by all trees and tests, so a test that depends on its
 * contents sets or clears it first.
 */
#include "common/QkCommandIds.h"
#include "common/ui/MenuCommand.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/QkTreeCtrl.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString kTreeSource = u"/账套/2006.gzd"_qs;

// A tree of one kind, as a derived tree would be, that counts its item commands.
//   工资报表
//     2006
//     2007
//       一月
//   其他
class KindTree : public CQkTreeCtrl
{
public:
    explicit KindTree(int nKind) : m_nKind(nKind)
    {
        Initialize();
        m_pRoot = new QTreeWidgetItem(this, {u"工资报表"_qs});
        m_p2006 = new QTreeWidgetItem(m_pRoot, {"2006"});
        m_p2007 = new QTreeWidgetItem(m_pRoot, {"2007"});
        m_pJanuary = new QTreeWidgetItem(m_p2007, {u"一月"_qs});
        m_pOther = new QTreeWidgetItem(this, {u"其他"_qs});
        // In Qt an item gets a check box only once it has a check state, so each one is given a
        // state here.
        for (QTreeWidgetItem* pItem : {m_pRoot, m_p2006, m_p2007, m_pJanuary, m_pOther})
            pItem->setCheckState(0, Qt::Unchecked);
        resize(300, 300);
        // The tests click at positions taken from the laid-out items, so the tree has to be shown
        // at a known size.
        show();
    }

    // Trees of equal kind share a format and can paste from each other; kinds 20 and 21 cannot.
    int GetClipboardFormat() const override { return kClipPrivateFirst + m_nKind; }
    QString GetDatabaseName() const override { return kTreeSource; }
    // Refuses the single command in m_nRefused. The initial 0 matches none of the commands used
    // here.
    bool IsCommandAllowed(int nId) const override { return nId != m_nRefused; }
    void OnOpenItem() override { m_opened.append(selectedItem()->text(0)); }

    // The centre of pItem's check box, in viewport coordinates.
    QPoint checkBoxPoint(QTreeWidgetItem* pItem)
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // An item under a collapsed parent has no rectangle, so its branch must be expanded before
        // its box can be clicked.
        option.rect = visualItemRect(pItem);
        // The style places the indicator only if told that the item has one. The text flag and the
        // text make the layout match that of the drawn item.
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = pItem->text(0);
        return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).center();
    }

    QTreeWidgetItem* m_pRoot;
    QTreeWidgetItem* m_p2006;
    QTreeWidgetItem* m_p2007;
    QTreeWidgetItem* m_pJanuary;
    QTreeWidgetItem* m_pOther;
    QStringList m_opened;
    int m_nRefused = 0;

private:
    int m_nKind;
};

void sendMouse(QWidget* pViewport, QEvent::Type type, const QPoint& pt,
               Qt::MouseButton button = Qt::LeftButton)
{
    // Qt reports the buttons still held after the event, so a release of the only button carries
    // none.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pt, pViewport->mapToGlobal(pt), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &event);
}

void clickTree(QWidget* pViewport, const QPoint& pt)
{
    sendMouse(pViewport, QEvent::MouseButtonPress, pt);
    sendMouse(pViewport, QEvent::MouseButtonRelease, pt);
}

// Follows Qt's order for a real double click: the first press and release arrive as a plain click,
// and the double-click event takes the place of the second press.
void doubleClick(QWidget* pViewport, const QPoint& pt)
{
    clickTree(pViewport, pt);
    sendMouse(pViewport, QEvent::MouseButtonDblClick, pt);
    sendMouse(pViewport, QEvent::MouseButtonRelease, pt);
}

void pressTreeKey(QWidget* pWidget, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(pWidget, &press);
}

QString treeClipboardOf(int nFormat)
{
    QString text;
    GetClipboardText(text, nFormat);
    return text;
}

TEST(QkTreeCtrl, CopyPutsThePathFromTheRoot)
{
    KindTree tree(20);
    tree.expandAll();
    tree.setCurrentItem(tree.m_p2006);
    QStringList keys;
    // Without an item given, the path is that of the current one. Its keys run from the root down,
    // and the result is their number.
    EXPECT_EQ(2, tree.GetItemPath(keys));
    EXPECT_EQ(QStringList({u"工资报表"_qs, "2006"}), keys);
    EXPECT_EQ(3, tree.GetItemPath(keys, tree.m_pJanuary));

    // Known text on the clipboard, so that a key press which copies nothing cannot pass by chance.
    QApplication::clipboard()->setText("before");
    pressTreeKey(&tree, Qt::Key_C, Qt::ControlModifier);
    // The text is the operation and the source on the first line, then one line for each key of
    // the path.
    EXPECT_EQ(u"复制/账套/2006.gzd\n工资报表\n2006\n"_qs, treeClipboardOf(kClipPrivateFirst + 20));

    // Paste depends on the kind, not on the tree object: the second tree of kind 20 accepts what
    // the first one copied.
    KindTree other(21);
    EXPECT_FALSE(other.IsCommandEnabled(Cmd::EditPaste));
    KindTree same(20);
    EXPECT_TRUE(same.IsCommandEnabled(Cmd::EditPaste));

    tree.OnCut();
    bool bCut = false;
    EXPECT_TRUE(same.GetClipboardKeys(keys, &bCut));
    EXPECT_TRUE(bCut);
    EXPECT_EQ(QStringList({u"工资报表"_qs, "2006"}), keys);
    EXPECT_EQ(kTreeSource, same.m_strClipSource);
    // Taking the keys of a cut uses it up, which also turns the paste command off.
    EXPECT_FALSE(same.GetClipboardKeys(keys, &bCut)); // a cut pastes once
    EXPECT_FALSE(same.IsCommandEnabled(Cmd::EditPaste));
}

TEST(QkTreeCtrl, MenuEnablingRule)
{
    // Removes what an earlier test may have copied, since that would enable Paste.
    QApplication::clipboard()->clear();
    KindTree tree(20);
    tree.clearSelection();
    std::unique_ptr<QMenu> menu(tree.CreateContextMenu());
    QList<int> enabled;
    for (QAction* pAction : menu->actions())
        if (!pAction->isSeparator() && pAction->isEnabled())
            enabled.append(CommandTable::commandId(pAction));
    // With no item selected, only the commands that need none remain.
    EXPECT_EQ(QList<int>({QkCmd::NewItem, QkCmd::Calculator}), enabled);
    // The count includes the separators, which the loop above skips.
    EXPECT_EQ(11, menu->actions().size());

    tree.setCurrentItem(tree.m_pOther);
    // Delete alone is refused, to show that the veto works item by item while the other commands
    // stay enabled.
    tree.m_nRefused = QkCmd::DeleteItem;
    menu.reset(tree.CreateContextMenu());
    for (int nId : {int(QkCmd::OpenItem), int(QkCmd::ModifyItem), int(Cmd::EditCut), int(Cmd::EditCopy)}) {
        SCOPED_TRACE(nId);
        EXPECT_TRUE(FindMenuCommand(menu.get(), nId)->isEnabled());
    }
    EXPECT_FALSE(FindMenuCommand(menu.get(), QkCmd::DeleteItem)->isEnabled());
    EXPECT_FALSE(FindMenuCommand(menu.get(), Cmd::EditPaste)->isEnabled());
    tree.OnCopy();
    // Built anew, so that the enabling takes the fresh copy into account.
    menu.reset(tree.CreateContextMenu());
    EXPECT_TRUE(FindMenuCommand(menu.get(), Cmd::EditPaste)->isEnabled());
}

TEST(QkTreeCtrl, TickingABranchTicksItsDescendants)
{
    KindTree tree(20);
    // All items must be visible, because the boxes are clicked by position.
    tree.expandAll();
    QWidget* pViewport = tree.viewport();

    // One click on the root has to reach 一月 two levels down, but not the second top-level item.
    clickTree(pViewport, tree.checkBoxPoint(tree.m_pRoot));
    for (QTreeWidgetItem* pItem : {tree.m_pRoot, tree.m_p2006, tree.m_p2007, tree.m_pJanuary}) {
        SCOPED_TRACE(pItem->text(0).toStdString());
        EXPECT_EQ(Qt::Checked, pItem->checkState(0));
    }
    EXPECT_EQ(Qt::Unchecked, tree.m_pOther->checkState(0));

    // This takes the tick from 2007 and its child only; the root stays ticked although part of its
    // branch no longer is.
    clickTree(pViewport, tree.checkBoxPoint(tree.m_p2007));
    EXPECT_EQ(Qt::Unchecked, tree.m_pJanuary->checkState(0));
    EXPECT_EQ(Qt::Checked, tree.m_pRoot->checkState(0)); // ancestors keep theirs
    EXPECT_EQ(Qt::Checked, tree.m_p2006->checkState(0));

    // The space bar passes its change on as well.
    tree.setCurrentItem(tree.m_p2007);
    // The key acts on the current item, 2007, and turns its cleared box on again.
    pressTreeKey(&tree, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(Qt::Checked, tree.m_p2007->checkState(0));
    EXPECT_EQ(Qt::Checked, tree.m_pJanuary->checkState(0));

    // A click beside the box changes nothing.
    clickTree(pViewport, tree.visualItemRect(tree.m_pRoot).center() + QPoint(40, 0));
    EXPECT_EQ(Qt::Checked, tree.m_pRoot->checkState(0));

    // The program's own change does not cascade.
    tree.m_pRoot->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Qt::Checked, tree.m_p2006->checkState(0));
}

TEST(QkTreeCtrl, DoubleClickOpensLeavesAndOnlyExpandsBranches)
{
    KindTree tree(20);
    QWidget* pViewport = tree.viewport();
    ASSERT_FALSE(tree.m_pRoot->isExpanded());

    // This must come first: 2006 has no position to click until its parent is expanded.
    doubleClick(pViewport, tree.visualItemRect(tree.m_pRoot).center());
    EXPECT_TRUE(tree.m_pRoot->isExpanded());
    EXPECT_EQ(QStringList(), tree.m_opened);

    doubleClick(pViewport, tree.visualItemRect(tree.m_p2006).center());
    EXPECT_EQ(QStringList({"2006"}), tree.m_opened);

    tree.m_nRefused = QkCmd::OpenItem;
    doubleClick(pViewport, tree.visualItemRect(tree.m_p2006).center());
    // Still a single entry: the refused command also stops the double click, not just the menu.
    EXPECT_EQ(QStringList({"2006"}), tree.m_opened);
}

TEST(QkTreeCtrl, RightClickSelectsTheItemBeforeTheMenuShows)
{
    KindTree tree(20);
    tree.setCurrentItem(tree.m_pRoot);
    QString selectedWhenShown;
    bool bDeleteEnabled = false;
    // The menu runs its own event loop inside sendEvent below. The timer therefore has to be
    // queued beforehand: it fires while the menu is open, notes the state and closes it, without
    // which sendEvent would not return.
    QTimer::singleShot(0, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, pMenu);
        selectedWhenShown = tree.selectedItem() ? tree.selectedItem()->text(0) : QString();
        bDeleteEnabled = FindMenuCommand(pMenu, QkCmd::DeleteItem)->isEnabled();
        pMenu->close();
    });
    const QPoint pt = tree.visualItemRect(tree.m_pOther).center();
    // No mouse press is sent, so the selection can move from the root to this item only through
    // the tree's handling of the menu event.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pt, tree.viewport()->mapToGlobal(pt));
    QApplication::sendEvent(tree.viewport(), &event);
    EXPECT_EQ(u"其他"_qs, selectedWhenShown);
    EXPECT_TRUE(bDeleteEnabled);
}

} // namespace
