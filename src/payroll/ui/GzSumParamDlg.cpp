/*
 * Asks for the month, the table format and the departments of a salary summary. exec refills the
 * three controls and restores the caller's choice in them before the dialog runs. CheckOK reads
 * the controls into locals and writes the public members only when all three are given, so a
 * refused OK leaves the caller's values as they were.
 */
#include "payroll/ui/GzSumParamDlg.h"

#include "payroll/GzFmtRecord.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzMonthList.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/DropDownList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CGzSumParamDlg::CGzSumParamDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkDlg(913, pParent), m_pDb(pDb), m_pMonths(new CGzMonthList(pDb, this)),
      m_pFormat(DropDownList::Extended(this)), m_pDepts(new CGzDeptList(pDb, pStore, this))
{
    setWindowTitle(QStringLiteral("工资汇总"));
    m_pMonths->Initialize();
    m_pMonths->InsertColumns({60}, {QStringLiteral("月份")});
    m_pDepts->m_bMultiOpen = true;
    m_pDepts->Initialize();
    m_pDepts->InsertColumns({50, 200}, {QStringLiteral("序号"), QStringLiteral("名称")});
    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("&H.汇总"), QDialogButtonBox::AcceptRole)->setDefault(true);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("月份："), this), 0, 0);
    pLayout->addWidget(m_pMonths, 1, 0);
    pLayout->addWidget(new QLabel(QStringLiteral("工资表格式："), this), 2, 0);
    pLayout->addWidget(m_pFormat, 3, 0);
    pLayout->addWidget(m_pDepts, 0, 1, 4, 1);
    pLayout->addWidget(pButtons, 4, 0, 1, 2);
}

int CGzSumParamDlg::exec()
{
    initChoice();
    return CQkDlg::exec();
}

void CGzSumParamDlg::initChoice()
{
    m_pFormat->clear();
    // If this read fails the box stays empty, and CheckOK then refuses for want of a format.
    RunAtBoundary([this] { m_pFormat->addItems(GzFmtRecord::ComboTexts(m_pDb)); });
    // m_strFormat is the first character of an entry, as CheckOK stores it, so the entry is found
    // again by its beginning. An empty value selects nothing and the operator has to choose.
    SelectEntryStartingWith(m_pFormat, m_strFormat);
    m_pMonths->Reload();
    // Selections follow the reloads, because they can only be made on rows already in the lists.
    m_pMonths->SelectItemByText(m_strMonth, false);
    m_pDepts->Reload();
    m_pDepts->SelectOnly(m_arrDepartments);
}

namespace {
// A plain box, then the focus on the control concerned.
bool refuse(const QString& strMessage, QWidget* pField)
{
    ShowMessage(strMessage, Msg::Ok);
    pField->setFocus();
    // The constant false lets CheckOK show the message, move the focus and refuse in one return
    // statement.
    return false;
}
} // namespace

bool CGzSumParamDlg::CheckOK()
{
    QStringList months;
    // Exactly one month is needed: none and two are refused alike.
    if (m_pMonths->GetSelectedKeys(months) != 1)
        return refuse(QStringLiteral("请选择要汇总数据的月份！"), m_pMonths);
    if (m_pFormat->currentIndex() < 0)
        return refuse(QStringLiteral("请选择要汇总数据的表格式！"), m_pFormat);
    QStringList departments;
    if (m_pDepts->GetSelectedKeys(departments) == 0)
        return refuse(QStringLiteral("请选择参与数据汇总的部门！"), m_pDepts);
    m_strMonth = months.first();
    // Only the leading character identifies the format; an entry "3 Office" is kept as "3".
    m_strFormat = m_pFormat->currentText().left(1);
    m_arrDepartments = departments;
    return true;
}
