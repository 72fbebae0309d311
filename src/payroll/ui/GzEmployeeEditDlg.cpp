/*
 * Edits one employee record in a dialog for adding or modifying. The constructor fills the boxes
 * from the passed record, and in add mode each show then puts a newly proposed code over the old
 * one. OK gathers the boxes into a copy of m_record, has GzDeptEmployeeRules check it, writes it
 * to the database and only then makes it the new m_record. A caller that runs the dialog again
 * after an accepted OK therefore goes on from the department and format just used.
 */
#include "payroll/ui/GzEmployeeEditDlg.h"

#include "common/QkInputType.h"
#include "common/ui/QkEdit.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"
#include "platform/Gbk.h"
#include "platform/ui/DropDownList.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

CGzEmployeeEditDlg::CGzEmployeeEditDlg(Database* pDb, const GzMenRecord& record, int nLength, bool bNew,
                                       CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkPlacementDlg(909, pStore, pParent), m_pDb(pDb), m_record(record), m_nLength(nLength), m_bNew(bNew),
      m_pCode(new CQkEdit(this)), m_pName(new CQkEdit(this)), m_pBank(new CQkEdit(this)),
      m_pDept(DropDownList::Extended(this)), m_pFormat(DropDownList::Extended(this))
{
    setWindowTitle(bNew ? QStringLiteral("新增员工") : QStringLiteral("修改员工"));
    m_pCode->SetInputType(QStringLiteral("STRING DIGIT"), nLength);
    m_pName->SetInputType(kMdbStringSpec, GzMenRecord::kNameBytes);
    m_pBank->SetInputType(kMdbStringSpec, GzMenRecord::kBankBytes);
    m_pCode->setText(record.strCode);
    // A new employee starts without the name and account of another one.
    if (!bNew) {
        m_pName->setText(record.strName);
        m_pBank->setText(record.strBank);
    }
    connect(m_pName, &CQkEdit::textRefused, this, &CGzEmployeeEditDlg::onNameRefused);
    // The boxes have to be filled before the entries are selected below, since the selection looks
    // for an entry beginning with the record's code.
    RunAtBoundary([&] {
        m_pFormat->addItems(GzFmtRecord::ComboTexts(pDb));
        m_pDept->addItems(GzDwRecord::ComboTexts(pDb));
    });
    SelectEntryStartingWith(m_pFormat, record.strFormat);
    SelectEntryStartingWith(m_pDept, record.strDept);

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("&N.代    码："), m_pCode);
    pForm->addRow(QStringLiteral("&M.姓    名："), m_pName);
    pForm->addRow(QStringLiteral("&Y.银行账号："), m_pBank);
    pForm->addRow(QStringLiteral("&D.单    位："), m_pDept);
    pForm->addRow(QStringLiteral("&F.表 格 式："), m_pFormat);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(CreateOkCancel(this));
}

void CGzEmployeeEditDlg::FillFieldsOnShow()
{
    if (m_bNew)
        RunAtBoundary([this] { m_pCode->setText(GzMenRecord::NextCode(m_nLength, m_pDb)); });
    m_pCode->setFocus();
}

QWidget* CGzEmployeeEditDlg::fieldOf(GzDeptEmployeeRules::Field field) const
{
    // Code and None both end in the default branch, so a refusal that belongs to no other box puts
    // the user on the code.
    switch (field) {
    case GzDeptEmployeeRules::Field::Name:
        return m_pName;
    case GzDeptEmployeeRules::Field::Format:
        return m_pFormat;
    case GzDeptEmployeeRules::Field::Department:
        return m_pDept;
    default:
        return m_pCode;
    }
}

bool CGzEmployeeEditDlg::CheckOK()
{
    // Starting from a copy keeps what the dialog has no box for, such as the month, and leaves
    // m_record untouched if the input is refused or the write fails.
    GzMenRecord record = m_record;
    record.strCode = m_pCode->text();
    record.strName = m_pName->text();
    record.strBank = m_pBank->text();
    // The entries begin with their codes, one character for a format and two for a department: an
    // entry beginning "03" yields "03". With nothing selected the code is empty and CheckEmployee
    // decides about it.
    record.strFormat = m_pFormat->currentIndex() >= 0 ? m_pFormat->currentText().left(1) : QString();
    record.strDept = m_pDept->currentIndex() >= 0 ? m_pDept->currentText().left(2) : QString();
    const GzDeptEmployeeRules::Check check = GzDeptEmployeeRules::CheckEmployee(
        record.strCode, record.strName, m_nLength, record.strFormat, record.strDept);
    using Field = GzDeptEmployeeRules::Field;
    // With a refusal on the code or the name, the code box keeps what was typed.
    if (check.field != Field::Code && check.field != Field::Name)
        m_pCode->setText(record.strCode); // the code passed and was fitted to its length
    if (check.field != Field::None) {
        ShowInputRefusal(check.strMessage, fieldOf(check.field));
        return false;
    }
    // An error caught at the boundary leaves this false, so the dialog stays open with the input
    // intact.
    bool bSaved = false;
    RunAtBoundary([&] {
        bSaved = m_bNew ? record.InsertFitted(m_nLength, m_pDb)
                        : record.ModifyAsOpened(m_record, m_nLength, m_pDb);
    });
    if (!bSaved) {
        m_pCode->setFocus();
        return false;
    }
    // Only a written record gets here, so Record() gives callers the saved state, and a later
    // modification passes it to ModifyAsOpened as the state to start from.
    m_record = record;
    if (m_bNew) {
        m_pName->clear();
        m_pBank->clear();
    }
    return true;
}

void CGzEmployeeEditDlg::onNameRefused(const QString& strText)
{
    // The edit may refuse text for other reasons too; only excess length gets the message. The
    // limit counts GBK bytes, in which a Chinese character takes two: three of them use 6.
    if (GbkLength(strText) > GzMenRecord::kNameBytes)
        ShowInputRefusal(GzDeptEmployeeRules::NameTooLongMessage(), m_pName);
}
