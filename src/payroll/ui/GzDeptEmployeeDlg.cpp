/*
 * Keeps the two boxes and the two lists in step. The employee list's own month, format and
 * department fields serve as the current state; the handlers compare against them and write month
 * and format to both lists. Choosing a department sets the third field, and the employees are then
 * read again. After an employee was edited, syncAfterEdit moves the boxes and lists to where the
 * record now belongs.
 */
#include "payroll/ui/GzDeptEmployeeDlg.h"

#include "common/QkNumber.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzEmployeeList.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"
#include "platform/ui/DropDownList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>

CGzDeptEmployeeDlg::CGzDeptEmployeeDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkDlg(905, pParent), m_pDb(pDb), m_pMonth(DropDownList::Extended(this)),
      m_pFormat(DropDownList::Extended(this)), m_pEmployees(new CGzEmployeeList(pDb, pStore, this)),
      m_pDepts(new CGzDeptList(pDb, pStore, this))
{
    setWindowTitle(QStringLiteral("工资部门员工表"));
    // Enter is needed for CheckOK, which modifies a row, and so must not step through the
    // controls.
    m_bEnterMovesFocus = false;
    FillMonths(m_pMonth);
    QString strDefault;
    RunAtBoundary([&] {
        m_pFormat->addItems(GzFmtRecord::ComboTexts(pDb));
        strDefault = GzMenRecord::GetDefaultSelection(pDb);
    });
    QString strDept;
    // The text is month, department and format in 2 + 2 + 1 characters: "03072" opens on month 03,
    // department 07 and format 2. If the read fails the text stays empty, and the first month and
    // format are taken.
    if (strDefault.size() == 5) {
        SelectEntryStartingWith(m_pMonth, strDefault.left(2));
        SelectEntryStartingWith(m_pFormat, strDefault.right(1));
        strDept = strDefault.mid(2, 2);
    } else {
        m_pMonth->setCurrentIndex(0);
        m_pFormat->setCurrentIndex(m_pFormat->count() > 0 ? 0 : -1);
    }
    // Nothing is connected yet, so the initial choice is handed to the lists by direct calls. The
    // department follows later, with the first selection.
    onMonthChosen();
    onFormatChosen();

    m_pDepts->Initialize();
    m_pEmployees->Initialize();
    m_pDepts->InsertColumns({50, 150}, {QStringLiteral("序号"), QStringLiteral("名称")});
    m_pEmployees->InsertColumns({80, 90, 120},
                                {QStringLiteral("代码"), QStringLiteral("姓名"), QStringLiteral("银行账号")});
    m_pEmployees->m_syncAfterEdit = [this](const GzMenRecord& before, const GzMenRecord& after) {
        syncAfterEdit(before, after);
    };

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&3.月份："), m_pMonth, this), 0, 0);
    pLayout->addWidget(m_pMonth, 0, 1);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&4.格式："), m_pFormat, this), 0, 2);
    pLayout->addWidget(m_pFormat, 0, 3);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&1.部门："), m_pDepts, this), 1, 0, 1, 2);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&2.员工："), m_pEmployees, this), 1, 2, 1, 2);
    pLayout->addWidget(m_pDepts, 2, 0, 1, 2);
    pLayout->addWidget(m_pEmployees, 2, 2, 1, 2);
    resize(620, 420);

    // QComboBox sends activated only for a choice by the user. Selecting an entry from code does
    // not run these handlers, so such code must update the lists' fields itself.
    connect(m_pMonth, &QComboBox::activated, this, [this] { onMonthChosen(); });
    connect(m_pFormat, &QComboBox::activated, this, [this] { onFormatChosen(); });
    // Unlike activated, selectionChanged also reports selections made by code. It has to be
    // connected before the selection below, which loads the employees through it.
    connect(m_pDepts->currentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { followDeptSelection(); });
    m_pDepts->Reload();
    if (m_pDepts->GetItemCount() > 0)
        m_pDepts->SelectItemByText(strDept.isEmpty() ? m_pDepts->GetItemText(0, 0) : strDept, false);
}

void CGzDeptEmployeeDlg::onMonthChosen()
{
    // The position gives the month: index 4 becomes "05", and no selection (-1) counts as index 0
    // and becomes "01".
    const QString month = GetZeroPaddedText(std::max(m_pMonth->currentIndex(), 0) + 1, 2);
    // activated also comes when the same entry is chosen again; this saves a needless reload.
    if (month == m_pEmployees->m_strMonth)
        return;
    m_pEmployees->m_strMonth = m_pDepts->m_strMonth = month;
    if (!m_pEmployees->m_strFormat.isEmpty() && !m_pEmployees->m_strDept.isEmpty())
        m_pEmployees->Reload();
}

void CGzDeptEmployeeDlg::onFormatChosen()
{
    const QString format = m_pFormat->currentIndex() >= 0 ? m_pFormat->currentText().left(1) : QString();
    if (format == m_pEmployees->m_strFormat)
        return;
    m_pEmployees->m_strFormat = m_pDepts->m_strFormat = format;
    if (!format.isEmpty() && !m_pEmployees->m_strDept.isEmpty())
        m_pEmployees->Reload();
}

void CGzDeptEmployeeDlg::followDeptSelection()
{
    // With no row or several rows selected the department is empty, and the reload still runs, so
    // the list does not stay on the earlier department.
    m_pEmployees->m_strDept = m_pDepts->GetSelectedCount() == 1
                                  ? m_pDepts->GetItemText(m_pDepts->GetFirstSelectedItem(), 0)
                                  : QString();
    m_pEmployees->Reload();
}

// The lists go where the employee went, measured against what they show now:
// several adds start from one record, and the lists have moved since.
void CGzDeptEmployeeDlg::syncAfterEdit(const GzMenRecord&, const GzMenRecord& after)
{
    // The format goes first because the reload below, direct or through the selection, already has
    // to use it.
    if (after.strFormat != m_pEmployees->m_strFormat) {
        SelectEntryStartingWith(m_pFormat, after.strFormat);
        m_pEmployees->m_strFormat = m_pDepts->m_strFormat = after.strFormat;
    }
    // A changed selection reloads the employees through followDeptSelection. With the department
    // unchanged no signal would come, hence the direct reload.
    if (after.strDept != m_pEmployees->m_strDept)
        m_pDepts->SelectOnly({after.strDept});
    else
        m_pEmployees->Reload();
}

bool CGzDeptEmployeeDlg::CheckOK()
{
    if (HasFocusIn(this, m_pDepts))
        m_pDepts->OnModifyItem();
    else if (HasFocusIn(this, m_pEmployees))
        m_pEmployees->OnModifyItem();
    // False in every case, so confirming never closes the dialog.
    return false;
}
