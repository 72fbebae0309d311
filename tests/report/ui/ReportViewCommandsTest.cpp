#include "ReportFile.h"
#include "ReportInvariants.h"

#include "common/ui/AppPrinter.h"
#include "common/ui/CalculatorHook.h"
#include "common/ui/QkEdit.h"
#include "formula/ui/CalculatorDlg.h"
#include "formula/ui/VariablesDlg.h"
#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/ui/MainFrame.h"
#include "report/BbCommandIds.h"
#include "report/BbPagination.h"
#include "report/QkbbDoc.h"
#include "report/ReportCommandRules.h"
#include "report/ReportPassword.h"
#include "forms/ui/QkSaveAsDlg.h"
#include "report/ui/BbConfirmPasswordDlg.h"
#include "report/ui/BbPageSetupDlg.h"
#include "report/ui/BbSetPasswordDlg.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbView.h"

#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/StoredPassword.h"
#include "support/XlsxReader.h"
#include "support/TestPrintServer.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintPreviewWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFontDatabase>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTimer>

#include <memory>

#include <functional>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {
// The table lines of a printed page: how many runs of dark pixel columns
// (rows) reach at least half as far as the longest one. Only lines may be
// dark on the page.
QPair<int, int> TableLines(const QImage& page)
{
    QList<int> cols(page.width()), rows(page.height());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160) {
                ++cols[x];
                ++rows[y];
            }
    const auto runs = [](const QList<int>& counts) {
        const int nLongest = counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end());
        int n = 0;
        bool bInside = false;
        for (const int k : counts) {
            const bool bLine = k > 0 && 2 * k >= nLongest;
            n += bLine && !bInside;
            bInside = bLine;
        }
        return n;
    };
    return {runs(cols), runs(rows)};
}
} // namespace

// The report window's 填制 commands, page setup and printing.
class ReportViewCommandsTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        InstallCalculator(); // as the program does at start-up
        pTemplate = new CQkbbDocTemplate([this] { return &db; });
        main.addDocumentTemplate(pTemplate);
        main.resize(900, 700);
        main.show();
    }

    void TearDown() override
    {
        if (pDoc)
            pDoc->closeDocument();
        SetCalculatorRunner({});
        ReportFileTest::TearDown();
    }

    // Opens report 1, or its child table strSub saved beside it.
    void open(CQkbbData data, bool bReadOnly = false, const QString& strSub = {})
    {
        if (!bKeepNumberFormats)
            data.arrNumFormat.fill(BbPair{-1, -1}, data.CellCount());
        ASSERT_TRUE(data.SaveToDatabase(1, QString(), false, &db));
        if (!strSub.isEmpty()) {
            ASSERT_TRUE(data.SaveToDatabase(1, strSub, false, &db));
        }
        pDoc = pTemplate->OpenReportDocument({QString(), 1, 1, strSub, bReadOnly, true});
        ASSERT_NE(pDoc, nullptr);
        auto* pFrame = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pDoc).value(0));
        ASSERT_NE(pFrame, nullptr);
        pView = pFrame->Panes().value(0);
        ASSERT_NE(pView, nullptr);
    }

    // Runs f on the next modal dialog, then the command. A wait box the
    // command shows first lets the timers run before the dialog is up: the
    // dialog is looked for until it is.
    void command(int nId, std::function<void(QWidget*)> f)
    {
        auto pSeen = std::make_shared<bool>(false);
        auto pAnswer = std::make_shared<std::function<void()>>();
        // Looked for by time, not by count: on a busy machine the command's
        // wait box turns the event loop many times before its dialog is up.
        const QDeadlineTimer deadline(60'000);
        *pAnswer = [f, pSeen, deadline, pWeak = std::weak_ptr(pAnswer)] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal) {
                if (const auto pAgain = pWeak.lock(); pAgain && !deadline.hasExpired())
                    QTimer::singleShot(5, *pAgain);
                return;
            }
            *pSeen = true;
            f(pModal);
        };
        QTimer::singleShot(0, *pAnswer);
        pView->onCommand(nId);
        EXPECT_TRUE(*pSeen) << "command " << nId << " opened its dialog";
        QCoreApplication::processEvents(); // a timer left unanswered fires here, not in a later test
    }

    static void accept(QWidget* pDlg) { qobject_cast<QDialog*>(pDlg)->accept(); }

    // Runs f on the print preview, its pages fitted into the window, then closes it.
    void preview(std::function<void(PrintPreviewWindow*, QPrintPreviewWidget*)> f)
    {
        command(Cmd::FilePrintPreview, [f](QWidget* pDlg) {
            auto* pWindow = qobject_cast<PrintPreviewWindow*>(pDlg);
            ASSERT_NE(pWindow, nullptr);
            pWindow->previewWidget()->fitInView();
            QCoreApplication::processEvents();
            f(pWindow, pWindow->previewWidget());
            pWindow->reject();
        });
    }

    static QAction* previewAction(PrintPreviewWindow* pWindow, const QString& strText)
    {
        for (QAction* pAction : pWindow->findChild<QToolBar*>()->actions())
            if (pAction->text() == strText)
                return pAction;
        return nullptr;
    }

    void saveAs(const QString& strFile)
    {
        command(Cmd::FileSaveAs, [strFile](QWidget* p) {
            auto* pDlg = qobject_cast<CQkSaveAsDlg*>(p);
            ASSERT_NE(pDlg, nullptr);
            pDlg->setOption(QFileDialog::DontConfirmOverwrite);
            pDlg->selectFile(strFile);
            static_cast<QDialog*>(pDlg)->accept();
        });
    }

    bool bKeepNumberFormats = false;

    const QByteArray& cell(int nCol, int nRow) const
    {
        return pDoc->Data().arrCellText[nCol + nRow * pDoc->Data().nColNum];
    }

    // Twelve columns: a fixed one of 200 on each side of ten body columns of
    // 300; eight rows of 60: two fixed on top, one at the bottom.
    static CQkbbData printedReport()
    {
        CQkbbData data = makeReport(8, 12);
        data.arrColWidth.first() = data.arrColWidth.last() = 200;
        for (int c = 1; c <= 10; ++c)
            data.arrColWidth[c] = 300;
        return data;
    }

    QStringList printToPdf()
    {
        const QString strFile = dir.file(QStringLiteral("report%1.pdf").arg(++nPrints));
        AppPrinter::Instance().SelectPdfFile(strFile);
        pView->onCommand(Cmd::FilePrintDirect);
        return PdfPages(strFile);
    }

    // The vertical and horizontal table lines of every page printed.
    QList<QPair<int, int>> printedLines()
    {
        const int nPages = int(printToPdf().size());
        const QString strFile = dir.file(QStringLiteral("report%1.pdf").arg(nPrints));
        QList<QPair<int, int>> lines;
        for (int nPage = 1; nPage <= nPages; ++nPage)
            lines.append(TableLines(PdfPageImage(strFile, nPage, 150)));
        return lines;
    }

    MainFrame main;
    CQkbbDocTemplate* pTemplate = nullptr;
    CQkbbDoc* pDoc = nullptr;
    CQkbbView* pView = nullptr;
    int nPrints = 0;
};

