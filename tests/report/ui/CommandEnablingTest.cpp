// The commands a clerk meets beside a report window: every one offered
// enabled, in the menus, on the bars or in the grid's menu, has a handler
// along the route, whatever the report's state.
#include "ReportFrameFixture.h"

#include "platform/CommandTarget.h"
#include "report/BbCommandIds.h"
#include "report/QkbbDoc.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

class CommandEnablingTest : public ReportFrameTest
{
protected:
    // The command actions of the menus (brought up to date as before they
    // show), of the visible toolbars and of the grid's menu.
    QList<QAction*> offered()
    {
        QList<QAction*> actions;
        collect(frame->menuBar()->actions(), actions);
        for (QToolBar* pBar : frame->findChildren<QToolBar*>())
            if (pBar->isVisible())
                collect(pBar->actions(), actions);
        if (auto* pView = dynamic_cast<CQkbbView*>(frame->activeView()))
            if (QMenu* pMenu = pView->CreateContextMenu())
                collect(pMenu->actions(), actions);
        frame->commandTable()->updateActions(actions);
        return actions;
    }
    static void collect(const QList<QAction*>& from, QList<QAction*>& into)
    {
        for (QAction* pAction : from) {
            if (pAction->menu()) {
                emit pAction->menu()->aboutToShow();
                collect(pAction->menu()->actions(), into);
            } else if (CommandTable::commandId(pAction) != 0) {
                into.append(pAction);
            }
        }
    }

    // The enabled commands no target of the route carries out.
    QString enabledWithoutHandler()
    {
        QStringList idle;
        const QList<CommandTarget*> route = frame->commandRoute();
        for (QAction* pAction : offered()) {
            const int nId = CommandTable::commandId(pAction);
            if (pAction->isEnabled() && std::none_of(route.begin(), route.end(), [nId](CommandTarget* p) {
                    return p && p->hasCommand(nId);
                }))
                idle.append(QStringLiteral("%1 %2").arg(nId).arg(pAction->text()));
        }
        idle.removeDuplicates();
        return idle.join(u'\n');
    }

    CQkbbDocTemplate* reportTemplate() const
    {
        for (DocumentTemplate* pTemplate : frame->documentTemplates())
            if (auto* pReports = qobject_cast<CQkbbDocTemplate*>(pTemplate))
                return pReports;
        return nullptr;
    }
};

TEST_F(CommandEnablingTest, EveryEnabledCommandHasAHandlerInEveryStateOfAReport)
{
    {
        Database file;
        ASSERT_TRUE(OpenDatabase(&file, dir.file("2024.gzd")));
        ASSERT_TRUE(makeReport(0, 0, QStringLiteral("空表")).SaveToDatabase(6, QString(), false, &file));
    }
    start("102");
    EXPECT_EQ(enabledWithoutHandler(), QString()) << "no window open";
    ASSERT_NE(reportTemplate(), nullptr);
    struct State
    {
        int nNo;
        bool bReadOnly;
        int nLayer; // the layer command chosen first
    };
    const State states[] = {{5, false, BbCmd::MotherText},   {5, false, BbCmd::FetchFormula},
                            {5, false, BbCmd::AuditFormula}, {5, true, BbCmd::MotherText},
                            {6, false, BbCmd::MotherText},   {6, true, BbCmd::MotherText}};
    for (const State& s : states) {
        SCOPED_TRACE(QStringLiteral("report %1, read-only %2, layer %3")
                         .arg(s.nNo)
                         .arg(s.bReadOnly)
                         .arg(s.nLayer)
                         .toStdString());
        closeDocuments();
        ASSERT_NE(reportTemplate()->OpenReportDocument({QString(), 1, s.nNo, QString(), s.bReadOnly, true}),
                  nullptr);
        FlushEvents();
        frame->commandTable()->execute(s.nLayer);
        EXPECT_EQ(enabledWithoutHandler(), QString());
    }
}
