#pragma once

#include "platform/CommandTarget.h"
#include "platform/Document.h"

#include <QMdiSubWindow>
#include <QPointer>

class DocumentTemplate;
class DocumentView;
class QMainWindow;
class QStatusBar;
class QToolBar;

// The MDI child window of one document: its own toolbars (from the document
// type's command tables) and status bar around a client that holds the views.
// Every document window is shown maximised. Closing the last window of a
// document goes through the document's save question; Cancel keeps it open.
class ChildFrame : public QMdiSubWindow, public CommandTarget
{
    Q_OBJECT

public:
    explicit ChildFrame(QWidget* pParent = nullptr);
    ~ChildFrame() override;

    // The frame that holds pWidget, or null.
    static ChildFrame* of(const QWidget* pWidget);

    Document* document() const { return m_pDocument; }
    DocumentTemplate* docTemplate() const { return m_pTemplate; }

    // The view commands go to: the one that last had the focus, else the first.
    DocumentView* activeView() const;
    void setActiveView(DocumentView* pView);
    // The views in the frame, in the order they were made.
    QList<DocumentView*> views() const;

    QList<QToolBar*> toolBars() const;
    QStatusBar* statusBar() const;
    // The window that carries the toolbars and status bar around the client.
    QMainWindow* body() const { return m_pBody; }

    // Builds bars and client for pDocument; the document template calls it once.
    void create(DocumentTemplate* pTemplate, Document* pDocument);
    // Shows the frame maximised and makes it the active window.
    virtual void activateFrame();
    // Whether the window has been closed (it is deleted soon after).
    bool isClosed() const { return m_bClosed; }
    // The window title: the document's title, with ":n" when it has several windows.
    void updateTitle();
    // Names the command pointed at (empty: none) in the status bar; the
    // base shows it as the bar's passing message.
    virtual void ShowPrompt(const QString& strText);

protected:
    // Makes the client that holds the views; the base makes one view of the type.
    virtual QWidget* createClient(DocumentTemplate* pTemplate, Document* pDocument);
    // Makes the bars; the base makes the type's toolbars and a status bar.
    virtual void createBars(DocumentTemplate* pTemplate);

    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void detachViews();
    // Gives the keys to the active view once the area has moved the focus.
    void focusViewLater();

    QMainWindow* m_pBody;
    QPointer<Document> m_pDocument;
    DocumentTemplate* m_pTemplate = nullptr;
    QPointer<QWidget> m_pActiveView; // a widget that is a DocumentView
    bool m_bDocumentClosing = false; // the document closes us: no question
    bool m_bClosed = false;
};
