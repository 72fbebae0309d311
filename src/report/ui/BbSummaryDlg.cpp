/*
 * Lets the operator edit a summary program, turn it into a list of source reports and add those
 * reports into m_target. One text box serves both the program and the list: m_nShown tells which
 * of m_strProgram and m_strSources it holds, and ShowText moves text between the box and these
 * strings. Typed text reaches the strings only by such a move, so OnGenerate, CheckOK and reject
 * begin with one. The scale and clear settings follow each change at once, while the decimals are
 * read from the spin box when needed. A successful summary and a cancel both end in StoreProgram.
 */
#include "report/ui/BbSummaryDlg.h"

#include "common/ui/WaitBox.h"
#include "platform/Gbk.h"
#include "report/QkbbDoc.h"
#include "platform/ui/PlainLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The edit's text with the "\r\n" line ends the program is kept with.
QString editText(const QPlainTextEdit* pEdit)
{
    // toPlainText ends lines with a bare "\n", so "a\nb" becomes "a\r\nb" and no "\r" is doubled
    // however often the text goes through the box.
    return pEdit->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

QPushButton* button(QWidget* pParent, int nId, const QString& strText)
{
    auto* pButton = new QPushButton(strText, pParent);
    pButton->setObjectName(QString::number(nId));
    return pButton;
}
} // namespace

CBbSummaryDlg::CBbSummaryDlg(CQkbbDoc* pDoc, const QString& strDataFile, const QString& strDataExt,
                             QWidget* pParent)
    : CQkDlg(839, pParent), m_pDecimals(new QSpinBox(this)), m_pEdit(new QPlainTextEdit(this)),
      m_pScale(new QLineEdit(this)),
      m_pShowProgram(button(this, 1094, QStringLiteral("&E.编辑\n“源报表生成程序”"))),
      m_pShowSources(button(this, 1096, QStringLiteral("&F.编辑参与\n汇总的源报表"))),
      m_pTargetName(new PlainLabel(this)), m_pDoc(pDoc), m_run(*pDoc, strDataFile, strDataExt),
      m_strDataExt(strDataExt)
{
    setWindowTitle(QStringLiteral("报表汇总"));
    m_bEnterMovesFocus = false;
    m_storedProgram = pDoc->Data().sSumProgram;
    QByteArray program;
    BbSummary::ReadStored(m_storedProgram, program, m_settings);
    // A blank program is replaced by the default for this data extension. m_storedProgram takes
    // the default too, so StoreProgram is later given the default, not the blank text, as the
    // earlier program.
    if (program.trimmed().isEmpty()) {
        program = BbSummary::DefaultProgram(strDataExt);
        m_storedProgram = program;
    }
    m_strProgram = FromGbk(program);
    m_target = m_run.MakeTarget();

    m_pEdit->setObjectName(QStringLiteral("1135"));
    m_pTargetName->setObjectName(QStringLiteral("1137"));
    m_pTargetName->setText(m_run.TargetName());
    m_pScale->setObjectName(QStringLiteral("1045"));
    m_pScale->setAlignment(Qt::AlignCenter);
    m_pScale->setReadOnly(true);
    m_pScale->installEventFilter(this); // its arrows' keys, as a spin box takes them
    m_pScale->setText(BbSummary::ScaleName(m_settings.nScale));
    m_pDecimals->setObjectName(QStringLiteral("1071"));
    m_pDecimals->setRange(0, 6);
    // The range set above clamps a stored count: 9 would show as 6, and 6 is then what CheckOK and
    // ProgramWithSettings read back.
    m_pDecimals->setValue(m_settings.nDecimals);
    m_pDecimals->setAlignment(Qt::AlignCenter);
    // The spin box's inner edit is made read-only, so the value changes by steps and not by
    // typing.
    if (QLineEdit* pLine = m_pDecimals->findChild<QLineEdit*>())
        pLine->setReadOnly(true);
    auto* pClear = new QCheckBox(QStringLiteral("&Q.清空目标表"), this);
    pClear->setObjectName(QStringLiteral("1067"));
    pClear->setChecked(m_settings.bClear);
    connect(pClear, &QCheckBox::toggled, this, [this](bool bOn) { m_settings.bClear = bOn; });
    auto* pScaleArrows = new QWidget(this);
    pScaleArrows->setObjectName(QStringLiteral("1069"));
    auto* pArrows = new QVBoxLayout(pScaleArrows);
    pArrows->setContentsMargins(0, 0, 0, 0);
    pArrows->setSpacing(0);
    // The upper arrow sends -1 and the lower one 1, the same signs eventFilter sends for the Up
    // and Down keys.
    for (const int nDelta : {-1, 1}) {
        auto* pArrow = new QToolButton(pScaleArrows);
        pArrow->setArrowType(nDelta < 0 ? Qt::UpArrow : Qt::DownArrow);
        connect(pArrow, &QToolButton::clicked, this, [this, nDelta] { OnDeltaPosScale(nDelta); });
        pArrows->addWidget(pArrow);
    }
    auto* pGenerate = button(this, 1093, QStringLiteral("&R.用源报表程序\n生成源报表"));
    auto* pOk = button(this, 1, QStringLiteral("汇总(&S)"));
    pOk->setDefault(true);
    auto* pCancel = button(this, 2, QStringLiteral("取消(&X)"));
    connect(m_pShowProgram, &QPushButton::clicked, this, [this] { ShowText(0); });
    connect(m_pShowSources, &QPushButton::clicked, this, [this] { ShowText(1); });
    connect(pGenerate, &QPushButton::clicked, this, &CBbSummaryDlg::OnGenerate);
    connect(pOk, &QPushButton::clicked, this, &CBbSummaryDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CBbSummaryDlg::reject);

    auto* pTarget = new QHBoxLayout;
    pTarget->addWidget(new QLabel(QStringLiteral("目标报表："), this));
    pTarget->addWidget(m_pTargetName, 1);
    auto* pSide = new QVBoxLayout;
    pSide->addWidget(m_pShowProgram);
    pSide->addWidget(m_pShowSources);
    pSide->addWidget(pGenerate);
    auto* pSettings = new QGridLayout;
    auto* pScaleLabel = new QLabel(QStringLiteral("&A.缩小倍数："), this);
    pScaleLabel->setBuddy(m_pScale);
    auto* pDecimalsLabel = new QLabel(QStringLiteral("&B.小数位数："), this);
    pDecimalsLabel->setBuddy(m_pDecimals);
    pSettings->addWidget(pScaleLabel, 0, 0);
    pSettings->addWidget(m_pScale, 0, 1);
    pSettings->addWidget(pScaleArrows, 0, 2);
    pSettings->addWidget(pDecimalsLabel, 1, 0);
    pSettings->addWidget(m_pDecimals, 1, 1, 1, 2);
    pSide->addLayout(pSettings);
    pSide->addWidget(pClear);
    pSide->addStretch();
    pSide->addWidget(pOk);
    pSide->addWidget(pCancel);
    auto* pBody = new QHBoxLayout;
    pBody->addWidget(m_pEdit, 1);
    pBody->addLayout(pSide);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTarget);
    pLayout->addLayout(pBody);
    // ShowText first saves the box into the shown text, so the program must be in the box before
    // the call; with an empty box it would wipe m_strProgram. The call also sets which of the two
    // buttons is enabled.
    m_nShown = 0;
    m_pEdit->setPlainText(m_strProgram);
    ShowText(0);
}

