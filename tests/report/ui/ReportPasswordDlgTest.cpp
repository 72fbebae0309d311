/*
 * Types into the dialogs that ask for, set and confirm report passwords, and checks what they
 * accept, which message they give and which passwords they return. Input goes in as key events, so
 * the fields' own filtering takes part. A MessageRecorder catches the messages and supplies queued
 * answers. The confirmation opens inside the click on the confirm button, so whenModal() has to be
 * called before that click. When setting or confirming, field 1045 is the write password; the read
 * password is 1054 in the first dialog and 1057 in the second.
 */
#include "common/ui/QkEdit.h"
#include "platform/MessageRecorder.h"
#include "report/ReportPassword.h"
#include "report/ui/BbConfirmPasswordDlg.h"
#include "report/ui/BbPasswordDlg.h"
#include "report/ui/BbSetPasswordDlg.h"

#include "support/StoredPassword.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
const QString kWarning = QStringLiteral("    设置了只读权限密码必须同时设置修改权密码。\r\r"
                                        "若您坚持不设置修改权限密码，则本系统自动为您设\r\r"
                                        "置修改权限密码与只读权限密码一样样。\r\r\r您愿意这样做吗？");

CQkEdit* field(QWidget& dlg, int nId)
{
    // The object name is the control number in digits; the result is null when there is no such
    // edit.
    return dlg.findChild<CQkEdit*>(QString::number(nId));
}

void key(QWidget* pTarget, int nKey, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pTarget, &event);
}

// Replaces the field's text by typing, as the operator does.
void typeInto(CQkEdit* pEdit, const QString& text)
{
    pEdit->setFocus();
    pEdit->selectAll();
    // Deleting first means that an empty text leaves the field empty.
    key(pEdit, Qt::Key_Delete);
    // Qt's key codes for Latin letters and digits equal their upper-case character codes; the case
    // itself travels in the event's text.
    for (const QChar c : text)
        key(pEdit, c.toUpper().unicode(), QString(c));
}

// Runs f on the next modal dialog that opens.
void whenModal(std::function<void(QWidget*)> f)
{
    // f is copied into the timer and runs once an event loop turns. It receives null when no modal
    // dialog is open by then.
    QTimer::singleShot(0, [f] { f(QApplication::activeModalWidget()); });
}

void clickConfirm(CBbSetPasswordDlg& dlg)
{
    dlg.findChild<QPushButton*>(QStringLiteral("1055"))->click();
}
} // namespace

TEST(ReportPasswordDlgTest, AskedPasswordCountsCaseAndWantsAText)
{
    MessageRecorder messages;
    CBbPasswordDlg dlg(QStringLiteral("资产负债表"), QuickStoredPassword(QStringLiteral("Abc1")));
    dlg.show();
    // An empty text and one with the wrong case fail with different messages.
    for (const QString& typed : {QString(), QStringLiteral("abc1")}) {
        typeInto(field(dlg, 1045), typed);
        dlg.accept();
        // Rejected is also the result of a dialog that has not finished, so this shows that
        // accept() refused.
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(messages.flags().last(), unsigned(Msg::IconError));
    }
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("请输入密码以进行验证。密码应区分大小写字母。"),
                                             QStringLiteral("输入的密码不正确。密码应区分大小写字母。")}));
    typeInto(field(dlg, 1045), QStringLiteral("Abc1"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The export asks one password for a read-protected report: its read or
// its write password lets it out; a report without one accepts no empty text.
TEST(ReportPasswordDlgTest, EitherOfTheAcceptedPasswordsPasses)
{
    MessageRecorder messages;
    for (const char* typed : {"r1", "w1", "", "x"}) {
        // A new dialog for each text, so that no accepted result carries over to the next. The
        // empty entry stands for a password that is not set, and typing nothing must not match it.
        CBbPasswordDlg dlg(QStringLiteral("资产负债表"),
                           QStringList{QuickStoredPassword("r1"), QuickStoredPassword("w1"), QString()});
        dlg.show();
        typeInto(field(dlg, 1045), QString::fromLatin1(typed));
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted,
                  QByteArray(typed).startsWith("r") || QByteArray(typed).startsWith("w"))
            << typed;
    }
}

TEST(ReportPasswordDlgTest, FieldsTakeOnlyTwentyDigitsAndLatinLetters)
{
    CBbSetPasswordDlg dlg{QString(), QString(), QString()};
    dlg.show();
    // The hyphen, the underscore, the space and the Chinese character are dropped.
    typeInto(field(dlg, 1045), QStringLiteral("a-b_c d中9"));
    EXPECT_EQ(field(dlg, 1045)->text(), "abcd9");
    // 21 digits are typed; the last one no longer fits.
    typeInto(field(dlg, 1054), QStringLiteral("123456789012345678901"));
    EXPECT_EQ(field(dlg, 1054)->text(), "12345678901234567890");
    EXPECT_EQ(field(dlg, 1054)->echoMode(), QLineEdit::Password);
}

TEST(ReportPasswordDlgTest, OnlyAReadPasswordBecomesBothAfterYes)
{
    MessageRecorder messages;
    // The first click on confirm is answered with No, the second with Yes.
    messages.answer({Msg::IdNo, Msg::IdYes});
    CBbSetPasswordDlg dlg(QStringLiteral("a.qrx"), QString(), QString());
    dlg.show();
    typeInto(field(dlg, 1054), QStringLiteral("Read7"));
    clickConfirm(dlg);
    EXPECT_EQ(messages.last(), kWarning);
    EXPECT_TRUE(dlg.isVisible()) << "No keeps the dialog open";
    bool bWriteDisabled = false;
    // Set up only now, because the click answered with No opens no confirmation.
    whenModal([&](QWidget* pConfirm) {
        ASSERT_NE(pConfirm, nullptr);
        // The write password is taken from the read password, so only the read field is left to be
        // confirmed.
        bWriteDisabled = !field(*pConfirm, 1045)->isEnabled();
        typeInto(field(*pConfirm, 1057), QStringLiteral("Read7"));
        qobject_cast<QDialog*>(pConfirm)->accept();
    });
    clickConfirm(dlg);
    EXPECT_TRUE(bWriteDisabled);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("请牢记密码。")));
    EXPECT_TRUE(CheckReportPassword(dlg.NewReadPassword(), QStringLiteral("Read7")));
    EXPECT_TRUE(CheckReportPassword(dlg.NewWritePassword(), QStringLiteral("Read7")));
    // No message may repeat the password in plain text.
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Read7")));
}

