/*
 * Has two passwords typed a second time and compares them with the texts handed to the
 * constructor. The constructor keeps both expected texts and enables a field only if its password
 * is not empty; CheckOK relies on that enabled state to know which fields count. The masked field
 * comes from a free function, so other dialogs can build the same one.
 */
#include "report/ui/BbConfirmPasswordDlg.h"

#include "common/ui/QkEdit.h"
#include "platform/Message.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CQkEdit* MakeReportPasswordEdit(int nId, QWidget* pParent)
{
    auto* pEdit = new CQkEdit(pParent);
    pEdit->setObjectName(QString::number(nId));
    pEdit->SetInputType(
        QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 20);
    // QLineEdit's own limit also cuts pasted text and text set by code.
    pEdit->setMaxLength(20);
    pEdit->setEchoMode(QLineEdit::Password);
    return pEdit;
}

CBbConfirmPasswordDlg::CBbConfirmPasswordDlg(const QString& strRead, const QString& strWrite,
                                             QWidget* pParent)
    : CQkDlg(837, pParent), m_strRead(strRead), m_strWrite(strWrite),
      m_pWrite(MakeReportPasswordEdit(1045, this)), m_pRead(MakeReportPasswordEdit(1057, this))
{
    setWindowTitle(QStringLiteral("确认密码"));
    // With a read password "abc" and an empty write password, this field is disabled and the focus
    // below starts in the read field.
    m_pWrite->setEnabled(!strWrite.isEmpty());
    m_pRead->setEnabled(!strRead.isEmpty());
    auto* pFields = new QFormLayout;
    pFields->addRow(QStringLiteral("&M.确认修改权限密码:"), m_pWrite);
    pFields->addRow(QStringLiteral("&R.确认只读权限密码:"), m_pRead);
    auto* pWarning =
        new QLabel(QStringLiteral("    警告：设置了密码之后，必须保存文件一次，以便使所设置的密码有效。"
                                  "并且要牢牢记住密码，一旦忘记了密码，将永远无法打开这个文件。"),
                   this);
    pWarning->setWordWrap(true);
    auto* pOk = new QPushButton(QStringLiteral("确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CBbConfirmPasswordDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CBbConfirmPasswordDlg::reject);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pFields);
    pLayout->addWidget(pWarning);
    pLayout->addLayout(pButtons);
    (m_pWrite->isEnabled() ? m_pWrite : m_pRead)->setFocus();
}

// Compares enabled fields exactly, case included: "ab1" does not confirm "Ab1". On a mismatch it
// shows one message and puts the focus into the wrong field, the write field if both are wrong.
bool CBbConfirmPasswordDlg::CheckOK()
{
    const bool bWriteDiffers = m_pWrite->isEnabled() && m_pWrite->text() != m_strWrite;
    const bool bReadDiffers = m_pRead->isEnabled() && m_pRead->text() != m_strRead;
    if (!bWriteDiffers && !bReadDiffers)
        return true;
    // The last branch means that the read password alone differs, as the case of no difference has
    // returned above.
    const QString strText = bWriteDiffers && bReadDiffers ? QStringLiteral("确认的密码与先前输入的不一致。")
                            : bWriteDiffers ? QStringLiteral("确认的修改密码与先前输入的不一致。")
                                            : QStringLiteral("确认的只读密码与先前输入的不一致。");
    ShowMessage(strText, Msg::IconError, QStringLiteral("泓岳丰软件"));
    (bWriteDiffers ? m_pWrite : m_pRead)->setFocus();
    return false;
}
