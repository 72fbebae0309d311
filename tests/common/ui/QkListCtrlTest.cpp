/*
 * Drives a list control through synthetic key presses, mouse events and direct command calls, then
 * checks selection, clipboard text, messages and printed output. A small derived list stands in
 * for a real one: it supplies a clipboard format and a data file name and records the item
 * commands that reach it, so a test can tell a command that ran from one that was held back.
 * Events are delivered synchronously, so results can be checked on the next line. Modal dialogs
 * are answered by a zero timer that must be queued before the call that opens them. Clipboard,
 * registry history, printer and installed handlers are shared by the whole process, so tests set
 * their starting state or put the old one back.
 */
#include "common/DbAccess.h"
#include "common/ListFindHistory.h"
#include "common/QkCommandIds.h"
#include "common/QkRegistry.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/CalculatorHook.h"
#include "common/ui/ListFindDlg.h"
#include "common/ui/ListPageSetupDlg.h"
#include "common/ui/MenuCommand.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/QkListCtrl.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/PrintDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include "support/PdfText.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Default data file of the test lists; a copy writes this path into its first line, and a list
// that pastes reads it back as the source.
const QString kSource = u"/账套/2006.gzd"_qs;

// A list of one kind, as a derived list would be, that counts its item commands.
class KindList : public CQkListCtrl
{
public:
    // The columns go in after Initialize() and before any row. The widths 60 and 100 are relied on
    // later: the print test expects 100 for column 1, and the find by mouse expects x = 20 to lie
    // in column 0.
    explicit KindList(int nKind, const QString& strDatabase = kSource) : m_nKind(nKind), m_strDb(strDatabase)
    {
        Initialize();
        InsertColumns({60, 100}, {u"编号"_qs, u"名称"_qs});
    }

    // The kind decides which lists can exchange items: two lists of kind 11 share one format,
    // while kind 12 gets the next number and does not see their data.
    int GetClipboardFormat() const override { return kClipPrivateFirst + m_nKind; }
    QString GetDatabaseName() const override { return m_strDb; }
    // Refuses a single command id. The initial 0 matches none of the commands used here, so a test
    // opts in by setting m_nRefused.
    bool IsCommandAllowed(int nId) const override { return nId != m_nRefused; }
    void OnNewItem() override { m_commands.append(QkCmd::NewItem); }
    void OnOpenItem() override { m_commands.append(QkCmd::OpenItem); }
    void OnDeleteItem() override { m_commands.append(QkCmd::DeleteItem); }
    // Records the paste without reading the clipboard, so the contents, even those of a cut, are
    // still there afterwards.
    void OnPaste() override { m_commands.append(Cmd::EditPaste); }

    QList<int> m_commands;
    int m_nRefused = 0;

private:
    int m_nKind;
    QString m_strDb;
};

void fill(CQkListCtrl& list, const QList<QStringList>& rows)
{
    for (const QStringList& row : rows)
        list.AddRow(row);
}

// sendEvent() runs the handlers before it returns and does not take ownership, so the event may
// live on the stack. If the key opens a modal dialog, this call returns after the dialog has
// closed.
void pressKey(QWidget* pWidget, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(pWidget, &press);
}

// Qt's letter key codes are the upper-case character codes, whereas the event text keeps the
// letter as typed: "g" is sent as key 0x47 with the text "g".
void typeLetters(CQkListCtrl& list, const QString& letters)
{
    for (QChar ch : letters)
        pressKey(list.currentView(), ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
}

// Collects rows in ascending order, so expected lists do not depend on the order in which rows
// were selected.
QList<int> selectedItems(const CQkListCtrl& list)
{
    QList<int> items;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.IsItemSelected(i))
            items.append(i);
    return items;
}

QString clipboardOf(int nFormat)
{
    QString text;
    GetClipboardText(text, nFormat);
    return text;
}

