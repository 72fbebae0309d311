#pragma once

#include "shell/ShellFixture.h"

#include "platform/Document.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <functional>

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

// The payroll product's identity, as the main window shows it.
class TitledApp : public TestApp
{
public:
    void SetIdentity() override
    {
        TestApp::SetIdentity();
        m_strTitle = "泓岳丰工资软件";
        m_strDataCaption = "泓岳丰工资数据文件";
    }
};

// Saves a picture of w beside the test program, for a person to look at.
inline void SaveScreenshot(QWidget* pWidget, const QString& strName)
{
    pWidget->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(strName));
}
