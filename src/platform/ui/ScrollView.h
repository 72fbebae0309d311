#pragma once

#include "platform/DocumentView.h"
#include "platform/ui/Preedit.h"

#include <QAbstractScrollArea>

class ChildFrame;
class PrintContext;

// A custom-painted scrolling view (the form grid, the spreadsheet). Its one
// paint routine, draw, serves the screen and, called from the view's print
// hooks, the printer and the preview: it is given a PrintContext, which says
// whether it prints and carries the device's resolution and the 0.1 mm mapping.
// The view keeps its own zoom and its scroll position in its own units (rows,
// columns or pixels) in the scroll bars. Typed text reaches it through onText,
// whether from a key or committed by an input method (Chinese text arrives so).
// While an input method composes, its text is kept in preedit() for the view
// to draw at its caret; a press, a key or a scroll that reaches the view first
// commits the composition where it was typed, and every move of the caret is
// told to the input method, so its candidate window follows.
class ScrollView : public QAbstractScrollArea, public DocumentView
{
    Q_OBJECT

public:
    explicit ScrollView(QWidget* pParent = nullptr);

    ChildFrame* frame() const;
    void onUpdate(DocumentView* pSender, int nHint, QObject* pHint) override;

protected:
    // Draws the view on dc; on the screen dc's painter is on the viewport.
    virtual void draw(PrintContext& dc) = 0;
    // Text typed or committed by an input method; the base ignores it.
    virtual void onText(const QString& strText);
    // Where the caret stands in the viewport, for the input method's window;
    // the base has no caret.
    virtual QRect caretRect() const;

    const Preedit& preedit() const { return m_preedit; }
    // Ends a composition in progress: its text goes to onText, into the cell
    // it was typed in, before the caller moves anywhere.
    void commitPreedit();

    void paintEvent(QPaintEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    // Keys that carry printable text go to onText; the rest to the base.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void inputMethodEvent(QInputMethodEvent* pEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool event(QEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;

private:
    // Tells the input method where the caret went, when it moved.
    void followCaret();

    Preedit m_preedit;
    QRect m_rcToldCaret;        // the caret the input method last heard of
    bool m_bCommitSeen = false; // the input method committed since commitPreedit began
};