TEST_F(ReportViewCommandsTest, VariablesConfirmedUnchangedLeaveTheReportUnmodified)
{
    open(makeReport(2, 2));
    command(43119, [](QWidget* p) {
        ASSERT_NE(qobject_cast<CVariablesDlg*>(p), nullptr);
        accept(p);
    });
    EXPECT_FALSE(pDoc->isModified());
}

TEST_F(ReportViewCommandsTest, PasswordsChangeOnlyWhenTyped)
{
    open(makeReport(2, 2));
    {
        const TestEdit edit(*pDoc, {});
        edit.Data().sWritePsd = QuickStoredPassword(QStringLiteral("w1"));
        edit.Data().sReadPsd = QuickStoredPassword(QStringLiteral("r1"));
    }
    const QString write = pDoc->Data().sWritePsd;
    command(43324, [](QWidget* p) { p->findChild<QPushButton*>(QStringLiteral("1055"))->click(); });
    EXPECT_FALSE(pDoc->isModified());
    EXPECT_EQ(pDoc->Data().sWritePsd, write);

    command(43324, [](QWidget* p) {
        auto* pRead = p->findChild<CQkEdit*>(QStringLiteral("1054"));
        pRead->selectAll();
        for (const QChar c : QStringLiteral("r2")) {
            QKeyEvent event(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(pRead, &event);
        }
        QTimer::singleShot(0, [] {
            QWidget* pConfirm = QApplication::activeModalWidget();
            pConfirm->findChild<CQkEdit*>(QStringLiteral("1057"))->setText(QStringLiteral("r2"));
            accept(pConfirm);
        });
        p->findChild<QPushButton*>(QStringLiteral("1055"))->click();
    });
    EXPECT_TRUE(pDoc->isModified());
    EXPECT_TRUE(CheckReportPassword(pDoc->Data().sReadPsd, QStringLiteral("r2")));
    EXPECT_TRUE(CheckReportPassword(pDoc->Data().sWritePsd, QStringLiteral("w1")));
}

// Enter in the write field, then in the read field, reaches 确认; the next
// Enter confirms. Regression: the third Enter pressed 取消 and no password
// was set.
TEST_F(ReportViewCommandsTest, NewPasswordsAreSetWithTheEnterKeyAlone)
{
    open(makeReport(2, 2));
    const auto press = [](QWidget* pDlg, int nKey, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, nKey, Qt::NoModifier, text);
        QApplication::sendEvent(pDlg->focusWidget(), &event);
    };
    QString focused;
    command(43324, [&](QWidget* p) {
        QApplication::setActiveWindow(p);
        for (const char* typed : {"w1", "r1"}) {
            for (const char c : QByteArray(typed))
                press(p, QChar(c).toUpper().unicode(), QString(QChar(c)));
            press(p, Qt::Key_Return);
        }
        focused = p->focusWidget()->objectName();
        QTimer::singleShot(0, [] {
            auto* pConfirm = qobject_cast<CBbConfirmPasswordDlg*>(QApplication::activeModalWidget());
            if (!pConfirm)
                return;
            pConfirm->findChild<CQkEdit*>(QStringLiteral("1045"))->setText(QStringLiteral("w1"));
            pConfirm->findChild<CQkEdit*>(QStringLiteral("1057"))->setText(QStringLiteral("r1"));
            accept(pConfirm);
        });
        press(p, Qt::Key_Return);
    });
    EXPECT_EQ(focused, "1055");
    EXPECT_TRUE(CheckReportPassword(pDoc->Data().sWritePsd, QStringLiteral("w1")));
    EXPECT_TRUE(CheckReportPassword(pDoc->Data().sReadPsd, QStringLiteral("r1")));
}

