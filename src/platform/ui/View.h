#pragma once

#include "platform/DocumentView.h"

#include <QWidget>

class ChildFrame;

// A view that is a plain widget (lists, forms, pictures). Re-reading the
// document repaints it; a view that shows child widgets refills them in its
// own onUpdate.
class View : public QWidget, public DocumentView
{
    Q_OBJECT

public:
    explicit View(QWidget* pParent = nullptr);

    ChildFrame* frame() const;
    void onUpdate(DocumentView* pSender, int nHint, QObject* pHint) override;

protected:
    // The view with the focus is the one its frame's commands go to.
    void focusInEvent(QFocusEvent* pEvent) override;
};
