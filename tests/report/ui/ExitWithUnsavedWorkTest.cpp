// Ending the program with unsaved work in the product's main window: a
// salary table and a report, each asked about once, and whatever stops the
// exit keeps every window with its typing.
#include "ReportFrameFixture.h"

#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/ui/GzDataTypeUi.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEditView.h"
#include "forms/ui/QkTemplateList.h"
#include "platform/CommandIds.h"
#include "platform/ErrorBoundary.h"
#include "platform/FaultHook.h"
#include "report/BbCommandIds.h"
#include "report/QkbbDoc.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/QkbbView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>

class ExitWithUnsavedWorkTest : public ReportFrameTest
{
protected:
    void SetUp() override
    {
        ReportFrameTest::SetUp();
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
        ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(&db));
        ASSERT_TRUE((GzColRecord{"01", "基本工资", "1", "", "0", 0}).Insert(&db));
        ASSERT_TRUE((GzDwRecord{"01", "一车间"}).Insert(&db));
        ASSERT_TRUE((GzDwRecord{"02", "二车间"}).Insert(&db));
        ASSERT_TRUE((GzMenRecord{"01", "01", "1", "员工甲", "", "01"}).Insert(&db));
        ASSERT_TRUE((GzMenRecord{"02", "02", "1", "员工乙", "", "01"}).Insert(&db));
        db.close();
        start("102");
    }
    void TearDown() override
    {
        FaultHook::Clear();
        ReportFrameTest::TearDown();
    }

    // 工资表编辑(一) of department strDept, with 500 typed as its employee's 基本工资.
    CGzEditDoc* typeSalary(const QString& strDept = QStringLiteral("01"))
    {
        frame->TemplateBox()->SelectTab(0);
        auto* pUi = static_cast<CGzDataTypeUi*>(frame->ModuleUis().value(0));
        pUi->TemplateList()->Refresh();
        pUi->TemplateList()->SelectRow(pUi->GetEntryPosition(145, 0), true);
        WhenModal<CGzDeptMonthDlg>([strDept](CGzDeptMonthDlg* pDlg) {
            pDlg->deptList()->SelectOnly({strDept});
            pDlg->accept();
        });
        pUi->OnFileOpen();
        FlushEvents();
        auto* pView = dynamic_cast<CGzEditView*>(frame->activeView());
        EXPECT_NE(pView, nullptr);
        if (!pView)
            return nullptr;
        pView->SetCurrentCell(0, 1, 0, "TEXT");
        for (const QChar c : QStringLiteral("500")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pView, &press);
        }
        EXPECT_TRUE(pView->GzDoc()->isModified());
        return pView->GzDoc();
    }

    // Report 5 with "x" typed at the start of its first cell.
    CQkbbDoc* typeReport()
    {
        frame->TemplateBox()->SelectTab(1);
        tree->m_arrPath = {"5"};
        tree->Refill();
        tree->OnOpenItem();
        FlushEvents();
        auto* pDoc = qobject_cast<CQkbbDoc*>(frame->activeDocument());
        EXPECT_NE(pDoc, nullptr);
        if (!pDoc)
            return nullptr;
        CQkbbView* pPane = qobject_cast<CQkbbChildFrm*>(frame->activeFrame())->Panes().value(0);
        pPane->onCommand(BbCmd::MotherText);
        pDoc->Selection().PressCell(0, 0, true);
        pDoc->Selection().SetCaret(0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(pPane, &press);
        EXPECT_TRUE(pDoc->isModified());
        return pDoc;
    }

    double storedSalary()
    {
        Database file;
        EXPECT_TRUE(OpenDatabase(&file, dir.file("2024.gzd")));
        return QueryScalarDouble(&file, "Select Coalesce(Sum(My),0) From GzVal Where COL='01' And KNO='01'");
    }

    // Closes the main window answering 是 to each save question, with the
    // save's first write failing as a full disk fails it; the texts shown.
    QStringList closeFailingTheSave()
    {
        QStringList shown;
        const MessageHandler previous =
            SetMessageHandler([&shown](const QString& text, unsigned, const QString&) {
                shown.append(text);
                if (!text.endsWith(QStringLiteral("存盘吗？")))
                    return int(Msg::IdOk);
                FaultHook::FailStatement(1, FaultHook::Runs::Writing);
                return int(Msg::IdYes);
            });
        EXPECT_FALSE(frame->close());
        FlushEvents();
        SetMessageHandler(previous);
        return shown;
    }

    int windows() const { return int(frame->mdiArea()->subWindowList().size()); }
};

