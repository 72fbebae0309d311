/*
 * Lets the operator choose departments, a format and a month, and exchanges the choice with the
 * caller through public fields. exec first fills the controls and marks the caller's values in
 * them. CheckOK reads the controls back, has GzDeptMonthCheck judge them and stores them only on
 * acceptance, so after a cancel the caller finds its fields unchanged.
 */
#include "payroll/ui/GzDeptMonthDlg.h"

#include "payroll/GzDeptMonthCheck.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"
#include "platform/ui/DropDownList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

CGzDeptMonthDlg::CGzDeptMonthDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkDlg(910, pParent), m_pDb(pDb), m_pDepts(new CGzDeptList(pDb, pStore, this)),
      m_pFormat(DropDownList::Extended(this)), m_pMonth(DropDownList::Extended(this))
{
    setWindowTitle(QStringLiteral("选择部门和月份"));
    // The list uses this flag to allow Open on several rows, and CheckOK copies it into the check
    // when OK is pressed, so a caller's change before exec governs both.
    m_pDepts->m_bMultiOpen = true;
    m_pDepts->Initialize();
    m_pDepts->InsertColumns({50, 270}, {QStringLiteral("序号"), QStringLiteral("名称")});
    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("&O.打开"), QDialogButtonBox::AcceptRole)->setDefault(true);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&D.部门："), m_pDepts, this), 0, 0, 1, 2);
    pLayout->addWidget(m_pDepts, 1, 0, 1, 2);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&F.格式:"), m_pFormat, this), 2, 0);
    pLayout->addWidget(m_pFormat, 2, 1);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&M.月份:"), m_pMonth, this), 3, 0);
    pLayout->addWidget(m_pMonth, 3, 1);
    pLayout->addWidget(pButtons, 4, 0, 1, 2);
}

int CGzDeptMonthDlg::exec()
{
    // Done here and not in the constructor because the caller assigns its choice between the two.
    initChoice();
    return CQkDlg::exec();
}

void CGzDeptMonthDlg::initChoice()
{
    FillMonths(m_pMonth);
    // findText returns -1 for an empty or unknown month, which leaves the box without a selection.
    m_pMonth->setCurrentIndex(m_pMonth->findText(m_strMonth));
    // Cleared first because exec may run again on the same dialog and would otherwise add the
    // formats twice.
    m_pFormat->clear();
    RunAtBoundary([this] { m_pFormat->addItems(GzFmtRecord::ComboTexts(m_pDb)); });
    SelectEntryStartingWith(m_pFormat, m_strFormat);
    m_pDepts->Reload();
    // Must follow Reload, which deletes the rows and the selection with them.
    m_pDepts->SelectOnly(m_arrDepartments);
}

bool CGzDeptMonthDlg::CheckOK()
{
    QStringList departments;
    m_pDepts->GetSelectedKeys(departments);
    // The code is the first character of the entry. A box without a selection yields an empty
    // text, which is left to the check to judge.
    const QString strFormat = m_pFormat->currentIndex() < 0 ? QString() : m_pFormat->currentText().left(1);
    const QString strMonth = m_pMonth->currentIndex() < 0 ? QString() : m_pMonth->currentText();
    GzDeptMonthCheck check(m_pDb);
    check.m_bMultiOpen = m_pDepts->m_bMultiOpen;
    check.m_bOfferCopy = m_bOfferCopy;
    // Only a starting value; if the check throws, the next statement returns before it is used.
    GzDeptMonthCheck::Result result = GzDeptMonthCheck::NoSalaryTable;
    if (!RunAtBoundary([&] { result = check.Check(departments, strFormat, strMonth); }))
        return false;
    if (result == GzDeptMonthCheck::NoDepartment || result == GzDeptMonthCheck::OneDepartment)
        m_pDepts->setFocus();
    if (result != GzDeptMonthCheck::Accepted)
        return false;
    m_arrDepartments = departments;
    m_strFormat = strFormat;
    m_strMonth = strMonth;
    return true;
}