TEST_F(ReportViewCommandsTest, CalculatorStartsWithTheSumSendsAndUndoes)
{
    open(makeReport(2, 3));
    SetCellText(*pDoc, 0, 0, "1\x01");
    SetCellText(*pDoc, 1, 0, "2\x01");
    SetCellText(*pDoc, 2, 0, "x\x01");
    SetCellText(*pDoc, 0, 1,
                "old\x01"
                "f\x01"
                "a");
    {
        const TestEdit edit(*pDoc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        edit.Data().rectSel = {0, 0, 2, 0};
    }
    QString strStart;
    command(43002, [&strStart](QWidget* p) {
        auto* pCalc = qobject_cast<CCalculatorDlg*>(p);
        strStart = pCalc->ExpressionEdit()->text();
        pCalc->reject();
    });
    EXPECT_EQ(strStart, "1+2");

    {
        const TestEdit edit(*pDoc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_NONE;
        edit.Data().nCurCol = 0;
        edit.Data().nCurRow = 1;
    }
    command(43002, [](QWidget* p) {
        auto* pCalc = qobject_cast<CCalculatorDlg*>(p);
        EXPECT_TRUE(pCalc->ExpressionEdit()->text().isEmpty());
        pCalc->ExpressionEdit()->setText(QStringLiteral("6*7"));
        pCalc->OnSend();
    });
    EXPECT_EQ(cell(0, 1), "42\x01"
                          "f\x01"
                          "a");
    ASSERT_TRUE(pDoc->UndoRedo(true));
    EXPECT_EQ(cell(0, 1), "old\x01"
                          "f\x01"
                          "a");
}

TEST_F(ReportViewCommandsTest, CalculatorOnAReadOnlyReportCannotSend)
{
    open(makeReport(2, 2), true);
    const QByteArray before = cell(0, 0);
    command(43002, [](QWidget* p) {
        auto* pCalc = qobject_cast<CCalculatorDlg*>(p);
        EXPECT_FALSE(pCalc->SendButton()->isEnabled() && pCalc->SendButton()->isVisible());
        pCalc->ExpressionEdit()->setText(QStringLiteral("1"));
        pCalc->OnSend();
        pCalc->reject();
    });
    EXPECT_EQ(cell(0, 0), before);
}

TEST_F(ReportViewCommandsTest, PageSetupConfirmedUnchangedStillMarksTheReportModified)
{
    open(makeReport(4, 4), true);
    CommandState state;
    state.id = Cmd::FilePageSetup;
    ASSERT_TRUE(pView->onUpdateCommand(Cmd::FilePageSetup, state));
    EXPECT_TRUE(state.enabled) << "a read-only report too";
    pDoc->closeDocument();
    open(makeReport(4, 4));
    command(Cmd::FilePageSetup, [](QWidget* p) {
        ASSERT_NE(qobject_cast<CBbPageSetupDlg*>(p), nullptr);
        accept(p);
    });
    EXPECT_TRUE(pDoc->isModified());
}

TEST_F(ReportViewCommandsTest, PagesPrintAcrossFirstWithTheirNumbers)
{
    CQkbbData data = printedReport();
    data.arrRowBreaks = {3};
    data.arrCellText[0] = "p\x14/\x15\x01";
    open(data);
    QStringList pages = printToPdf();
    ASSERT_EQ(pages.size(), 6);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("p3/6")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("2,9")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("3,10")));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("4,9"))) << "the break ends the page after row 3";
    EXPECT_TRUE(pages[2].contains(QStringLiteral("0,11"))) << "the fixed columns on every page";
    EXPECT_TRUE(pages[5].contains(QStringLiteral("6,10")));

    TestEdit(*pDoc, {}).Data().bIsRowFirst = 1; // 先栏后行: down first
    pages = printToPdf();
    ASSERT_EQ(pages.size(), 6);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("4,1")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("2,5")));
}

