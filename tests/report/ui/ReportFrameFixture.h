/*
 * Builds a year file holding one saved report and then opens the main window over it, so that
 * tests can drive report commands through the real menus and tool bars. SetUp() only prepares the
 * files; a test must call start() before it touches frame, commands or tree. After that it finds
 * actions by command number and counts or closes documents through the templates registered with
 * the frame.
 */
#pragma once

#include "ReportFile.h"

#include "app/ui/GzProduct.h"
#include "platform/ui/CommandTable.h"
#include "report/ui/QkbbTree.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"
#include "shell/ui/ShellUiFixture.h"
#include "module/ui/QkTemplateBox.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <memory>

// The product's main window with the report page shown: a year file 2024.gzd
// holding report 5, opened for the operator the test logs in with.
class ReportFrameTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        app.CreateDataTypes();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
        app.CreateSystemTables(&db);
        app.InitSystemTables(&db, 2024);
        ASSERT_TRUE(makeReport(3, 3, QStringLiteral("资产表")).SaveToDatabase(5, QString(), false, &db));
        // Closed here because start() opens the same file through the product's own year file.
        db.close();
    }
    void TearDown() override
    {
        // There is no frame when start() was not called or failed early.
        if (frame)
            closeDocuments();
        // The product is given null before the frame it was handed in start() is destroyed.
        app.SetFrame(nullptr);
        frame.reset();
        FlushEvents();
    }

    // Logs strOperatorNo in and shows the main window on the report page.
    void start(const QString& strOperatorNo)
    {
        ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), strOperatorNo, false, "gzd"));
        app.YearFile().LoadRights();
        frame =
            std::make_unique<CQkMainFrm>(app, [this](CQkDataType& type) { return app.CreateModuleUi(type); });
        ASSERT_TRUE(frame->OnCreate());
        app.SetFrame(frame.get());
        commands = std::make_unique<CAdminCommands>(app, frame.get());
        frame->setApplicationTarget(commands.get());
        frame->resize(1000, 700);
        frame->show();
        frame->TemplateBox()->SelectTab(1);
        tree = qobject_cast<CQkbbTree*>(frame->ModuleUis().value(1)->m_pWnd);
        // A failed ASSERT leaves only start(); the test body would go on with a null tree.
        ASSERT_NE(tree, nullptr);
    }

    // The action of command nId among pActions and their menus; null when none.
    static QAction* findAction(const QList<QAction*>& actions, int nId)
    {
        for (QAction* pAction : actions) {
            if (CommandTable::commandId(pAction) == nId)
                return pAction;
            if (pAction->menu()) {
                // The menu is not popped up here, so the signal is sent by hand: a menu that fills
                // itself on it has its actions before the search goes down into it.
                emit pAction->menu()->aboutToShow();
                if (QAction* pFound = findAction(pAction->menu()->actions(), nId))
                    return pFound;
            }
        }
        return nullptr;
    }
    QAction* menuAction(int nId) const { return findAction(frame->menuBar()->actions(), nId); }
    QAction* toolBarAction(int nId) const
    {
        // A match on a hidden tool bar is passed over and the search goes on with the next bar.
        for (QToolBar* pBar : frame->findChildren<QToolBar*>())
            if (QAction* pAction = findAction(pBar->actions(), nId); pAction && pBar->isVisible())
                return pAction;
        return nullptr;
    }

    void closeDocuments()
    {
        for (DocumentTemplate* pTemplate : frame->documentTemplates())
            for (Document* pDocument : pTemplate->documents())
                pDocument->closeDocument();
        FlushEvents();
    }

    int openDocuments() const
    {
        int n = 0;
        for (DocumentTemplate* pTemplate : frame->documentTemplates())
            n += int(pTemplate->documents().size());
        return n;
    }

    CGzProduct app;
    std::unique_ptr<CQkMainFrm> frame;
    std::unique_ptr<CAdminCommands> commands;
    CQkbbTree* tree = nullptr;
};
