#pragma once

#include "ShellFixture.h"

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
