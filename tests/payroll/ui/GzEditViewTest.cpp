// The salary table road in the main window: the entry of the template list,
// dialog 910, typing amounts, F5, saving, opening again and printing.
#include "GzEditViewFixture.h"

#include "common/DbAccess.h"
#include "common/QkLogTask.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzTables.h"
#include "payroll/PayrollCommandIds.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/CommandIds.h"

#include "support/InputMethod.h"
#include "support/PdfText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextCharFormat>

TEST_F(GzEditViewTest, EightSalaryTablesWithTheirRights)
{
    QStringList entries;
    for (CQkDocTemplate* pType : ui->DocTemplates())
        for (const CQkDocEntry& entry : pType->m_arrEntries)
            entries.append(QString::number(pType->m_nFlag) + " " + entry.m_strName + " " + entry.m_strRight);
    EXPECT_EQ(entries.mid(0, 8),
              QStringList({"145 工资表编辑(一) 0604", "177 工资表编辑(二) 0604", "178 工资表编辑(三) 0604",
                           "179 工资表编辑(四) 0604", "146 工资表查询(一) 0605", "170 工资表查询(二) 0605",
                           "171 工资表查询(三) 0605", "172 工资表查询(四) 0605"}));
}

TEST_F(GzEditViewTest, TypeCalculateSaveReopenAndPrint)
{
    ASSERT_TRUE(CreateDatabase(app.GetLogDatabase(), dir.file("2024_gzd.slg")));
    CQkLogTask::CreateLogTables(app.GetLogDatabase());
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(QueryScalarInt(app.GetLogDatabase(),
                             "Select Count(*) From QkLog Where nTaskID=13 And RTrim(sNote)=?",
                             {QStringLiteral("打开文档：工资表编辑(一)")}),
              1);
    CGzEditDoc* pDoc = pView->GzDoc();
    EXPECT_EQ(pDoc->Year(), 2024);
    EXPECT_EQ(pDoc->DepartmentName(), "一车间");
    EXPECT_FALSE(RouteUpdate(frame->commandRoute(), Cmd::FileSaveAs).enabled);
    ASSERT_EQ(cells(pView), QStringList({"01||||||", "02||||||"}));

    type(pView, 0, 0, "9");
    type(pView, 0, 1, "6000");
    type(pView, 0, 2, "800");
    type(pView, 1, 1, "4200");
    type(pView, 1, 6, "a\"b");
    EXPECT_EQ(cells(pView), QStringList({"01|6000|800||||", "02|4200|||||a\"b"}));

    pView->onCommand(PayrollCmd::CalculateColumns);
    const QStringList computed{"01|6000|800|6800|54|6746|", "02|4200||4200||4200|a\"b"};
    EXPECT_EQ(cells(pView), computed);
    EXPECT_TRUE(pView->IsModified());
    EXPECT_TRUE(pDoc->save());
    EXPECT_EQ(stored(), QStringList({"01:01=6000", "01:02=800", "01:03=6800", "01:04=54", "01:05=6746",
                                     "02:01=4200", "02:03=4200", "02:05=4200", "02:06=0a\"b"}));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();

    const QString strText = print(pView).join('\n');
    for (const char* part : {"工资表", "一车间", "2024年01月", "6746", "合计", "10946"})
        EXPECT_TRUE(strText.contains(QString::fromUtf8(part))) << part << "\n" << strText.toStdString();

    pDoc->closeDocument();
    FlushEvents();
    CGzEditView* pAgain = openTable();
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(cells(pAgain), computed);
    frame->resize(1024, 640);
    FlushEvents();
    SaveScreenshot(frame.get(), "salary-table.png");
}

