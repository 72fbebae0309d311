// The salary table road in the main window: the entry of the template list,
// dialog 910, typing amounts, F5, saving, opening again and printing.
#include "GzEditViewFixture.h"
#include "shell/ui/AdminDlgFixture.h"

#include "common/DbAccess.h"
#include "common/QkCommandIds.h"
#include "common/QkLogTask.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzTables.h"
#include "payroll/PayrollCommandIds.h"
#include "forms/FormCommandIds.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/CommandIds.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/FontFromLogFont.h"
#include "common/ui/AppPrinter.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintPreviewWindow.h"
#include "payroll/ui/GzSumParamDlg.h"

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
#include <QStatusBar>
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

// Regression: 打印 in a 套打预览 printed the whole form (title, column header,
// grid and 合计) over the pre-printed forms, not the overlay it had shown.
TEST_F(GzEditViewTest, PrintFromAnOverlayPreviewPrintsTheOverlay)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    const QString strFile = dir.file(QStringLiteral("overlay.pdf"));
    AppPrinter::Instance().SelectPdfFile(strFile);
    const PrintDialogHandler previous = SetPrintDialogHandler([](QPrinter&, PrintRange&) { return true; });
    WhenModal<PrintPreviewWindow>(
        [](PrintPreviewWindow* pWindow) { pWindow->done(PrintPreviewWindow::PrintChosen); });
    pView->onCommand(FormCmd::OverlayPreview);
    SetPrintDialogHandler(previous);
    const QString strText = PdfPages(strFile).join('\n');
    EXPECT_TRUE(strText.contains("6000")) << strText.toStdString();
    for (const char* part : {"工资表", "合计"})
        EXPECT_FALSE(strText.contains(QString::fromUtf8(part))) << part << "\n" << strText.toStdString();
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
    EXPECT_TRUE(GzMenRecord::Delete("01", "02", &other));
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

// A column kept in a layout from the year the file was made from, of a
// number no item of the format has, takes no typing: once what it took was
// stored under no item, and the next item of that number showed it.
TEST_F(GzEditViewTest, AColumnOfNoItemTakesNoTyping)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    pView->GzDoc()->closeDocument();
    FlushEvents();
    app.YearFile().GetDatabase()->execute("Delete From gzCol Where KNO In ('02','06')");
    pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    type(pView, 0, 2, "800");
    type(pView, 0, 6, "ab");
    EXPECT_EQ(cells(pView), QStringList({"01|6000|||||", "02||||||"}));
    ASSERT_TRUE(pView->GzDoc()->save());
    EXPECT_EQ(stored(), QStringList({"01:01=6000", "01:03=6000", "01:04=30", "01:05=5970"}));
}

// A salary table lists the month's employees and takes no other rows: its
// blank-row commands are greyed, in the menu route and in the context menu.
TEST_F(GzEditViewTest, SalaryTableOffersNoBlankRows)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    pView->SetCurrentCell(0, 1, 0, "TEXT");
    QMenu menu;
    pView->PrepareContextMenu(menu);
    for (const int nId : {int(FormCmd::InsertRowBefore), int(FormCmd::InsertRowAfter)}) {
        EXPECT_FALSE(RouteUpdate(frame->commandRoute(), nId).enabled) << nId;
        for (QAction* pAction : menu.actions())
            if (pAction->data().toInt() == nId)
                EXPECT_FALSE(pAction->isEnabled()) << nId;
    }
    EXPECT_TRUE(RouteUpdate(frame->commandRoute(), Cmd::EditReplace).enabled);
    pView->onCommand(FormCmd::InsertRowAfter);
    EXPECT_EQ(pView->GzDoc()->Rows().size(), 2);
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

// Once the fault: the current cell of the code column showed the raw code
// where the rest of the column shows the names.
TEST_F(GzEditViewTotalsTest, TheCurrentCodeCellShowsTheNameAsTheOthersDo)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    CGzEditDoc* pDoc = pView->GzDoc();
    const int nCode = pDoc->FindShownColumn(CGzEditDoc::KIND_CODE);
    ASSERT_GE(nCode, 0);
    ASSERT_LT(pDoc->FindShownColumn(CGzEditDoc::KIND_NAME), 0);
    int nRow = 0;
    while (nRow < pDoc->Rows().size() && pDoc->CellText(nRow, nCode) != "05")
        ++nRow;
    ASSERT_LT(nRow, pDoc->Rows().size());
    pView->SetCurrentCell(nRow, nCode, 0, QStringLiteral("TEXT"));
    const QStringList words = screenText(pView).split(QRegularExpression(QStringLiteral("\\s+")));
    EXPECT_TRUE(words.contains(QStringLiteral("员工05"))) << words.join(' ').toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("05"))) << words.join(' ').toStdString();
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
    EXPECT_LT(nLowest, cell.bottom()) << "the highlight stays in the cell";
    SaveScreenshot(view->viewport(), "salary-pinyin.png");
}

