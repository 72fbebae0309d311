/*
 * Sends F10 to a focused line edit while a ContextMenuKey filters the application's events, and
 * compares the context-menu events that the edit notes.
 */
#include "platform/ui/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {
// An edit that notes the context-menu events it gets.
class MenuEdit : public QLineEdit
{
public:
    QList<QContextMenuEvent::Reason> reasons;

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override { reasons.append(pEvent->reason()); }
};
} // namespace

TEST(ContextMenuKey, ShiftF10OpensTheFocusedControlsMenuAsTheMenuKeyDoes)
{
    ContextMenuKey key;
    qApp->installEventFilter(&key);
    MenuEdit edit;
    edit.show();
    edit.setFocus();
    // Plain F10 and Ctrl+Shift+F10 go first and must add nothing. Shift+F10 goes last, so a list
    // of exactly one Keyboard reason proves that extra modifiers do not count.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier),
          Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, modifiers);
        QApplication::sendEvent(&edit, &press);
    }
    qApp->removeEventFilter(&key);
    EXPECT_EQ(edit.reasons, QList<QContextMenuEvent::Reason>{QContextMenuEvent::Keyboard})
        << "Shift+F10 alone, once";
}
