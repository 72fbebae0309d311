#pragma once

#include "shell/ShellFixture.h"

#include "platform/Document.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"
#include "module/ui/QkTemplateBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

// Runs fn on the next modal dialog of type T as soon as it shows, the way an
// operator would answer it; fn ends it with accept() or reject().
template <class T> void WhenModal(std::function<void(T*)> fn)
{
    auto* pTimer = new QTimer;
    pTimer->setInterval(5);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, fn] {
        auto* pDialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!pDialog || !pDialog->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        fn(pDialog);
    });
    pTimer->start();
}

// Qt's own, exported by QtGui for its test library: offers a key to the
// shortcut map as a key from the window system is offered.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

// Presses nKey with mods in pWindow, made the active window, as the keyboard
// would: the window's shortcuts and mnemonics first, else its focus widget.
inline void PressKey(QWidget* pWindow, int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    pWindow->activateWindow();
    QCoreApplication::processEvents();
    if (qt_sendShortcutOverrideEvent(pWindow, 0, nKey, mods))
        return;
    QWidget* pTarget = pWindow->focusWidget() ? pWindow->focusWidget() : pWindow;
    QKeyEvent press(QEvent::KeyPress, nKey, mods);
    QApplication::sendEvent(pTarget, &press);
}

// A label's key and the field it leads to.
struct AltKey
{
    int nKey;
    QWidget* pField;
};

// No label of pDialog shows its "&" as written, and Alt with each key moves
// the focus into its field.
inline void ExpectAltMovesFocus(QWidget* pDialog, std::initializer_list<AltKey> keys)
{
    for (QLabel* pLabel : pDialog->findChildren<QLabel*>())
        EXPECT_TRUE(!pLabel->text().contains(u'&') || pLabel->buddy()) << pLabel->text().toStdString();
    for (const AltKey& key : keys) {
        PressKey(pDialog, key.nKey, Qt::AltModifier);
        QWidget* pFocus = QApplication::focusWidget();
        EXPECT_TRUE(pFocus && (pFocus == key.pField || key.pField->isAncestorOf(pFocus)))
            << "Alt+" << QKeySequence(key.nKey).toString().toStdString();
    }
}

// Runs what closing windows and documents left for the event loop.
inline void FlushEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A plain document type of frame, whose windows stand for any open document.
inline DocumentTemplate* AddPlainDocumentType(MainFrame& frame, const QString& strName)
{
    DocumentTemplate* pType = DocumentTemplate::create<Document, View>(strName);
    frame.addDocumentTemplate(pType);
    return pType;
}

// Opens a document of pType and lets its window become the active one.
inline Document* OpenPlainDocument(DocumentTemplate* pType)
{
    Document* pDocument = pType->openDocument();
    FlushEvents();
    return pDocument;
}

// Makes and shows app's main window the way the program does: the modules'
// widget sides from makeModuleUi, the administration commands (made into
// commands) as the application's target, the first module's tab selected.
// False when the window cannot be made.
inline bool ShowMainFrame(CQkApp& app, ModuleUiFactory makeModuleUi, std::unique_ptr<CQkMainFrm>& frame,
                          std::unique_ptr<CAdminCommands>& commands)
{
    frame = std::make_unique<CQkMainFrm>(app, std::move(makeModuleUi));
    if (!frame->OnCreate())
        return false;
    app.SetFrame(frame.get());
    commands = std::make_unique<CAdminCommands>(app, frame.get());
    frame->setApplicationTarget(commands.get());
    frame->show();
    frame->TemplateBox()->SelectTab(0);
    return true;
}

// Detaches the main window from app and closes it.
inline void CloseMainFrame(CQkApp& app, std::unique_ptr<CQkMainFrm>& frame)
{
    app.SetFrame(nullptr);
    frame.reset();
    FlushEvents();
}

// Saves a picture of w beside the test program, for a person to look at.
inline void SaveScreenshot(QWidget* pWidget, const QString& strName)
{
    pWidget->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(strName));
}