// Regression: hidden columns or rows after a break printed a page of only
// the fixed ones and counted it in the page total; row by row, a hidden row
// printed its own copy of the fixed rows around nothing.
TEST_F(ReportViewCommandsTest, HiddenColumnsAndRowsPrintNoPageOfTheirOwn)
{
    CQkbbData data = printedReport();
    data.arrColBreaks = {8};
    data.arrColWidth[9] = data.arrColWidth[10] = 0;
    data.arrRowBreaks = {3, 5};
    data.arrRowHeight[6] = 0;
    data.arrCellText[0] = "p\x14/\x15\x01";
    open(data);
    QStringList pages = printToPdf();
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[3].contains(QStringLiteral("p4/4")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("5,8")));

    pDoc->TogglePrintByRow();
    pages = printToPdf();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].count(QStringLiteral("0,2")), 4) << "a group for each shown body row";
}

// Regression: a page whose last column or row was hidden printed its table
// open on the right or at the bottom: only a hidden one carried the closing line.
TEST_F(ReportViewCommandsTest, APageClosesItsTableAtItsLastShownColumnAndRow)
{
    struct Case
    {
        const char* name;
        BbRect fixed;
        QList<int> hiddenCols, hiddenRows, colBreaks;
        QList<QPair<int, int>> lines; // vertical and horizontal, page by page
    };
    const Case cases[] = {
        {"nothing hidden", {0, 0, 0, 0}, {}, {}, {}, {{5, 4}}},
        {"the last column and row", {0, 0, 0, 0}, {3}, {2}, {}, {{4, 3}}},
        {"a column before a break", {0, 0, 0, 0}, {1}, {}, {1}, {{2, 4}, {3, 4}}},
        {"the fixed right column and bottom row", {0, 0, 1, 1}, {3}, {2}, {}, {{4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQkbbData data = makeReport(3, 4);
        data.arrCellText.fill("\x01\x01");
        data.rectStatic = c.fixed;
        for (const int nCol : c.hiddenCols)
            data.arrColWidth[nCol] = 0;
        for (const int nRow : c.hiddenRows)
            data.arrRowHeight[nRow] = 0;
        data.arrColBreaks = c.colBreaks;
        open(data);
        EXPECT_EQ(printedLines(), c.lines);
        pDoc->closeDocument();
        pDoc = nullptr;
    }
}

// Regression: the dialog proposed the file of the report printed before.
TEST_F(ReportViewCommandsTest, PrintingToAFileProposesTheReportsOwnName)
{
    AppPrinter::Instance().SelectPdfFile(dir.file(QStringLiteral("earlier.pdf")));
    QStringList proposed;
    const PrintDialogHandler previous = SetPrintDialogHandler([&proposed](QPrinter& printer, PrintRange&) {
        proposed << printer.outputFileName();
        return true;
    });
    for (const QString& name : {QStringLiteral("收入表"), QStringLiteral("支出/表")}) {
        if (pDoc)
            pDoc->closeDocument();
        CQkbbData data = printedReport();
        data.sNa = name;
        open(data);
        pView->onCommand(Cmd::FilePrint);
    }
    SetPrintDialogHandler(previous);
    // The file chosen in the printer setup first; then, not the file printed
    // last, the report's own name in its folder.
    EXPECT_EQ(proposed, QStringList({dir.file(QStringLiteral("earlier.pdf")),
                                     dir.file(QStringLiteral("支出_表.pdf"))}));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("支出_表.pdf"))));
}

// Regression: before any file was chosen, Qt proposed the report's name as
// it stands, its "/" a folder that is not there ("不可写入").
TEST_F(ReportViewCommandsTest, TheFirstPrintToAFileProposesTheNameInTheHomeFolder)
{
    AppPrinter::Instance().SelectPdfFile(QString());
    QString proposed;
    const PrintDialogHandler previous = SetPrintDialogHandler([&proposed](QPrinter& printer, PrintRange&) {
        proposed = printer.outputFileName();
        return false;
    });
    CQkbbData data = printedReport();
    data.sNa = QStringLiteral("2023/12 工资");
    open(data);
    pView->onCommand(Cmd::FilePrint);
    SetPrintDialogHandler(previous);
    EXPECT_EQ(proposed, QDir::home().filePath(QStringLiteral("2023_12 工资.pdf")));
}

