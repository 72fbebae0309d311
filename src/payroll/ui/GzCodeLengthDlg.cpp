/*
 * Offers the lengths 1 to 6 with the stored one selected, and on OK has GzMenRecord rewrite the
 * codes. Entry i of the list stands for length i + 1, in the constructor and in CheckOK alike.
 */
#include "payroll/ui/GzCodeLengthDlg.h"

#include "payroll/GzMenRecord.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/DropDownList.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

CGzCodeLengthDlg::CGzCodeLengthDlg(Database* pDb, QWidget* pParent)
    : CQkDlg(911, pParent), m_pDb(pDb), m_pLength(DropDownList::Extended(this))
{
    setWindowTitle(QStringLiteral("设置员工代码长度"));
    for (int n = 1; n <= 6; ++n)
        m_pLength->addItem(QString::number(n));
    // Stays 0 when the read fails: nothing is then selected, and CheckOK asks for a choice.
    int nLength = 0;
    RunAtBoundary([&] { nLength = GzMenRecord::GetCodeLength(pDb); });
    m_pLength->setCurrentIndex(nLength >= 1 && nLength <= 6 ? nLength - 1 : -1);

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("员工代码长度为："), m_pLength);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(CreateOkCancel(this, QStringLiteral("&S.确定")));
}

bool CGzCodeLengthDlg::CheckOK()
{
    if (m_pLength->currentIndex() < 0) {
        ShowMessage(QStringLiteral("请选择代码长度!"), Msg::IconError);
        return false;
    }
    // Stays false when the change throws, so a failure keeps the dialog open just as a refusal
    // does.
    bool bChanged = false;
    RunAtBoundary([&] { bChanged = GzMenRecord::ChangeCodeLength(m_pLength->currentIndex() + 1, m_pDb); });
    return bChanged;
}
