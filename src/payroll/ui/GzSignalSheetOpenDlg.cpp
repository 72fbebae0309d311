/*
 * Lets the operator pick a department and then some of its people. exec fills the box and the list
 * before the modal loop starts, and a change of department reloads m_arrEmployees and the list
 * rows together. Row i and element i are therefore the same person, and CheckOK relies on this
 * when it cuts the array down to the selected rows.
 */
#include "payroll/ui/GzSignalSheetOpenDlg.h"

#include "payroll/ui/GzSignalSheetEmployeeList.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/DropDownList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CGzSignalSheetOpenDlg::CGzSignalSheetOpenDlg(Database* pDb, QWidget* pParent)
    : CQkDlg(951, pParent), m_pDb(pDb), m_pDept(DropDownList::Extended(this)),
      m_pList(new CGzSignalSheetEmployeeList(this))
{
    setWindowTitle(QStringLiteral("打开个人年度工资表"));
    m_bEnterMovesFocus = false;
    m_pList->Initialize();
    m_pList->InsertColumns({80}, {QStringLiteral("姓名")});
    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("&O.打开"), QDialogButtonBox::AcceptRole)->setDefault(true);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated fires only for the user's own choice, not for setCurrentIndex, which is why
    // initChoice loads the employees itself.
    connect(m_pDept, &QComboBox::activated, this, [this] { OnDepartmentChosen(); });
    auto* pLayout = new QGridLayout(this);
    auto* pLabel = new QLabel(QStringLiteral("&B.部门："), this);
    pLabel->setBuddy(m_pDept);
    pLayout->addWidget(pLabel, 0, 0);
    pLayout->addWidget(m_pDept, 0, 1);
    pLayout->addWidget(m_pList, 1, 0, 1, 2);
    pLayout->addWidget(pButtons, 2, 0, 1, 2);
}

int CGzSignalSheetOpenDlg::exec()
{
    if (!initChoice())
        return QDialog::Rejected;
    return CQkDlg::exec();
}

bool CGzSignalSheetOpenDlg::initChoice()
{
    m_pDept->clear();
    GzDwRecordArray departments;
    RunAtBoundary([&] { GzDwRecord::LoadAll(departments, {}, {}, m_pDb); });
    if (departments.isEmpty()) {
        ShowMessage(QStringLiteral("未定义部门！"), Msg::IconError);
        return false;
    }
    // An empty or unknown preset code falls back to the first department.
    int nCurrent = 0;
    for (int i = 0; i < departments.size(); ++i) {
        m_pDept->addItem(u'(' + departments[i].strCode + u')' + departments[i].strName);
        if (departments[i].strCode == m_department.strCode)
            nCurrent = i;
    }
    m_pDept->setCurrentIndex(nCurrent);
    // The preset needs only its code; from here on the full loaded record stands in its place.
    m_department = departments[nCurrent];
    loadEmployees();
    return true;
}

void CGzSignalSheetOpenDlg::OnDepartmentChosen()
{
    // Entries read "(code)name", so mid(1, 2) relies on two-character codes: "(01)Office" gives
    // "01".
    const QString strCode = m_pDept->currentText().mid(1, 2);
    GzDwRecord department;
    RunAtBoundary([&] {
        // A department that cannot be loaded ends with an empty code, for which loadEmployees
        // leaves the list empty.
        if (!department.Load(strCode, m_pDb))
            department.Clear();
    });
    // Choosing the same department again keeps the rows and their selection.
    if (department.strCode == m_department.strCode)
        return;
    m_department = department;
    loadEmployees();
}

void CGzSignalSheetOpenDlg::loadEmployees()
{
    m_arrEmployees.clear();
    m_pList->DeleteAllItems();
    if (m_department.strCode.isEmpty())
        return;
    RunAtBoundary(
        [this] { GzMenRecord().LoadDepartmentPeople(m_department.strCode, m_arrEmployees, m_pDb); });
    for (const GzMenRecord& man : std::as_const(m_arrEmployees))
        m_pList->AddRow({man.strName}, 0);
}

bool CGzSignalSheetOpenDlg::CheckOK()
{
    if (m_pList->GetSelectedCount() == 0) {
        ShowMessage(QStringLiteral("未选择员工！"), Msg::IconError);
        m_pList->setFocus();
        return false;
    }
    // Runs from the end because a removal shifts only later elements, which are already done. With
    // rows 1 and 3 of 0 to 3 selected, it removes 2 and then 0, and each index still matches its
    // row when tested.
    for (int i = int(m_arrEmployees.size()) - 1; i >= 0; --i)
        if (!m_pList->IsItemSelected(i))
            m_arrEmployees.removeAt(i);
    return true;
}