// Regressions: the preview drew bold text regular where the face has no bold
// of its own, as the Chinese faces have none; 放大 enlarged by a tenth.
TEST_F(ReportViewCommandsTest, ThePreviewKeepsBoldAndZoomsInLargeSteps)
{
    QString strFace; // a Chinese face with no bold of its own
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        const QStringList styles = QFontDatabase::styles(family);
        if (std::none_of(styles.begin(), styles.end(), [&family](const QString& style) {
                return QFontDatabase::weight(family, style) >= QFont::DemiBold;
            }))
            strFace = family;
    }
    if (strFace.isEmpty())
        GTEST_SKIP() << "every Chinese face here has a bold of its own";
    // The same text bold in row 3 and regular in row 6, and nothing else.
    CQkbbData data = printedReport();
    for (QByteArray& text : data.arrCellText)
        text = "\x01\x01";
    data.arrLineStyle.fill(BbPair{0, 0});
    const QByteArray face = "\x1BO" + ToGbk(strFace) + "\x1C\x1BP20\x1C";
    const QByteArray text = ToGbk(QStringLiteral("工资"));
    data.arrCellText[2 * 12 + 1] = face + "\x1BG" + text + "\x01\x01";
    data.arrCellText[5 * 12 + 1] = face + text + "\x01\x01";
    data.arrRowHeight[2] = data.arrRowHeight[5] = 150;
    open(data);
    preview([](PrintPreviewWindow* pWindow, QPrintPreviewWidget* pPreview) {
        const QImage image = pPreview->grab().toImage();
        // The paper, without its shadow: the white around the preview's
        // middle, where no text stands.
        const auto white = [&image](int x, int y) {
            return image.rect().contains(x, y) && qGray(image.pixel(x, y)) > 250;
        };
        const QPoint c = image.rect().center();
        QRect page(c, c);
        while (white(page.left() - 1, c.y()))
            page.setLeft(page.left() - 1);
        while (white(page.right() + 1, c.y()))
            page.setRight(page.right() + 1);
        while (white(c.x(), page.top() - 1))
            page.setTop(page.top() - 1);
        while (white(c.x(), page.bottom() + 1))
            page.setBottom(page.bottom() + 1);
        QList<int> rows; // of the dark pixels on the paper, top to bottom
        for (int y = page.top(); y <= page.bottom(); ++y)
            for (int x = page.left(); x <= page.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    rows.append(y);
        ASSERT_FALSE(rows.isEmpty());
        const int nMiddle = (rows.first() + rows.last()) / 2;
        const qsizetype nBold =
            std::count_if(rows.begin(), rows.end(), [nMiddle](int y) { return y < nMiddle; });
        EXPECT_GT(nBold, (rows.size() - nBold) * 23 / 20) << "the bold text takes more ink";

        QAction* pZoomIn = previewAction(pWindow, QStringLiteral("放大(&I)"));
        ASSERT_NE(pZoomIn, nullptr);
        const qreal nFit = pPreview->zoomFactor();
        pZoomIn->trigger();
        EXPECT_NEAR(pPreview->zoomFactor() / nFit, 1.5, 0.01);
    });
}

// Regression: 放大 kept the middle of the page in view, so that after two
// steps the table at the top of the page was out of sight.
TEST_F(ReportViewCommandsTest, PreviewZoomKeepsTheTopLeftOfThePageInView)
{
    main.resize(1366, 768);
    open(printedReport());
    preview([](PrintPreviewWindow* pWindow, QPrintPreviewWidget* pPreview) {
        auto* pView = pPreview->findChild<QGraphicsView*>();
        ASSERT_NE(pView, nullptr);
        const QPointF corner = pView->scene()->itemsBoundingRect().topLeft() + QPointF(20, 20);
        QAction* zoom[] = {previewAction(pWindow, QStringLiteral("放大(&I)")),
                           previewAction(pWindow, QStringLiteral("缩小(&O)"))};
        ASSERT_TRUE(zoom[0] && zoom[1]);
        for (const int nStep : {0, 0, 0, 1}) {
            zoom[nStep]->trigger();
            QCoreApplication::processEvents();
            EXPECT_TRUE(pView->viewport()->rect().contains(pView->mapFromScene(corner)))
                << "zoom " << pPreview->zoomFactor();
        }
    });
}

// Regression: a column wider than the sheet ran on past the sheet's edge in
// the preview, over its background, where the printer cuts it off.
TEST_F(ReportViewCommandsTest, ThePreviewCutsCellsAtTheSheetsEdge)
{
    CQkbbData data = printedReport();
    data.arrColWidth[1] = 3000; // 300 mm of body on 210 mm of paper
    data.arrCellText[2 * 12 + 1] = QByteArray(60, 'W') + "\x01\x01";
    open(data);
    preview([](PrintPreviewWindow*, QPrintPreviewWidget* pPreview) {
        auto* pView = pPreview->findChild<QGraphicsView*>();
        ASSERT_NE(pView, nullptr);
        const QImage image = pView->viewport()->grab().toImage();
        // The sheet's right edge, on a line of bare paper below the table.
        const int nBare = image.height() * 3 / 4;
        int nRight = image.width() / 2;
        while (nRight + 1 < image.width() && qGray(image.pixel(nRight + 1, nBare)) > 250)
            ++nRight;
        const QRgb background = image.pixel(image.width() - 1, nBare);
        ASSERT_LT(nRight, image.width() - 40) << "room beside the sheet";
        int nStray = 0; // right of the sheet and its shadow
        for (int y = 0; y < image.height(); ++y)
            for (int x = nRight + 10; x < image.width(); ++x)
                nStray += image.pixel(x, y) != background;
        EXPECT_EQ(nStray, 0);
    });
}

