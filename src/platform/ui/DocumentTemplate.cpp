/*
 * Opens documents of one type by running the factories in a fixed order: document, frame with its
 * views, content, first update, display. The document list is kept by signals from the documents
 * themselves, while the windows are looked up in the main frame's MDI area on each request. The
 * type must have its main frame before a frame is created, and its menus and shortcuts before
 * that.
 */
#include "platform/ui/DocumentTemplate.h"

#include "platform/Document.h"
#include "platform/DocumentView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"

#include <QMdiArea>

DocumentTemplate::DocumentTemplate(const QString& strName, DocumentFactory makeDocument, ViewFactory makeView,
                                   FrameFactory makeFrame, QObject* pParent)
    : QObject(pParent), m_strName(strName), m_makeDocument(std::move(makeDocument)),
      m_makeView(std::move(makeView)), m_makeFrame(std::move(makeFrame))
{
    Q_ASSERT(m_makeDocument && m_makeView);
}

DocumentTemplate::~DocumentTemplate()
{
    // The documents are our children and go with us; they must not call back.
    for (Document* pDocument : std::as_const(m_documents))
        disconnect(pDocument, nullptr, this, nullptr);
}

void DocumentTemplate::addMenu(MenuRole role, const QString& strTitle, const QList<CommandItem>& items)
{
    Q_ASSERT(!m_pMainFrame); // the main frame builds the menus when the type is added
    m_menus.append({role, strTitle, items});
}

void DocumentTemplate::dropMainMenu(MenuRole role)
{
    m_droppedMenus.append(role);
}

void DocumentTemplate::addToolBar(const QString& strTitle, const QList<CommandItem>& items)
{
    m_toolBars.append({strTitle, items});
}

void DocumentTemplate::setShortcuts(const QList<ShortcutItem>& items)
{
    Q_ASSERT(!m_pMainFrame);
    m_shortcuts = items;
}

QList<ChildFrame*> DocumentTemplate::frames(const Document* pDocument) const
{
    QList<ChildFrame*> result;
    if (!m_pMainFrame)
        return result;
    const QList<QMdiSubWindow*> windows = m_pMainFrame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* pWindow : windows) {
        auto* pFrame = qobject_cast<ChildFrame*>(pWindow);
        // A closed frame can stay in the area until it is deleted, so it is left out here.
        // Subwindows that are no ChildFrame fail the cast.
        if (pFrame && !pFrame->isClosed() && pFrame->document() == pDocument)
            result.append(pFrame);
    }
    return result;
}

Document* DocumentTemplate::openDocument(const QString& strPath)
{
    // Frame and views exist before the content is loaded, and the default title is in place first,
    // so that loading can still replace it.
    Document* pDocument = createDocument();
    ChildFrame* pFrame = createFrame(pDocument);
    setDefaultTitle(pDocument);
    try {
        const bool bOk = strPath.isEmpty() ? pDocument->onNewDocument() : pDocument->onOpenDocument(strPath);
        if (!bOk) {
            pDocument->closeDocument();
            return nullptr;
        }
        if (!strPath.isEmpty())
            pDocument->setPathName(strPath);
        // Inside the try block, so an exception from a view's first update closes the document as
        // well.
        initialUpdateFrame(pFrame);
    } catch (...) {
        // A damaged file fails the open midway: no hidden window stays.
        pDocument->closeDocument();
        throw;
    }
    return pDocument;
}

Document* DocumentTemplate::createDocument()
{
    Document* pDocument = m_makeDocument();
    pDocument->setParent(this);
    pDocument->setDocTemplate(this);
    m_documents.append(pDocument);
    // Either signal may come first or alone: closing covers the normal end, destroyed a document
    // deleted without it. A second removeOne finds nothing and does no harm. The destroyed handler
    // only compares the pointer, as the Document part is already gone by then.
    connect(pDocument, &Document::closing, this, [this, pDocument] { m_documents.removeOne(pDocument); });
    connect(pDocument, &QObject::destroyed, this, [this, pDocument] { m_documents.removeOne(pDocument); });
    return pDocument;
}

void DocumentTemplate::setDefaultTitle(Document* pDocument)
{
    // A type named "工资表" gives "工资表1", then "工资表2". Documents read from a file use up a number
    // too, and closing one does not free its number.
    pDocument->setTitle(m_strName + QString::number(++m_nUntitled));
}

ChildFrame* DocumentTemplate::createFrame(Document* pDocument)
{
    Q_ASSERT(m_pMainFrame);
    ChildFrame* pFrame = m_makeFrame ? m_makeFrame() : new ChildFrame;
    pFrame->create(this, pDocument);
    m_pMainFrame->addFrame(pFrame);
    // The new frame must already be in the area for frames to find it. All windows of the document
    // are retitled, because a second window also changes the title of the first.
    for (ChildFrame* pSibling : frames(pDocument))
        pSibling->updateTitle();
    return pFrame;
}

void DocumentTemplate::initialUpdateFrame(ChildFrame* pFrame, bool bMakeVisible)
{
    for (DocumentView* pView : pFrame->views())
        pView->onInitialUpdate();
    if (bMakeVisible)
        pFrame->activateFrame();
}

QWidget* DocumentTemplate::createView(Document* pDocument)
{
    QWidget* pWidget = m_makeView();
    // The factory returns a plain QWidget pointer, so the view side is reached by a dynamic cast;
    // a widget that is no DocumentView breaks the factory's contract.
    auto* pView = dynamic_cast<DocumentView*>(pWidget);
    Q_ASSERT(pView);
    pView->setDocument(pDocument);
    return pWidget;
}