// Regression: with the input method's real formats the underline merged
// with the cell (it lay on the highlight's last row, in white) and a low row
// cut the descenders.
TEST_F(GzEditViewInputMethodTest, ThePinyinShowsWholeAndUnderlinedInTheRealFormatsAtEveryRowHeight)
{
    const QString strPinyin = QStringLiteral("gongzi");
    for (const int nSpacing : {view->m_pageSet.PageRow, 0}) {
        view->m_pageSet.PageRow = nSpacing;
        view->UpdateScrollSizes();
        for (const RealPreeditFormat& format : RealPreeditFormats()) {
            SCOPED_TRACE(QStringLiteral("%1, spacing %2")
                             .arg(QString::fromUtf8(format.name))
                             .arg(nSpacing)
                             .toStdString());
            press(remarkCell(0).center());
            const QImage plain = picture();
            SendFormattedPreedit(view, strPinyin, format.formats);
            const QFont font = FontFromLogFont(view->m_geometry.GetRegionFont("TEXT", false),
                                               view->m_geometry.FontHeight("TEXT", false));
            const int nHeight = QFontMetrics(font).height();
            ExpectCompositionWhole(plain, picture(), remarkCell(0).adjusted(0, -nHeight, 0, nHeight), font,
                                   strPinyin, format, caret());
            SendPreedit(view, QString());
            EXPECT_EQ(remark(0), QString());
        }
    }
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
    const QStringList failed{"工资项目“应发合计”的公式：查询语句出错！表“GzVal”不存在！"};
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

// Regression: Escape kept a typed amount, "1e3" became 13 without a word,
// and an edit undone with Ctrl+Z still asked to be saved on closing.
TEST_F(GzEditViewTest, RefusedKeysSayWhyAndEscapeAndUndoLeaveTheTableUnmodified)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    CGzEditDoc* pDoc = pView->GzDoc();
    pView->setFocus();
    const struct
    {
        const char* typed;
        int nCol;
        const char* cell;
        const char* status;
    } refusals[] = {{"1e3", 1, "13", "“e”不能输入此栏"}, {"abc", 2, "", "“c”不能输入此栏"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        pView->frame()->statusBar()->clearMessage();
        type(pView, 1, r.nCol, QString::fromUtf8(r.typed));
        EXPECT_EQ(pDoc->CellText(1, r.nCol), QString::fromUtf8(r.cell));
        EXPECT_EQ(pView->frame()->statusBar()->currentMessage(), QString::fromUtf8(r.status));
    }
    EXPECT_TRUE(rec.texts().isEmpty()) << "a word, not a box";
    ASSERT_TRUE(pDoc->save());

    pView->SetCurrentCell(0, 1, 0, "TEXT");
    for (const QChar ch : QStringLiteral("500"))
        key(pView, Qt::Key_unknown, ch);
    EXPECT_TRUE(pDoc->isModified());
    key(pView, Qt::Key_Escape);
    EXPECT_EQ(pDoc->CellText(0, 1), QString());
    EXPECT_FALSE(pDoc->isModified()) << "Escape takes the cell back as it was entered";

    type(pView, 0, 2, "800");
    EXPECT_TRUE(pDoc->isModified());
    for (int i = 0; i < 3; ++i)
        RouteCommand(frame->commandRoute(), Cmd::EditUndo);
    EXPECT_EQ(pDoc->CellText(0, 2), QString());
    EXPECT_FALSE(pDoc->isModified());
    RouteCommand(frame->commandRoute(), Cmd::EditRedo);
    EXPECT_TRUE(pDoc->isModified()) << "a redo is an edit again";
    RouteCommand(frame->commandRoute(), Cmd::EditUndo);
    EXPECT_TRUE(pDoc->saveModified());
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

namespace {
// Operator 103 keeps the salary tables (0604, 0605) and no other payroll right.
class PayrollRightsTest : public GzEditViewTest
{
protected:
    void prepareYearFile(Database* pDb) override
    {
        GzEditViewTest::prepareYearFile(pDb);
        pDb->execute("Insert Into OPR(OPNO,NA,PSD) Values('103','出纳','')");
        for (const char* right : {"0604", "0605"})
            pDb->execute("Insert Into PWR(OPNO,PWR) Values('103',?)", {QString::fromLatin1(right)});
    }
    void loginAs(const QString& strOperator)
    {
        app.YearFile().Close();
        login(strOperator);
        ui->TemplateList()->Refresh();
    }
    // The class of the dialog shown while run runs, cancelled; "" when none.
    static QString dialogOf(const std::function<void()>& run)
    {
        QString strShown;
        ModalScript script({[&strShown](QDialog* pDialog) {
            strShown = QString::fromLatin1(pDialog->metaObject()->className());
            pDialog->reject();
        }});
        run();
        FlushEvents();
        EXPECT_EQ(script.unexpected(), 0);
        return strShown;
    }
};
} // namespace

// Every way to a salary document asks the entry's right and says so when the
// operator lacks it; the month copy offered by dialog 910 asks the right of
// the month copy command.
TEST_F(PayrollRightsTest, EveryWayToADocumentAsksTheSameRight)
{
    CQkTemplateList* pList = ui->TemplateList();
    const struct
    {
        const char* name;
        std::function<void()> go;
    } ways[] = {
        {"double-click", [pList] { pList->OnOpenItem(); }},
        {"Enter",
         [pList] {
             pList->currentView()->setFocus();
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(pList->currentView(), &enter);
         }},
        {"Ctrl+O, 文件→打开", [this] { frame->executeCommand(Cmd::FileOpen); }},
    };
    const struct
    {
        const char* op;
        int nFlag;
        const char* dialog; // "" when refused
    } cases[] = {
        {"102", 145, "CGzDeptMonthDlg"},
        {"102", 147, "CGzSumParamDlg"},
        {"103", 145, "CGzDeptMonthDlg"},
        {"103", 147, ""},
    };
    for (const auto& c : cases) {
        loginAs(QString::fromLatin1(c.op));
        for (const auto& way : ways) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                             .arg(QString::fromLatin1(c.op))
                             .arg(c.nFlag)
                             .arg(QString::fromUtf8(way.name))
                             .toStdString());
            rec.clear();
            pList->SelectRow(ui->GetEntryPosition(c.nFlag, 0), true);
            EXPECT_EQ(dialogOf(way.go), QString::fromLatin1(c.dialog));
            const QStringList refusal{QStringLiteral("您没有使用“工资汇总表”的权限！")};
            EXPECT_EQ(rec.texts(), *c.dialog ? QStringList() : refusal);
        }
    }

    // The copy of a month into an empty month: 0607, in dialog 910 as in the settings menu.
    for (const char* op : {"102", "103"}) {
        SCOPED_TRACE(op);
        loginAs(QString::fromLatin1(op));
        const bool bRight = QString::fromLatin1(op) == "102";
        EXPECT_EQ(enabled(PayrollCmd::CopyPastMonth), bRight);
        rec.clear();
        rec.answer({Msg::IdNo});
        pList->SelectRow(ui->GetEntryPosition(145, 0), true);
        WhenModal<CGzDeptMonthDlg>([](CGzDeptMonthDlg* pDlg) {
            pDlg->deptList()->SelectOnly({"01"});
            pDlg->monthBox()->setCurrentIndex(pDlg->monthBox()->findText("02"));
            pDlg->accept();
            pDlg->reject();
        });
        ui->OnFileOpen();
        FlushEvents();
        EXPECT_EQ(rec.texts(),
                  bRight ? QStringList{QStringLiteral("02月的员工表尚未生成，需要从01月份复制工资信息吗？")}
                         : QStringList{QStringLiteral("被选部门无此格式的工资表！")});
        EXPECT_EQ(QueryScalarInt(app.YearFile().GetDatabase(), "Select Count(*) From GzMen Where TT='02'"),
                  0);
    }
}