TEST_F(ReportViewCommandsTest, RowByRowRepeatsTheFixedRowsAroundEveryBodyRow)
{
    CQkbbData data = printedReport();
    data.arrRowBreaks = {3};
    open(data);
    pDoc->TogglePrintByRow();
    const QStringList pages = printToPdf();
    ASSERT_EQ(pages.size(), 3) << "the row break is ignored";
    EXPECT_EQ(pages[0].count(QStringLiteral("0,2")), 5);
    EXPECT_EQ(pages[0].count(QStringLiteral("7,2")), 5);
    EXPECT_EQ(pages[0].count(QStringLiteral("4,2")), 1);
}

TEST_F(ReportViewCommandsTest, ColumnByColumnRepeatsTheFixedColumnsBesideEveryBodyColumn)
{
    CQkbbData data = printedReport();
    for (int c = 1; c <= 10; ++c)
        data.arrColWidth[c] = 100; // with both fixed columns each takes 500 of the 1300
    data.arrColBreaks = {1};
    open(data);
    pDoc->TogglePrintByCol();
    const QStringList pages = printToPdf();
    ASSERT_EQ(pages.size(), 5) << "two columns a page; the column break is ignored";
    EXPECT_EQ(pages[0].count(QStringLiteral("3,0")), 2);
    EXPECT_EQ(pages[0].count(QStringLiteral("3,11")), 2);
    EXPECT_EQ(pages[0].count(QStringLiteral("3,2")), 1);
}

TEST_F(ReportViewCommandsTest, LandscapeSheetAndNothingWithoutABody)
{
    CQkbbData data = printedReport();
    data.sizePaper = {2970, 2100};
    data.bIsRowFirst = 2;
    open(data);
    const QString strFile = dir.file(QStringLiteral("landscape.pdf"));
    AppPrinter::Instance().SelectPdfFile(strFile);
    pView->onCommand(Cmd::FilePrintDirect);
    const QList<QSizeF> sizes = PdfPageSizes(strFile);
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_GT(sizes[0].width(), sizes[0].height());

    // No page prints, and the clerk learns why: fixed rows over the whole
    // report, or margins over the whole sheet.
    const QString strNone = dir.file(QStringLiteral("none.pdf"));
    const auto printNothing = [&](const char* why) {
        messages.clear();
        AppPrinter::Instance().SelectPdfFile(strNone);
        pView->onCommand(Cmd::FilePrintDirect);
        EXPECT_FALSE(QFile::exists(strNone)) << why;
        EXPECT_EQ(messages.texts().size(), 1) << why;
        return messages.texts().value(0);
    };
    TestEdit(*pDoc, {}).Data().rectStatic = {1, 5, 1, 3};
    EXPECT_TRUE(printNothing("eight rows fixed").startsWith(QStringLiteral("固定参照行、栏占满了整个报表")));
    pDoc->closeDocument();
    open(makeReport(3, 4)); // the default 2 rows on top and 1 below
    EXPECT_TRUE(printNothing("three rows").startsWith(QStringLiteral("固定参照行、栏占满了整个报表")));
    pDoc->closeDocument();
    data = printedReport();
    data.arrColWidth.first() = data.arrColWidth.last() = 1100; // wider together than the sheet
    open(data);
    EXPECT_TRUE(printNothing("fixed columns").startsWith(QStringLiteral("页边距和固定参照行、栏占满了纸张")));
}

// Regression: the print dialog put its default paper in place of the report's
// custom one, and the job carried no name; where the machine has a printer
// (here one of the test's own, where cupsd is installed) it printed there in
// place of the file.
TEST_F(ReportViewCommandsTest, CustomPaperPassesThePrintDialogIntoANamedJob)
{
    TestPrintServer server;
    CQkbbData data = printedReport();
    data.sizePaper = {2410, 2800};
    open(data);
    const QString strFile = dir.file(QStringLiteral("custom.pdf"));
    AppPrinter::Instance().SelectPdfFile(strFile);
    int nDialogs = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&nDialogs] {
        if (auto* pDlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            ++nDialogs;
            pDlg->accept();
        }
    });
    answer.start(10);
    pView->onCommand(Cmd::FilePrint);
    EXPECT_EQ(nDialogs, 1);
    const QList<QSizeF> sizes = PdfPageSizes(strFile);
    const BbPair pages =
        CBbPagination(pDoc->Data(), pDoc->PrintByRow(), pDoc->PrintByCol()).CountPages(pDoc->Data().nLpFact);
    ASSERT_EQ(sizes.size(), pages.first * pages.second);
    for (const QSizeF& size : sizes) {
        EXPECT_NEAR(size.width(), 241 / 25.4 * 72, 1);
        EXPECT_NEAR(size.height(), 280 / 25.4 * 72, 1);
    }
    EXPECT_EQ(PdfTitle(strFile), QStringLiteral("资产负债表"));
    EXPECT_EQ(server.jobCount(), 0);
}

