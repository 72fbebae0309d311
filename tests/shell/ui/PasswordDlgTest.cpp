#include "AdminDlgFixture.h"

#include "common/ui/QkEdit.h"
#include "module/OperatorPassword.h"
#include "shell/ui/PasswordDlg.h"
#include "support/StoredPassword.h"

#include <QLabel>

namespace {
class PasswordDlg : public AdminDlgTest
{
protected:
    QString stored(const QString& column)
    {
        return QueryScalarString(db(), "Select RTrim(" + column + ") From OPR Where OPNO='101'");
    }
    // One run of the dialog: the old password, then the new one twice. The
    // messages of the run; whether it closed.
    bool change(const QString& oldPassword, const QString& password, const QString& confirm)
    {
        CPasswordDlg dlg(app);
        dlg.show();
        rec.clear();
        dlg.passwordEdit()->setText(oldPassword);
        dlg.accept();
        if (dlg.Stage() != 1)
            return false;
        EXPECT_EQ(dlg.passwordLabel()->text(), "输入口令：");
        EXPECT_TRUE(dlg.confirmEdit()->isVisible());
        EXPECT_EQ(dlg.passwordEdit()->text(), "");
        dlg.passwordEdit()->setText(password);
        dlg.confirmEdit()->setText(confirm);
        dlg.accept();
        return dlg.result() == QDialog::Accepted;
    }
};
} // namespace

TEST_F(PasswordDlg, OldPasswordFirstThenTheNewOneTwiceStoredOnlyHashed)
{
    db()->execute("UPDATE OPR SET PSD=? WHERE OPNO='101'", {QString("\bold1")});
    login("101");

    EXPECT_FALSE(change("wrong", "", ""));
    EXPECT_EQ(rec.texts(), QStringList{"老口令校验不能通过！"});

    EXPECT_FALSE(change("old1", "abc", "abd"));
    EXPECT_EQ(rec.texts(), QStringList{"两次输入不一致！请重新确认。"});

    EXPECT_TRUE(change("old1", "new9", "new9"));
    EXPECT_EQ(rec.texts(), QStringList{"您的口令设置成功，请牢记之！"});
    EXPECT_EQ(stored("PSD"), "");
    const QString hash = stored("PSDHASH");
    EXPECT_TRUE(hash.startsWith("pbkdf2-sha256$")) << hash.toStdString();
    EXPECT_FALSE(hash.contains("new9"));
    EXPECT_TRUE(CheckOperatorPassword("", hash, "new9"));
    EXPECT_EQ(app.YearFile().GetPasswordHash(), hash);
    EXPECT_EQ(app.YearFile().GetPassword(), "");

    // Confirming the current password writes nothing and says nothing.
    EXPECT_TRUE(change("new9", "new9", "new9"));
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(stored("PSDHASH"), hash);

    // An empty password is a password too: stored hashed, logged as cancelled.
    EXPECT_TRUE(change("new9", "", ""));
    EXPECT_EQ(rec.texts(), QStringList{"您的口令已被取消!"});
    EXPECT_NE(stored("PSDHASH"), hash);
    EXPECT_TRUE(CheckOperatorPassword("", stored("PSDHASH"), ""));

    EXPECT_EQ(logNotes(3), QStringList({"操作员(101)设置口令", "操作员(101)取消口令"}));
}

// Once the fault: the old password was checked against the copy read at
// login, so a password another program set since was passed and replaced.
TEST_F(PasswordDlg, TheOldPasswordIsTheOneTheFileHoldsNow)
{
    login("101");
    const auto setElsewhere = [this](const char* password) {
        db()->execute("UPDATE OPR SET PSD='',PSDHASH=? WHERE OPNO='101'", {HashOperatorPassword(password)});
    };
    setElsewhere("abc");
    EXPECT_FALSE(change("", "xyz", "xyz"));
    EXPECT_EQ(rec.texts(), QStringList{"老口令校验不能通过！"});

    CPasswordDlg dlg(app);
    dlg.show();
    dlg.passwordEdit()->setText("abc");
    dlg.accept();
    ASSERT_EQ(dlg.Stage(), 1);
    setElsewhere("def");
    rec.clear();
    dlg.passwordEdit()->setText("xyz");
    dlg.confirmEdit()->setText("xyz");
    dlg.accept();
    EXPECT_EQ(rec.texts(), QStringList{"口令已被其他用户修改，请重新设置！"});
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(CheckOperatorPassword("", stored("PSDHASH"), "def"));

    EXPECT_TRUE(change("def", "xyz", "xyz"));
    EXPECT_TRUE(CheckOperatorPassword("", stored("PSDHASH"), "xyz"));
}