TEST(QkListCtrl, CopyPutsSourceAndKeysUnderTheListsFormat)
{
    KindList list(11);
    fill(list, {{"100", u"部门"_qs}, {"101", u"工资"_qs}, {"102", u"奖金"_qs}});
    list.SetItemSelected(1, true);
    list.SetItemSelected(2, true);
    // Gives the plain-text format a value of its own. If the copy left the old contents in place,
    // the check for empty plain text below would read "before".
    QApplication::clipboard()->setText("before");

    // The key goes to the list's copy, not to the view's own plain-text copy.
    pressKey(list.currentView(), Qt::Key_C, Qt::ControlModifier);
    // The first line is the word for copy followed directly by the data file; after it comes the
    // first-column text of each selected row, one per line. Row 0 is not selected, so "100" is
    // missing.
    EXPECT_EQ(u"复制/账套/2006.gzd\n101\n102\n"_qs, clipboardOf(kClipPrivateFirst + 11));
    EXPECT_EQ(QString(), clipboardOf(kClipText));

    // A cut differs in the leading word alone, and that word is what a reader later uses to tell
    // the two apart.
    list.onCommand(Cmd::EditCut);
    EXPECT_EQ(u"剪切/账套/2006.gzd\n101\n102\n"_qs, clipboardOf(kClipPrivateFirst + 11));
}

TEST(QkListCtrl, PasteOnlyIntoAListOfTheSameKind)
{
    KindList source(11);
    // Same kind but another data file, while the next list has the same data file but another
    // kind. This separates the two conditions: the kind decides, the file does not.
    KindList same(11, u"/账套/2007.gzd"_qs);
    KindList other(12);
    fill(source, {{"101", u"工资"_qs}});
    source.SetItemSelected(0, true);
    source.OnCopy();

    EXPECT_TRUE(same.IsCommandEnabled(Cmd::EditPaste));
    EXPECT_FALSE(other.IsCommandEnabled(Cmd::EditPaste));
    // The caller owns the menu that CreateContextMenu() returns, hence the unique_ptr; reset()
    // below deletes the first menu when it takes the second.
    std::unique_ptr<QMenu> menu(other.CreateContextMenu());
    ASSERT_NE(nullptr, FindMenuCommand(menu.get(), Cmd::EditPaste));
    EXPECT_FALSE(FindMenuCommand(menu.get(), Cmd::EditPaste)->isEnabled());
    menu.reset(same.CreateContextMenu());
    EXPECT_TRUE(FindMenuCommand(menu.get(), Cmd::EditPaste)->isEnabled());

    // Keys pass the same enabling test as the menu: the list of kind 12 drops Ctrl+V without
    // calling OnPaste().
    pressKey(other.currentView(), Qt::Key_V, Qt::ControlModifier);
    pressKey(same.currentView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QList<int>(), other.m_commands);
    EXPECT_EQ(QList<int>({Cmd::EditPaste}), same.m_commands);
}

TEST(QkListCtrl, ReadingACutEmptiesTheClipboardReadingACopyDoesNot)
{
    KindList source(11);
    KindList target(11, u"/账套/2007.gzd"_qs);
    fill(source, {{"101", u"工资"_qs}, {"102", u"奖金"_qs}});
    source.SelectAll();

    source.OnCopy();
    // Two passes show that reading a copy leaves it on the clipboard. bCut starts as true so that
    // the check for false proves it was written.
    for (int nRead = 0; nRead < 2; ++nRead) {
        QStringList keys;
        bool bCut = true;
        EXPECT_EQ(2, target.GetClipboardKeys(keys, &bCut));
        EXPECT_EQ(QStringList({"101", "102"}), keys);
        EXPECT_FALSE(bCut);
        // The source reported is the path from the clipboard text, not the target's own 2007 file.
        EXPECT_EQ(kSource, target.m_strClipSource);
    }

    source.OnCut();
    QStringList keys;
    bool bCut = false;
    EXPECT_EQ(2, target.GetClipboardKeys(keys, &bCut));
    EXPECT_TRUE(bCut);
    // The first read consumed the cut, so the second finds nothing. It also clears keys, which
    // still held two entries, so a caller does not act on stale keys.
    EXPECT_EQ(0, target.GetClipboardKeys(keys, &bCut));
    EXPECT_EQ(QStringList(), keys);
    EXPECT_FALSE(target.IsCommandEnabled(Cmd::EditPaste));

    // Nothing selected: the clipboard keeps what it had.
    SetClipboardText(u"复制/d/x.gzd\n7\n"_qs, kClipPrivateFirst + 11);
    source.SetItemSelected(0, false);
    source.SetItemSelected(1, false);
    source.CopySelection(false);
    EXPECT_EQ(u"复制/d/x.gzd\n7\n"_qs, clipboardOf(kClipPrivateFirst + 11));
}