// Another program deleted an employee the clerk typed a value for: the save
// says so once the please-wait box has gone, and the table, read again,
// lists only the employee left, with the value stored for him.
TEST_F(GzEditViewTest, RefusalShowsAfterThePleaseWaitBoxAndTheTableIsReadAgain)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    type(pView, 1, 1, "4200");
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, dir.file("2024.gzd")));
    EXPECT_EQ(GzDeptEmployeeRules(&other).DeleteEmployees("01", {"02"}), QStringList{"02"});
    QStringList boxesAtMessage;
    const MessageHandler previous = SetMessageHandler([&](const QString& text, unsigned, const QString&) {
        boxesAtMessage.append(text.left(10));
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            for (const QLabel* pLabel : pWidget->findChildren<QLabel*>())
                if (pWidget->isVisible() && pLabel->text() == QStringLiteral("请稍候……"))
                    boxesAtMessage.append(QStringLiteral("请稍候"));
        return int(Msg::IdNo);
    });
    EXPECT_TRUE(pView->GzDoc()->save());
    SetMessageHandler(previous);
    EXPECT_EQ(boxesAtMessage, QStringList{"工资表已被其他用户修"});
    EXPECT_EQ(cells(pView), QStringList({"01|6000||6000|30|5970|"}));
    EXPECT_EQ(stored(), QStringList({"01:01=6000", "01:03=6000", "01:04=30", "01:05=5970"}));
}

