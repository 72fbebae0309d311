/*
 * Edits the lines and background of a block of cells through one set of controls shared by five
 * parts. The choices sit in arrays indexed by part, and the code boxes and the line sample show
 * only the part in m_nTarget. Ticking a target changes what is shown; ticking a code or choosing a
 * colour writes to the arrays and asks for a repaint. The samples and the preview are bare frames,
 * painted by the event filter from the same arrays. GetResult copies the arrays out, so nothing
 * outside the dialog changes before it is called.
 */
#include "report/ui/TableLineDlg.h"

#include "common/ui/ColorPopupDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The id becomes the check box's object name; the text is UTF-8 and is converted when the box is
// made.
struct BoxText
{
    int id;
    const char* text;
};

// By LinePart: left, top, right, bottom, grid.
constexpr BoxText kTargets[5] = {
    {1023, "外框左边"}, {1021, "外框上边"}, {1024, "外框右边"}, {1022, "外框下边"}, {1020, "网格线"}};
// Codes 0 to 3, then 保持原状.
constexpr BoxText kCodes[5] = {
    {1002, "无  线"}, {1003, "细实线"}, {1004, "粗实线"}, {1005, "虚  线"}, {1025, "保持原状"}};
// A position in kCodes and m_pCodes, not a line code: the box there stands for LINE_KEEP.
constexpr int kKeepBox = 4;

// The button's picture: four swatches of the palette.
QIcon ColourIcon()
{
    QPixmap pixmap(16, 16);
    QPainter painter(&pixmap);
    const int colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    // The squares run row by row: i = 1 lands at (8, 0) and i = 2 at (0, 8).
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect((i % 2) * 8, (i / 2) * 8, 8, 8), CColorPopupDlg::ToQColor(colours[i]));
    return QIcon(pixmap);
}

QPushButton* ColourButton(int nId, QWidget* pParent)
{
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QString::number(nId));
    pButton->setIcon(ColourIcon());
    pButton->setToolTip(QStringLiteral("SEECOLOR"));
    return pButton;
}
} // namespace