// Once the fault: the department list of dialog 910 added, changed and
// deleted departments for an operator without the right of 部门和员工.
TEST_F(PayrollRightsTest, TheDepartmentListOfADocumentsDialogFollowsTheRights)
{
    CQkTemplateList* pList = ui->TemplateList();
    for (const char* op : {"103", "102"}) {
        SCOPED_TRACE(op);
        loginAs(QString::fromLatin1(op));
        Database* pDb = app.YearFile().GetDatabase();
        if (QueryScalarInt(pDb, "Select Count(*) From gzDw Where KNO='02'") == 0)
            ASSERT_TRUE((GzDwRecord{"02", "二车间"}).Insert(pDb));
        const bool bRight = QString::fromLatin1(op) == "102";
        pList->SelectRow(ui->GetEntryPosition(146, 0), true);
        bool bShown = false;
        WhenModal<CGzDeptMonthDlg>([bRight, &bShown](CGzDeptMonthDlg* pDlg) {
            bShown = true;
            CGzDeptList* pDepts = pDlg->deptList();
            pDepts->SelectOnly({"02"});
            for (int nId : {int(QkCmd::NewItem), int(QkCmd::ModifyItem), int(QkCmd::DeleteItem)})
                EXPECT_EQ(pDepts->IsCommandAllowed(nId), bRight) << nId;
            pDepts->OnDeleteItem();
            pDlg->reject();
        });
        ui->OnFileOpen();
        FlushEvents();
        EXPECT_TRUE(bShown);
        EXPECT_EQ(QueryScalarInt(pDb, "Select Count(*) From gzDw Where KNO='02'"), bRight ? 0 : 1);
    }
}