// Regression: the please-wait boxes of the save, and of the table read
// again after a refusal, took the window's focus with them; the caret cell
// stood without its caret and typing went nowhere. After either save the
// clerk types on in the caret cell.
TEST_F(GzEditViewTest, TypingGoesOnInTheCaretCellAfterASave)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    ASSERT_TRUE(pView->GzDoc()->save());
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, dir.file("2024.gzd")));
    const struct
    {
        const char* name;
        const char* otherProgram; // SQL run by the other program before the save
        bool bRefused;            // the save could not store the clerk's change
    } cases[] = {
        {"saved", "Select 1", false},
        {"refused", "Update GzVal Set My=5000 Where KNO='01' And COL='01'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type(pView, 0, 1, "1");
        pView->SetCurrentCell(1, 2, 0, "TEXT");
        frame->activateWindow();
        pView->setFocus();
        FlushEvents();
        ASSERT_TRUE(pView->hasFocus());
        other.execute(c.otherProgram);
        rec.clear();
        rec.answer({Msg::IdNo});
        RouteCommand(frame->commandRoute(), Cmd::FileSave);
        FlushEvents();
        EXPECT_EQ(rec.texts().size(), c.bRefused ? 1 : 0);
        EXPECT_EQ(rec.last().startsWith("工资表已被其他用户修改"), c.bRefused);
        ASSERT_TRUE(pView->hasFocus());
        key(QApplication::focusWidget(), Qt::Key_unknown, "7");
        key(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(pView->GzDoc()->CellText(1, 2), "7");
        pView->GzDoc()->SetCell(1, 2, "TEXT", {});
    }
}

TEST_F(GzEditViewTest, QueryTableOffersNoCalculation)
{
    ui->TemplateList()->SelectRow(ui->GetEntryPosition(146, 0), true);
    WhenModal<CGzDeptMonthDlg>([](CGzDeptMonthDlg* pDlg) {
        EXPECT_FALSE(pDlg->m_bOfferCopy);
        pDlg->deptList()->SelectOnly({"01"});
        pDlg->accept();
    });
    ui->OnFileOpen();
    FlushEvents();
    auto* pView = dynamic_cast<CGzEditView*>(frame->activeView());
    ASSERT_NE(pView, nullptr);
    EXPECT_FALSE(RouteUpdate(frame->commandRoute(), PayrollCmd::CalculateColumns).enabled);
    QMenu menu;
    pView->PrepareContextMenu(menu);
    for (QAction* pAction : menu.actions())
        EXPECT_NE(pAction->data().toInt(), int(PayrollCmd::CalculateColumns));
}

namespace {
// Fifty employees in department 01 (codes 01 to 50, names 员工03 on), printed
// at twenty rows a page.
class GzEditViewTotalsTest : public GzEditViewTest
{
protected:
    void prepareYearFile(Database* pDb) override
    {
        GzEditViewTest::prepareYearFile(pDb);
        for (int i = 3; i <= 50; ++i) {
            const QString strCode = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE((GzMenRecord{strCode, "01", "1", "员工" + strCode, "", "01"}).Insert(pDb));
        }
    }

    // Sets the page's line spacing so that a printed page holds nRows rows.
    static bool setPrintedRows(CGzEditView* pView, int nRows)
    {
        QPrinter printer(QPrinter::HighResolution);
        PrintInfo info;
        info.m_pPrinter = &printer;
        for (int nSpacing = 1; nSpacing < 400; ++nSpacing) {
            pView->m_pageSet.PageRow = nSpacing;
            if (pView->preparePrinting(info) && pView->m_geometry.GetRowsPerPage(true) == nRows)
                return true;
        }
        return false;
    }

    // The text the view paints on the screen.
    QString screenText(CGzEditView* pView)
    {
        const QString strFile = dir.file(QStringLiteral("screen.pdf"));
        QWidget* pPort = pView->viewport();
        {
            QPdfWriter writer(strFile);
            writer.setResolution(pPort->logicalDpiX());
            writer.setPageMargins({});
            writer.setPageSize(QPageSize(pPort->size(), QPageSize::Point));
            pPort->render(&writer);
        }
        return PdfPages(strFile).join('\n');
    }

    static QRegularExpression beside(const QString& strLabel, const QString& strCount)
    {
        return QRegularExpression(strLabel + QStringLiteral("\\s+") + strCount + QStringLiteral("人"));
    }
};
} // namespace

TEST_F(GzEditViewTotalsTest, HeadCountsBesideTheTotalsWhenNamesAreShown)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(setPrintedRows(pView, 20));
    QStringList pages = print(pView);
    ASSERT_EQ(pages.size(), 3);
    // Without a name column the code column shows the names and the totals
    // rows carry the framework's labels.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("员工50")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("合计")) && pages[2].contains(QStringLiteral("累计")))
        << pages[2].toStdString();
    EXPECT_FALSE(pages[2].contains(QRegularExpression(QStringLiteral("\\d人")))) << pages[2].toStdString();

    CGzEditDoc* pDoc = pView->GzDoc();
    CQkFormTemplate stored = pDoc->Template();
    stored.m_arrColumns[pDoc->FindColumn(CGzEditDoc::KIND_NAME)].nType = CGzEditDoc::KIND_NAME + 100;
    ASSERT_TRUE(stored.SaveColumns());
    pDoc->closeDocument();
    FlushEvents();
    pView = openTable();
    ASSERT_NE(pView, nullptr);
    ASSERT_GE(pView->GzDoc()->FindShownColumn(CGzEditDoc::KIND_NAME), 0);
    ASSERT_TRUE(setPrintedRows(pView, 20));
    pages = print(pView);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(beside(QStringLiteral("合计"), "10"))) << pages[2].toStdString();
    EXPECT_TRUE(pages[2].contains(beside(QStringLiteral("累计"), "50"))) << pages[2].toStdString();
    EXPECT_TRUE(pages[0].contains(beside(QStringLiteral("合计"), "20")));
    EXPECT_TRUE(pages[0].contains(beside(QStringLiteral("累计"), "20")));

    const QString strScreen = screenText(pView);
    EXPECT_EQ(strScreen.count(beside(QStringLiteral("合计"), "50")), 1) << strScreen.toStdString();
    EXPECT_FALSE(strScreen.contains(QStringLiteral("累计")));
}

// Chinese typed through an input method into the remark column: the pinyin
// shows in the cell while composing, and a click ends it where it was typed.
class GzEditViewInputMethodTest : public GzEditViewTest
{
protected:
    void SetUp() override
    {
        GzEditViewTest::SetUp();
        if (HasFatalFailure())
            return;
        view = openTable();
        ASSERT_NE(view, nullptr);
        frame->activateWindow();
        view->setFocus();
        FlushEvents();
    }