TEST_F(ExitWithUnsavedWorkTest, CancelAtTheSecondQuestionKeepsEveryWindow)
{
    CGzEditDoc* pSalary = typeSalary();
    CQkbbDoc* pReport = typeReport();
    ASSERT_TRUE(pSalary && pReport);
    messages.clear();
    messages.answer({Msg::IdYes, Msg::IdCancel});
    EXPECT_FALSE(frame->close());
    FlushEvents();
    EXPECT_EQ(messages.texts().size(), 2) << messages.texts().join("\n").toStdString();
    EXPECT_EQ(windows(), 2);
    EXPECT_EQ(openDocuments(), 2);
    EXPECT_EQ(storedSalary(), 500);
    EXPECT_TRUE(pReport->isModified());
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(ExitWithUnsavedWorkTest, ASaveThatFailsStopsTheExitAndKeepsTheWindow)
{
    const std::pair<const char*, std::function<Document*()>> kinds[] = {
        {"salary table", [this] { return typeSalary(); }}, {"report", [this] { return typeReport(); }}};
    for (const auto& [name, typeInto] : kinds) {
        SCOPED_TRACE(name);
        Document* pDoc = typeInto();
        ASSERT_NE(pDoc, nullptr);
        const QStringList shown = closeFailingTheSave();
        EXPECT_EQ(shown.size(), 2) << "the question and the failure: " << shown.join("\n").toStdString();
        EXPECT_EQ(windows(), 1);
        EXPECT_TRUE(pDoc->isModified());
        EXPECT_TRUE(frame->isVisible());
        closeDocuments();
    }
    EXPECT_EQ(storedSalary(), 0);
}

TEST_F(ExitWithUnsavedWorkTest, AReportInTwoWindowsIsAskedOnce)
{
    CQkbbDoc* pReport = typeReport();
    ASSERT_TRUE(pReport);
    EXPECT_TRUE(frame->executeCommand(Cmd::WindowNew));
    FlushEvents();
    ASSERT_EQ(windows(), 2);
    messages.clear();
    messages.answer({Msg::IdNo});
    EXPECT_TRUE(frame->close());
    FlushEvents();
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join("\n").toStdString();
    EXPECT_EQ(windows(), 0);
}

// Regression: the question "当前文档已发生了变化，存盘吗？" was asked about each
// salary table in turn with the last one opened in front, so the clerk
// answered for the table he saw and lost the other's typing.
TEST_F(ExitWithUnsavedWorkTest, EachTableAskedAboutIsTheOneInFront)
{
    CGzEditDoc* pFirst = typeSalary(QStringLiteral("01"));
    CGzEditDoc* pSecond = typeSalary(QStringLiteral("02"));
    ASSERT_TRUE(pFirst && pSecond && pFirst != pSecond);
    ASSERT_EQ(frame->activeDocument(), pSecond);
    QList<Document*> inFront;
    const MessageHandler previous = SetMessageHandler([&](const QString&, unsigned, const QString&) {
        inFront.append(frame->activeDocument());
        return int(inFront.size() == 1 ? Msg::IdYes : Msg::IdCancel);
    });
    EXPECT_FALSE(frame->close());
    FlushEvents();
    SetMessageHandler(previous);
    EXPECT_EQ(inFront, (QList<Document*>{pFirst, pSecond}));
    EXPECT_EQ(storedSalary(), 500);
    EXPECT_EQ(frame->activeDocument(), pSecond) << "the window of the cancelled question stays in front";
}

// Regression: a save that could not read the year file (busy, a disk error)
// threw out of the close; the program's event boundary showed the error and
// the close went on, so the window, or the whole program, ended with the
// typing unsaved.
TEST_F(ExitWithUnsavedWorkTest, ASaveThatCannotReadTheFileStopsTheClose)
{
    for (const bool bMainWindow : {true, false}) {
        SCOPED_TRACE(bMainWindow ? "退出" : "the table's own window");
        CGzEditDoc* pSalary = typeSalary();
        ASSERT_NE(pSalary, nullptr);
        QWidget* pWindow = bMainWindow ? static_cast<QWidget*>(frame.get()) : frame->activeFrame();
        QStringList shown;
        const MessageHandler previous =
            SetMessageHandler([&shown](const QString& text, unsigned, const QString&) {
                shown.append(text);
                if (!text.endsWith(QStringLiteral("存盘吗？")))
                    return int(Msg::IdOk);
                FaultHook::FailStatement(1);
                return int(Msg::IdYes);
            });
        // As the application's event boundary delivers it.
        QCloseEvent close;
        RunAtBoundary([&] { QCoreApplication::sendEvent(pWindow, &close); });
        SetMessageHandler(previous);
        EXPECT_FALSE(close.isAccepted());
        EXPECT_EQ(shown.size(), 2) << "the question and the failure: " << shown.join("\n").toStdString();
        EXPECT_TRUE(pSalary->isModified());
        EXPECT_EQ(pSalary->CellNumber(0, 1), 500);
        closeDocuments();
    }
    EXPECT_EQ(storedSalary(), 0);
}
