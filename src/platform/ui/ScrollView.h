#pragma once

#include "platform/DocumentView.h"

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

    void paintEvent(QPaintEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    // Keys that carry printable text go to onText; the rest to the base.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void inputMethodEvent(QInputMethodEvent* pEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};
