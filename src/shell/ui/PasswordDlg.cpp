/*
 * Changes the password of the operator logged in, in two steps within one dialog. CheckOK runs
 * checkOldPassword until it succeeds and storeNewPassword from then on, with m_nStage telling them
 * apart. The record read in the first step stays in m_stored and is what the second step measures
 * the file against. The login's copy in the year file object is updated only after the new
 * password is written.
 */
#include "shell/ui/PasswordDlg.h"

#include "common/ui/QkEdit.h"
#include "common/ui/ResourceIcon.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "shell/OperatorAdmin.h"
#include "module/OperatorPassword.h"
#include "shell/QkApp.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kPasswordType = QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz");
// Holds for the old password as well as the new one, since both are typed into m_pPassword.
constexpr int kPasswordLength = 9;
const QString kCaption = QStringLiteral("泓岳丰软件");
} // namespace

CPasswordDlg::CPasswordDlg(CQkApp& app, QWidget* pParent)
    : CQkDlg(812, pParent), m_app(app), m_pPasswordLabel(new QLabel(QStringLiteral("输入老口令："), this)),
      m_pPassword(new CQkEdit(this)), m_pConfirmLabel(new QLabel(QStringLiteral("确认口令："), this)),
      m_pConfirm(new CQkEdit(this))
{
    setWindowTitle(QStringLiteral("操作员口令设置"));
    for (CQkEdit* pEdit : {m_pPassword, m_pConfirm}) {
        pEdit->SetInputType(kPasswordType);
        pEdit->setMaxLength(kPasswordLength);
        pEdit->setEchoMode(QLineEdit::Password);
    }
    // The second field has no part in the old password's check; checkOldPassword shows and enables
    // it once that has passed.
    m_pConfirmLabel->hide();
    m_pConfirm->hide();
    m_pConfirm->setEnabled(false);

    auto* pGrid = new QGridLayout;
    pGrid->addWidget(m_pPasswordLabel, 0, 0);
    pGrid->addWidget(m_pPassword, 0, 1);
    pGrid->addWidget(m_pConfirmLabel, 1, 0);
    pGrid->addWidget(m_pConfirm, 1, 1);
    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(ResourceIcon(610).pixmap(32, 32));
    auto* pNote = new QHBoxLayout;
    pNote->addWidget(pIcon);
    pNote->addWidget(new QLabel(QStringLiteral("设置口令是保护操作员身份的有效手段"), this), 1);
    pLayout->addLayout(pNote);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(pButtons);
}

bool CPasswordDlg::CheckOK()
{
    // The first step returns false even when it succeeds, because the dialog must stay open for
    // the new password. The stage never goes back to 0.
    if (m_nStage == 0) {
        if (checkOldPassword())
            m_nStage = 1;
        return false;
    }
    return storeNewPassword();
}

// Against the file, not the login's copy: another program may have set
// the password since.
bool CPasswordDlg::checkOldPassword()
{
    const CQkEnvironment& env = m_app.YearFile();
    bool bRead = false;
    try {
        bRead = ReadOperator(m_stored, env.GetOperatorNo(), env.GetDatabase());
    } catch (const DatabaseError& e) {
        ShowMessage(e.message(), Msg::IconError);
        return false;
    }
    if (!bRead) {
        ShowMessage(QStringLiteral("无此操作员！"), Msg::IconError);
        return false;
    }
    // The code may have been given to someone else since the login.
    if (!IsSameOperator(m_stored, LoggedInOperator(env))) {
        ShowMessage(QStringLiteral("操作员已被其他用户删除或修改，请重新登录！"), Msg::IconError);
        return false;
    }
    // Comes after the checks on the record itself, so a password is never compared with that of
    // another person who now has the code.
    if (!CheckOperatorPassword(m_stored.m_strPsd, m_stored.m_strPsdHash, m_pPassword->text())) {
        ShowMessage(QStringLiteral("老口令校验不能通过！"), Msg::IconError);
        m_pPassword->setFocus();
        return false;
    }
    m_pConfirmLabel->show();
    m_pConfirm->show();
    m_pConfirm->setEnabled(true);
    m_pPasswordLabel->setText(QStringLiteral("输入口令："));
    // The same field now takes the new password; the old text left in it would count as part of
    // the new entry.
    m_pPassword->clear();
    m_pPassword->setFocus();
    return true;
}

bool CPasswordDlg::storeNewPassword()
{
    const QString password = m_pPassword->text();
    if (password != m_pConfirm->text()) {
        ShowMessage(QStringLiteral("两次输入不一致！请重新确认。"), Msg::IconError);
        m_pConfirm->setFocus();
        return false;
    }
    CQkEnvironment& env = m_app.YearFile();
    // A new password equal to the stored one closes the dialog without a write and without a
    // message.
    if (CheckOperatorPassword(m_stored.m_strPsd, m_stored.m_strPsdHash, password))
        return true;
    QString hash;
    // m_stored goes along as the state the old password was checked against, and hash comes back
    // for the login's copy.
    if (!COperatorAdmin(m_app, env.GetDatabase())
             .SetPassword(env.GetOperatorNo(), password, &hash, &m_stored)) {
        // Only a change made meanwhile asks for the old password again; a
        // busy file keeps what was typed for another try.
        if (!storedUnchanged())
            reject();
        return false;
    }
    // Two empty fields match as well, so leaving both blank removes the password, and the message
    // says so.
    ShowMessage(password.isEmpty() ? QStringLiteral("您的口令已被取消!")
                                   : QStringLiteral("您的口令设置成功，请牢记之！"),
                Msg::IconInformation, kCaption);
    // Without this the login would go on holding the password as it was before the change.
    env.SetPassword(QString(), hash);
    return true;
}

bool CPasswordDlg::storedUnchanged() const
{
    const CQkEnvironment& env = m_app.YearFile();
    COperatorRecord now;
    try {
        // Read into a record of its own, as m_stored must keep the earlier state for the
        // comparison. A missing operator counts as changed.
        if (!ReadOperator(now, env.GetOperatorNo(), env.GetDatabase()))
            return false;
    } catch (const DatabaseError&) {
        return true; // still busy: nothing read says otherwise
    }
    return IsSameOperator(now, m_stored) && now.m_strPsd == m_stored.m_strPsd &&
           now.m_strPsdHash == m_stored.m_strPsdHash;
}