TEST(ReportPasswordDlgTest, StoredPasswordsAreNeverShownAndStayUnlessEdited)
{
    const QString write = QuickStoredPassword(QStringLiteral("Write1"));
    const QString read = QuickStoredPassword(QStringLiteral("Read1"));
    {
        CBbSetPasswordDlg dlg(QString(), read, write);
        dlg.show();
        for (const int nId : {1045, 1054}) {
            const QString shown = field(dlg, nId)->text();
            EXPECT_FALSE(shown.isEmpty());
            // Neither the stored form nor the plain text of either password may appear in a field.
            for (const QString& secret : {write, read, QStringLiteral("Write1"), QStringLiteral("Read1")})
                EXPECT_NE(shown, secret);
        }
        clickConfirm(dlg);
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << "nothing changed";
    }
    MessageRecorder messages;
    CBbSetPasswordDlg dlg(QString(), read, write);
    dlg.show();
    typeInto(field(dlg, 1045), QStringLiteral("Write2"));
    bool bReadDisabled = false;
    whenModal([&](QWidget* pConfirm) {
        // The read password was not edited, so it needs no confirmation and its field is disabled.
        bReadDisabled = !field(*pConfirm, 1057)->isEnabled();
        typeInto(field(*pConfirm, 1045), QStringLiteral("Write2"));
        qobject_cast<QDialog*>(pConfirm)->accept();
    });
    clickConfirm(dlg);
    EXPECT_TRUE(bReadDisabled);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // An untouched password comes back as the same stored string; the new one has to be checked
    // against its plain text instead.
    EXPECT_EQ(dlg.NewReadPassword(), read);
    EXPECT_TRUE(CheckReportPassword(dlg.NewWritePassword(), QStringLiteral("Write2")));
}

// The placeholder holds none of the password: an edit anywhere in it leaves
// only what was typed.
TEST(ReportPasswordDlgTest, AnEditedPlaceholderKeepsOnlyWhatWasTyped)
{
    CBbSetPasswordDlg dlg(QString(), QuickStoredPassword("r"), QString());
    dlg.show();
    CQkEdit* pRead = field(dlg, 1054);
    pRead->setFocus();
    // Leaves the caret alone at the end, so that Backspace would normally remove one character;
    // here it clears the whole placeholder.
    pRead->deselect();
    pRead->end(false);
    key(pRead, Qt::Key_Backspace);
    EXPECT_EQ(pRead->text(), "");
    key(pRead, Qt::Key_R, "r");
    key(pRead, Qt::Key_1, "1");
    EXPECT_EQ(pRead->text(), "r1");
    CQkEdit* pWrite = field(dlg, 1045);
    EXPECT_EQ(pWrite->text(), "") << "no password set";
}