TEST(QkListCtrl, TypedLettersFindByPinyinInitialsWrapping)
{
    MessageRecorder messages;
    KindList list(11);
    // The search looks at column 1 by the first letters of the pinyin: 部门 is BM, 岗位 GW, 工资 GZ and
    // 工资表 GZB. Row 2 holds a literal lower-case "gz" to show that typed letters are compared in
    // upper case.
    fill(
        list,
        {{"01", u"部门"_qs}, {"02", u"岗位"_qs}, {"03", u"gz"_qs}, {"04", u"工资"_qs}, {"05", u"工资表"_qs}});
    list.SetItemSelected(0, true);

    // Each letter searches on from the last hit: G finds 岗位, then GZ 工资.
    typeLetters(list, "g");
    EXPECT_EQ(QList<int>({1}), selectedItems(list));
    // The letter is added to the G already typed, making GZ. Row 1 (GW) no longer fits and row 2
    // is skipped, so the search stops at row 3.
    typeLetters(list, "z");
    EXPECT_EQ("GZ", list.m_strFind);
    EXPECT_EQ(QList<int>({3}), selectedItems(list)); // "gz" in lower case is no hit
    EXPECT_EQ(3, list.GetFocusedItem());

    // F3 repeats the search for GZ from the row after the hit: first row 4, then past the end and
    // through rows 0 to 2 back to row 3.
    pressKey(list.currentView(), Qt::Key_F3);
    EXPECT_EQ(QList<int>({4}), selectedItems(list));
    pressKey(list.currentView(), Qt::Key_F3);
    EXPECT_EQ(QList<int>({3}), selectedItems(list));
    EXPECT_EQ(QStringList(), messages.texts());

    // Any other character starts the typed text afresh.
    pressKey(list.currentView(), Qt::Key_1, Qt::NoModifier, "1");
    EXPECT_EQ(QString(), list.m_strFind);
    EXPECT_FALSE(list.IsCommandEnabled(Cmd::EditRepeat));
    // Row 3 is current here, so reaching 部门 in row 0 again needs the search to wrap.
    typeLetters(list, "bm");
    EXPECT_EQ(QList<int>({0}), selectedItems(list));

    // The only hit is the current item: found again after a full pass.
    pressKey(list.currentView(), Qt::Key_F3);
    EXPECT_EQ(QList<int>({0}), selectedItems(list));

    // Q is added to the BM typed before, which is why the message names BMQ. A failed search
    // reports once and leaves the selection where it was.
    typeLetters(list, "q");
    EXPECT_EQ(QStringList({u"没有查找到含 “BMQ”的项！"_qs}), messages.texts());
    EXPECT_EQ(QList<int>({0}), selectedItems(list));
}

// Answers the find dialog that the list opens with strText.
void answerFindDialog(const QString& strText, QString* pNote)
{
    // Must be called before the action that opens the dialog: the zero timer then fires inside the
    // dialog's own event loop. strText is captured by value because the function has long returned
    // by then; pNote has to outlive the dialog.
    QTimer::singleShot(0, [strText, pNote] {
        auto* pDlg = qobject_cast<CListFindDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, pDlg);
        for (const QLabel* pLabel : pDlg->findChildren<QLabel*>())
            if (pLabel->text().startsWith(u"注"_qs))
                *pNote = pLabel->text();
        pDlg->findBox()->setEditText(strText);
        pDlg->accept();
    });
}

