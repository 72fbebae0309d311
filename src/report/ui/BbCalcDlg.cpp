/*
 * Drives a report calculation cell by cell, with its progress held in m_run and the widgets
 * showing a copy. CheckOK hands the typed formula to the run and lets it go on, OnNext moves it by
 * one step, and both then refresh the dialog through ShowTexts and UpdateButtons. Once the run is
 * finished, CheckOK returns true, and the next button and the formula field are disabled.
 */
#include "report/ui/BbCalcDlg.h"

#include "common/ui/WaitBox.h"
#include "report/ui/ReportRefTitle.h"
#include "platform/ui/PlainLabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* sunken(QWidget* pParent, const char* id)
{
    auto* pLabel = new PlainLabel(pParent);
    pLabel->setObjectName(QLatin1String(id));
    pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return pLabel;
}

// The parent owns the button and deletes it.
QPushButton* calcButton(QWidget* pParent, const QString& text, const char* id)
{
    auto* pButton = new QPushButton(text, pParent);
    pButton->setObjectName(QLatin1String(id));
    return pButton;
}
} // namespace

CBbCalcDlg::CBbCalcDlg(CQkbbDoc* pDoc, const QString& strRef, QWidget* pParent)
    : CQkDlg(834, pParent), m_run(pDoc, strRef), m_pStart(calcButton(this, QStringLiteral("继续"), "1049")),
      m_pNext(calcButton(this, QStringLiteral("&N.下一个"), "1052")),
      m_pPause(calcButton(this, QStringLiteral("在公式错误处暂停"), "1050")), m_pCell(sunken(this, "1051")),
      m_pFormula(new QLineEdit(this)), m_pResult(sunken(this, "1053")), m_pHint(sunken(this, "1054"))
{
    m_bEnterMovesFocus = false;
    new CReportRefTitle(this, QStringLiteral("报表计算："), strRef);
    m_pFormula->setObjectName(QStringLiteral("1045"));
    m_pStart->setDefault(true);
    m_pPause->setCheckable(true);
    QPushButton* pCancel = calcButton(this, QStringLiteral("&X.取消"), "2");
    QLabel* pAreas = sunken(this, "1055");
    // pDoc is dereferenced here, so it must not be null.
    pAreas->setText(BbCompute::DescribeAreas(m_run.Areas(), *pDoc));
    connect(m_pStart, &QPushButton::clicked, this, &CBbCalcDlg::accept);
    connect(m_pNext, &QPushButton::clicked, this, &CBbCalcDlg::OnNext);
    connect(m_pPause, &QPushButton::clicked, this, &CBbCalcDlg::OnPauseOnError);
    connect(pCancel, &QPushButton::clicked, this, &CBbCalcDlg::reject);

    auto* pFields = new QFormLayout;
    pFields->addRow(QStringLiteral("单元格："), m_pCell);
    pFields->addRow(QStringLiteral("公  式："), m_pFormula);
    pFields->addRow(QStringLiteral("结  果："), m_pResult);
    pFields->addRow(QStringLiteral("提  示："), m_pHint);
    pFields->addRow(QStringLiteral("区  域："), pAreas);
    auto* pButtons = new QHBoxLayout;
    for (QPushButton* p : {m_pStart, m_pNext, m_pPause, pCancel})
        pButtons->addWidget(p);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pFields);
    pLayout->addLayout(pButtons);

    m_pPause->setChecked(false);
    UpdateButtons();
    m_run.Bind();
    // Comes after Bind, so the fields show the run as binding left it.
    ShowTexts();
}

void CBbCalcDlg::ShowTexts()
{
    m_pCell->setText(m_run.CellName());
    m_pFormula->setText(m_run.CurrentFormula());
    m_pResult->setText(m_run.m_strResult);
    m_pHint->setText(m_run.m_strHint);
}

// True is returned just for a run that was finished beforehand: the call that finishes it still
// returns false, which leaves the results on view until the next one.
bool CBbCalcDlg::CheckOK()
{
    if (m_run.IsFinished())
        return true;
    // Must come before ShowTexts, which overwrites the field with the run's own formula.
    m_run.SetCurrentFormula(m_pFormula->text());
    {
        // A large table computes for seconds.
        CWaitBox wait;
        m_run.Run(bPauseOnError);
    }
    // The wait box is gone by now, as its block has ended.
    ShowTexts();
    UpdateButtons();
    return false;
}

void CBbCalcDlg::OnNext()
{
    if (!m_run.IsFinished()) {
        // The formula field is not read here; ShowTexts replaces what was typed in it.
        m_run.Step();
        ShowTexts();
    }
    UpdateButtons();
}

void CBbCalcDlg::OnPauseOnError()
{
    bPauseOnError = !bPauseOnError;
    // A checkable button toggles itself on a click; setting it from the flag keeps the two equal,
    // and setChecked does not emit clicked again.
    m_pPause->setChecked(bPauseOnError);
}

void CBbCalcDlg::UpdateButtons()
{
    m_pStart->setText(m_run.StartCaption());
    m_pNext->setEnabled(!m_run.IsFinished());
    m_pFormula->setEnabled(!m_run.IsFinished());
}