    // The remark column's cell of a row, in the viewport.
    QRect remarkCell(int nRow) const
    {
        return view->m_geometry.GetCellRect(nRow, 6, "TEXT", false)
            .translated(-view->horizontalScrollBar()->value(), 0);
    }
    QString remark(int nRow) const { return view->m_edit.CellText(nRow, 6, "TEXT"); }
    QImage picture() const { return view->viewport()->grab().toImage(); }
    QRect caret() const
    {
        return static_cast<QWidget*>(view)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    }
    void press(const QPoint& pt)
    {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(pt), view->viewport()->mapToGlobal(QPointF(pt)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(pt), view->viewport()->mapToGlobal(QPointF(pt)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &up);
    }

    CGzEditView* view = nullptr;
};

TEST_F(GzEditViewInputMethodTest, ThePinyinShowsUnderlinedAtTheCaretUntilCommitted)
{
    press(remarkCell(0).center());
    ASSERT_EQ(view->m_edit.Current().nCol, 6);
    const QImage plain = picture();

    SendPreedit(view, QStringLiteral("nihaoma"));
    EXPECT_EQ(remark(0), QString()) << "the cell's text changes only on commit";
    const QImage composing = picture();
    EXPECT_TRUE(remarkCell(0).contains(ChangedArea(plain, composing)));
    EXPECT_GT(LongestNewDarkRun(plain, composing), 25) << "the composition is underlined";
    EXPECT_GT(caret().left(), remarkCell(0).left() + 25) << "the candidate window stands after the pinyin";

    SendCommit(view, QStringLiteral("你好吗"));
    EXPECT_EQ(remark(0), QStringLiteral("你好吗"));
    EXPECT_TRUE(view->IsModified());
    EXPECT_LT(LongestNewDarkRun(plain, picture()), 20) << "no underline after the commit";
}

// fcitx marks the pinyin with a highlight of its own: the composition keeps
// its underline under it, and neither reaches the cell's bottom line.
TEST_F(GzEditViewInputMethodTest, AHighlightedPinyinKeepsItsUnderlineClearOfTheCellsLine)
{
    press(remarkCell(0).center());
    const QImage plain = picture();
    const QColor light(255, 255, 160);
    QTextCharFormat highlight;
    highlight.setBackground(light);
    QInputMethodEvent event(QStringLiteral("nihaoma"), {{QInputMethodEvent::TextFormat, 0, 7, highlight},
                                                        {QInputMethodEvent::Cursor, 7, 1, {}}});
    QCoreApplication::sendEvent(view, &event);
    const QImage composing = picture();
    EXPECT_GT(LongestNewDarkRun(plain, composing), 25) << "the composition is underlined";
    const QRect cell = remarkCell(0);
    int nLowest = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)
            if (composing.pixelColor(x, y) == light)
                nLowest = y;
    EXPECT_GE(nLowest, cell.top()) << "the highlight shows";
    EXPECT_LT(nLowest, cell.bottom() - 1) << "the highlight ends above the underline and the line";
    SaveScreenshot(view->viewport(), "salary-pinyin.png");
}

TEST_F(GzEditViewInputMethodTest, APressElsewhereCommitsWhereThePinyinWasTyped)
{
    press(remarkCell(0).center());
    SendPreedit(view, QStringLiteral("nihao"));
    int nTold = 0;
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, view,
                     [&nTold] { ++nTold; });

    press(remarkCell(1).center());
    EXPECT_EQ(remark(0), QStringLiteral("nihao"));
    EXPECT_EQ(view->m_edit.Current().nRow, 1);
    EXPECT_GE(nTold, 1) << "the candidate window follows the caret at once";
    EXPECT_TRUE(remarkCell(1).contains(caret().center()));

    SendCommit(view, QStringLiteral("好"));
    EXPECT_EQ(remark(0), QStringLiteral("nihao"));
    EXPECT_EQ(remark(1), QStringLiteral("好"));
}