// Regression: Ctrl+N asked to save, closed the table and opened nothing, the
// salary tables taking no new documents.
TEST_F(GzEditViewTest, CtrlNKeepsTheSalaryTableOpen)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    EXPECT_FALSE(enabled(Cmd::FileNew));
    PressKey(frame.get(), Qt::Key_N, Qt::ControlModifier);
    frame->executeCommand(Cmd::FileNew);
    FlushEvents();
    EXPECT_EQ(frame->activeView(), pView);
    EXPECT_EQ(pView->GzDoc()->CellText(0, 1), "6000");
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
    EXPECT_TRUE(enabled(Cmd::FileOpen)) << "打开 still reopens the entry";
}

// Regression: Ctrl+O offered month 01 and no department, the choice having
// been looked up under the format's number instead of where the close filed it.
TEST_F(GzEditViewTest, CtrlOOffersTheChoiceTheTableWasOpenedWith)
{
    ASSERT_NE(openTable(), nullptr);
    int nSelected = -1;
    WhenModal<CGzDeptMonthDlg>([&](CGzDeptMonthDlg* pDlg) {
        nSelected = pDlg->deptList()->GetSelectedCount();
        pDlg->reject();
    });
    frame->executeCommand(Cmd::FileOpen);
    FlushEvents();
    EXPECT_EQ(nSelected, 1);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

// Regression: Ctrl+S while composing stored the raw pinyin ("gong zi"): the
// Ctrl that a keyboard sends on its own before the S committed it, and the
// save's wait box took the focus, when fcitx5 commits its composition as it
// stands.
TEST_F(GzEditViewInputMethodTest, SavingWhileComposingStoresNoPinyin)
{
    press(remarkCell(0).center());
    const QString strPinyin = QStringLiteral("gong zi");
    SendPreedit(view, strPinyin);
    bool bComposing = true;
    const QMetaObject::Connection fcitx =
        QObject::connect(qApp, &QGuiApplication::focusObjectChanged, view, [&](QObject* pNow) {
            if (bComposing && pNow != view) {
                bComposing = false;
                SendCommit(view, strPinyin);
            }
        });
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(view, &ctrl);
    PressKey(frame.get(), Qt::Key_S, Qt::ControlModifier);
    FlushEvents();
    QObject::disconnect(fcitx);
    EXPECT_FALSE(stored().join(' ').contains(QStringLiteral("gong"))) << stored().join(' ').toStdString();
    EXPECT_FALSE(view->IsModified());
    ASSERT_TRUE(bComposing) << "the focus stayed in the cell";
    SendCommit(view, QStringLiteral("工资"));
    EXPECT_EQ(remark(0), QStringLiteral("工资")) << "the composition goes on after the save";
}

// Regression: F5 on a formula with a function the evaluator lacks said only
// "IIF(…):函数名出错！", leaving the clerk to search every item.
TEST_F(GzEditViewTest, AFailingItemFormulaIsNamedByItsItem)
{
    app.YearFile().GetDatabase()->execute("Update gzCol Set FLA='2:IIF(#c3>0,#c3,0)' Where KNO='05'");
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    pView->onCommand(PayrollCmd::CalculateColumns);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith(QStringLiteral("工资项目“实发合计”的公式：")))
        << rec.texts()[0].toStdString();
    EXPECT_TRUE(rec.texts()[0].contains(QStringLiteral("函数名出错"))) << rec.texts()[0].toStdString();
}
