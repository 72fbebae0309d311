/*
 * Builds the about box: an icon beside the title and version, with one confirm button below. The
 * constructor sets the texts, fonts and layout first and measures last, because the fixed size is
 * taken from them.
 */
#include "shell/ui/AboutDlg.h"

#include "common/ui/ResourceIcon.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const QString& strTitle, const QString& strFullVersion, QWidget* pParent)
    : CQkDlg(807, pParent), m_pTitle(new QLabel(strTitle, this)),
      m_pVersion(new QLabel(QStringLiteral("(%1版)").arg(strFullVersion), this))
{
    setWindowTitle(QStringLiteral("关于") + strTitle);
    // The title grows to 1.4 times the inherited size: 10 points become 14.
    QFont big = m_pTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_pTitle->setFont(big);

    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(ResourceIcon(128).pixmap(48, 48));
    auto* pTexts = new QVBoxLayout;
    pTexts->addWidget(m_pTitle);
    pTexts->addWidget(m_pVersion);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pIcon, 0, Qt::AlignTop);
    pTop->addSpacing(12);
    pTop->addLayout(pTexts, 1);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pOk = pButtons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

    // Passing this makes it the dialog's own layout; the nested layouts, made without a parent,
    // are owned through it once added.
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addSpacing(12);
    pLayout->addWidget(pButtons);
    m_bEnterMovesFocus = false;
    FitToTexts();
}

// The box takes the size of its texts, and is wide enough for its caption,
// which a window manager would cut short otherwise.
void CAboutDlg::FitToTexts()
{
    const QSize hint = sizeHint();
    const int nCaption = fontMetrics().horizontalAdvance(windowTitle()) + kCaptionButtons;
    // A hint 260 wide with a caption needing 300 gives 300; the height comes from the hint alone.
    setFixedSize(qMax(hint.width(), nCaption), hint.height());
}
