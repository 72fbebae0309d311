#pragma once

#include "platform/CommandTarget.h"

#include <QList>
#include <QObject>
#include <QString>

class DocumentTemplate;
class DocumentView;

// The data behind one or more views. A document owns its state: its path, its
// title, its modified flag and its read-only flag. Changes go through the
// document, which announces them to its views (updateAllViews); a change that
// bypasses it leaves the views showing old data.
//
// Closing asks the save question (saveModified) and then closeDocument, which
// closes every frame that shows the document and deletes it.
class Document : public QObject, public CommandTarget
{
    Q_OBJECT

public:
    explicit Document(QObject* pParent = nullptr);
    ~Document() override;

    // Fills a new document; the base starts empty and unmodified.
    virtual bool onNewDocument();
    // Reads the document from strPath; the base reads nothing and answers false.
    virtual bool onOpenDocument(const QString& strPath);

    const QString& pathName() const { return m_strPathName; }
    // Sets the path; the title becomes the file's name.
    virtual void setPathName(const QString& strPath);

    const QString& title() const { return m_strTitle; }
    virtual void setTitle(const QString& strTitle);

    virtual bool isModified() const { return m_bModified; }
    void setModified(bool bModified = true);

    bool isReadOnly() const { return m_bReadOnly; }
    void setReadOnly(bool bReadOnly);

    // Whether closeDocument has begun.
    bool isClosing() const { return m_bClosing; }

    // Writes the document where it belongs; true when it was saved. The base has
    // nowhere to write and answers false; a document type that saves overrides it
    // and clears the modified flag on success.
    virtual bool save();

    // Asks whether to save a modified document before it closes: Yes saves
    // (closing goes on only when saving succeeded), No discards, Cancel keeps the
    // document open. A read-only or unmodified document is not asked about.
    // Returns whether closing may go on.
    virtual bool saveModified();

    // The text of the save question.
    virtual QString savePrompt() const;

    // Closes every frame that shows the document, without asking, and deletes
    // the document once control returns to the event loop.
    virtual void closeDocument();

    // Tells every view but pSender to re-read the document. nHint and pHint say
    // what changed; 0 and null mean everything.
    void updateAllViews(DocumentView* pSender, int nHint = 0, QObject* pHint = nullptr);

    const QList<DocumentView*>& views() const { return m_views; }

    DocumentTemplate* docTemplate() const { return m_pTemplate; }
    void setDocTemplate(DocumentTemplate* pTemplate) { m_pTemplate = pTemplate; }

signals:
    void modifiedChanged(bool bModified);
    void titleChanged(const QString& strTitle);
    // Emitted by closeDocument before the views are let go: frames close on it.
    void closing();

protected:
    // For a document that works isModified() out from its own state: called
    // after each change, it tells the frames when the answer has changed.
    void modifiedMayHaveChanged();

private:
    friend class DocumentView;
    void addView(DocumentView* pView);
    void removeView(DocumentView* pView);

    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    bool m_bReadOnly = false;
    bool m_bClosing = false;
    QList<DocumentView*> m_views; // attached views, in the order they were attached
    DocumentTemplate* m_pTemplate = nullptr;
};
