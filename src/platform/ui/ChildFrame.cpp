/*
 * Holds the views of one document in an MDI window, with a QMainWindow inside it to carry tool
 * bars and a status bar. create() ties the frame to its template and document once; from then on
 * the title follows the document, and the document's closing closes the frame. In the other
 * direction, closing the document's last frame first offers to save and then closes the document.
 * Keyboard focus is handed to the view through zero timers, after Qt has finished its own changes
 * of focus.
 */
#include "platform/ui/ChildFrame.h"

#include "platform/CommandIds.h"
#include "platform/Document.h"
#include "platform/DocumentView.h"
#include "platform/ErrorBoundary.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMdiArea>
#include <QTimer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

ChildFrame::ChildFrame(QWidget* pParent) : QMdiSubWindow(pParent), m_pBody(new QMainWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A QMainWindow is a top-level window by default; as a plain widget it can sit inside the
    // frame.
    m_pBody->setWindowFlags(Qt::Widget);
    setWidget(m_pBody);
    m_pBody->installEventFilter(this);
    // Ctrl+F4 is the main window's, for the active window alone: held by the
    // system menu of every window as well, it would be nobody's.
    if (QMenu* pMenu = systemMenu())
        for (QAction* pAction : pMenu->actions()) {
            QList<QKeySequence> keys = pAction->shortcuts();
            keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4));
            pAction->setShortcuts(keys);
        }

    // Works on the first bar alone. isHidden() tells whether the bar itself was hidden, even while
    // the frame is not on screen, where isVisible() would be false for every bar.
    addCommand(Cmd::ViewToolBar, [this] {
        const QList<QToolBar*> bars = toolBars();
        if (!bars.isEmpty())
            bars.first()->setVisible(bars.first()->isHidden());
    });
    addUpdate(Cmd::ViewToolBar, [this](CommandState& state) {
        const QList<QToolBar*> bars = toolBars();
        state.enabled = !bars.isEmpty();
        state.checked = !bars.isEmpty() && !bars.first()->isHidden();
    });
    addCommand(Cmd::ViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    addUpdate(Cmd::ViewStatusBar, [this](CommandState& state) { state.checked = !statusBar()->isHidden(); });
}

// The views are children of the body and still exist here; the base class destroys them only
// afterwards, when they no longer hold the document.
ChildFrame::~ChildFrame()
{
    detachViews();
}

// The search starts with the widget itself, so a frame finds itself; a null widget gives null.
ChildFrame* ChildFrame::of(const QWidget* pWidget)
{
    for (QWidget* p = const_cast<QWidget*>(pWidget); p; p = p->parentWidget()) {
        if (auto* pFrame = qobject_cast<ChildFrame*>(p))
            return pFrame;
    }
    return nullptr;
}

// Falls back to the first view found while none has been made active, and gives null only when the
// frame has no views.
DocumentView* ChildFrame::activeView() const
{
    if (auto* pView = dynamic_cast<DocumentView*>(m_pActiveView.data()))
        return pView;
    const QList<DocumentView*> all = views();
    return all.isEmpty() ? nullptr : all.first();
}

void ChildFrame::setActiveView(DocumentView* pView)
{
    m_pActiveView = dynamic_cast<QWidget*>(pView);
}

QList<DocumentView*> ChildFrame::views() const
{
    QList<DocumentView*> result;
    const QList<QWidget*> widgets = m_pBody->findChildren<QWidget*>();
    for (QWidget* pWidget : widgets) {
        if (auto* pView = dynamic_cast<DocumentView*>(pWidget))
            result.append(pView);
    }
    return result;
}

// Only the frame's own bars: one inside a view is not a direct child of the body and is left out.
QList<QToolBar*> ChildFrame::toolBars() const
{
    return m_pBody->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
}

QStatusBar* ChildFrame::statusBar() const
{
    return m_pBody->statusBar();
}

void ChildFrame::create(DocumentTemplate* pTemplate, Document* pDocument)
{
    Q_ASSERT(pTemplate && pDocument && !m_pDocument);
    m_pTemplate = pTemplate;
    m_pDocument = pDocument;
    createBars(pTemplate);
    m_pBody->setCentralWidget(createClient(pTemplate, pDocument));
    connect(pDocument, &Document::titleChanged, this, &ChildFrame::updateTitle);
    // The flag goes up before close(), so that closeEvent() neither asks to save nor closes the
    // document a second time.
    connect(pDocument, &Document::closing, this, [this] {
        m_bDocumentClosing = true;
        close();
    });
}

void ChildFrame::activateFrame()
{
    showMaximized();
    if (QMdiArea* pArea = mdiArea())
        pArea->setActiveSubWindow(this);
    if (auto* pView = dynamic_cast<QWidget*>(activeView()))
        pView->setFocus();
}