TEST_F(ReportViewCommandsTest, SaveAsProposesTheNameWritesAndLogsEveryExportTried)
{
    CQkbbData data = makeReport(2, 2, QString());
    data.arrCellText = {"a\x01", "b\x01", "c\x01", "d\x01"};
    open(data);
    QStringList logged;
    bool bMayExport = true;
    pTemplate->m_canExport = [&bMayExport] { return bMayExport; };
    pTemplate->m_logExport = [&logged](const QString& strNote) { logged.append(strNote); };
    pTemplate->m_strSettingsPath = QStringLiteral("Software\\DaVavo\\99\\ReportSaveAs");
    const auto saveAs = [this](const QString& strFile, QString* pProposed) {
        command(Cmd::FileSaveAs, [strFile, pProposed](QWidget* p) {
            auto* pDlg = qobject_cast<CQkSaveAsDlg*>(p);
            ASSERT_NE(pDlg, nullptr);
            if (pProposed)
                *pProposed = pDlg->typedName();
            pDlg->setOption(QFileDialog::DontConfirmOverwrite);
            pDlg->selectFile(strFile);
            static_cast<QDialog*>(pDlg)->accept();
        });
    };
    QString strProposed;
    const QString strText = dir.file("out.txt");
    saveAs(strText, &strProposed);
    EXPECT_TRUE(strProposed.startsWith(QStringLiteral("泓岳丰报表")));
    QFile text(strText);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), "a\tb\r\nc\td");
    EXPECT_EQ(logged, QStringList{QStringLiteral("“泓岳丰报表”导出：“") + strText + QStringLiteral("”")});

    // A failed export names the write's own reason.
    SetCellText(*pDoc, 0, 0, QByteArray(40000, 'x')); // more than a workbook cell holds
    saveAs(dir.file("out.xlsx"), nullptr);
    const QString failed = QStringLiteral("保存文档失败。\n%1\n");
    EXPECT_TRUE(messages.last().startsWith(failed.arg(dir.file("out.xlsx"))))
        << messages.last().toStdString();
    EXPECT_EQ(logged.size(), 2) << "a failed export is in the audit trail too";
    EXPECT_EQ(logged.last(),
              QStringLiteral("“泓岳丰报表”导出：“") + dir.file("out.xlsx") + QStringLiteral("”"));
    EXPECT_FALSE(QFile::exists(dir.file("out.xlsx")));
    {
        FileSizeLimit full(16);
        saveAs(strText, nullptr);
    }
    EXPECT_TRUE(messages.last().startsWith(failed.arg(strText))) << messages.last().toStdString();
    EXPECT_GT(messages.last().size(), failed.arg(strText).size());
    text.seek(0);
    EXPECT_EQ(text.readAll(), "a\tb\r\nc\td") << "the old file stays";

    CommandState state;
    state.id = Cmd::FileSaveAs;
    pView->onUpdateCommand(Cmd::FileSaveAs, state);
    EXPECT_TRUE(state.enabled);
    bMayExport = false;
    pView->onUpdateCommand(Cmd::FileSaveAs, state);
    EXPECT_FALSE(state.enabled) << "without right 0012";
}

// Regression: a command added to the rules but not to the view's own list
// stayed enabled on a read-only report.
TEST_F(ReportViewCommandsTest, TheViewGovernsEveryCommandOfTheRules)
{
    open(makeReport(2, 2), true);
    for (const int nId : ReportRuleCommands()) {
        CommandState state;
        state.id = nId;
        EXPECT_TRUE(pView->onUpdateCommand(nId, state)) << nId;
    }
    CommandState state;
    state.id = BbCmd::NumberFormat;
    pView->onUpdateCommand(BbCmd::NumberFormat, state);
    EXPECT_FALSE(state.enabled) << "a read-only report";
}

