/*
 * Edits one item of a salary format: number, name, formula, value type and whether its values are
 * copied to the next month. The boxes start from the passed record, also in add mode, where each
 * show only replaces the number and the rest stays as a pattern for the next item. OK builds a
 * fresh record from the boxes, checks it in two steps through GzFormatItemRules and leaves the
 * writing to SaveEditedRecord. The format itself is shown as a label and can't be changed here.
 */
#include "payroll/ui/GzItemEditDlg.h"

#include "common/QkInputType.h"
#include "common/ui/QkEdit.h"
#include "payroll/GzFormatItemRules.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CGzItemEditDlg::CGzItemEditDlg(Database* pDb, const GzColRecord& record, bool bNew,
                               CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkPlacementDlg(907, pStore, pParent), m_pDb(pDb), m_record(record), m_strOpenedCode(record.strCode),
      m_bNew(bNew), m_pFormat(new QLabel(QStringLiteral("工资表格式：") + record.strFormat, this)),
      m_pNumber(new QLineEdit(record.strCode, this)), m_pName(new CQkEdit(this)),
      m_pFormula(new CQkEdit(this)), m_pCarried(new QCheckBox(QStringLiteral("向下月复制工资数吗？"), this)),
      m_pNumeric(new QRadioButton(QStringLiteral("数值型"), this)),
      m_pText(new QRadioButton(QStringLiteral("文字型"), this))
{
    setWindowTitle(bNew ? QStringLiteral("新增工资表项目") : QStringLiteral("修改工资表项目"));
    m_pNumber->setMaxLength(2);
    // The name becomes the caption of the tables' columns, whose text keeps
    // caption and type apart by a slash.
    m_pName->SetInputType(QStringLiteral("STRING NOT |[]'/"), 20);
    m_pFormula->SetInputType(kMdbStringSpec, 240);
    m_pName->setText(record.strName);
    m_pFormula->setText(record.strFormula);
    // Just the text "1" ticks the box; an empty or other value counts as not copied.
    m_pCarried->setChecked(record.strCopy == QStringLiteral("1"));
    (record.IsText() ? m_pText : m_pNumeric)->setChecked(true);

    auto* pNumberRow = new QHBoxLayout;
    pNumberRow->addWidget(m_pNumber);
    pNumberRow->addWidget(new QLabel(QStringLiteral("注：序号为：01～96"), this));
    auto* pKinds = new QHBoxLayout;
    pKinds->addWidget(m_pNumeric);
    pKinds->addWidget(m_pText);
    auto* pForm = new QFormLayout;
    pForm->addRow(m_pFormat);
    pForm->addRow(QStringLiteral("序号："), pNumberRow);
    pForm->addRow(QStringLiteral("名称："), m_pName);
    pForm->addRow(QStringLiteral("公式："), m_pFormula);
    pForm->addRow(m_pCarried);
    pForm->addRow(pKinds);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(CreateOkCancel(this));
}

void CGzItemEditDlg::FillFieldsOnShow()
{
    if (m_bNew)
        RunAtBoundary([this] {
            // Numbers are proposed per format, so m_record must carry its format even for a new
            // item.
            m_pNumber->setText(
                QString::number(GzFormatItemRules(m_pDb).ProposeItemNumber(m_record.strFormat)));
        });
    m_pNumber->setFocus();
}

QWidget* CGzItemEditDlg::fieldOf(GzFormatItemRules::Field field) const
{
    switch (field) {
    case GzFormatItemRules::Field::Name:
        return m_pName;
    case GzFormatItemRules::Field::Formula:
        return m_pFormula;
    // Refusals that concern neither name nor formula lead to the number box.
    default:
        return m_pNumber;
    }
}

bool CGzItemEditDlg::CheckOK()
{
    GzColRecord record;
    // The format has no edit box, so it must be taken over from the opened record; without it the
    // item would belong to no format.
    record.strFormat = m_record.strFormat;
    record.strCode = m_pNumber->text();
    record.strName = m_pName->text();
    record.strFormula = m_pFormula->text();
    // The formula is checked only once number and name have passed, so the user gets one message
    // at a time, and for the earlier fault first.
    GzFormatItemRules::Check check = GzFormatItemRules::CheckItem(record.strCode, record.strName);
    if (check.field == GzFormatItemRules::Field::None)
        check = GzFormatItemRules::CheckItemFormula(record.strFormula);
    if (check.field != GzFormatItemRules::Field::None) {
        ShowInputRefusal(check.strMessage, fieldOf(check.field));
        return false;
    }
    // The box is set from the record only after both checks, so a refusal leaves the typed number
    // as it was.
    m_pNumber->setText(record.strCode);
    // The copy flag is stored as text and the value type as a number: a ticked box with 文字型 chosen
    // gives "1" and 1, an unticked one with 数值型 gives "0" and 0.
    record.strCopy = m_pCarried->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    record.nStr = m_pText->isChecked() ? 1 : 0;
    // m_strOpenedCode still holds the number the dialog was opened with, so an item renumbered
    // from 05 to 07 is passed on with both numbers.
    return SaveEditedRecord(record, m_record, m_bNew, m_strOpenedCode, m_pDb, m_pNumber);
}
