#include "AdminDlgFixture.h"

#include "common/ui/QkEdit.h"
#include "module/ShellCommandIds.h"
#include "shell/BackupRestore.h"
#include "shell/QkAppFrame.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/BackupDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace {
// The frame's side of a login: the dialog is answered with OK and counted.
class LoginFrame : public CQkAppFrame
{
public:
    bool RunLoginDialog(CLoginChoice&) override
    {
        ++nLogins;
        return true;
    }
    void UpdateFrameTitle() override {}
    QSize ClientSize() const override { return {800, 600}; }
    void PlaceTemplateBox(int, int, int) override {}
    void ShowTemplateBox(bool) override {}
    void ExitProgram(int) override {}
    bool IsDocumentOpen() const override { return false; }
    void RefreshModuleWnd(CQkDataType*) override {}
    void FocusModulePage() override {}
    bool OpenLogView() override { return false; }
    bool HasLogView() const override { return false; }

    int nLogins = 0;
};
} // namespace

TEST_F(AdminDlgTest, BackupOntoAMediumAndRestoreFromIt)
{
    QDir(dir.path()).mkpath("media");
    // The dialog reports the medium with a closing slash even when the folder is chosen without
    // one.
    const QString media = dir.file("media") + "/";

    CBackupDlg backup(app, 0);
    EXPECT_EQ(backup.windowTitle(), "数据备份");
    EXPECT_EQ(backup.okButton()->text(), "&S.卸出数据");
    EXPECT_FALSE(backup.browseButton()->isEnabled());
    EXPECT_EQ(backup.Hint(), "    备份数据前应当先从数据库中卸出数据，请按“卸出数据”按扭卸出数据。");

    // Stage 0 writes the archive beside the data file.
    backup.accept();
    EXPECT_EQ(backup.Stage(), 1);
    EXPECT_EQ(backup.ArchivePath(), dir.file("2024.gzd.bak"));
    EXPECT_TRUE(QFileInfo::exists(backup.ArchivePath()));
    EXPECT_TRUE(backup.Hint().startsWith("    已成功地卸出数据！\r\n    备份件长度为："));
    EXPECT_TRUE(backup.Hint().contains("系统为您默认“" + backup.Medium() + "”，")) << "the folder proposed";
    EXPECT_EQ(backup.okButton()->text(), "&S.拷贝");
    EXPECT_TRUE(backup.browseButton()->isEnabled());
    EXPECT_TRUE(backup.TargetName().endsWith("_2024_gzd.bak"));
    EXPECT_TRUE(backup.TargetName().startsWith("××单位"));

    // The chosen medium is remembered; the copy goes there, asking before it
    // replaces a copy made before.
    backup.ChooseMedium(dir.file("media"));
    EXPECT_EQ(backup.Medium(), media);
    // Read back from the parameter file and not from the dialog, since the restore below starts a
    // new dialog that has only the file to go by.
    EXPECT_EQ(BackupRestore::ReadMediumFolder(&app.ParamFile()), media);
    const QString target = media + backup.TargetName();
    EXPECT_EQ(backup.targetEdit()->text(), target);
    backup.accept();
    EXPECT_EQ(backup.Stage(), 2);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(backup.Hint().startsWith("    备份成功，"));
    rec.clear();
    // Answering No must leave the stage alone and write no second log entry.
    rec.answer({Msg::IdNo});
    backup.accept();
    EXPECT_EQ(rec.texts(), QStringList{"“" + target + "”已存在，覆盖它吗？"});
    EXPECT_EQ(backup.Stage(), 2);
    EXPECT_EQ(logNotes(22), QStringList{"成功地进行了数据备份。"});

    // Regression: a bare name was copied beside the data file, not onto the
    // medium, and the backup reported done.
    backup.targetEdit()->setText("我的备份.bak");
    backup.accept();
    EXPECT_EQ(backup.targetEdit()->text(), media + "我的备份.bak");
    EXPECT_TRUE(QFileInfo::exists(media + "我的备份.bak"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("我的备份.bak")));

    // The file box shows the medium's files to manage, with nothing to open.
    bool bOpenShown = true;
    QString shownFolder;
    // Has to be set up before OnFileBox, which does not return until the box is closed.
    WhenModal<QFileDialog>([&](QFileDialog* p) {
        shownFolder = p->directory().absolutePath();
        const QPushButton* pOpen = p->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        bOpenShown = pOpen && pOpen->isVisible();
        p->reject();
    });
    backup.OnFileBox();
    EXPECT_EQ(shownFolder, dir.file("media"));
    EXPECT_FALSE(bOpenShown);

    // Changes the data after the backup; finding the old name again at the end proves that the
    // archive's contents came back.
    db()->execute("UPDATE SYSTAB SET NA='改过'");

    // The restore through the command: the remembered medium is searched,
    // the archive restored, and the restored file logged into anew.
    LoginFrame frame;
    // The command below is made without a frame, so the login after the restore reaches this one
    // through the application.
    app.SetFrame(&frame);
    QStringList seen;
    ModalScript script({[&](QDialog* pDialog) {
        auto* pDlg = qobject_cast<CBackupDlg*>(pDialog);
        ASSERT_NE(pDlg, nullptr);
        seen << pDlg->windowTitle() << pDlg->okButton()->text() << pDlg->Medium();
        // There is nothing to restore until a medium has been searched.
        EXPECT_FALSE(pDlg->okButton()->isEnabled());
        pDlg->ChooseMedium(pDlg->Medium());
        // The folder also holds 我的备份.bak from above, yet only the copy with the proposed name is
        // offered.
        EXPECT_EQ(pDlg->sourceBox()->count(), 1);
        EXPECT_EQ(pDlg->sourceBox()->currentText(), target);
        EXPECT_TRUE(pDlg->Hint().startsWith("    这是一个可用备份件：\r\n"));
        EXPECT_EQ(pDlg->okButton()->text(), "&S.恢复数据");
        EXPECT_FALSE(pDlg->browseButton()->isEnabled());
        // Drops the messages of the backup half, so that the next check sees the restore's alone.
        rec.clear();
        pDlg->accept();
        EXPECT_EQ(pDlg->Stage(), 11);
        EXPECT_EQ(rec.texts(), QStringList{"数据恢复成功！\n  请退出重新注册。"});
        EXPECT_EQ(pDlg->okButton()->text(), "&S.重新注册");
        EXPECT_FALSE(pDlg->cancelButton()->isEnabled());
        EXPECT_FALSE(pDlg->fileBoxButton()->isEnabled());
        // Closing without OK would skip the new login although the data file has been replaced, so
        // the dialog must stay.
        pDlg->reject();
        EXPECT_TRUE(pDlg->isVisible()) << "only OK is left after a restore";
        pDlg->accept();
    }});
    CAdminCommands commands(app, nullptr);
    EXPECT_TRUE(commands.onCommand(AdminCmd::Restore));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(seen, QStringList({"数据恢复", "&S.拷贝", media}));
    // The second accept leads to exactly one login.
    EXPECT_EQ(frame.nLogins, 1);
    ASSERT_TRUE(db()->isOpen());
    EXPECT_EQ(QueryScalarString(db(), "SELECT RTrim(NA) FROM SYSTAB"), "××单位");
    EXPECT_EQ(logNotes(23), QStringList{"成功地进行了数据恢复"});
    // The frame is a local that ends before app does, so the pointer is withdrawn first.
    app.SetFrame(nullptr);
}

TEST_F(AdminDlgTest, RestoreFindsNothingInAFolderWithoutArchives)
{
    QDir(dir.path()).mkpath("empty");
    CBackupDlg restore(app, 1);
    restore.ChooseMedium(dir.file("empty"));
    EXPECT_EQ(restore.sourceBox()->count(), 0);
    EXPECT_FALSE(restore.okButton()->isEnabled());
    // Calls accept directly, past the disabled button: the stage must hold at 10 and no message
    // may appear.
    restore.accept();
    EXPECT_EQ(restore.Stage(), 10);
    EXPECT_EQ(rec.texts(), QStringList());

    // The empty list opened closes up at once and says nothing was chosen.
    restore.sourceBox()->showPopup();
    // The list closes and the message comes only once pending events are handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList{"未选择源文件！"});
}