TEST(QkListCtrl, FindDialogSearchesTheColumnAsTyped)
{
    // Declared before the list, so it is destroyed after it. The list is on the stack and removes
    // itself from its parent first; in the other order the window would try to delete it.
    QMainWindow owner;
    owner.setWindowTitle(u"工资项目"_qs);
    // The registry outlives a test run. Without clearing the key, entries from an earlier run
    // would upset the exact history checks.
    CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, ListFindHistoryPath(owner.windowTitle()));
    MessageRecorder messages;
    KindList list(11);
    list.setParent(&owner); // the find stands over the list's window and keeps its history by its caption
    fill(list, {{"01", u"部门"_qs}, {"02", u"工资"_qs}, {"03", u"gz"_qs}});

    QString note;
    answerFindDialog("gz", &note);
    pressKey(list.currentView(), Qt::Key_F, Qt::ControlModifier);
    // The note counts columns from 1, so column 1, the names, is called the second.
    EXPECT_EQ(u"注：在第 2 栏中查找"_qs, note);
    EXPECT_FALSE(list.m_bTypeAhead);
    // The dialog's text is taken literally, not as pinyin letters: "gz" hits row 2 and passes over
    // 工资 in row 1, the reverse of typing it into the list.
    EXPECT_EQ(QList<int>({2}), selectedItems(list));
    EXPECT_EQ(QStringList({"gz"}), LoadListFindHistory(u"工资项目"_qs));

    // A text that finds nothing enters the history as well, behind the earlier one.
    answerFindDialog("xyz", &note);
    list.OnFind();
    EXPECT_EQ(QStringList({u"没有查找到含 “xyz”的项！"_qs}), messages.texts());
    EXPECT_EQ(QList<int>({2}), selectedItems(list));
    EXPECT_EQ(QStringList({"gz", "xyz"}), LoadListFindHistory(u"工资项目"_qs));

    // A find through the mouse's menu searches the column under the menu's point.
    owner.show();
    list.resize(300, 200);
    list.show();
    const QAbstractItemView* pView = list.currentView();
    // Mimics a context menu opened by mouse. The point at x = 20 falls within the first column, 60
    // wide, so the next find searches column 0 and its note says column 1.
    list.m_bMenuByMouse = true;
    list.m_ptMenu = pView->viewport()->mapToGlobal(QPoint(20, 5));
    answerFindDialog("03", &note);
    list.OnFind();
    EXPECT_EQ(u"注：在第 1 栏中查找"_qs, note);
    // "03" stands in row 2, which is already the current one, so the search has to come round to
    // its starting row.
    EXPECT_EQ(QList<int>({2}), selectedItems(list));
}

// Once the fault: the box stepped to the next entry over the typing.
TEST(QkListCtrl, DownInTheFindDialogDropsTheHistoryAndKeepsTheTyping)
{
    QMainWindow owner;
    owner.setWindowTitle(u"部门"_qs);
    // Stores two entries, the existing list plus one new text, so there is a next entry the Down
    // key could step to.
    SaveListFindHistory(u"部门"_qs, {u"甲"_qs}, u"乙"_qs);
    CListFindDlg dlg(0, &owner);
    dlg.show();
    dlg.findBox()->setEditText(u"abc"_qs);
    // The popup must be hidden again and the history key deleted before the test ends, since the
    // registry entry would otherwise remain for later runs.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(dlg.findBox()->lineEdit(), &down); // where the keys go
    EXPECT_EQ(dlg.findBox()->currentText(), u"abc"_qs);
    EXPECT_TRUE(dlg.findBox()->view()->isVisible()) << "the history drops";
    dlg.findBox()->hidePopup();
    CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, ListFindHistoryPath(owner.windowTitle()));
}

TEST(QkListCtrl, FindDialogHistory)
{
    QMainWindow owner;
    owner.setWindowTitle(u"月份"_qs);
    CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, ListFindHistoryPath(owner.windowTitle()));
    QStringList history;
    for (int i = 1; i <= kListFindHistoryMax; ++i)
        history.append(QString("t%1").arg(i));
    // Saves 49 old entries and t50 as the new one, which fills the history to its limit of 50. The
    // new text goes to the end, so t50 is found at index 49.
    SaveListFindHistory(u"月份"_qs, history.mid(0, 49), history[49]);

    // No parent window is passed, yet the key is expected to be the caption of the main window
    // created above.
    CListFindDlg dlg(1, nullptr);
    EXPECT_EQ(u"月份"_qs, dlg.GetHistoryKey());
    ASSERT_EQ(50, dlg.findBox()->count());
    EXPECT_EQ("t1", dlg.findBox()->itemText(0));
    EXPECT_EQ("t50", dlg.findBox()->itemText(49));

    dlg.findBox()->setEditText(QString());
    EXPECT_FALSE(dlg.CheckOK()); // an empty text keeps the dialog open
    // Differs from the stored t7 in case alone. The dialog accepts it, and it adds nothing to the
    // history, just as "new" below does not.
    dlg.findBox()->setEditText("T7");
    EXPECT_TRUE(dlg.CheckOK());
    dlg.findBox()->setEditText("new");
    EXPECT_TRUE(dlg.CheckOK());
    EXPECT_EQ("new", dlg.m_strFind);
    EXPECT_EQ(history, LoadListFindHistory(u"月份"_qs)); // full: no new text

    // A window without a caption offers no key, so a fixed one is used instead.
    QWidget untitled;
    CListFindDlg orphan(0, &untitled);
    EXPECT_EQ(u"泓岳丰列表框"_qs, orphan.GetHistoryKey());
}

