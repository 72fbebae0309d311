/*
 * Takes one department from the edit fields to the database. The constructor fills the fields from
 * the record passed in, FillFieldsOnShow replaces the code when adding, and CheckOK validates
 * before it saves. CGzDeptList may show the same dialog repeatedly and reads Record() after each
 * acceptance.
 */
#include "payroll/ui/GzDeptEditDlg.h"

#include "common/QkInputType.h"
#include "common/ui/QkEdit.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

CGzDeptEditDlg::CGzDeptEditDlg(Database* pDb, const GzDwRecord& record, bool bNew, CDlgPlacementStore* pStore,
                               QWidget* pParent)
    : CQkPlacementDlg(908, pStore, pParent), m_pDb(pDb), m_record(record), m_strOpenedCode(record.strCode),
      m_bNew(bNew), m_pCode(new CQkEdit(this)), m_pName(new CQkEdit(this))
{
    setWindowTitle(bNew ? QStringLiteral("新增部门") : QStringLiteral("修改部门"));
    m_pCode->SetInputType(QStringLiteral("STRING DIGIT"), 2);
    m_pName->SetInputType(kMdbStringSpec, 40);
    m_pCode->setText(record.strCode);
    m_pName->setText(record.strName);
    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("序  号："), m_pCode);
    pForm->addRow(QStringLiteral("名  称："), m_pName);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(CreateOkCancel(this));
}

void CGzDeptEditDlg::FillFieldsOnShow()
{
    // If NextCode throws, setText is not reached and the field keeps its earlier text.
    if (m_bNew)
        RunAtBoundary([this] { m_pCode->setText(GzDwRecord::NextCode(m_pDb)); });
    m_pCode->setFocus();
}

bool CGzDeptEditDlg::CheckOK()
{
    GzDwRecord record{m_pCode->text(), m_pName->text()};
    const GzDeptEmployeeRules::Check check =
        GzDeptEmployeeRules::CheckDepartment(record.strCode, record.strName);
    if (check.field != GzDeptEmployeeRules::Field::None) {
        // The focus goes to the name only when the name is at fault; a refusal for another field
        // lands on the code.
        ShowInputRefusal(check.strMessage,
                         check.field == GzDeptEmployeeRules::Field::Name ? m_pName : m_pCode);
        return false;
    }
    // Done before saving, so that after a failed save the field shows the code that was tried.
    m_pCode->setText(record.strCode);
    return SaveEditedRecord(record, m_record, m_bNew, m_strOpenedCode, m_pDb, m_pCode);
}