// The placeholder's own characters are digits: a typed "0" is still typed.
// Regression: 007 typed over the selected placeholder was stored as 07.
TEST(ReportPasswordDlgTest, APasswordTypedOverThePlaceholderIsStoredAsTyped)
{
    struct Case
    {
        const char* name;
        int nFrom; // the selection before typing; nFrom == nTo: the caret alone
        int nTo;
        QString typed;
    } cases[] = {
        {"over the whole placeholder", 0, 8, "007"},
        {"over a zero alone", 0, 8, "0"},
        {"after its end", 8, 8, "0a"},
        {"before its start", 0, 0, "00"},
        {"inside it", 3, 3, "01"},
        {"over part of it", 4, 8, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBbSetPasswordDlg dlg(QString(), QString(), QuickStoredPassword("w"));
        dlg.show();
        CQkEdit* pWrite = field(dlg, 1045);
        pWrite->setFocus();
        // The second argument is a length: 4 to 8 becomes start 4, length 4, and 3 to 3 only
        // places the caret.
        pWrite->setSelection(c.nFrom, c.nTo - c.nFrom);
        for (const QChar ch : c.typed)
            key(pWrite, ch.toUpper().unicode(), QString(ch));
        // What remains of the placeholder outside the selection must go as well.
        EXPECT_EQ(pWrite->text(), c.typed);
    }
    MessageRecorder messages;
    CBbSetPasswordDlg dlg(QString(), QString(), QuickStoredPassword("w"));
    dlg.show();
    CQkEdit* pWrite = field(dlg, 1045);
    pWrite->setFocus();
    pWrite->selectAll();
    // A digit's character code is also its Qt key code.
    for (const char* typed : {"0", "0", "7"})
        key(pWrite, typed[0], QString::fromLatin1(typed));
    whenModal([](QWidget* pConfirm) {
        typeInto(field(*pConfirm, 1045), QStringLiteral("007"));
        auto* pDialog = qobject_cast<QDialog*>(pConfirm);
        pDialog->accept();
        // If accept() refused, the dialog is ended here, so that the test fails instead of hanging
        // in clickConfirm().
        if (pDialog->isVisible())
            pDialog->reject();
    });
    clickConfirm(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(CheckReportPassword(dlg.NewWritePassword(), QStringLiteral("007")));
}

TEST(ReportPasswordDlgTest, EmptyingBothFieldsRemovesThePasswordsWithoutConfirmation)
{
    MessageRecorder messages;
    CBbSetPasswordDlg dlg(QString(), QuickStoredPassword("r"), QuickStoredPassword("w"));
    dlg.show();
    typeInto(field(dlg, 1045), QString());
    typeInto(field(dlg, 1054), QString());
    // No whenModal() is set up: with both passwords removed there is nothing to confirm.
    clickConfirm(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.NewReadPassword(), "");
    EXPECT_EQ(dlg.NewWritePassword(), "");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(ReportPasswordDlgTest, EnterInEitherFieldNeverCloses)
{
    CBbSetPasswordDlg dlg{QString(), QString(), QString()};
    dlg.show();
    for (const int nId : {1045, 1054}) {
        typeInto(field(dlg, nId), QStringLiteral("x1"));
        key(field(dlg, nId), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
    }
    // A plain QDialog clicks its default button on Enter, so staying open above shows that the key
    // did not get that far.
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1055"))->isDefault());
}

TEST(ReportPasswordDlgTest, ConfirmationNamesWhatDiffersAndFocusesIt)
{
    MessageRecorder messages;
    struct Case
    {
        const char* name;
        QString write;
        QString read;
        QString message;
        int nFocus;
    } cases[] = {
        {"both", "x", "y", "确认的密码与先前输入的不一致。", 1045},
        {"write", "x", "r", "确认的修改密码与先前输入的不一致。", 1045},
        {"read", "w", "y", "确认的只读密码与先前输入的不一致。", 1057},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBbConfirmPasswordDlg dlg(QStringLiteral("r"), QStringLiteral("w"));
        dlg.show();
        typeInto(field(dlg, 1045), c.write);
        typeInto(field(dlg, 1057), c.read);
        // Starts on the write field, so the case with the wrong read password has to move the
        // focus.
        field(dlg, 1045)->setFocus();
        dlg.accept();
        EXPECT_EQ(messages.last(), c.message);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(dlg.focusWidget(), field(dlg, c.nFocus));
    }
    // Without a read password its field is disabled, and only the write password is typed.
    CBbConfirmPasswordDlg dlg(QString(), QStringLiteral("w"));
    dlg.show();
    typeInto(field(dlg, 1045), QStringLiteral("w"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << "a disabled field counts as equal";
}