namespace {
// The salary table with formulas that read other data files.
class GzEditViewFormulaFileTest : public GzEditViewTest
{
protected:
    void setFormula(const QString& strCode, const QString& strName, const QString& strFormula, int nText = 0)
    {
        const GzColRecord item{strCode, strName, "1", strFormula, "0", nText};
        ASSERT_TRUE(item.Modify(strCode, app.YearFile().GetDatabase()));
    }
    // A keyed data file with the program's system and payroll tables.
    void makeDataFile(const QString& strPath)
    {
        Database made;
        ASSERT_TRUE(CreateDatabase(&made, strPath));
        app.CreateSystemTables(&made);
        GzTables::CreateTables(&made);
    }
    bool run(int nId) { return frame->executeCommand(nId); }
};

// Each entry's name, size and time of change.
QStringList listing(const QString& strFolder)
{
    QStringList entries;
    for (const QFileInfo& info :
         QDir(strFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries.append(info.fileName() + " " + QString::number(info.size()) + " " +
                       info.lastModified().toString(Qt::ISODateWithMs));
    return entries;
}
} // namespace

// Once the fault: an item formula gzb(...) naming a file without GzVal
// failed F5 with "表“GzVal”不存在！", then the same box stopped Ctrl+S and
// the close, so the typed values could only be thrown away.
TEST_F(GzEditViewFormulaFileTest, AFailingGzbNeitherBlocksTheSaveNorTheClose)
{
    const QString other = dir.file("other.gzd");
    {
        Database made;
        ASSERT_TRUE(CreateDatabase(&made, other));
        made.execute("CREATE TABLE T(A Long)");
    }
    setFormula("03", "应发合计", "#c1+#c02+gzb(\"01\",\"1\",\"01\",\"" + other + "\")");
    const QStringList failed{"查询语句出错！表“GzVal”不存在！"};
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    ASSERT_TRUE(run(PayrollCmd::CalculateColumns));
    EXPECT_EQ(rec.texts(), failed);

    rec.clear();
    type(pView, 1, 1, "4200");
    ASSERT_TRUE(run(Cmd::FileSave));
    EXPECT_EQ(rec.texts(), failed) << "the save's F5 reports once and the save goes on";
    EXPECT_EQ(stored(), QStringList({"01:01=6000", "02:01=4200"}));
    EXPECT_FALSE(pView->IsModified());

    rec.clear();
    type(pView, 1, 2, "300");
    rec.answer({Msg::IdYes});
    ASSERT_TRUE(run(Cmd::FileClose));
    FlushEvents();
    EXPECT_EQ(frame->activeView(), nullptr);
    EXPECT_EQ(rec.texts().count(failed[0]), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(stored(), QStringList({"01:01=6000", "02:01=4200", "02:02=300"}));
}

// Once the fault: naming a file in sql(), co(), gzb or gzz left an empty
// "<file>.lock" beside it, wherever the program could write.
TEST_F(GzEditViewFormulaFileTest, AFormulaLeavesTheFoldersOfTheFilesItNamesAsTheyWere)
{
    for (const bool bWritable : {true, false}) {
        SCOPED_TRACE(bWritable ? "writable folder" : "read-only folder");
        const QString folder = dir.file(bWritable ? "open" : "closed");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString named = folder + "/named.gzd";
        makeDataFile(named);
        ASSERT_TRUE(QFile::setPermissions(folder, bWritable
                                                      ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      : QFile::ReadOwner | QFile::ExeOwner));
        const QString file = ",\"" + named + "\")";
        setFormula("03", "应发合计",
                   "#c1+#c02+sql(\"select count(*)+7 from GzVal\",0" + file + "+gzb(\"01\",\"1\",\"01\"" +
                       file + "+gzz(\"01\",\"1\",\"01\"" + file);
        setFormula("06", "备注", "co(0" + file, 1);
        const QStringList before = listing(folder);
        CGzEditView* pView = openTable();
        ASSERT_NE(pView, nullptr);
        type(pView, 0, 1, "6000");
        ASSERT_TRUE(run(PayrollCmd::CalculateColumns));
        EXPECT_EQ(rec.texts(), QStringList());
        EXPECT_EQ(pView->GzDoc()->CellText(0, 3), "6007");
        pView->GzDoc()->closeDocument();
        FlushEvents();
        EXPECT_EQ(listing(folder), before);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        rec.clear();
    }
}
