#include "platform/ui/PrintPreviewWindow.h"

#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintableView.h"
#include "platform/ui/ViewPrinting.h"

#include <QAction>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Each 放大 or 缩小 makes the pages half as large again or two thirds as large.
constexpr qreal kZoomStep = 1.5;
} // namespace

PrintPreviewWindow::PrintPreviewWindow(PrintableView& view, QPrinter& printer, QWidget* pParent)
    : QDialog(pParent), m_view(view), m_printer(printer), m_pPreview(new QPrintPreviewWidget(&printer, this))
{
    setWindowTitle(QStringLiteral("打印预览"));
    // Restored from maximised it keeps a size its bar and a page fit in,
    // not the window system's 100 x 100.
    if (const QScreen* pScreen = pParent ? pParent->screen() : QGuiApplication::primaryScreen())
        resize(pScreen->availableSize() * 3 / 4);
    setWindowState(Qt::WindowMaximized);
    auto* pBar = new QToolBar(this);
    pBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(pBar->addAction(QStringLiteral("打印(&P)...")), &QAction::triggered, this,
            [this] { done(PrintChosen); });
    m_pNext = pBar->addAction(QStringLiteral("下一页(&N)"));
    connect(m_pNext, &QAction::triggered, this, [this] { turnPage(1); });
    m_pPrevious = pBar->addAction(QStringLiteral("上一页(&V)"));
    connect(m_pPrevious, &QAction::triggered, this, [this] { turnPage(-1); });
    m_pTwoPages = pBar->addAction(QStringLiteral("两页(&T)"));
    connect(m_pTwoPages, &QAction::triggered, this, &PrintPreviewWindow::toggleTwoPages);
    connect(pBar->addAction(QStringLiteral("放大(&I)")), &QAction::triggered, m_pPreview,
            [this] { zoomKeepingTopLeft(kZoomStep); });
    connect(pBar->addAction(QStringLiteral("缩小(&O)")), &QAction::triggered, m_pPreview,
            [this] { zoomKeepingTopLeft(1 / kZoomStep); });
    connect(pBar->addAction(QStringLiteral("关闭(&C)")), &QAction::triggered, this, &QDialog::reject);
    // A tool bar's buttons show their "&" letter but do not answer Alt+letter of themselves.
    for (QAction* pAction : pBar->actions())
        pAction->setShortcut(QKeySequence::mnemonic(pAction->text()));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(pBar);
    pLayout->addWidget(m_pPreview);
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewWindow::drawPages);
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewWindow::updatePaging);
}

PrintPreviewWindow::~PrintPreviewWindow()
{
    // Destroyed while open: the view still hears the end.
    finish();
}

bool PrintPreviewWindow::start()
{
    Q_ASSERT(!m_bStarted);
    m_info.m_pPrinter = &m_printer;
    if (!m_view.preparePrinting(m_info))
        return false;
    NormalisePageRange(m_info);
    PrintContext dc(&m_printer);
    m_view.beginPrinting(dc, m_info, true);
    m_bStarted = true;
    m_pPreview->updatePreview();
    return true;
}

// The widget's own zoom keeps the centre of the view, so that the top of a
// table moves out of sight; the point at the top left stays there instead.
void PrintPreviewWindow::zoomKeepingTopLeft(qreal dFactor)
{
    auto* pView = m_pPreview->findChild<QGraphicsView*>();
    if (!pView) {
        m_pPreview->setZoomFactor(m_pPreview->zoomFactor() * dFactor);
        return;
    }
    const QPointF topLeft = pView->mapToScene(0, 0);
    m_pPreview->setZoomFactor(m_pPreview->zoomFactor() * dFactor);
    const QPoint moved = pView->mapFromScene(topLeft);
    pView->horizontalScrollBar()->setValue(pView->horizontalScrollBar()->value() + moved.x());
    pView->verticalScrollBar()->setValue(pView->verticalScrollBar()->value() + moved.y());
}

int PrintPreviewWindow::pageCount() const
{
    return m_pPreview->pageCount();
}

void PrintPreviewWindow::done(int nResult)
{
    finish();
    QDialog::done(nResult);
}

void PrintPreviewWindow::finish()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    PrintContext dc(&m_printer);
    m_view.endPrinting(dc, m_info, true);
}

void PrintPreviewWindow::drawPages(QPrinter* pPrinter)
{
    // Asked when the preview first shows and on every updatePreview: each
    // time a fresh run over the prepared range.
    if (!m_bStarted)
        return;
    PrintInfo info = m_info;
    info.m_pPrinter = pPrinter;
    PrintContext dc(pPrinter);
    if (!dc.Begin())
        return;
    m_view.drawPagesWaiting([&] { PrintPages(m_view, dc, info); });
    dc.End();
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Home || pEvent->key() == Qt::Key_End) {
        m_pPreview->setCurrentPage(pEvent->key() == Qt::Key_Home ? 1 : m_pPreview->pageCount());
        updatePaging();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void PrintPreviewWindow::turnPage(int nBy)
{
    m_pPreview->setCurrentPage(m_pPreview->currentPage() + nBy);
    updatePaging();
}

// A button pages only where there is a page to go to; two pages need two
// (one page again stays offered once two show).
void PrintPreviewWindow::updatePaging()
{
    const int nPage = m_pPreview->currentPage(), nCount = m_pPreview->pageCount();
    m_pNext->setEnabled(nPage < nCount);
    m_pPrevious->setEnabled(nPage > 1);
    m_pTwoPages->setEnabled(nCount > 1 || m_pPreview->viewMode() == QPrintPreviewWidget::FacingPagesView);
}

void PrintPreviewWindow::toggleTwoPages()
{
    const bool bTwo = m_pPreview->viewMode() != QPrintPreviewWidget::FacingPagesView;
    m_pPreview->setViewMode(bTwo ? QPrintPreviewWidget::FacingPagesView
                                 : QPrintPreviewWidget::SinglePageView);
    m_pTwoPages->setText(bTwo ? QStringLiteral("一页(&O)") : QStringLiteral("两页(&T)"));
    m_pTwoPages->setShortcut(QKeySequence::mnemonic(m_pTwoPages->text()));
    updatePaging();
}