TEST_F(ReportViewCommandsTest, ExcelHoldsTheNumbersTheGridShows)
{
    // Column A text, B two decimals, C up to two decimals.
    CQkbbData data = makeReport(5, 3);
    const QList<QList<QByteArray>> texts{{"item", "amount", "rate"},
                                         {"a", "20100", "3150"},
                                         {"b", "78798.6", "27861.1"},
                                         {"c", "-3.456", "38.85"},
                                         {"d", "0.1", "1e3"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            data.arrCellText[c + r * 3] = texts[r][c] + "\x01\x01";
            data.arrNumFormat[c + r * 3] = c == 0 ? BbPair{-1, 0} : c == 1 ? BbPair{2, 2} : BbPair{0, 2};
        }
    bKeepNumberFormats = true;
    pTemplate->m_canExport = [] { return true; };
    pTemplate->m_logExport = [](const QString&) {};
    pTemplate->m_strSettingsPath = QStringLiteral("Software\\DaVavo\\99\\ReportSaveAs");
    open(data);
    saveAs(dir.file("n.xlsx"));

    XlsxReader x(dir.file("n.xlsx"));
    ASSERT_TRUE(x.ok());
    struct Expected
    {
        const char* ref;
        const char* kind;
        double dValue;
        const char* format;
    };
    const Expected table[] = {
        {"B2", "n", 20100, "#,##0.00"}, {"B3", "n", 78798.6, "#,##0.00"}, {"B4", "n", -3.46, "#,##0.00"},
        {"B5", "n", 0.1, "#,##0.00"},   {"C2", "n", 3150, "#,##0"},       {"C3", "n", 27861.1, "#,##0.0"},
        {"C4", "n", 38.85, "#,##0.00"},
    };
    double dSum = 0;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.ref);
        EXPECT_EQ(x.cell(e.ref).strKind, e.kind);
        EXPECT_EQ(x.text(e.ref).toDouble(), e.dValue);
        EXPECT_EQ(x.style(e.ref).strNumberFormat, e.format);
        if (QByteArray(e.ref).startsWith('B'))
            dSum += x.text(e.ref).toDouble();
    }
    EXPECT_DOUBLE_EQ(dSum, 20100 + 78798.6 - 3.46 + 0.1);
    for (const char* ref : {"A2", "B1", "C5"}) {
        EXPECT_EQ(x.cell(ref).strKind, "s") << ref << ": a text stays text";
    }
    EXPECT_EQ(x.text("C5"), "1e3");
}

TEST_F(ReportViewCommandsTest, OnlyTogglesOfTheMenusShowACheckBox)
{
    open(makeReport(2, 2));
    QApplication::processEvents();
    QStringList checkable;
    for (QAction* pTop : main.menuBar()->actions()) {
        if (!pTop->menu())
            continue;
        emit pTop->menu()->aboutToShow();
        for (QAction* pItem : pTop->menu()->actions())
            if (pItem->isCheckable() && CommandTable::commandId(pItem) != 0) // not the window list
                checkable.append(QString::number(CommandTable::commandId(pItem)));
    }
    checkable.sort();
    // The bars shown, the four layers, the two print modes and the two storages.
    EXPECT_EQ(checkable.join(u' '),
              QStringLiteral("32850 43306 43313 43314 43315 43316 43325 43326 43349 59392 59393"));
}

// Regression: a command whose update step gave a check state without being a
// toggle showed an empty check box; a toggle declared without its mark shows
// none until its menu is first opened.
TEST_F(ReportViewCommandsTest, EveryCommandIsCheckableExactlyWhenItsUpdateStepChecksIt)
{
    open(makeReport(2, 2));
    QApplication::processEvents();
    QStringList wrong;
    QMenu menu;
    for (const auto table :
         {std::span<const CommandIdEntry>(BbCmd::kAll), std::span<const CommandIdEntry>(BbCmd::kShown)}) {
        for (const CommandIdEntry& entry : table) {
            QAction* pAction = main.commandTable()->createAction(CommandItem(entry.id), &menu);
            main.commandTable()->updateActions({pAction});
            if (pAction->isCheckable() != entry.checkable)
                wrong.append(QString::fromLatin1(entry.name));
        }
    }
    EXPECT_EQ(wrong.join(u' '), QString());
}

// Regression: the title was cut in the middle of a folder's name, also by a
// window manager drawing it in a font larger than the program's.
TEST_F(ReportViewCommandsTest,
       CalculationNamesNoCellPastTheReportAndShowsItsTitleWholeOrWithoutLeadingFolders)
{
    main.resize(1366, 768);
    open(makeReport(14, 2), false, QStringLiteral("3")); // calculation runs in child tables
    command(43319, [this](QWidget* pDlg) {
        const QString strTitle = pDlg->windowTitle();
        const QString strRef = db.path() + QStringLiteral("\\1\\3");
        EXPECT_EQ(strTitle, QStringLiteral("报表计算：") + strRef) << "the dialog opens wide enough";
        QFont bold = pDlg->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.3); // as a window manager may draw it
        const int nButtons = 100;                    // the frame's icon and buttons
        EXPECT_LT(QFontMetrics(bold).horizontalAdvance(strTitle) + nButtons, pDlg->width());
        pDlg->resize(pDlg->minimumSizeHint().width(), pDlg->height());
        const QString strCut = pDlg->windowTitle();
        ASSERT_NE(strCut, strTitle) << "narrowed, the title no longer fits";
        EXPECT_LT(QFontMetrics(bold).horizontalAdvance(strCut) + nButtons, pDlg->width());
        EXPECT_TRUE(strCut.startsWith(QStringLiteral("报表计算：…/"))) << strCut.toStdString();
        EXPECT_TRUE(strRef.endsWith(strCut.mid(6))) << "whole folders dropped from the front";
        pDlg->findChild<QPushButton*>(QStringLiteral("1049"))->click(); // runs to the end
        EXPECT_EQ(pDlg->findChild<QLabel*>(QStringLiteral("1051"))->text(), QStringLiteral("B14"));
        qobject_cast<QDialog*>(pDlg)->reject();
    });
}
