#pragma once

#include "platform/CommandTarget.h"

class Document;
class QObject;

// What every view of a document is, whatever widget it is: a command target
// attached to at most one document, which it re-reads when told to.
class DocumentView : public CommandTarget
{
public:
    DocumentView() = default;
    ~DocumentView() override;
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    Document* document() const { return m_pDocument; }
    // Attaches the view to pDocument (detaching it from its former one).
    void setDocument(Document* pDocument);

    // Called once when the view's frame is built; the base re-reads everything.
    virtual void onInitialUpdate();
    // Re-reads the document after a change that pSender (a view or null) made;
    // nHint and pHint say what changed, 0 and null meaning everything.
    virtual void onUpdate(DocumentView* pSender, int nHint, QObject* pHint) = 0;

private:
    friend class Document;
    Document* m_pDocument = nullptr;
};