// Takes over the queried state first, then builds the widgets, and selects a part last.
CTableLineDlg::CTableLineDlg(const LineState& s, QWidget* pParent)
    : CQkDlg(828, pParent), m_nBack(s.back), m_bBackSet(s.setBack)
{
    setWindowTitle(QStringLiteral("表线设置"));
    for (int i = 0; i < 4; ++i) {
        // A code counts only when it is flagged and lies in 0 to 3. A flagged 7 becomes LINE_KEEP,
        // so m_nChoice holds nothing that has no box of its own.
        m_nChoice[i] = s.setCode[i] && s.code[i] >= 0 && s.code[i] <= 3 ? s.code[i] : LINE_KEEP;
        // The colour is copied even when its flag is off; whoever reads m_nColour has to look at
        // m_bColourSet first.
        m_nColour[i] = s.colour[i];
        m_bColourSet[i] = s.setColour[i];
    }
    // LineState keeps the grid in fields of its own, while here it is one more index into the same
    // arrays.
    m_nChoice[LINE_GRID] = s.setGridCode && s.gridCode >= 0 && s.gridCode <= 3 ? s.gridCode : LINE_KEEP;
    m_nColour[LINE_GRID] = s.gridColour;
    m_bColourSet[LINE_GRID] = s.setGridColour;

    auto* pTargetGroup = new QGroupBox(QStringLiteral("设置对象"), this);
    auto* pTargetBox = new QVBoxLayout(pTargetGroup);
    // This is the order on screen. The arrays are indexed by nPart, so it may differ from the
    // order of kTargets.
    for (const int nPart : {LINE_TOP, LINE_BOTTOM, LINE_LEFT, LINE_RIGHT, LINE_GRID}) {
        m_pTargets[nPart] = new QCheckBox(QString::fromUtf8(kTargets[nPart].text), pTargetGroup);
        m_pTargets[nPart]->setObjectName(QString::number(kTargets[nPart].id));
        // clicked comes from the operator only. OnTarget calls setChecked on these same boxes,
        // which would call it again if toggled were connected.
        connect(m_pTargets[nPart], &QCheckBox::clicked, this, [this, nPart] { OnTarget(nPart); });
        pTargetBox->addWidget(m_pTargets[nPart]);
    }
    auto* pCodeGroup = new QGroupBox(QStringLiteral("线型"), this);
    auto* pCodeBox = new QVBoxLayout(pCodeGroup);
    for (int i = 0; i < 5; ++i) {
        m_pCodes[i] = new QCheckBox(QString::fromUtf8(kCodes[i].text), pCodeGroup);
        m_pCodes[i]->setObjectName(QString::number(kCodes[i].id));
        // The fifth box passes LINE_KEEP; the other four pass their index, which is the line code
        // itself.
        connect(m_pCodes[i], &QCheckBox::clicked, this, [this, i] { OnCode(i == kKeepBox ? LINE_KEEP : i); });
        pCodeBox->addWidget(m_pCodes[i]);
    }

    m_pLineSample = NewFrame(1014);
    m_pBackSample = NewFrame(1015);
    m_pPreview = NewFrame(1026);
    m_pPreview->setMinimumSize(180, 120);
    QPushButton* pLineButton = ColourButton(43003, this);
    QPushButton* pBackButton = ColourButton(1009, this);
    connect(pLineButton, &QPushButton::clicked, this, [this] { OnColourButton(false); });
    connect(pBackButton, &QPushButton::clicked, this, [this] { OnColourButton(true); });
    auto* pLineLabel = new QLabel(QStringLiteral("线色(&C)"), this);
    auto* pBackLabel = new QLabel(QStringLiteral("背景色(&B)"), this);
    // The colour buttons carry an icon and no text, so their shortcut keys come from the labels
    // beside them.
    pLineLabel->setBuddy(pLineButton);
    pBackLabel->setBuddy(pBackButton);
    auto* pColours = new QGridLayout;
    pColours->addWidget(pLineLabel, 0, 0);
    pColours->addWidget(pLineButton, 0, 1);
    pColours->addWidget(m_pLineSample, 0, 2);
    pColours->addWidget(pBackLabel, 1, 0);
    pColours->addWidget(pBackButton, 1, 1);
    pColours->addWidget(m_pBackSample, 1, 2);
    for (QFrame* pSample : {m_pLineSample, m_pBackSample})
        pSample->setMinimumSize(80, 24);
    auto* pPreviewGroup = new QGroupBox(QStringLiteral("预览"), this);
    (new QVBoxLayout(pPreviewGroup))->addWidget(m_pPreview);

    auto* pOk = new QPushButton(QStringLiteral("确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CTableLineDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CTableLineDlg::reject);

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pTargetGroup);
    pTop->addWidget(pCodeGroup);
    pTop->addWidget(pPreviewGroup, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addLayout(pColours);
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addLayout(pButtons);
    // Must stay after the widgets are made: it ticks the target and code boxes and updates the
    // line sample and the preview.
    OnTarget(LINE_TOP);
}

// The event filter installed here makes eventFilter paint the frame; a new frame also needs a
// branch there, or it stays unpainted.
QFrame* CTableLineDlg::NewFrame(int nId)
{
    auto* pFrame = new QFrame(this);
    pFrame->setObjectName(QString::number(nId));
    pFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pFrame->installEventFilter(this);
    return pFrame;
}

// Makes the five check boxes behave like radio buttons. Every box is set again, so a click on the
// ticked one, which Qt has just cleared, ticks it once more.
void CTableLineDlg::OnTarget(int nPart)
{
    m_nTarget = nPart;
    for (int i = 0; i < 5; ++i)
        m_pTargets[i]->setChecked(i == nPart);
    ShowTarget();
}

// Sets the code boxes from the stored choice, which leaves exactly one ticked: choice 2 ticks the
// third box, LINE_KEEP the fifth. The background sample is not refreshed, since the background
// does not depend on the target.
void CTableLineDlg::ShowTarget()
{
    const int nChoice = m_nChoice[m_nTarget];
    for (int i = 0; i < 5; ++i)
        m_pCodes[i]->setChecked(i == (nChoice == LINE_KEEP ? kKeepBox : nChoice));
    m_pLineSample->update();
    m_pPreview->update();
}

// ShowTarget follows even when the choice is unchanged, because the click has already altered the
// tick of its box.
void CTableLineDlg::OnCode(int nChoice)
{
    m_nChoice[m_nTarget] = nChoice;
    ShowTarget();
}

// A kept colour opens the popup with no swatch marked; 保持原状 in the popup
// keeps the part's colours, a swatch sets them.
void CTableLineDlg::OnColourButton(bool bBackground)
{
    QFrame* pSample = bBackground ? m_pBackSample : m_pLineSample;
    // References, so that the code below writes straight into the background's members or into
    // those of the current part.
    int& nColour = bBackground ? m_nBack : m_nColour[m_nTarget];
    bool& bSet = bBackground ? m_bBackSet : m_bColourSet[m_nTarget];
    // The -1 stays in the member even when the popup is cancelled; the flag, still false, marks it
    // as no colour.
    if (!bSet)
        nColour = -1;
    // The sample's lower left corner in screen coordinates.
    const QPoint corner = pSample->mapToGlobal(QPoint(0, pSample->height()));
    CColorPopupDlg popup(nColour, corner.x(), corner.y(), pSample->height());
    if (popup.exec() != QDialog::Accepted)
        return;
    // Without a colour from the popup only the flag is cleared, and the old value remains unused
    // behind it.
    bSet = popup.HasColor();
    if (bSet)
        nColour = popup.ChosenColor();
    pSample->update();
    m_pPreview->update();
}

// Fills codes, colours and flags alike. For a kept part the code is LINE_KEEP and the colour may
// be -1, so the caller must test the flag before using either value.
void CTableLineDlg::GetResult(LineState& out) const
{
    for (int i = 0; i < 4; ++i) {
        out.code[i] = m_nChoice[i];
        out.setCode[i] = m_nChoice[i] != LINE_KEEP;
        out.colour[i] = m_nColour[i];
        out.setColour[i] = m_bColourSet[i];
    }
    out.gridCode = m_nChoice[LINE_GRID];
    out.setGridCode = m_nChoice[LINE_GRID] != LINE_KEEP;
    out.gridColour = m_nColour[LINE_GRID];
    out.setGridColour = m_bColourSet[LINE_GRID];
    out.back = m_nBack;
    out.setBack = m_bBackSet;
}

bool CTableLineDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Painting on another widget from here works only because its paint event is being handled at
    // this moment.
    if (pEvent->type() == QEvent::Paint) {
        if (pWatched == m_pLineSample)
            DrawSample(m_pLineSample, m_nColour[m_nTarget], m_bColourSet[m_nTarget]);
        else if (pWatched == m_pBackSample)
            DrawSample(m_pBackSample, m_nBack, m_bBackSet);
        else if (pWatched == m_pPreview)
            DrawPreview(m_pPreview);
        // Ends the paint event here; passed on, QFrame would paint over what has just been drawn.
        return true;
    }
    return CQkDlg::eventFilter(pWatched, pEvent);
}

// Fills the frame inside a margin of two pixels. A kept colour shows as white with the words for
// it, which tells it from a white that was chosen.
void CTableLineDlg::DrawSample(QFrame* pSample, int nColour, bool bSet)
{
    QPainter painter(pSample);
    const QRect area = pSample->rect().adjusted(2, 2, -2, -2);
    painter.fillRect(area, bSet ? CColorPopupDlg::ToQColor(nColour) : QColor(Qt::white));
    if (!bSet) {
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("保持原状"));
    }
}

