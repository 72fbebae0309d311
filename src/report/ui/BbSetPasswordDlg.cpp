#include "report/ui/BbSetPasswordDlg.h"

#include "common/ui/QkEdit.h"
#include "platform/Message.h"
#include "report/ReportPassword.h"
#include "report/ui/BbConfirmPasswordDlg.h"
#include "platform/ui/PlainLabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Stands for a set password; made of allowed characters, never compared.
const QString kPlaceholder = QStringLiteral("00000000");

// What an edit of the placeholder put into it, given the selection (or the
// caret, nFrom == nTo) before the edit. The placeholder holds no part of the
// password, so an edit that keeps some of it would store a password the
// operator cannot know. Its characters may be typed too: only those outside
// the edited range count as placeholder.
QString typedIntoPlaceholder(const QString& strEdited, qsizetype nFrom, qsizetype nTo)
{
    const qsizetype nLength = qMin(strEdited.size(), kPlaceholder.size());
    qsizetype nHead = 0;
    while (nHead < qMin(nLength, nFrom) && strEdited[nHead] == kPlaceholder[nHead])
        ++nHead;
    qsizetype nTail = 0;
    while (nTail < qMin(nLength - nHead, kPlaceholder.size() - nTo) &&
           strEdited[strEdited.size() - 1 - nTail] == kPlaceholder[kPlaceholder.size() - 1 - nTail])
        ++nTail;
    return strEdited.mid(nHead, strEdited.size() - nHead - nTail);
}
} // namespace

CBbSetPasswordDlg::CBbSetPasswordDlg(const QString& strFile, const QString& strStoredRead,
                                     const QString& strStoredWrite, QWidget* pParent)
    : CQkDlg(836, pParent), m_pConfirm(new QPushButton(QStringLiteral("确认"), this))
{
    setWindowTitle(QStringLiteral("密码设置"));
    auto* pFields = new QFormLayout;
    pFields->addRow(QStringLiteral("&M.修改权限密码:"), MakeField(m_write, 1045, strStoredWrite));
    pFields->addRow(QStringLiteral("&R.只读权限密码:"), MakeField(m_read, 1054, strStoredRead));
    auto* pFile = new PlainLabel(strFile, this);
    pFile->setObjectName(QStringLiteral("1013"));
    pFields->addRow(QStringLiteral("文件:"), pFile);
    m_pConfirm->setObjectName(QStringLiteral("1055"));
    m_pConfirm->setAutoDefault(false);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    pCancel->setAutoDefault(false);
    connect(m_pConfirm, &QPushButton::clicked, this, &CBbSetPasswordDlg::OnConfirm);
    connect(pCancel, &QPushButton::clicked, this, &CBbSetPasswordDlg::reject);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pConfirm);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("设置密码可以确保文件的所有权"), this));
    pLayout->addLayout(pFields);
    pLayout->addLayout(pButtons);
    // 确认 is made before the fields: the chain must still run field, field,
    // 确认, so that Enter in the read field reaches 确认 and not 取消.
    setTabOrder(m_write.pEdit, m_read.pEdit);
    setTabOrder(m_read.pEdit, m_pConfirm);
    setTabOrder(m_pConfirm, pCancel);
    m_write.pEdit->setFocus();
}

CQkEdit* CBbSetPasswordDlg::MakeField(Field& field, int nId, const QString& strStored)
{
    field.pEdit = MakeReportPasswordEdit(nId, this);
    field.strStored = strStored;
    field.bUntouched = !strStored.isEmpty();
    if (field.bUntouched)
        field.pEdit->setText(kPlaceholder);
    connect(field.pEdit, &QLineEdit::textEdited, this, [&field](const QString& strEdited) {
        if (!field.bUntouched)
            return;
        field.bUntouched = false;
        field.pEdit->setText(typedIntoPlaceholder(strEdited, field.nEditFrom, field.nEditTo));
    });
    field.pEdit->installEventFilter(this);
    return field.pEdit;
}

