/*
 * Asks for the password of a named report or file and lets 确认 through only for a match. The
 * constructor for a single stored password forwards it as a list of one, so both ways share the
 * same widgets and the same check. CheckOK compares the typed text with each accepted entry
 * through CheckReportPassword; on failure it says why and returns the focus to the edit.
 */
#include "report/ui/BbPasswordDlg.h"

#include "common/ui/QkEdit.h"
#include "platform/Message.h"
#include "report/ReportPassword.h"
#include "platform/ui/PlainLabel.h"

#include <QHBoxLayout>
#include <QStringList>

#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CBbPasswordDlg::CBbPasswordDlg(const QString& strName, const QString& strStored, QWidget* pParent)
    : CBbPasswordDlg(strName, QStringList{strStored}, pParent)
{
}

CBbPasswordDlg::CBbPasswordDlg(const QString& strName, const QStringList& accepted, QWidget* pParent)
    : CQkDlg(835, pParent), m_accepted(accepted), m_pPassword(new CQkEdit(this))
{
    setWindowTitle(QStringLiteral("密码"));
    m_pPassword->setObjectName(QStringLiteral("1045"));
    m_pPassword->SetInputType(
        QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 20);
    m_pPassword->setEchoMode(QLineEdit::Password);
    auto* pName = new PlainLabel(QStringLiteral("“") + strName + QStringLiteral("”有密码保护"), this);
    pName->setObjectName(QStringLiteral("1013"));
    auto* pLabel = new QLabel(QStringLiteral("密码(&P):"), this);
    // A label takes no focus itself; the buddy makes its Alt+P lead to the edit.
    pLabel->setBuddy(m_pPassword);
    auto* pOk = new QPushButton(QStringLiteral("确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CBbPasswordDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CBbPasswordDlg::reject);
    auto* pField = new QHBoxLayout;
    pField->addWidget(pLabel);
    pField->addWidget(m_pPassword);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pName);
    pLayout->addLayout(pField);
    pLayout->addLayout(pButtons);
}

bool CBbPasswordDlg::CheckOK()
{
    const QString strTyped = m_pPassword->text();
    // One matching entry is enough. With an empty list any_of returns false, so whatever is typed
    // is refused.
    const bool bRight = std::any_of(m_accepted.begin(), m_accepted.end(), [&](const QString& strStored) {
        return CheckReportPassword(strStored, strTyped);
    });
    // Empty input is refused whatever the comparison returned, so an empty stored entry cannot let
    // it through. It also gets a message of its own, asking for input instead of reporting a wrong
    // password.
    if (strTyped.isEmpty() || !bRight) {
        ShowMessage(strTyped.isEmpty() ? QStringLiteral("请输入密码以进行验证。密码应区分大小写字母。")
                                       : QStringLiteral("输入的密码不正确。密码应区分大小写字母。"),
                    Msg::IconError, QStringLiteral("泓岳丰软件"));
        m_pPassword->setFocus();
        return false;
    }
    return true;
}
