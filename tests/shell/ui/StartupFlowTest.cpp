/*
 * Takes the program from login to main window and back out, starting from wiped settings, data
 * folder and parameters file. A run builds a TitledApp and a CQkStartup on it, arms WhenModal if a
 * login is expected, and calls InitInstance, which blocks in the login dialog until the armed
 * callback ends it; ExitInstance closes the run. What one run leaves for the next passes through
 * disk and settings.
 */
#include "ShellUiFixture.h"

#include "common/QkRegistry.h"
#include "common/QkShell.h"
#include "common/SysCsTabRow.h"
#include "common/ui/QkDockBar.h"
#include "common/ui/QkEdit.h"
#include "platform/MessageRecorder.h"
#include "platform/SettingsKey.h"
#include "platform/ui/MessageBoxHandler.h"
#include "shell/ui/BookDirTree.h"
#include "shell/ui/LoginDlg.h"
#include "shell/ui/NewYearFileDlg.h"
#include "shell/ui/QkMainFrm.h"
#include "shell/ui/QkStartup.h"
#include "module/ui/QkTemplateBox.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>

#include <gtest/gtest.h>

// A fresh machine: no settings, no data, no parameters file. The parameters
// file lies beside the test program, which every test process shares, so these
// tests take turns through a lock file there.
class StartupFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programFolder.setStaleLockTime(0); // held for the whole test, however long
        ASSERT_TRUE(programFolder.lock());
        clean();
    }
    void TearDown() override { clean(); }
    // Runs before the test, in case an earlier one broke off halfway, and again after it.
    void clean()
    {
        CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, "Software\\RiZeraz\\Vodi");
        QDir(GetDefaultDataFolder()).removeRecursively();
        TitledApp app;
        QFile::remove(app.ParamFilePath());
    }
    // Being a member, the lock is released when the fixture is destroyed, which is after
    // TearDown() has cleaned up for the next process.
    QLockFile programFolder{QCoreApplication::applicationFilePath() + ".lock"};
    MessageRecorder rec;
};

TEST_F(StartupFlowTest, FirstStartCreatesAnAccountSetAndLogsIn)
{
    const QString root = GetDefaultDataFolder();
    const QString file = root + "/甲单位/2024.gzd";
    {
        // The block destroys startup and app before the second run builds its own, so what the
        // second login offers must have been stored.
        TitledApp app;
        CQkStartup startup(app);
        WhenModal<CLoginDlg>([&](CLoginDlg* dlg) {
            EXPECT_EQ(dlg->m_strRootDir, root);
            QString selected;
            EXPECT_FALSE(dlg->tree()->GetSelectedFile(selected)) << "nothing preselected";
            EXPECT_EQ(dlg->operatorList()->count(), 0);
            SaveScreenshot(dlg, "login-dialog.png");

            // Armed before OnNew(), which blocks while the new dialog is up. The login's own timer
            // has already stopped, so the nested event loop cannot run this outer callback again.
            WhenModal<CNewYearFileDlg>([&](CNewYearFileDlg* newDlg) {
                EXPECT_EQ(newDlg->folderEdit()->text(), root);
                newDlg->folderEdit()->setText(root + "/甲单位");
                newDlg->OnFolderChanged();
                newDlg->yearEdit()->setText("2024");
                newDlg->accept();
                // Ends the dialog even if accept() left it open; otherwise OnNew() would not
                // return.
                newDlg->reject();
            });
            rec.answer({Msg::IdYes});
            dlg->OnNew();
            EXPECT_TRUE(dlg->tree()->GetSelectedFile(selected));
            EXPECT_EQ(selected, file);
            EXPECT_EQ(dlg->operatorList()->currentText(), "101 管理员");
            dlg->accept();
        });
        ASSERT_TRUE(startup.InitInstance({}));
        EXPECT_EQ(MessageBoxCaption(), "泓岳丰工资软件");
        // Qt appends a display name to every window title, which names the product already.
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
        CQkMainFrm* frame = startup.MainFrame();
        EXPECT_TRUE(frame->isVisible());
        // The title carries the unit name ××单位, not the folder's name 甲单位.
        EXPECT_EQ(frame->windowTitle(), "泓岳丰工资软件(A4.6)：××单位(" + file + ")");
        EXPECT_EQ(frame->OperatorPane()->text(), "操作：101,管理员");
        EXPECT_TRUE(frame->IsTemplateBoxVisible());
        EXPECT_EQ(app.YearFile().GetFileName(), file);
        SaveScreenshot(frame, "main-window.png");

        // Docked at the right, the box must come back in the next run with 300 as the width of
        // m_sizeVert; the 180 is not checked.
        frame->PlaceTemplateBox(300, 180, CQkDockBar::Right);
        frame->close();
        startup.ExitInstance();
    }

    // The next start offers the same file and operator, and the box where it was.
    TitledApp app;
    CQkStartup startup(app);
    WhenModal<CLoginDlg>([&](CLoginDlg* dlg) {
        QString selected;
        EXPECT_TRUE(dlg->tree()->GetSelectedFile(selected));
        EXPECT_EQ(selected, file);
        EXPECT_EQ(dlg->operatorList()->currentText(), "101 管理员");
        dlg->accept();
    });
    ASSERT_TRUE(startup.InitInstance({}));
    EXPECT_EQ(startup.MainFrame()->TemplateBox()->m_nDockBarID, int(CQkDockBar::Right));
    EXPECT_EQ(startup.MainFrame()->TemplateBox()->m_sizeVert.width(), 300);
    startup.ExitInstance();
    // The recorder is not cleared between the runs, so the two messages are the total for both.
    EXPECT_EQ(rec.texts().size(), 2) << rec.texts().join('|').toStdString();
}

// Regression: start-up made the program's folder current before the login
// read the command line, so "vodi 2024.gzd" typed in the account set's folder
// said 该文件不存在！ and ended.
TEST_F(StartupFlowTest, AFileNamedRelativeToTheCurrentFolderIsOpened)
{
    const QString folder = GetDefaultDataFolder() + "/甲单位";
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        TitledApp maker;
        ASSERT_TRUE(maker.makeYearFile(folder + "/2024.gzd", 2024));
    }
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    TitledApp app;
    CQkStartup startup(app);
    WhenModal<CLoginDlg>([](CLoginDlg* dlg) { dlg->accept(); });
    // Kept in a variable because a failing ASSERT here would leave the test with the process still
    // in the account set's folder.
    const bool started = startup.InitInstance({"2024.gzd"});
    QDir::setCurrent(current);
    EXPECT_TRUE(started);
    EXPECT_EQ(app.YearFile().GetFileName(), folder + "/2024.gzd");
    EXPECT_EQ(rec.texts(), QStringList());
    startup.ExitInstance();
}

TEST_F(StartupFlowTest, CancelledLoginOrAnOddCommandLineEndsStartUp)
{
    {
        TitledApp app;
        CQkStartup startup(app);
        WhenModal<CLoginDlg>([](CLoginDlg* dlg) { dlg->reject(); });
        EXPECT_FALSE(startup.InitInstance({}));
        startup.ExitInstance();
    }
    TitledApp app;
    CQkStartup startup(app);
    // No WhenModal is armed: the arguments have to be refused before a login dialog opens, or the
    // test would wait in it.
    EXPECT_FALSE(startup.InitInstance({"-p", "2024.gzd"}));
    EXPECT_FALSE(startup.MainFrame()->isVisible());
    startup.ExitInstance();
}
