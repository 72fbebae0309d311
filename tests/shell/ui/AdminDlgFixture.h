#pragma once

#include "shell/ShellFixture.h"

#include "common/QkLogTask.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Carries out one step on each modal dialog as it shows, in order. A dialog
// that shows when no step is left is cancelled and counted, so that a test
// never hangs in a dialog it did not expect.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QDialog*)>;

    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ModalScript() override { QCoreApplication::instance()->removeEventFilter(this); }

    int remaining() const { return int(m_steps.size()); }
    int unexpected() const { return m_nUnexpected; }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pDialog = qobject_cast<QDialog*>(pObject);
        // A window restored from a minimise is shown again, spontaneously.
        if (pEvent->type() != QEvent::Show || pEvent->spontaneous() || !pDialog || !pDialog->isModal())
            return false;
        Step step;
        if (m_steps.isEmpty()) {
            ++m_nUnexpected;
            step = [](QDialog* pDlg) { pDlg->reject(); };
        } else {
            step = m_steps.takeFirst();
        }
        QTimer::singleShot(0, pDialog, [pDialog, step] { step(pDialog); });
        return false;
    }

private:
    QList<Step> m_steps;
    int m_nUnexpected = 0;
};

// The system manager logged into a fresh 2024 year file, with the operation
// log running and the messages recorded.
class AdminDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("p.PST")));
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        login("101");
    }

    void login(const QString& strOperatorNo)
    {
        ASSERT_TRUE(LoginWithRights(app, dir.file("2024.gzd"), strOperatorNo));
        CQkLogTask::BeginTask(QString());
    }

    Database* db() { return app.YearFile().GetDatabase(); }

    // The notes of the log entries with code nOp, in the order written.
    QStringList logNotes(int nOp)
    {
        QStringList notes;
        Statement stmt =
            app.GetLogDatabase()->prepare("Select RTrim(sNote) From QkLog Where nTaskID=? Order By rowid");
        stmt.bind(1, nOp);
        while (stmt.step())
            notes.append(stmt.textValue(0));
        return notes;
    }

    TempDir dir;
    MessageRecorder rec;
    TestApp app;
};