void ChildFrame::updateTitle()
{
    if (!m_pDocument)
        return;
    const QList<ChildFrame*> siblings = m_pTemplate->frames(m_pDocument);
    // A lone frame shows the bare title; with two frames the one at index 1 shows the title
    // followed by ":2".
    QString strTitle = m_pDocument->title();
    if (siblings.size() > 1)
        strTitle += QStringLiteral(":%1").arg(siblings.indexOf(this) + 1);
    setWindowTitle(strTitle);
}

QWidget* ChildFrame::createClient(DocumentTemplate* pTemplate, Document* pDocument)
{
    return pTemplate->createView(pDocument);
}

void ChildFrame::createBars(DocumentTemplate* pTemplate)
{
    CommandTable* pCommands = pTemplate->mainFrame()->commandTable();
    for (const ToolBarSpec& spec : pTemplate->toolBars()) {
        QToolBar* pBar = m_pBody->addToolBar(spec.title);
        pBar->setObjectName(spec.title);
        pCommands->fillToolBar(pBar, spec.items);
    }
    // Called for its effect: QMainWindow creates the status bar at the first request.
    m_pBody->statusBar();
}

void ChildFrame::closeEvent(QCloseEvent* pEvent)
{
    // Passed over when the document is what closes the frame. Otherwise only the last frame asks
    // to save; with another still open on the document, this one just goes.
    if (!m_bDocumentClosing && m_pDocument && !m_pDocument->isClosing()) {
        const QList<ChildFrame*> siblings = m_pTemplate->frames(m_pDocument);
        if (siblings.size() <= 1) {
            // A save the engine fails keeps the window, as a refused one does.
            bool bSaved = false;
            RunAtBoundary([&] { bSaved = m_pDocument->saveModified(); });
            if (!bSaved) {
                pEvent->ignore();
                return;
            }
            m_pDocument->closeDocument();
        }
    }
    // Set before the base class runs, so that state changes during the close and timers already
    // waiting no longer move the focus.
    m_bClosed = true;
    detachViews();
    QMdiSubWindow::closeEvent(pEvent);
    // The window the area activates next gives the keys to the first box of
    // its bars; its view takes them, once the area has chosen it.
    if (QMdiArea* pArea = mdiArea())
        QTimer::singleShot(0, pArea, [pArea] {
            // The timer hangs on the area and captures nothing of this frame, which is deleted
            // once closed.
            if (auto* pNext = qobject_cast<ChildFrame*>(pArea->activeSubWindow()))
                pNext->focusViewLater();
        });
    // The frames are asked for anew, so the numbers in the titles follow those the template now
    // lists.
    if (m_pDocument && m_pTemplate) {
        for (ChildFrame* pFrame : m_pTemplate->frames(m_pDocument))
            pFrame->updateTitle();
    }
}

// A window restored from maximised or from its icon gives the keys to the
// first box of its bars, as the area does at a close.
void ChildFrame::changeEvent(QEvent* pEvent)
{
    QMdiSubWindow::changeEvent(pEvent);
    if (pEvent->type() == QEvent::WindowStateChange && !isMinimized() && !m_bClosed)
        focusViewLater();
}

// Only keys that went to a box of the window's own bars are taken back: the
// focus elsewhere (the template box's tree) stays where it is.
void ChildFrame::focusViewLater()
{
    // With this as the timer's context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this] {
        QMdiArea* pArea = mdiArea();
        const QWidget* pFocus = QApplication::focusWidget();
        // Tested when the timer fires, not when it is set, since the active window may have
        // changed in between. With no focus anywhere the view still takes it.
        if (m_bClosed || isMinimized() || (pArea && pArea->activeSubWindow() != this) ||
            (pFocus && !isAncestorOf(pFocus)))
            return;
        if (auto* pView = dynamic_cast<QWidget*>(activeView()))
            pView->setFocus();
    });
}

void ChildFrame::ShowPrompt(const QString& strText)
{
    statusBar()->showMessage(strText);
}

// The bars' prompts go where the frame shows them.
bool ChildFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBody && pEvent->type() == QEvent::StatusTip) {
        ShowPrompt(static_cast<QStatusTipEvent*>(pEvent)->tip());
        // Stops the event here; the body would otherwise show the tip itself, past any override of
        // ShowPrompt().
        return true;
    }
    return QMdiSubWindow::eventFilter(pWatched, pEvent);
}

// Runs at the close and again in the destructor, so setDocument(nullptr) must bear being repeated.
void ChildFrame::detachViews()
{
    for (DocumentView* pView : views())
        pView->setDocument(nullptr);
}