// Saves before it switches, and the save goes by the old m_nShown, so m_nShown may change only
// after it. Called with the current m_nShown it just brings the shown string up to date.
void CBbSummaryDlg::ShowText(int n)
{
    (m_nShown == 0 ? m_strProgram : m_strSources) = editText(m_pEdit);
    m_nShown = n;
    m_pShowProgram->setEnabled(n != 0);
    m_pShowSources->setEnabled(n != 1);
    m_pEdit->setPlainText(n == 0 ? m_strProgram : m_strSources);
}

void CBbSummaryDlg::OnGenerate()
{
    // Saves a program still being typed, since RunProgram works on m_strProgram and not on the
    // box.
    ShowText(m_nShown);
    m_strSources.clear();
    QStringList refs;
    {
        // A search over a wide folder tree takes a while.
        CWaitBox wait;
        m_run.RunProgram(ToGbk(m_strProgram), refs);
    }
    for (const QString& ref : std::as_const(refs))
        m_strSources += ref + QStringLiteral("\r\n");
    // The box must get the new text before ShowText saves it. If the list is on show, the box
    // still holds the old list, which would otherwise overwrite the one just built.
    m_pEdit->setPlainText(m_nShown == 1 ? m_strSources : m_strProgram);
    ShowText(1);
}

bool CBbSummaryDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The scale field is read-only, so Up and Down are free to step it. Returning true ends the
    // key's handling here; other keys go on to the base class.
    if (pWatched == m_pScale && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            OnDeltaPosScale(nKey == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return CQkDlg::eventFilter(pWatched, pEvent);
}

// The sign is turned round: from scale 2, a delta of -1 gives 3 and a delta of 1 gives 1. A step
// outside 0..6 only beeps and leaves both the setting and its text as they were.
void CBbSummaryDlg::OnDeltaPosScale(int nDelta)
{
    const int nNew = m_settings.nScale + (nDelta < 0 ? 1 : -1);
    if (nNew < 0 || nNew > 6) {
        QApplication::beep();
        return;
    }
    m_settings.nScale = nNew;
    m_pScale->setText(BbSummary::ScaleName(nNew));
}

bool CBbSummaryDlg::CheckOK()
{
    // Whichever text was on show, both strings are current after this, and the list that is about
    // to be summed is left in view.
    ShowText(1);
    m_settings.nDecimals = m_pDecimals->value();
    {
        // Every source file is opened: hundreds take many seconds.
        CWaitBox wait;
        // On failure the program is not stored. The wait box goes away with its block on either
        // path.
        if (!m_run.Summarize(m_strSources, m_settings, m_target))
            return false;
    }
    StoreProgram(false);
    return true;
}

// A cancel drops the summary but not the program: it is passed on for storing with bAsk true,
// where CheckOK passes false.
void CBbSummaryDlg::reject()
{
    ShowText(m_nShown);
    StoreProgram(true);
    CQkDlg::reject();
}

QByteArray CBbSummaryDlg::ProgramWithSettings()
{
    // The box is read only while it shows the program; otherwise it holds the source list, and
    // m_strProgram was already saved when ShowText switched away.
    if (m_nShown == 0)
        m_strProgram = editText(m_pEdit);
    m_settings.nDecimals = m_pDecimals->value();
    return BbSummary::WithSettings(ToGbk(m_strProgram), m_settings);
}

void CBbSummaryDlg::StoreProgram(bool bAsk)
{
    BbSummary::StoreProgram(*m_pDoc, ProgramWithSettings(), m_storedProgram, bAsk, m_strDataExt);
}