TEST(QkListCtrl, EnablingBySelectionAndTheDerivedRule)
{
    // The empty file name matters: it keeps printing disabled whatever is selected.
    KindList list(11, QString());
    fill(list, {{"01", "a"}, {"02", "b"}, {"03", "c"}});
    EXPECT_FALSE(list.IsCommandEnabled(QkCmd::OpenItem));
    EXPECT_TRUE(list.IsCommandEnabled(Cmd::EditSelectAll));
    // Inverting an empty selection selects all three rows, and the return value is the number
    // selected afterwards.
    EXPECT_EQ(3, list.InvertSelection());
    EXPECT_EQ(QList<int>({0, 1, 2}), selectedItems(list));
    EXPECT_FALSE(list.IsCommandEnabled(QkCmd::NextItem)); // needs exactly one
    list.SetItemSelected(0, false);
    list.SetItemSelected(2, false);
    EXPECT_TRUE(list.IsCommandEnabled(QkCmd::NextItem));
    EXPECT_FALSE(list.IsCommandEnabled(Cmd::FilePrint)); // no data file

    // Single selection rules out the commands that could select several rows. Row 1 stays
    // selected, which the enabled checks on the menu below depend on.
    list.SetSingleSelection(true);
    EXPECT_FALSE(list.IsCommandEnabled(Cmd::EditSelectAll));
    EXPECT_FALSE(list.IsCommandEnabled(QkCmd::InvertSelection));

    // With a row selected, deleting would be enabled; the refusal by the derived list overrides
    // that for query, menu and key alike.
    list.m_nRefused = QkCmd::DeleteItem;
    EXPECT_FALSE(list.IsCommandEnabled(QkCmd::DeleteItem));
    std::unique_ptr<QMenu> menu(list.CreateContextMenu());
    EXPECT_FALSE(FindMenuCommand(menu.get(), QkCmd::DeleteItem)->isEnabled());
    EXPECT_TRUE(FindMenuCommand(menu.get(), QkCmd::ModifyItem)->isEnabled());
    EXPECT_FALSE(FindMenuCommand(menu.get(), Cmd::EditSelectAll)->isEnabled());
    pressKey(list.currentView(), Qt::Key_Delete);
    EXPECT_EQ(QList<int>(), list.m_commands);

    // Triggering a disabled item does nothing either.
    FindMenuCommand(menu.get(), QkCmd::DeleteItem)->trigger();
    // A command that does arrive through trigger() shows that the missing delete is due to its
    // disabled state and not to an unconnected menu.
    FindMenuCommand(menu.get(), QkCmd::NewItem)->trigger();
    EXPECT_EQ(QList<int>({QkCmd::NewItem}), list.m_commands);
}

