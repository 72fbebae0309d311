/*
 * Keeps both ends of the link in step: setDocument changes the view's pointer and the documents'
 * lists of views together.
 */
#include "platform/DocumentView.h"

#include "platform/Document.h"

DocumentView::~DocumentView()
{
    setDocument(nullptr);
}

void DocumentView::setDocument(Document* pDocument)
{
    if (pDocument == m_pDocument)
        return;
    if (m_pDocument)
        m_pDocument->removeView(this);
    m_pDocument = pDocument;
    if (m_pDocument)
        m_pDocument->addView(this);
}

void DocumentView::onInitialUpdate()
{
    onUpdate(nullptr, 0, nullptr);
}
