/*
 * Paints a scrolling view through draw and passes typed text to onText, keeping an input method's
 * unfinished composition in m_preedit meanwhile. Key presses other than bare modifiers, mouse
 * presses, the wheel and scroll bar actions go through commitPreedit before the base class acts on
 * them. followCaret runs after events that may have moved the caret. m_bCommitSeen links
 * commitPreedit with inputMethodEvent, which may run inside it.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/PrintContext.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

ScrollView::ScrollView(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    for (QScrollBar* pBar : {horizontalScrollBar(), verticalScrollBar()}) {
        // actionTriggered comes before the bar's value changes, so the text is committed at the
        // old position; valueChanged comes after, when the caret has its new place.
        connect(pBar, &QScrollBar::actionTriggered, this, [this] { commitPreedit(); });
        connect(pBar, &QScrollBar::valueChanged, this, [this] { followCaret(); });
    }
}

ChildFrame* ScrollView::frame() const
{
    return ChildFrame::of(this);
}

void ScrollView::onUpdate(DocumentView*, int, QObject*)
{
    viewport()->update();
    followCaret();
}

void ScrollView::paintEvent(QPaintEvent*)
{
    PrintContext dc(viewport());
    if (!dc.Begin())
        return;
    draw(dc);
    dc.End();
}

void ScrollView::focusInEvent(QFocusEvent* pEvent)
{
    if (ChildFrame* pFrame = frame())
        pFrame->setActiveView(this);
    QAbstractScrollArea::focusInEvent(pEvent);
}

void ScrollView::onText(const QString&) {}

QRect ScrollView::caretRect() const
{
    return {};
}

void ScrollView::keyPressEvent(QKeyEvent* pEvent)
{
    const QString strText = pEvent->text();
    // Enter, Tab and Backspace carry text too, but control characters, which are not printable,
    // and so go to the base.
    const bool bPrintable = !strText.isEmpty() && strText.at(0).isPrint() &&
                            !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!bPrintable) {
        QAbstractScrollArea::keyPressEvent(pEvent);
        return;
    }
    onText(strText);
    pEvent->accept();
}

void ScrollView::inputMethodEvent(QInputMethodEvent* pEvent)
{
    // Emptied before onText runs, so that a view reading preedit() there does not find the text
    // being committed.
    m_preedit.clear();
    if (!pEvent->commitString().isEmpty()) {
        m_bCommitSeen = true;
        onText(pEvent->commitString());
    }
    m_preedit.set(*pEvent);
    viewport()->update();
    pEvent->accept();
}

void ScrollView::commitPreedit()
{
    if (m_preedit.isEmpty())
        return;
    // Copied first, because commit or reset may come back through inputMethodEvent, which clears
    // m_preedit.
    const QString strText = m_preedit.text();
    m_bCommitSeen = false;
    // An input method commits its composition through inputMethodEvent, at
    // commit() or, as fcitx does, only when reset; what none commits (or
    // when there is no input method at all) is committed here.
    QGuiApplication::inputMethod()->commit();
    if (!m_bCommitSeen && !m_preedit.isEmpty())
        QGuiApplication::inputMethod()->reset();
    m_preedit.clear();
    // The text reaches onText once: if the input method committed, inputMethodEvent has passed it
    // on already; if it stayed silent over "ni", the copy "ni" goes in here.
    if (!m_bCommitSeen)
        onText(strText);
    viewport()->update();
}

namespace {
// A modifier pressed on its own: the keyboard sends Ctrl before the S of
// Ctrl+S, which finds the composition still open and leaves it so.
bool IsModifierAlone(const QEvent* pEvent)
{
    switch (static_cast<const QKeyEvent*>(pEvent)->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}
} // namespace

bool ScrollView::event(QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    if (type == QEvent::KeyPress && !IsModifierAlone(pEvent))
        commitPreedit();
    const bool bDone = QAbstractScrollArea::event(pEvent);
    if (type == QEvent::KeyPress || type == QEvent::InputMethod || type == QEvent::FocusIn)
        followCaret();
    return bDone;
}

// Mouse and wheel events over the contents arrive here, not in event(). The wheel needs no
// followCaret of its own: a bar that moves calls it through valueChanged.
bool ScrollView::viewportEvent(QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    const bool bPress = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (bPress || type == QEvent::Wheel)
        commitPreedit();
    const bool bDone = QAbstractScrollArea::viewportEvent(pEvent);
    if (bPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
        followCaret();
    return bDone;
}

void ScrollView::followCaret()
{
    if (!hasFocus())
        return;
    const QRect rc = caretRect();
    if (rc == m_rcToldCaret)
        return;
    m_rcToldCaret = rc;
    // Makes the input method ask again through inputMethodQuery, which answers with caretRect().
    updateMicroFocus(Qt::ImCursorRectangle);
}

QVariant ScrollView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return caretRect();
    return QAbstractScrollArea::inputMethodQuery(query);
}
