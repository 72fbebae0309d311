/*
 * Shows a popup palette whose swatches are painted by the dialog itself and hit-tested against the
 * rectangles in m_rcSwatch. The constructor fixes the size, has LayOutSwatches fill those
 * rectangles and then places the window. Mouse moves change the highlighted index, and a left
 * click on a swatch stores its colour and ends the dialog.
 */
#include "common/ui/ColorPopupDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

struct Swatch
{
    int r, g, b;
    const char16_t* label;
};
// 0-7 the left column top to bottom, 8-15 the right one.
constexpr Swatch kSwatches[CColorPopupDlg::kColorCount] = {
    {0, 0, 0, u"黑色"},   {255, 255, 255, u"白色"}, {128, 128, 128, u"深灰"}, {192, 192, 192, u"灰色"},
    {128, 0, 0, u"紫色"}, {255, 0, 0, u"红色"},     {128, 128, 0, u"深黄"},   {255, 255, 0, u"黄色"},
    {0, 128, 0, u"绿色"}, {0, 255, 0, u"鲜绿"},     {0, 128, 128, u"青色"},   {0, 255, 255, u"蓝绿"},
    {0, 0, 128, u"深蓝"}, {0, 0, 255, u"蓝色"},     {128, 0, 128, u"深红"},   {255, 0, 255, u"粉红"},
};

constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 48;
constexpr int kMargin = 4;
constexpr int kButtonHeight = 24;

} // namespace

// Red goes in the lowest byte: the swatch (128, 128, 0) gives 0x00008080. nIndex must lie between
// 0 and kColorCount - 1, as it is not checked.
int CColorPopupDlg::PaletteColor(int nIndex)
{
    const Swatch& s = kSwatches[nIndex];
    return s.r | (s.g << 8) | (s.b << 16);
}

QColor CColorPopupDlg::ToQColor(int cr)
{
    return QColor(cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
}

int CColorPopupDlg::FromQColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

CColorPopupDlg::CColorPopupDlg(int crCurrent, int x, int y, int nAnchorHeight, QWidget* pParent)
    : QDialog(pParent, Qt::Popup), m_crChosen(crCurrent), m_pFrame(new QFrame(this))
{
    // Palette values are never negative, so a crCurrent of -1 matches nothing and m_nHot stays -1.
    for (int i = 0; i < kColorCount; ++i) {
        if (PaletteColor(i) == crCurrent) {
            m_nHot = i;
            break;
        }
    }
    // Without tracking, move events would arrive only while a button is held, and the highlight
    // would not follow the pointer.
    setMouseTracking(true);

    const int nFrameWidth = 4 * kColumnWidth + 4;
    const int nFrameHeight = 8 * kRowHeight + 8;
    auto* pKeep = new QPushButton(QStringLiteral("保持原状"), this);
    auto* pCancel = new QPushButton(QStringLiteral("取消选择"), this);
    pKeep->setGeometry(kMargin, kMargin, nFrameWidth / 2 - 2, kButtonHeight);
    pCancel->setGeometry(kMargin + nFrameWidth / 2 + 2, kMargin, nFrameWidth / 2 - 2, kButtonHeight);
    connect(pKeep, &QPushButton::clicked, this, [this] {
        m_bHasColor = false;
        accept();
    });
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_pFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_pFrame->setGeometry(kMargin, 2 * kMargin + kButtonHeight, nFrameWidth, nFrameHeight);
    // The frame lies over the swatch area; letting mouse events through brings them to the dialog,
    // which does the hit test.
    m_pFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The frame covers rows
    // 32 to 199, so the dialog becomes 204 pixels high.
    setFixedSize(nFrameWidth + 2 * kMargin, m_pFrame->geometry().bottom() + 1 + kMargin);
    LayOutSwatches();

    const QScreen* pScreen = QGuiApplication::screenAt(QPoint(x, y));
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    // Relies on the fixed size set above. On a screen 1080 high, y = 1000 with an anchor of 20
    // would end at 1204, so y becomes 1000 - 204 - 25 = 771, which clears the sample.
    if (pScreen && y + height() > pScreen->geometry().bottom() + 1)
        y = y - height() - nAnchorHeight * 5 / 4;
    move(x, y);
}

// Needs the frame's final geometry, and is to be called once, since each call creates new labels.
// The margins taken off here undo those added to the frame size, so h and w come out as kRowHeight
// and kColumnWidth again: 160 / 8 = 20 and 192 / 4 = 48.
void CColorPopupDlg::LayOutSwatches()
{
    const QRect area = m_pFrame->geometry().adjusted(2, 4, -2, -4);
    const int h = area.height() / 8;
    const int w = area.width() / 4;
    for (int i = 0; i < 8; ++i) {
        const int nTop = area.top() + 2 + i * h;
        m_rcSwatch[i] = QRect(QPoint(area.left() + 4, nTop), QPoint(area.left() + w + 3, nTop + h - 1));
        m_rcSwatch[i + 8] =
            QRect(QPoint(area.left() + 2 * w + 3, nTop), QPoint(area.left() + 3 * w + 1, nTop + h - 1));
    }
    for (int i = 0; i < kColorCount; ++i) {
        m_rcSwatch[i].adjust(1, 1, -1, -1);
        auto* pLabel = new QLabel(QString::fromUtf16(kSwatches[i].label), this);
        pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        pLabel->setGeometry(m_rcSwatch[i].right() + 6, m_rcSwatch[i].top() - 1, w - 8, h);
    }
}

void CColorPopupDlg::paintEvent(QPaintEvent* pEvent)
{
    QDialog::paintEvent(pEvent);
    QPainter painter(this);
    for (int i = 0; i < kColorCount; ++i) {
        const QColor frame = i == m_nHot ? QColor(Qt::black) : palette().color(QPalette::Window);
        painter.fillRect(m_rcSwatch[i].adjusted(-2, -2, 2, 2), frame);
        painter.fillRect(m_rcSwatch[i], ToQColor(PaletteColor(i)));
    }
}

// Gives -1 for the labels, the gaps and everything else outside the coloured rectangles.
int CColorPopupDlg::SwatchAt(const QPoint& point) const
{
    for (int i = 0; i < kColorCount; ++i)
        if (m_rcSwatch[i].contains(point))
            return i;
    return -1;
}

void CColorPopupDlg::mouseMoveEvent(QMouseEvent* pEvent)
{
    const int nHot = SwatchAt(pEvent->position().toPoint());
    // Moving off a swatch keeps the last highlight, and moving within one causes no repaint.
    if (nHot >= 0 && nHot != m_nHot) {
        m_nHot = nHot;
        update();
    }
    QDialog::mouseMoveEvent(pEvent);
}

void CColorPopupDlg::mousePressEvent(QMouseEvent* pEvent)
{
    const int nSwatch = pEvent->button() == Qt::LeftButton ? SwatchAt(pEvent->position().toPoint()) : -1;
    // Other buttons and presses beside the swatches go to the base class, which closes a popup
    // when the press falls outside it.
    if (nSwatch < 0) {
        QDialog::mousePressEvent(pEvent);
        return;
    }
    m_crChosen = PaletteColor(nSwatch);
    m_bHasColor = true;
    accept();
}
