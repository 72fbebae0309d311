/*
 * Runs AskSaveAsFile with its dialog really shown and checks the path, type and kind it hands
 * back, the names it refuses and how a typed name follows the chosen type. ask starts a polling
 * timer and then enters the modal call; from inside the dialog's event loop the timer lets a
 * callback act on the dialog, then accepts or rejects it. The remembered folder and type travel
 * through one registry key, which is cleared around each test, so remember has to be called before
 * ask.
 */
#include "common/QkRegistry.h"
#include "forms/ui/QkSaveAsDlg.h"
#include "platform/MessageRecorder.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
const QString kKey = QStringLiteral("Software\\DaVavo\\99\\SaveAsDialog");

class SaveAsDialog : public ::testing::Test
{
protected:
    // Cleared before as well as after, so that values left by an aborted run cannot preselect
    // anything.
    void SetUp() override { CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, kKey); }
    void TearDown() override { CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, kKey); }

    // The type is stored as the text of its number, such as "1" for Excel.
    void remember(const QString& folder, const QString& type)
    {
        CQkRegistry().WriteString(SettingsRoot::CurrentUser, kKey, "SaveAsDir", folder);
        CQkRegistry().WriteString(SettingsRoot::CurrentUser, kKey, "SaveAsType", type);
    }

    // Runs AskSaveAsFile with title, letting work act on the shown dialog
    // before it is accepted (or rejected, when work returns false).
    bool ask(const QString& title, const std::function<bool(CQkSaveAsDlg&)>& work, QList<int> types = {0, 1})
    {
        // Waits for the dialog to show: a busy machine may run the timer
        // before it does.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<CQkSaveAsDlg*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            // Stopped before work runs. A message box opened during accept has an event loop of
            // its own, and a timer still running could enter this handler a second time.
            timer.stop();
            // The dialog's own overwrite question is a box of its own.
            dlg->setOption(QFileDialog::DontConfirmOverwrite);
            if (work(*dlg))
                static_cast<QDialog*>(dlg)->accept(); // QFileDialog::accept checks the name
            else
                dlg->reject();
        });
        timer.start();
        // path serves both ways: the proposed title goes in and the full path of the chosen file
        // comes out.
        path = title;
        return AskSaveAsFile(path, type, kind, types, kKey);
    }

    static void chooseType(CQkSaveAsDlg& dlg, int index)
    {
        // Found by object name, so renaming the combo box in the dialog breaks the tests that
        // switch the type.
        auto* combo = dlg.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(combo, nullptr);
        // As a choice in the list does it: the click that opens the list first.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), combo->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &press);
        // The press has opened the list of types; it is closed before the index changes.
        combo->hidePopup();
        combo->setCurrentIndex(index);
        // Changing the index in code emits neither of these signals, as Qt keeps them for choices
        // by the user.
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
    }

    static void typeName(CQkSaveAsDlg& dlg, const QString& name)
    {
        dlg.findChild<QLineEdit*>("fileNameEdit")->setText(name);
    }

    TempDir dir;
    MessageRecorder messages;
    QString path;
    // Both start at -1, which is no valid type, so a result that was never written cannot pass for
    // a right one.
    int type = -1;
    int kind = -1;
};
} // namespace

