#include "common/ui/QkBar.h"

#include "common/ui/QkButton.h"
#include "common/ui/QkDockBar.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/MainFrame.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <functional>

namespace {
const int kCaption = 17; // thickness of the docked caption, pixels
const int kButton = 12;  // caption buttons are squares of this side
const int kIcon = 13;    // their icons are drawn at this size

// The bar's caption: docked, the gripper and the caption buttons (running
// down the left side when the bar lies across the top or bottom); floating,
// the bar's title.
class BarCaption : public QWidget
{
public:
    BarCaption(CQkBar* pBar, std::function<void()> placeButtons)
        : QWidget(pBar), m_pBar(pBar), m_placeButtons(std::move(placeButtons))
    {
    }

    QSize sizeHint() const override
    {
        if (m_pBar->IsFloating())
            return {fontMetrics().horizontalAdvance(m_pBar->windowTitle()) + 8, fontMetrics().height() + 6};
        return {kCaption, kCaption};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { m_placeButtons(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette& pal = palette();
        painter.fillRect(rect(), pal.color(QPalette::Button));
        if (m_pBar->IsFloating()) {
            painter.setPen(pal.color(QPalette::ButtonText));
            painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(m_pBar->windowTitle(), Qt::ElideRight, width() - 8));
            return;
        }
        if (!m_pBar->m_bGripper)
            return;
        const bool bButtons = m_pBar->m_bButtons;
        const QColor light = pal.color(QPalette::Light);
        const QColor dark = pal.color(QPalette::Dark);
        if (m_pBar->IsHorzDocked()) {
            const int nTop = bButtons ? 33 : 4;
            Draw3dRect(painter, QRect(QPoint(4, nTop), QPoint(6, height() - 4)), light, dark);
            Draw3dRect(painter, QRect(QPoint(8, nTop), QPoint(10, height() - 4)), light, dark);
        } else {
            const int nRight = width() - (bButtons ? 34 : 6);
            Draw3dRect(painter, QRect(QPoint(4, 6), QPoint(nRight, 8)), light, dark);
            Draw3dRect(painter, QRect(QPoint(4, 10), QPoint(nRight, 12)), light, dark);
        }
    }

private:
    CQkBar* m_pBar;
    std::function<void()> m_placeButtons;
};
} // namespace

CQkBar::CQkBar(QWidget* pParent) : QDockWidget(pParent) {}

bool CQkBar::Create(QMainWindow* pParentWnd, int nID, const QString& strWindowName, const QSize& sizeDefault)
{
    if (!pParentWnd)
        return false;
    setParent(pParentWnd);
    setObjectName(QString::number(nID));
    setWindowTitle(strWindowName);
    m_sizeHorz = m_sizeVert = m_sizeFloat = sizeDefault;
    setMinimumSize(m_sizeMin);

    auto* pCaption = new BarCaption(this, [this] { PlaceButtons(); });
    m_pCaption = pCaption;
    if (m_bButtons) {
        m_pHide = new CQkButton(m_pCaption);
        m_pMinimize = new CQkButton(m_pCaption);
        for (CQkButton* pButton : {m_pHide, m_pMinimize})
            pButton->m_bFlat = false;
        m_pHide->SetIcon(m_pImageList ? m_pImageList->value(0) : QIcon(), kIcon, kIcon);
        m_pHide->setToolTip(QStringLiteral("Hide Docked Window"));
        m_pMinimize->setToolTip(QStringLiteral("Minimize Docked Window"));
        connect(m_pHide, &QAbstractButton::clicked, this, &CQkBar::OnHide);
        connect(m_pMinimize, &QAbstractButton::clicked, this, &CQkBar::OnMinimize);
    }
    setTitleBarWidget(m_pCaption);
    connect(this, &QDockWidget::topLevelChanged, this, &CQkBar::OnPositionChanged);
    connect(this, &QDockWidget::dockLocationChanged, this, &CQkBar::OnPositionChanged);
    OnPositionChanged();
    return true;
}

int CQkBar::CurrentDockBarID() const
{
    if (QDockWidget::isFloating())
        return CQkDockBar::Float;
    const auto* pFrame = qobject_cast<const QMainWindow*>(parentWidget());
    return pFrame ? CQkDockBar::IdOf(pFrame->dockWidgetArea(const_cast<CQkBar*>(this))) : CQkDockBar::Float;
}

bool CQkBar::IsFloating() const
{
    return !IsHorzDocked() && !IsVertDocked();
}

bool CQkBar::IsHorzDocked() const
{
    const int nId = CurrentDockBarID();
    return nId == CQkDockBar::Top || nId == CQkDockBar::Bottom;
}

bool CQkBar::IsVertDocked() const
{
    const int nId = CurrentDockBarID();
    return nId == CQkDockBar::Left || nId == CQkDockBar::Right;
}

const QList<QIcon>* CQkBar::SetImageList(const QList<QIcon>* pList)
{
    const QList<QIcon>* pOld = m_pImageList;
    m_pImageList = pList;
    return pOld;
}

void CQkBar::OnHide()
{
    hide();
}

void CQkBar::OnMinimize()
{
    if (QDockWidget::isFloating()) {
        setFloating(false);
        return;
    }
    // Qt floats a bar docked again where it last floated, which a window
    // manager may have left at the screen's corner, over the frame's menus.
    const QPoint ptDocked = mapToGlobal(QPoint());
    setFloating(true);
    move(ptDocked);
}

void CQkBar::OnPositionChanged()
{
    m_nDockBarID = CurrentDockBarID();
    // Across the top or bottom the caption runs down the left side.
    setFeatures(IsHorzDocked() ? features() | QDockWidget::DockWidgetVerticalTitleBar
                               : features() & ~QDockWidget::DockWidgetVerticalTitleBar);
    PlaceButtons();
    if (m_pCaption) {
        m_pCaption->updateGeometry();
        m_pCaption->update();
    }
    // The layout sizes the bar on its new side first; then it takes its own size.
    if (!m_bPlacing) {
        m_bPlacing = true;
        QTimer::singleShot(0, this, &CQkBar::ApplyOwnSize);
    }
}

void CQkBar::PlaceButtons()
{
    if (!m_pHide || !m_pMinimize)
        return;
    if (IsFloating()) {
        m_pHide->hide();
        m_pMinimize->hide();
        return;
    }
    const QIcon icon = m_pImageList ? m_pImageList->value(IsHorzDocked() ? 2 : 1) : QIcon();
    m_pMinimize->SetIcon(icon, kIcon, kIcon);
    if (IsHorzDocked()) {
        m_pHide->setGeometry(2, 3, kButton, kButton);
        m_pMinimize->setGeometry(2, 3 + 14, kButton, kButton);
    } else {
        const int nWidth = m_pCaption->width();
        m_pMinimize->setGeometry(nWidth - 31, 3, kButton, kButton);
        m_pHide->setGeometry(nWidth - 31 + 14, 3, kButton, kButton);
    }
    m_pHide->show();
    m_pMinimize->show();
}

void CQkBar::ApplyOwnSize()
{
    m_bPlacing = false;
    auto* pFrame = qobject_cast<QMainWindow*>(parentWidget());
    if (!pFrame)
        return;
    if (IsVertDocked())
        pFrame->resizeDocks({this}, {m_sizeVert.width()}, Qt::Horizontal);
    else if (IsHorzDocked())
        pFrame->resizeDocks({this}, {m_sizeHorz.height()}, Qt::Vertical);
    else
        resize(m_sizeFloat);
}

void CQkBar::resizeEvent(QResizeEvent* pEvent)
{
    QDockWidget::resizeEvent(pEvent);
    // Sizes the layout gives while the bar moves to another side are not the operator's.
    if (m_bPlacing || CurrentDockBarID() != m_nDockBarID)
        return;
    if (IsVertDocked())
        m_sizeVert.setWidth(width());
    else if (IsHorzDocked())
        m_sizeHorz.setHeight(height());
    else
        KeepFloatSizeLater();
}

// A drop on a dock area gives the floating bar the area's size just before it docks: a size
// is the operator's only when the bar still floats once the event that made it is over.
void CQkBar::KeepFloatSizeLater()
{
    if (m_bFloatSizePending)
        return;
    m_bFloatSizePending = true;
    QTimer::singleShot(0, this, [this] {
        m_bFloatSizePending = false;
        if (!m_bPlacing && IsFloating())
            m_sizeFloat = size();
    });
}

void CQkBar::contextMenuEvent(QContextMenuEvent* pEvent)
{
    auto* pFrame = qobject_cast<MainFrame*>(parentWidget());
    if (m_menuItems.isEmpty() || !pFrame) {
        pEvent->ignore();
        return;
    }
    QPoint ptScreen = pEvent->globalPos();
    if (pEvent->reason() == QContextMenuEvent::Keyboard) {
        const QPoint ptClient = widget() ? widget()->geometry().topLeft() : QPoint();
        ptScreen = mapToGlobal(ptClient + QPoint(5, 5));
    }
    QMenu* pMenu = pFrame->commandTable()->createMenu(QString(), m_menuItems, this);
    pMenu->exec(ptScreen);
    delete pMenu;
}