// Once the fault: a deleted operator's session set the password of the one
// given his code since, checking the old password against the newcomer's.
TEST_F(PasswordDlg, TheOperatorMustStillBeTheOneWhoLoggedIn)
{
    login("102");
    const auto newcomerHash = [this] {
        return QueryScalarString(db(), "Select Coalesce(PSDHASH,'') From OPR Where RTrim(OPNO)='102'");
    };
    const QString newcomers = QuickStoredPassword("wang");
    db()->execute("DELETE FROM OPR WHERE RTrim(OPNO)='102'");
    db()->execute("INSERT INTO OPR(OPNO,NA,PSD,PSDHASH) VALUES('102','王五','',?)", {newcomers});
    EXPECT_FALSE(change("wang", "zz9", "zz9"));
    EXPECT_EQ(rec.texts(), QStringList{"操作员已被其他用户删除或修改，请重新登录！"});
    EXPECT_EQ(newcomerHash(), newcomers);

    // Changed between the old password and the new one.
    db()->execute("UPDATE OPR SET NA='×××',PSDHASH='' WHERE RTrim(OPNO)='102'");
    CPasswordDlg dlg(app);
    dlg.show();
    dlg.accept();
    ASSERT_EQ(dlg.Stage(), 1);
    db()->execute("UPDATE OPR SET NA='王五',PSDHASH=? WHERE RTrim(OPNO)='102'", {newcomers});
    rec.clear();
    dlg.passwordEdit()->setText("zz9");
    dlg.confirmEdit()->setText("zz9");
    dlg.accept();
    EXPECT_EQ(rec.texts(), QStringList{"操作员已被其他用户删除或修改，请重新登录！"});
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(newcomerHash(), newcomers);

    // Only renamed, he is still the one who logged in.
    db()->execute("UPDATE OPR SET NA='王老五',PSDHASH='' WHERE RTrim(OPNO)='102'");
    rec.clear();
    EXPECT_TRUE(change("", "zz9", "zz9"));
    EXPECT_EQ(rec.texts().filter("重新登录"), QStringList());
}

// Once the fault: a store refused only because another program was writing
// closed the dialog after "try again", with both passwords typed lost.
TEST_F(PasswordDlg, ABusyFileKeepsTheNewPasswordForAnotherTry)
{
    login("101");
    CPasswordDlg dlg(app);
    dlg.show();
    dlg.accept();
    ASSERT_EQ(dlg.Stage(), 1);
    dlg.passwordEdit()->setText("abc");
    dlg.confirmEdit()->setText("abc");
    Database writer;
    ASSERT_TRUE(OpenDatabase(&writer, dir.file("2024.gzd")));
    writer.execute("BEGIN IMMEDIATE");
    writer.execute("UPDATE SYSTAB SET MM=MM");
    rec.clear();
    dlg.accept();
    writer.execute("ROLLBACK");
    EXPECT_EQ(rec.texts(), QStringList{"数据文件正忙，请稍后再试。"});
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Stage(), 1);
    EXPECT_EQ(dlg.passwordEdit()->text(), "abc");

    rec.clear();
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rec.texts(), QStringList{"您的口令设置成功，请牢记之！"});
    EXPECT_TRUE(CheckOperatorPassword("", stored("PSDHASH"), "abc"));
}

TEST_F(PasswordDlg, AnOlderFileGetsTheHashColumn)
{
    db()->execute("CREATE TABLE OPR2(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))");
    db()->execute("INSERT INTO OPR2 SELECT OPNO,NA,PSD FROM OPR");
    db()->execute("DROP TABLE OPR");
    db()->execute("ALTER TABLE OPR2 RENAME TO OPR");
    login("101");
    EXPECT_TRUE(change("", "abc", "abc"));
    EXPECT_EQ(stored("PSD"), "");
    EXPECT_TRUE(CheckOperatorPassword("", stored("PSDHASH"), "abc"));
}

TEST_F(PasswordDlg, OnlyNineSmallLettersAndDigitsCanBeTyped)
{
    CPasswordDlg dlg(app);
    CQkEdit* pEdit = dlg.passwordEdit();
    EXPECT_EQ(pEdit->maxLength(), 9);
    EXPECT_TRUE(pEdit->IsCharAllowed("a"));
    EXPECT_TRUE(pEdit->IsCharAllowed("7"));
    EXPECT_FALSE(pEdit->IsCharAllowed("A"));
    EXPECT_FALSE(pEdit->IsCharAllowed("#"));
    EXPECT_FALSE(dlg.confirmEdit()->isEnabled());
}
