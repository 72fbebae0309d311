/*
 * Shows and collects the general settings of a template on a working copy that other pages share.
 * LoadData brings the copy's values into the controls and SaveData puts them back, so the owner
 * calls SaveData on leaving the page and LoadData on returning. A header row count out of range
 * stays in the spin box alone, and TopNumText hands it to the final check.
 */
#include "forms/ui/QkPublicPage1.h"

#include "common/ui/QkEdit.h"
#include "common/ui/QkSpinBox.h"
#include "forms/DocProperties.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>

CQkPublicPage1::CQkPublicPage1(CDocProperties& props, bool bNumberEditable, QWidget* pParent)
    : QWidget(pParent), m_pTitle(new CQkEdit(this)), m_pFlag(new QLabel(this)), m_pNumber(new CQkEdit(this)),
      m_pTopNum(new CQkSpinBox(this)), m_pPageSum(new QCheckBox(QStringLiteral("打印输出时单页求和"), this)),
      m_props(props)
{
    setObjectName(QStringLiteral("852"));
    m_pTitle->setObjectName(QStringLiteral("1004"));
    m_pTitle->SetInputType(QStringLiteral("STRING NOT |[]'/\"\\"), CQkFormTemplate::MAX_NAME);
    m_pTitle->setMaxLength(CQkFormTemplate::MAX_NAME);
    m_pFlag->setObjectName(QStringLiteral("1012"));
    m_pNumber->setObjectName(QStringLiteral("1011"));
    m_pNumber->SetInputType(QStringLiteral("STRING DIGIT"), 9);
    m_pNumber->setEnabled(bNumberEditable);
    m_pTopNum->setObjectName(QStringLiteral("1005"));
    m_pPageSum->setObjectName(QStringLiteral("1031"));
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("标题名称："), m_pTitle);
    pLayout->addRow(QStringLiteral("模 板 号："), m_pFlag);
    pLayout->addRow(QStringLiteral("序    号："), m_pNumber);
    pLayout->addRow(QStringLiteral("栏头行数："), m_pTopNum);
    pLayout->addRow(m_pPageSum);
    // The controls must exist by now, since LoadData writes to each of them.
    LoadData();
}

void CQkPublicPage1::LoadData()
{
    const CQkFormTemplate& t = m_props.m_tmplEdit;
    m_pTitle->setText(t.sFna);
    m_pFlag->setText(QString::number(t.nFlag));
    m_pNumber->setText(QString::number(t.nForm));
    m_pTopNum->SetArrowRange(m_props.MinTopNum(), CDocProperties::kMaxTopNum);
    // Writing the copy's count here would wipe out the refused one, which the operator still has
    // to correct.
    if (!m_bTopNumKept)
        m_pTopNum->setValue(t.nTopNum);
    m_pPageSum->setChecked(t.m_bPageSum);
}

void CQkPublicPage1::SaveData()
{
    CQkFormTemplate& t = m_props.m_tmplEdit;
    t.sFna = m_pTitle->text();
    // An empty number box gives 0.
    t.nForm = m_pNumber->text().toInt();
    t.m_bPageSum = m_pPageSum->isChecked();
    // Decided anew at each save, so a corrected count reaches the copy and ends the keeping.
    m_bTopNumKept = !m_pTopNum->InRange();
    if (!m_bTopNumKept)
        t.nTopNum = m_pTopNum->value();
}

QString CQkPublicPage1::TopNumText() const
{
    return m_pTopNum->cleanText();
}