TEST_F(SaveAsDialog, RememberedExcelIsPreselectedInTheRememberedFolder)
{
    remember(dir.path(), "1");
    QString proposed, filter;
    ASSERT_TRUE(ask(QStringLiteral("工资表"), [&](CQkSaveAsDlg& dlg) {
        // Read inside the callback, while the dialog is still open. The proposed name already
        // carries the extension of the preselected type.
        proposed = dlg.directory().absolutePath() + "/" + dlg.typedName();
        filter = dlg.selectedNameFilter();
        return true;
    }));
    EXPECT_EQ(proposed, dir.path() + QStringLiteral("/工资表.xlsx"));
    EXPECT_EQ(filter, QStringLiteral("1 Excel文件(*.xlsx)"));
    EXPECT_EQ(path, dir.file(QStringLiteral("工资表.xlsx")));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SaveAsDialog, RememberedAccessWithTextAndExcelOfferedPreselectsText)
{
    remember(dir.path(), "2");
    const QString cwd = QDir::currentPath();
    // The callback's result is the check itself: with another filter preselected the dialog is
    // rejected and the ASSERT fails. Type 2 is not among the offered 0 and 1, so 0 is taken.
    ASSERT_TRUE(ask("a", [&](CQkSaveAsDlg& dlg) { return dlg.selectedNameFilter().startsWith("0 "); }));
    EXPECT_EQ(path, dir.file("a.txt"));
    EXPECT_EQ(type, 0);
    // Opening the remembered folder must not move the working directory of the process.
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST_F(SaveAsDialog, SwitchingTypeRewritesTheTypedName)
{
    remember(dir.path(), "0");
    const struct
    {
        const char* typed;
        const char* expected;
        // The type chosen after typing; the dialog starts with type 0. The extension of the old
        // type is replaced, as in a.txt to a.xlsx, while a foreign one counts as part of the name,
        // as in a.doc to a.doc.xlsx.
        int nType;
    } cases[] = {{"a.txt", "a.xlsx", 1},
                 {"a", "a.xlsx", 1},
                 {"a.doc", "a.doc.xlsx", 1},
                 // Regression: the same type chosen again cut the name at its last dot.
                 {"汇总2026.1月", "汇总2026.1月", 0},
                 {"a.doc", "a.doc", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString shown;
        ask("t", [&](CQkSaveAsDlg& dlg) {
            typeName(dlg, QString::fromUtf8(c.typed));
            chooseType(dlg, c.nType);
            shown = dlg.typedName();
            EXPECT_EQ(dlg.m_nType, c.nType);
            return false;
        });
        EXPECT_EQ(shown, QString::fromUtf8(c.expected));
    }
}

TEST_F(SaveAsDialog, RefusedNamesTouchNoFile)
{
    remember(dir.path(), "0");
    // An existing file of three bytes, so that the size checked after the refusal shows whether it
    // was emptied or replaced.
    QFile existing(dir.file("a.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    EXPECT_FALSE(ask("t", [&](CQkSaveAsDlg& dlg) {
        typeName(dlg, "a.mdb");
        return true;
    }));
    EXPECT_EQ(messages.last(), QStringLiteral("“") + dir.file("a.mdb") +
                                   QStringLiteral("”，文件名不正确，没有带正确的扩展（类型）名！"));
    EXPECT_EQ(QFileInfo(dir.file("a.mdb")).size(), 3);

    EXPECT_FALSE(ask("t", [&](CQkSaveAsDlg& dlg) {
        // Nothing but a blank stands before the extension, which counts as an empty name.
        typeName(dlg, " .txt");
        return true;
    }));
    EXPECT_EQ(messages.last(), QStringLiteral("空文件名！"));
    EXPECT_EQ(messages.texts().size(), 2);

    EXPECT_FALSE(ask("t", [](CQkSaveAsDlg&) { return false; }));
    // Still the two messages from above: cancelling says nothing.
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(SaveAsDialog, AnExistingFileStaysUntilTheExportReplacesIt)
{
    remember(dir.path(), "0");
    QFile existing(dir.file("a.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    ASSERT_TRUE(ask("a", [](CQkSaveAsDlg&) { return true; }));
    EXPECT_EQ(path, dir.file("a.txt"));
    // AskSaveAsFile settles only the name. The old file is left for whoever writes the export.
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(SaveAsDialog, ATypeOutsideTheKnownOnesShowsNoDialog)
{
    path = "t";
    // Called directly, without ask, since no dialog should appear for the timer to wait on. One
    // unknown type is enough to refuse the call, even beside the valid 0.
    EXPECT_FALSE(AskSaveAsFile(path, type, kind, {0, 3}, kKey));
    EXPECT_TRUE(messages.texts().isEmpty());
}
