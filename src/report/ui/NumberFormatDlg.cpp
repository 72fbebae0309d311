/*
 * Edits a number format held in m_choice, which owns the rules; the widgets only pass on clicks
 * and show its state. Each handler changes m_choice first, then refreshes the enabled state, the
 * decimals or the preview from it. The preview is painted from the event filter, so any repaint of
 * the frame picks up the current choice. Since changes go straight into m_choice, a cancel does
 * not undo them there, and the caller must check the dialog's result before using Choice().
 */
#include "report/ui/NumberFormatDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// NewSpin runs inside the initializer list, when m_pPreview is not yet set. That works because it
// only builds child widgets; its click handlers touch the other members later.
CNumberFormatDlg::CNumberFormatDlg(int nFirst, int nSecond, bool bUniform, QWidget* pParent)
    : CQkDlg(833, pParent), m_choice(nFirst, nSecond, bUniform),
      m_pKeep(new QCheckBox(QStringLiteral("保持原状"), this)),
      m_pNumeric(new QRadioButton(QStringLiteral("&N.数值型"), this)),
      m_pText(new QRadioButton(QStringLiteral("&C.文字型"), this)), m_pMin(new QLineEdit(this)),
      m_pMax(new QLineEdit(this)), m_pMinSpin(NewSpin(1049, true)), m_pMaxSpin(NewSpin(1051, false)),
      m_pPreview(new QFrame(this))
{
    setWindowTitle(QStringLiteral("单 元 数 据 格 式"));
    m_pKeep->setObjectName(QStringLiteral("1025"));
    m_pNumeric->setObjectName(QStringLiteral("1092"));
    m_pText->setObjectName(QStringLiteral("1093"));
    m_pMin->setObjectName(QStringLiteral("1045"));
    m_pMax->setObjectName(QStringLiteral("1050"));
    m_pPreview->setObjectName(QStringLiteral("1026"));
    m_pPreview->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_pPreview->setMinimumSize(220, 110);
    // The frame has no paint code of its own for the preview; eventFilter draws it.
    m_pPreview->installEventFilter(this);
    for (QLineEdit* pEdit : {m_pMin, m_pMax}) {
        pEdit->setReadOnly(true);
        pEdit->setFocusPolicy(Qt::NoFocus); // cannot be typed into: the focus passes on
    }
    m_pKeep->setChecked(m_choice.bKeep);
    (m_choice.bText ? m_pText : m_pNumeric)->setChecked(true);
    connect(m_pKeep, &QCheckBox::clicked, this, &CNumberFormatDlg::OnKeep);
    connect(m_pNumeric, &QRadioButton::clicked, this, &CNumberFormatDlg::OnKind);
    connect(m_pText, &QRadioButton::clicked, this, &CNumberFormatDlg::OnKind);

    auto* pRange = new QGroupBox(QStringLiteral("小数范围"), this);
    auto* pRangeGrid = new QGridLayout(pRange);
    pRangeGrid->addWidget(new QLabel(QStringLiteral("至少保留"), this), 0, 0);
    pRangeGrid->addWidget(m_pMin, 0, 1);
    pRangeGrid->addWidget(m_pMinSpin, 0, 2);
    pRangeGrid->addWidget(new QLabel(QStringLiteral("最多保留"), this), 1, 0);
    pRangeGrid->addWidget(m_pMax, 1, 1);
    pRangeGrid->addWidget(m_pMaxSpin, 1, 2);
    auto* pPreviewGroup = new QGroupBox(QStringLiteral("格式预览"), this);
    (new QVBoxLayout(pPreviewGroup))->addWidget(m_pPreview);

    auto* pOk = new QPushButton(QStringLiteral("确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CNumberFormatDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CNumberFormatDlg::reject);
    auto* pSide = new QVBoxLayout;
    pSide->addWidget(m_pNumeric);
    pSide->addWidget(m_pText);
    pSide->addWidget(m_pKeep);
    pSide->addStretch();
    pSide->addWidget(pOk);
    pSide->addWidget(pCancel);
    auto* pMain = new QVBoxLayout;
    pMain->addWidget(pRange);
    pMain->addWidget(pPreviewGroup, 1);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pMain, 1);
    pLayout->addLayout(pSide);

    // For a format that is not uniform both decimals fields start blank, and they are filled by
    // the first accepted step or when 保持原状 is switched off.
    if (m_choice.bUniform)
        ShowDecimals();
    m_pMinSpin->setEnabled(m_choice.bSpinsEnabled);
    m_pMaxSpin->setEnabled(m_choice.bSpinsEnabled);
}

// Builds a pair of arrows that holds no value itself: bMin selects whether a click steps the least
// or the most decimals in m_choice.
QWidget* CNumberFormatDlg::NewSpin(int nId, bool bMin)
{
    auto* pSpin = new QWidget(this);
    pSpin->setObjectName(QString::number(nId));
    auto* pBox = new QVBoxLayout(pSpin);
    pBox->setContentsMargins(0, 0, 0, 0);
    pBox->setSpacing(0);
    for (const bool bUp : {true, false}) {
        auto* pArrow = new QToolButton(pSpin);
        pArrow->setObjectName(bUp ? QStringLiteral("up") : QStringLiteral("down"));
        pArrow->setArrowType(bUp ? Qt::UpArrow : Qt::DownArrow);
        pArrow->setFixedHeight(12);
        pBox->addWidget(pArrow);
        connect(pArrow, &QToolButton::clicked, this, [this, bMin, bUp] {
            // A refused step only beeps, with nothing redrawn.
            if (!(bMin ? m_choice.StepMin(bUp) : m_choice.StepMax(bUp))) {
                QApplication::beep();
                return;
            }
            ShowDecimals();
        });
    }
    return pSpin;
}

// Rewrites both fields even when one limit was stepped, so they match m_choice if a step moves the
// other limit as well. update only queues the repaint, which then arrives at eventFilter.
void CNumberFormatDlg::ShowDecimals()
{
    m_pMin->setText(NumberFormatChoice::DecimalsText(m_choice.nMinDecimals));
    m_pMax->setText(NumberFormatChoice::DecimalsText(m_choice.nMaxDecimals));
    m_pPreview->update();
}

void CNumberFormatDlg::OnKeep()
{
    // The spins' state is read back from m_choice after the change, because whether they are
    // enabled depends on more than this box: OnKind sets it the same way.
    m_choice.SetKeep(m_pKeep->isChecked());
    m_pMinSpin->setEnabled(m_choice.bSpinsEnabled);
    m_pMaxSpin->setEnabled(m_choice.bSpinsEnabled);
    // While the format is kept, the fields hold their last text; they are written again once
    // keeping is switched off.
    if (!m_choice.bKeep)
        ShowDecimals();
    focusNextChild();
}

// Serves both radio buttons. They exclude each other, so the text button being unchecked means the
// numeric kind.
void CNumberFormatDlg::OnKind()
{
    m_choice.SetText(m_pText->isChecked());
    m_pMinSpin->setEnabled(m_choice.bSpinsEnabled);
    m_pMaxSpin->setEnabled(m_choice.bSpinsEnabled);
    m_pPreview->update();
}

bool CNumberFormatDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A widget may be painted only during its own paint event, which is when this filter runs, so
    // DrawPreview must not be called from elsewhere; use update instead. Returning true stops
    // QFrame's own painting from following.
    if (pWatched == m_pPreview && pEvent->type() == QEvent::Paint) {
        DrawPreview();
        return true;
    }
    return CQkDlg::eventFilter(pWatched, pEvent);
}

// Lines a fifth of the area's height apart, in the dialog's font.
void CNumberFormatDlg::DrawPreview()
{
    QPainter painter(m_pPreview);
    const QRect area = m_pPreview->rect().adjusted(2, 2, -2, -2);
    painter.fillRect(area, palette().color(QPalette::Base));
    const QRect text = area.adjusted(2, 1, -2, -1);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    // At the minimum height of 110 the area is 106 high and the text 104, so a step is 20 and the
    // fifth line covers 80 to 100. A sixth line would run past the text area.
    const int nStep = text.height() / 5;
    const QStringList lines = m_choice.PreviewLines();
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(text.left(), text.top() + i * nStep, text.width(), nStep),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
}
