/*
 * Edits the number and name of one salary format. The constructor fills both boxes, and in add
 * mode each show replaces the number by a proposed one. OK checks the two texts through
 * GzFormatItemRules and hands the record to SaveEditedRecord, whose result decides whether the
 * dialog may close.
 */
#include "payroll/ui/GzFormatEditDlg.h"

#include "common/ui/QkEdit.h"
#include "payroll/GzFormatItemRules.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CGzFormatEditDlg::CGzFormatEditDlg(Database* pDb, const GzFmtRecord& record, bool bNew,
                                   CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkPlacementDlg(906, pStore, pParent), m_pDb(pDb), m_record(record), m_strOpenedCode(record.strCode),
      m_bNew(bNew), m_pNumber(new QLineEdit(this)), m_pName(new CQkEdit(this))
{
    setWindowTitle(bNew ? QStringLiteral("新增工资表格式") : QStringLiteral("修改工资表格式"));
    m_pNumber->setMaxLength(1);
    m_pName->SetInputType(QStringLiteral("STRING NOT |[]' "), 40);
    m_pNumber->setText(record.strCode);
    m_pName->setText(record.strName);

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("格式号："), m_pNumber);
    pForm->addRow(QStringLiteral("格式名："), m_pName);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(CreateOkCancel(this));
}

void CGzFormatEditDlg::FillFieldsOnShow()
{
    // Done on each show and not in the constructor, because the caller runs the same dialog again
    // for the next format and the number just saved is then taken.
    if (m_bNew)
        RunAtBoundary(
            [this] { m_pNumber->setText(QString::number(GzFormatItemRules(m_pDb).ProposeFormatNumber())); });
    m_pNumber->setFocus();
}

bool CGzFormatEditDlg::CheckOK()
{
    const GzFmtRecord record{m_pNumber->text(), m_pName->text()};
    const GzFormatItemRules::Check check = GzFormatItemRules::CheckFormat(record.strCode, record.strName);
    if (check.field != GzFormatItemRules::Field::None) {
        ShowInputRefusal(check.strMessage,
                         check.field == GzFormatItemRules::Field::Name ? m_pName : m_pNumber);
        return false;
    }
    // The opened number travels apart from the typed one, so a changed number can still be traced
    // to its record: opened as 3 and retyped as 5, the call gets "5" in record and "3" in
    // m_strOpenedCode.
    return SaveEditedRecord(record, m_record, m_bNew, m_strOpenedCode, m_pDb, m_pNumber);
}
