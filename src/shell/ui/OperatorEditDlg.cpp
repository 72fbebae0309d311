/*
 * Edits the code and name of one operator, either a new one or an existing one. SetValues fills
 * the edits and remembers the initial values; on OK the typed values are checked through
 * COperatorAdmin and then added or written over the old ones. The initial values must stay as
 * loaded until then, since they identify the operator being changed.
 */
#include "shell/ui/OperatorEditDlg.h"

#include "shell/OperatorRecord.h"
#include "common/ui/QkEdit.h"
#include "shell/OperatorAdmin.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
} // namespace

COperatorEditDlg::COperatorEditDlg(CQkApp& app, Database* pDb, const QString& strCode, const QString& strName,
                                   bool bNew, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkPlacementDlg(811, pStore, pParent), m_app(app), m_pDb(pDb), m_bNew(bNew),
      m_pCode(new QLineEdit(this)), m_pName(new CQkEdit(this))
{
    setWindowTitle(bNew ? QStringLiteral("增加操作员...") : QStringLiteral("修改操作员..."));
    m_pCode->setMaxLength(3);
    // The name column holds 8 bytes; a longer name could never be stored.
    m_pName->SetInputType(QStringLiteral("STRING NOT |[]'\""), 8);

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("代码："), m_pCode);
    pForm->addRow(QStringLiteral("姓名："), m_pName);
    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);

    SetValues(strCode, strName);
}

void COperatorEditDlg::SetValues(const QString& strCode, const QString& strName)
{
    m_strCode = m_strInitialCode = strCode;
    m_strName = m_strInitialName = strName;
    m_pCode->setText(strCode);
    m_pName->setText(strName);
}

void COperatorEditDlg::showEvent(QShowEvent* pEvent)
{
    CQkPlacementDlg::showEvent(pEvent);
    // Decided when the dialog is shown, so values given through SetValues after construction count
    // as well. An existing system manager keeps the code; the focus then goes to the name, as a
    // disabled edit cannot take it.
    const bool bManager = !m_bNew && m_strInitialCode == kSystemManagerCode;
    m_pCode->setEnabled(!bManager);
    (bManager ? static_cast<QWidget*>(m_pName) : m_pCode)->setFocus();
}

bool COperatorEditDlg::CheckOK()
{
    m_strCode = m_pCode->text();
    m_strName = m_pName->text();
    COperatorAdmin admin(m_app, m_pDb);
    // A refused field gets the focus and the dialog stays open with the typed text.
    switch (admin.CheckInput(m_strCode, m_strName, m_bNew, m_strInitialCode)) {
    case COperatorAdmin::Field::Code:
        m_pCode->setFocus();
        return false;
    case COperatorAdmin::Field::Name:
        m_pName->setFocus();
        return false;
    case COperatorAdmin::Field::None:
        break;
    }
    if (m_bNew)
        return admin.AddOperator(m_strCode, m_strName);
    // Nothing was changed, so the dialog is accepted without a write.
    if (m_strCode == m_strInitialCode && m_strName == m_strInitialName)
        return true;
    // The old code goes along because the code itself may change, for example from 102 to 105.
    return admin.ModifyOperator(m_strInitialCode, m_strCode, m_strName, m_strInitialName);
}