bool CBbSetPasswordDlg::IsEmpty(const Field& field)
{
    return !field.bUntouched && field.pEdit->text().isEmpty();
}

bool CBbSetPasswordDlg::IsUnchanged(const Field& field)
{
    if (field.strStored.isEmpty())
        return field.pEdit->text().isEmpty();
    return field.bUntouched || CheckReportPassword(field.strStored, field.pEdit->text());
}

QString CBbSetPasswordDlg::TypedIfChanged(const Field& field)
{
    return IsUnchanged(field) ? QString() : field.pEdit->text();
}

QString CBbSetPasswordDlg::NewStoredForm(const Field& field)
{
    if (IsUnchanged(field))
        return field.strStored;
    return StoredReportPassword(field.pEdit->text());
}

bool CBbSetPasswordDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A placeholder is replaced as a whole by what is typed into it. Every
    // edit comes from an event to the field, so the selection seen here is
    // the one the edit replaces.
    for (Field* pField : {&m_write, &m_read}) {
        if (pWatched != pField->pEdit || !pField->bUntouched)
            continue;
        if (pEvent->type() == QEvent::FocusIn)
            QTimer::singleShot(0, pField->pEdit, [pField] { pField->pEdit->selectAll(); });
        const bool bSelected = pField->pEdit->hasSelectedText();
        pField->nEditFrom = bSelected ? pField->pEdit->selectionStart() : pField->pEdit->cursorPosition();
        pField->nEditTo = bSelected ? pField->pEdit->selectionEnd() : pField->pEdit->cursorPosition();
    }
    return CQkDlg::eventFilter(pWatched, pEvent);
}

void CBbSetPasswordDlg::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bEnter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
    if (bEnter && focusWidget() == m_read.pEdit) {
        focusNextChild();
        m_pConfirm->setDefault(true);
        return;
    }
    if (bEnter && focusWidget() == m_write.pEdit) {
        focusNextChild();
        return;
    }
    CQkDlg::keyPressEvent(pEvent);
}

void CBbSetPasswordDlg::OnConfirm()
{
    if (IsUnchanged(m_write) && IsUnchanged(m_read)) {
        reject();
        return;
    }
    const bool bWasSet = !m_write.strStored.isEmpty() || !m_read.strStored.isEmpty();
    if (!(bWasSet && IsEmpty(m_write) && IsEmpty(m_read))) {
        if (!IsEmpty(m_read) && IsEmpty(m_write) &&
            ShowMessage(QStringLiteral("    设置了只读权限密码必须同时设置修改权密码。\r\r"
                                       "若您坚持不设置修改权限密码，则本系统自动为您设\r\r"
                                       "置修改权限密码与只读权限密码一样样。\r\r\r您愿意这样做吗？"),
                        Msg::YesNo | Msg::IconWarning | Msg::DefButton2,
                        QStringLiteral("黄牌警告：")) != Msg::IdYes) {
            m_write.pEdit->setFocus();
            return;
        }
        CBbConfirmPasswordDlg confirm(TypedIfChanged(m_read), TypedIfChanged(m_write), this);
        const bool bToConfirm = !TypedIfChanged(m_read).isEmpty() || !TypedIfChanged(m_write).isEmpty();
        if (bToConfirm && confirm.exec() != QDialog::Accepted)
            return;
        ShowMessage(QStringLiteral("请牢记密码。存盘时，系统将提示“其他设置”已改变，\r\r"
                                   "您应确保其他设置被选中并存盘，否则设置无效。"),
                    Msg::IconInformation, QStringLiteral("泓岳丰软件"));
    }
    m_strNewRead = NewStoredForm(m_read);
    m_strNewWrite = IsEmpty(m_write) ? m_strNewRead : NewStoredForm(m_write);
    done(QDialog::Accepted);
}