TEST(QkListCtrl, KeysSendTheirCommandsOnlyWhenEnabled)
{
    KindList list(11);
    fill(list, {{"01", "a"}, {"02", "b"}});
    int nCalculators = 0;
    // The runner is global and this one captures a local by reference, so the previous one has to
    // be put back before the test returns.
    const CalculatorRunner previous =
        SetCalculatorRunner([&](bool bSendBack, const QString& strExpression, QString&) {
            EXPECT_FALSE(bSendBack);
            EXPECT_EQ(QString(), strExpression);
            ++nCalculators;
            return false;
        });

    QWidget* pView = list.currentView();
    pressKey(pView, Qt::Key_Delete); // nothing selected
    // A new item needs no selection, so this is the first command recorded; the Delete before it
    // was dropped because nothing was selected.
    pressKey(pView, Qt::Key_N, Qt::ControlModifier);
    // Of this key and F12 just one may reach the calculator: the count checked below is 1, and
    // neither adds an item command.
    pressKey(pView, Qt::Key_F7, Qt::ControlModifier);
    pressKey(pView, Qt::Key_F12);
    list.SetItemSelected(1, true);
    pressKey(pView, Qt::Key_Delete);
    pressKey(pView, Qt::Key_Return);
    EXPECT_EQ(QList<int>({QkCmd::NewItem, QkCmd::DeleteItem, QkCmd::OpenItem}), list.m_commands);
    EXPECT_EQ(1, nCalculators);

    pressKey(pView, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(QList<int>({0, 1}), selectedItems(list));
    // Ctrl+R inverts the selection; with both rows selected by Ctrl+A, none remains.
    pressKey(pView, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(QList<int>(), selectedItems(list));
    SetCalculatorRunner(previous);
}

TEST(QkListCtrl, CtrlClickOnASelectedItemDeselectsIt)
{
    KindList list(11);
    fill(list, {{"01", "a"}, {"02", "b"}, {"03", "c"}});
    // The view needs a size and has to be shown so that visualRect() yields real positions for the
    // clicks.
    list.resize(300, 200);
    list.show();
    QAbstractItemView* pView = list.currentView();
    // Item views take mouse input on their viewport, so the events go there in viewport
    // coordinates. The release passes NoButton as the buttons still held, since the left one has
    // just gone up.
    auto click = [pView, &list](int nItem, Qt::KeyboardModifiers modifiers) {
        const QPoint pt = pView->visualRect(list.model()->index(nItem, 1)).center();
        QMouseEvent press(QEvent::MouseButtonPress, pt, pView->viewport()->mapToGlobal(pt), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(pView->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pt, pView->viewport()->mapToGlobal(pt),
                            Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(pView->viewport(), &release);
    };
    click(0, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(QList<int>({0, 2}), selectedItems(list));
    // Row 0 is one of two selected rows; Ctrl+click toggles it off and must leave row 2 alone.
    click(0, Qt::ControlModifier);
    EXPECT_EQ(QList<int>({2}), selectedItems(list));
}

TEST(QkListCtrl, FourViewModesShareRowsAndSelection)
{
    KindList list(11);
    list.AddExtendedStyle(CQkListCtrl::ExCheckBoxes);
    // The first row has one text more than there are columns; the surplus is dropped and reading
    // column 2 gives an empty string.
    fill(list, {{"01", u"部门"_qs, "surplus"}, {"02", u"工资"_qs}});
    EXPECT_EQ(QString(), list.GetItemText(0, 2)); // no third column
    list.SetItemSelected(1, true);
    list.SetItemCheck(1, true);
    EXPECT_FALSE(list.GetItemCheck(0));
    EXPECT_TRUE(list.GetItemCheck(1));

    // Remembers the initial view. The loop compares pointers to show that other modes use other
    // widgets and that returning to details brings back this same one.
    QAbstractItemView* pDetails = list.currentView();
    // The command ids run in the order of the view modes, so subtracting the first id gives the
    // mode. The loop ends at details.
    for (int nId = QkCmd::ViewLargeIcon; nId <= QkCmd::ViewDetails; ++nId) {
        SCOPED_TRACE(nId);
        ASSERT_TRUE(list.onCommand(nId));
        EXPECT_EQ(CQkListCtrl::ViewMode(nId - QkCmd::ViewLargeIcon), list.GetViewMode());
        EXPECT_EQ(nId == QkCmd::ViewDetails, list.currentView() == pDetails);
        // Each mode's view has to show the row selected before the first switch, and all work on
        // one model, so switching copies no rows.
        EXPECT_TRUE(list.currentView()->selectionModel()->isSelected(list.model()->index(1, 0)));
        EXPECT_EQ(list.model(), list.currentView()->model());
    }
    EXPECT_EQ(QList<int>({1}), selectedItems(list));

    // Printing reads the details view's columns.
    EXPECT_EQ(2, list.GetPrintColumnCount());
    EXPECT_EQ(100, list.GetPrintColumnWidth(1));
    EXPECT_EQ(u"名称"_qs, list.GetPrintColumnTitle(1));
    EXPECT_EQ(u"工资"_qs, list.GetPrintItemText(1, 1));
}

// Regression: in the details view Home and End moved along the row, which
// showed nothing; a list of 3,000 log tasks had no way to its end but Ctrl+End.
TEST(QkListCtrl, HomeAndEndGoToTheFirstAndLastRow)
{
    KindList list(11);
    for (int i = 0; i < 20; ++i)
        list.AddRow({QString::number(i), QStringLiteral("名")});
    list.show();
    QAbstractItemView* pView = list.currentView();
    // Starts in the middle, so that a move to either end is visible.
    pView->setCurrentIndex(list.model()->index(5, 0));
    pressKey(pView, Qt::Key_End);
    EXPECT_EQ(selectedItems(list), QList<int>({19}));
    pressKey(pView, Qt::Key_Home);
    EXPECT_EQ(selectedItems(list), QList<int>({0}));
    pView->setCurrentIndex(list.model()->index(5, 0));
    pressKey(pView, Qt::Key_End, Qt::ShiftModifier);
    // Shift+End extends from row 5 to row 19, both included: 19 - 5 + 1 = 15 rows.
    EXPECT_EQ(selectedItems(list).size(), 15);
    EXPECT_EQ(pView->currentIndex().row(), 19);
}

// Regression: after a find, Shift+Down selected from a row clicked before
// (1,737 employees instead of two), and a moving key that left the focus on
// the only row selected nothing, so that Ctrl+M, Delete and Enter (the
// template list after a login) did nothing.
TEST(QkListCtrl, MovingKeysSelectFromTheRowFoundAndTheRowTheyStayOn)
{
    MessageRecorder messages;
    KindList list(11);
    for (int i = 0; i < 20; ++i)
        list.AddRow({QString::number(i), i == 12 ? QStringLiteral("岗位") : QStringLiteral("名")});
    list.show();
    QAbstractItemView* pView = list.currentView();
    // Makes row 2 current before the find. Were it still the anchor afterwards, Shift+Down from
    // row 12 would select rows 2 to 13, twelve rows instead of two.
    pView->setCurrentIndex(list.model()->index(2, 0));
    typeLetters(list, "g");
    ASSERT_EQ(selectedItems(list), QList<int>({12}));
    pressKey(pView, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedItems(list), QList<int>({12, 13}));

    KindList one(11);
    one.AddRow({"1", QStringLiteral("名")});
    one.show();
    // NoUpdate moves the focus without selecting, which gives the state under test: a current row
    // that is not selected.
    one.currentView()->selectionModel()->setCurrentIndex(one.model()->index(0, 0),
                                                         QItemSelectionModel::NoUpdate);
    for (const int nKey : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_Return}) {
        // The previous key selected the row, so it is cleared before each key to make every one
        // prove itself. With a single row none of them can move the focus.
        one.SetItemSelected(0, false);
        pressKey(one.currentView(), nKey);
        EXPECT_EQ(selectedItems(one), QList<int>({0})) << nKey;
    }
    EXPECT_EQ(one.m_commands, QList<int>({QkCmd::OpenItem})) << "Enter opens the row it selected";
}

// The list never highlights a header section, so a column widened to its
// title takes the title as drawn, not as the wider bold of a highlighted one.
TEST(QkListCtrl, AColumnWidenedToItsTitleTakesTheTitleAsDrawn)
{
    const QString title = u"Monthly amounts of every employee in the department"_qs;
    KindList list(11);
    // A width of 10 is far below the title's, so the lower bound checked below can be met only by
    // widening.
    list.InsertColumns({10, 10}, {title, u"名称"_qs});
    list.SetViewMode(CQkListCtrl::Details);
    list.WidenColumnToContents(0);
    const auto* pDetails = qobject_cast<QTableView*>(list.currentView());
    ASSERT_NE(nullptr, pDetails);
    const QHeaderView* pHeader = pDetails->horizontalHeader();
    QFont bold = pHeader->font();
    bold.setBold(true);
    const int nDrawn = pHeader->fontMetrics().horizontalAdvance(title);
    // The plain text width is the lower bound and the bold one the upper. The title is long so
    // that the two lie far enough apart for the section's margins to fit between them.
    EXPECT_GE(pDetails->columnWidth(0), nDrawn);
    EXPECT_LT(pDetails->columnWidth(0), QFontMetrics(bold).horizontalAdvance(title));
}

TEST(QkListCtrl, SelectItemsByText)
{
    KindList list(11);
    // Sorted by key except for the second "05" at the end, which shows how duplicates are treated.
    fill(list, {{"03", "a"}, {"05", "b"}, {"07", "c"}, {"05", "d"}});
    EXPECT_EQ(1, list.SelectItemByText("05", false));
    EXPECT_EQ(-1, list.SelectItemByText("06", false));
    // With true, a missing key falls to the first row whose key is greater: 06 is not there, 07 in
    // row 2 is taken. Without it the call above returns -1.
    EXPECT_EQ(2, list.SelectItemByText("06", true));
    EXPECT_EQ(3, list.SelectItemByText("09", true)); // beyond all: the last
    // The selection adds up over the calls: rows 1, 2 and 3. The failed search selected nothing,
    // and the focus is on the last row chosen.
    EXPECT_EQ(QList<int>({1, 2, 3}), selectedItems(list));
    EXPECT_EQ(3, list.GetFocusedItem());

    list.DeleteAllItems();
    EXPECT_EQ(-1, list.SelectItemByText("05", true));
    fill(list, {{"03", "a"}, {"05", "b"}, {"07", "c"}, {"05", "d"}});
    // "05" takes row 1 and not its duplicate in row 3, and "09" has no row, so two are selected.
    // The focus goes to the lowest selected row in the list, row 1, though "03" came last in the
    // request.
    EXPECT_EQ(2, list.SelectItemsByText({"05", "09", "03"}));
    EXPECT_EQ(QList<int>({0, 1}), selectedItems(list)); // one item per key
    EXPECT_EQ(1, list.GetFocusedItem());
    QStringList keys;
    EXPECT_EQ(2, list.GetSelectedKeys(keys));
    EXPECT_EQ(QStringList({"03", "05"}), keys);
    // A key given twice takes two rows, so the second "05" reaches row 3. Rows 0 and 1 were
    // selected already and stay so.
    EXPECT_EQ(3, list.SelectItemsByText({"05", "07", "05"}));
    EXPECT_EQ(QList<int>({0, 1, 2, 3}), selectedItems(list));
    EXPECT_EQ(3, list.GetFocusedItem());
}

// A list with a print identity in its data file.
class PrintedList : public KindList
{
public:
    explicit PrintedList(const QString& strDatabase) : KindList(11, strDatabase) {}

    // Returning true tells the list that it has a print identity; the id 7 and the title turn up
    // again in the page setup dialog below.
    bool GetPrintInfo(int* pnPrintID, QString& strTitle) const override
    {
        *pnPrintID = 7;
        strTitle = "Department List";
        return true;
    }
};

TEST(QkListCtrl, PrintsItsRowsWithTheSettingsOfItsDataFile)
{
    TempDir dir;
    const QString dataFile = dir.file("2006.gzd");
    {
        // The inner block closes the database before the list opens the same file for printing.
        Database db;
        ASSERT_TRUE(CreateDatabase(&db, dataFile));
        db.execute("Create Table SysCsTab (CS Long, CSN Long, CSNA Char(200), CSVAL Char(200))");
    }
    const QString pdfFile = dir.file("list.pdf");
    AppPrinter::Instance().SelectPdfFile(pdfFile);
    // Accepts at once in place of the modal print dialog, which would wait for a user. The range
    // is left as it was handed in.
    const PrintDialogHandler previous = SetPrintDialogHandler([](QPrinter&, PrintRange&) { return true; });

    PrintedList list(dataFile);
    fill(list, {{"D01", "Sales"}, {"D02", "Stores"}});
    EXPECT_TRUE(list.IsCommandEnabled(Cmd::FilePrint));
    EXPECT_TRUE(list.IsCommandEnabled(Cmd::FilePageSetup));
    pressKey(list.currentView(), Qt::Key_P, Qt::ControlModifier);
    const QStringList pages = PdfPages(pdfFile);
    ASSERT_EQ(1, pages.size());
    EXPECT_TRUE(pages[0].contains("Department List"));
    EXPECT_TRUE(pages[0].contains("D02"));
    EXPECT_TRUE(pages[0].contains("Stores"));
    SetPrintDialogHandler(previous);

    int nPrintId = 0;
    QString title;
    // Queued before the command because onCommand() returns only after the dialog closes. That
    // also makes it valid to capture the locals by reference, and reject() is what lets the
    // command return.
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CListPageSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, pDlg);
        nPrintId = pDlg->m_settings.m_nPrintId;
        title = pDlg->m_settings.m_strTitle;
        pDlg->reject();
    });
    list.onCommand(Cmd::FilePageSetup);
    EXPECT_EQ(7, nPrintId);
    EXPECT_EQ("Department List", title);

    // Without a data file nothing prints.
    PrintedList unfiled{QString()};
    EXPECT_FALSE(unfiled.CanPrint());
    EXPECT_FALSE(unfiled.IsCommandEnabled(Cmd::FilePrint));
}

} // namespace