// Draws a model block of two by two cells. At the minimum size of 180 by 120 the background is 136
// by 96 and the lines enclose 128 by 88, so a rim of background stays visible outside them.
void CTableLineDlg::DrawPreview(QFrame* pPreview)
{
    QPainter painter(pPreview);
    const QRect area = pPreview->rect().adjusted(2, 2, -2, -2);
    painter.fillRect(area, palette().color(QPalette::Base));
    const QRect back = area.adjusted(20, 10, -20, -10);
    // A background kept after a mixed one opened the popup is -1: a neutral fill.
    painter.fillRect(back,
                     m_bBackSet && m_nBack >= 0 ? CColorPopupDlg::ToQColor(m_nBack) : QColor(Qt::white));
    const QRect r = back.adjusted(4, 4, -4, -4);
    const QPoint c = r.center();
    // The grid goes first, so that the outer lines cover its ends.
    DrawLine(painter, LINE_GRID, QPoint(c.x(), r.top()), QPoint(c.x(), r.bottom()));
    DrawLine(painter, LINE_GRID, QPoint(r.left(), c.y()), QPoint(r.right(), c.y()));
    DrawLine(painter, LINE_LEFT, r.topLeft(), r.bottomLeft());
    DrawLine(painter, LINE_TOP, r.topLeft(), r.topRight());
    DrawLine(painter, LINE_RIGHT, r.topRight(), r.bottomRight());
    DrawLine(painter, LINE_BOTTOM, r.bottomLeft(), r.bottomRight());
}

// Code 0 is not drawn, 3 is dotted, 2 three wide; a kept part is drawn thin
// in its colour (black when its colour is kept too).
void CTableLineDlg::DrawLine(QPainter& painter, int nPart, const QPoint& a, const QPoint& b)
{
    const int nCode = m_nChoice[nPart];
    if (nCode == LINE_NONE)
        return;
    const int nWidth = nCode == LINE_THICK ? 3 : 1;
    const QColor colour =
        m_bColourSet[nPart] ? CColorPopupDlg::ToQColor(m_nColour[nPart]) : QColor(Qt::black);
    QPen pen(colour, nWidth, nCode == LINE_DASHED ? Qt::DotLine : Qt::SolidLine);
    // Qt's default square cap would add length of its own to that given by step.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Half the width, rounded down: a thick line grows by 3 / 2 = 1 pixel at each end and so fills
    // the corner where two meet, while a thin one grows by 0.
    const QPoint step = a.x() == b.x() ? QPoint(0, nWidth / 2) : QPoint(nWidth / 2, 0);
    painter.drawLine(a - step, b + step);
}
