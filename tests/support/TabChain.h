#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>

#include <functional>

// The widgets that Tab visits in pWindow from the one with the focus, named
// by name, until the focus comes back there (at most nMax presses); "×" ends
// a chain that did not come back. Each Tab goes to the focus widget, as the
// keyboard's does.
inline QStringList TabChain(QWidget* pWindow, const std::function<QString(QWidget*)>& name, int nMax = 30)
{
    QStringList chain;
    QWidget* pStart = pWindow->focusWidget();
    QWidget* pFocus = pStart;
    for (int i = 0; pFocus && i < nMax; ++i) {
        chain.append(name(pFocus));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(pFocus, &tab);
        pFocus = pWindow->focusWidget();
        if (pFocus == pStart)
            return chain;
    }
    chain.append(QStringLiteral("×"));
    return chain;
}
