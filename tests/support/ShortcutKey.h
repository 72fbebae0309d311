#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

// Exported by QtGui for its own test library: offers a key to the shortcut
// map as the window system does, true when a shortcut took it.
bool qt_sendShortcutOverrideEvent(QObject* pReceiver, ulong nTimestamp, int nKey,
                                  Qt::KeyboardModifiers modifiers, const QString& strText, bool bAutoRepeat,
                                  ushort nCount);

// Presses key with modifiers in the active window as a shortcut: a sent key
// event never reaches the shortcut map, so mnemonics need this path.
inline bool PressShortcut(int nKey, Qt::KeyboardModifiers modifiers)
{
    QWidget* pWindow = QApplication::activeWindow();
    return pWindow && pWindow->windowHandle() &&
           qt_sendShortcutOverrideEvent(pWindow->windowHandle(), 0, nKey, modifiers, QString(), false, 1);
}
