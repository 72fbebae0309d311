/*
 * Drives views through PrintView and PrintPreviewWindow and compares the hooks called, the pages
 * drawn and the PDF that results. Both paths ask the view to prepare, begin, then prepare and
 * print page by page, and end; a view that declines or a dialog that is cancelled stops after the
 * first step. A handler usually answers for the print dialog, and since it is shared by the whole
 * process each test that sets one puts the earlier one back. The last tests cover ScrollView,
 * which draws on screen and paper with one routine and takes typed text.
 */
#include "platform/Database.h"
#include "platform/MessageRecorder.h"
#include "platform/OddEvenPages.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintPreviewWindow.h"
#include "platform/ui/PrintableView.h"
#include "platform/ui/PrintingBox.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewPrinting.h"

#include "support/FileBytes.h"
#include "support/FileMode.h"
#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "support/TestPrintServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPrintPreviewWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {
// A view of nPages pages (65535: it finds its end while printing, after
// nLastPage) that writes each page's number on it and notes every hook call.
class PagesView : public PrintableView
{
public:
    // Reported as the last page when preparing. It is a promise only: nLastPage or the parity can
    // end the run earlier.
    int nPages = 3;
    // 0 means no early end.
    int nLastPage = 0;
    bool bPrepares = true;
    PageParity parity = PageParity::All;
    // Holds the prepare, begin and end hooks only. Pages go to printed, so the two can be compared
    // apart.
    QStringList calls;
    // The numbers drawn, in order. Nothing here clears the list, so a view used for a second run
    // adds to it.
    QList<int> printed;
    std::function<void(int)> onPage; // after each page printed

    std::optional<QPageLayout> paper; // set on the printer when preparing

    bool preparePrinting(PrintInfo& info) override
    {
        calls << "prepare";
        // The paper is set while preparing, before the first page is begun, so the whole job has
        // it.
        if (paper)
            info.m_pPrinter->setPageLayout(*paper);
        info.m_nMaxPage = nPages;
        return bPrepares;
    }
    QString printTitle() const override { return QStringLiteral("页码视图"); }
    void beginPrinting(PrintContext&, PrintInfo&, bool bPreview) override
    {
        calls << (bPreview ? "begin preview" : "begin");
    }
    void preparePage(PrintContext& dc, PrintInfo& info) override
    {
        // The loop counts its own pages and OddEvenPage turns that count into the page to draw.
        // For odd pages of five, counts 1, 2, 3 give 1, 3, 5, and count 4 gives 0, meaning none is
        // left.
        m_nPage = OddEvenPage(info, parity);
        // Clearing the flag ends the run before printPage is called for this page, which is why
        // neither 0 nor a page past nLastPage gets into printed.
        if (m_nPage == 0 || (nLastPage > 0 && m_nPage > nLastPage))
            info.m_bContinuePrinting = false;
        dc.SetTenthMmMapping(); // holds for this page only
    }
    void printPage(PrintContext& dc, PrintInfo&) override
    {
        printed << m_nPage;
        dc.Painter().setFont(QFont(QStringLiteral("Sans"), 12));
        // The tests find this text again in the PDF to learn which page a sheet holds. The
        // position is in tenths of a millimetre, 20 mm from the left and the top.
        dc.Painter().drawText(200, 200, QStringLiteral("第%1页").arg(m_nPage));
        if (onPage)
            onPage(m_nPage);
    }
    void endPrinting(PrintContext&, PrintInfo&, bool bPreview) override
    {
        calls << (bPreview ? "end preview" : "end");
    }

private:
    // Carries the mapped number from preparePage to printPage, so printPage relies on preparePage
    // having run for the same page.
    int m_nPage = 0;
};

std::unique_ptr<QPrinter> pdfPrinter(const QString& strFile)
{
    auto pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetPdfOutput(*pPrinter, strFile);
    SetPrinterPage(*pPrinter, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    return pPrinter;
}
} // namespace

TEST(ViewPrinting, PreviewShowsThePagesTheViewDraws)
{
    struct Case
    {
        const char* name;
        int pages;
        int lastPage;
        PageParity parity;
        QList<int> printed;
    } cases[] = {
        {"three pages", 3, 0, PageParity::All, {1, 2, 3}},
        {"end found while printing", 65535, 4, PageParity::All, {1, 2, 3, 4}},
        {"odd pages of five", 5, 0, PageParity::Odd, {1, 3, 5}},
        {"even pages of five", 5, 0, PageParity::Even, {2, 4}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pPrinter = pdfPrinter(dir.file("preview.pdf"));
        PagesView view;
        view.nPages = c.pages;
        view.nLastPage = c.lastPage;
        view.parity = c.parity;
        {
            // The window lives in its own block so that it is closed and destroyed before the
            // calls are compared, with the end hook due by then.
            PrintPreviewWindow window(view, *pPrinter);
            ASSERT_TRUE(window.start());
            EXPECT_EQ(window.pageCount(), c.printed.size());
            // Compared before the redraw below, because a second drawing could add the same pages
            // again.
            EXPECT_EQ(view.printed, c.printed);
            window.previewWidget()->updatePreview(); // drawn again, same pages
            EXPECT_EQ(window.pageCount(), c.printed.size());
            window.reject();
        }
        // One begin and one end, although the pages were laid out twice: a redraw does not start
        // the job over.
        EXPECT_EQ(view.calls, QStringList({"prepare", "begin preview", "end preview"}));
    }
}

// The paging buttons offer only pages there are.
TEST(ViewPrinting, PreviewPagesOnlyWhereThereArePages)
{
    TempDir dir;
    auto pPrinter = pdfPrinter(dir.file("paging.pdf"));
    // The enabled states in the order previous page, next page, two pages side by side.
    const auto states = [](const PrintPreviewWindow& window) {
        return QList<bool>{window.previousAction()->isEnabled(), window.nextAction()->isEnabled(),
                           window.twoPagesAction()->isEnabled()};
    };
    PagesView one;
    one.nPages = 1;
    PrintPreviewWindow single(one, *pPrinter);
    ASSERT_TRUE(single.start());
    // With a single page there is nowhere to go and no second page to show beside it, so all three
    // are off.
    EXPECT_EQ(states(single), QList<bool>({false, false, false}));

    PagesView three;
    PrintPreviewWindow window(three, *pPrinter);
    ASSERT_TRUE(window.start());
    EXPECT_EQ(states(window), QList<bool>({false, true, true}));
    window.nextAction()->trigger();
    EXPECT_EQ(states(window), QList<bool>({true, true, true}));
    window.nextAction()->trigger();
    EXPECT_EQ(window.previewWidget()->currentPage(), 3);
    // On the last of three pages only the way back is open. The two-page view depends on the
    // number of pages, not on the current one.
    EXPECT_EQ(states(window), QList<bool>({true, false, true}));
    window.previousAction()->trigger();
    EXPECT_EQ(window.previewWidget()->currentPage(), 2);

    // End and Home, pressed over the page, go to the last and the first page.
    QWidget* pPage = window.previewWidget()->findChild<QGraphicsView*>();
    ASSERT_NE(pPage, nullptr);
    // The keys are sent with Ctrl to the inner graphics view, where the focus would be, not to the
    // window. From page 2, End must reach 3 and Home then 1, so each key has to move.
    for (const auto& [nKey, nPage] : {std::pair{Qt::Key_End, 3}, std::pair{Qt::Key_Home, 1}}) {
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::ControlModifier);
        QApplication::sendEvent(pPage, &press);
        EXPECT_EQ(window.previewWidget()->currentPage(), nPage) << nKey;
    }
    EXPECT_EQ(states(window), QList<bool>({false, true, true}));
    EXPECT_GT(window.normalGeometry().width(), 300) << "a size to restore to";
}

TEST(ViewPrinting, PreviewOfAViewThatDeclinesShowsNothing)
{
    TempDir dir;
    auto pPrinter = pdfPrinter(dir.file("none.pdf"));
    PagesView view;
    view.bPrepares = false;
    PrintPreviewWindow window(view, *pPrinter);
    EXPECT_FALSE(window.start());
    // A view that declines gets no begin, and so no end to match it.
    EXPECT_EQ(view.calls, QStringList({"prepare"}));
}

TEST(ViewPrinting, PrintingRunsTheSameHooksOntoPaper)
{
    TempDir dir;
    const QString strFile = dir.file("pages.pdf");
    auto pPrinter = pdfPrinter(strFile);
    PagesView view;
    view.nPages = 3;
    // The third argument, true, prints at once without the print dialog. The tests that answer the
    // dialog pass false.
    ASSERT_TRUE(PrintView(view, *pPrinter, true, nullptr));
    // The names lack "preview", which shows that the hooks were told this run is for paper.
    EXPECT_EQ(view.calls, QStringList({"prepare", "begin", "end"}));
    const QStringList pages = PdfPages(strFile);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("第%1页").arg(i + 1))) << pages[i].toStdString();
}

// Once the fault: the job was finished without a page, and the printer fed
// out a blank sheet.
TEST(ViewPrinting, OddPagesOfAnEvenRangePrintNothing)
{
    TempDir dir;
    const QString strFile = dir.file("odd.pdf");
    auto pPrinter = pdfPrinter(strFile);
    const PrintDialogHandler previous = SetPrintDialogHandler([](QPrinter&, PrintRange& range) {
        // The range is page 2 alone. The first odd page from 2 on is 3, past the end, so the very
        // first page maps to 0.
        range.nFrom = range.nTo = 2;
        return true;
    });
    PagesView view;
    view.nPages = 2;
    view.parity = PageParity::Odd;
    // Having nothing to print is not a failure, so the result is true even though no file appears.
    EXPECT_TRUE(PrintView(view, *pPrinter, false, nullptr));
    SetPrintDialogHandler(previous);
    EXPECT_TRUE(view.printed.isEmpty());
    EXPECT_FALSE(QFile::exists(strFile)) << "no sheet, blank or not";
    EXPECT_EQ(view.calls, QStringList({"prepare", "begin", "end"}));
}

// Regression: on a full medium the PDF engine cut the old file short in
// place, and the print ended as if it had been done.
TEST(ViewPrinting, APdfPrintedOverAnotherReplacesItOnlyWhenWhole)
{
    TempDir dir;
    const QString strFile = dir.file("旧.pdf");
    WriteFileBytes(strFile, "%PDF-old good");
    QFile::setPermissions(strFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    auto pPrinter = pdfPrinter(strFile);
    MessageRecorder messages;
    {
        // Writes that take a file past the limit fail, as on a full medium. The limit ends with
        // this block, so the checks and the second print below run without it.
        FileSizeLimit full(4096);
        PagesView view;
        EXPECT_FALSE(PrintView(view, *pPrinter, true, nullptr));
        // The end hook runs after a failed write as well, so a view can release in it what it took
        // in begin.
        EXPECT_EQ(view.calls, QStringList({"prepare", "begin", "end"}));
    }
    EXPECT_EQ(messages.texts(), QStringList{"文件“" + strFile + "”写入失败！"});
    EXPECT_EQ(ReadFileBytes(strFile), "%PDF-old good");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"旧.pdf"})
        << "no scratch file left";
    // The printer must still point at the file the user named, or the second print below would go
    // elsewhere.
    EXPECT_EQ(pPrinter->outputFileName(), strFile);

    messages.clear();
    PagesView view;
    ASSERT_TRUE(PrintView(view, *pPrinter, true, nullptr));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(PdfPages(strFile).size(), 3);
    // The rights are those given to the old file at the start, kept although its content was
    // replaced.
    EXPECT_EQ(FileMode(strFile), 0640) << "the owner's rights kept";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"旧.pdf"});

    // A name as long as the folder takes.
    const QString strLong = dir.file(QString(83, u'工') + ".pdf");
    // 83 characters of three bytes each in UTF-8 and ".pdf" make 253 bytes, where common Linux
    // file systems allow 255. A scratch name formed by adding more than two bytes to it would not
    // fit.
    pPrinter->setOutputFileName(strLong);
    ASSERT_TRUE(PrintView(view, *pPrinter, true, nullptr));
    EXPECT_EQ(PdfPages(strLong).size(), 3);
}

// Regression: ten thousand pay slips printed for minutes under a wait box
// that could not stop them, and clicks made meanwhile were carried out after.
TEST(ViewPrinting, APrintShowsItsPageKeepsOtherWindowsOutAndCanBeCancelled)
{
    TempDir dir;
    const QString strFile = dir.file("旧.pdf");
    WriteFileBytes(strFile, "%PDF-old good");
    auto pPrinter = pdfPrinter(strFile);
    MessageRecorder messages;
    QWidget mainWindow;
    mainWindow.show();
    PagesView view;
    view.nPages = 5;
    QStringList seen;
    // Runs inside the print, between two pages, when the box must be up. A failed ASSERT in it
    // leaves only this lambda, and the print goes on.
    view.onPage = [&](int nPage) {
        auto* pBox = qobject_cast<PrintingBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr) << "the box keeps the other windows' input out";
        EXPECT_EQ(pBox->windowModality(), Qt::ApplicationModal);
        QStringList labels;
        // The texts are joined in the order of the labels in the box: title, target, page. The
        // expected strings below depend on that order.
        for (const QLabel* pLabel : pBox->findChildren<QLabel*>())
            labels << pLabel->text();
        seen << labels.join('|');
        // The click comes after page 2 is drawn, so 2 is still noted in printed. The print has to
        // see the cancel before it starts page 3.
        if (nPage == 2)
            pBox->findChild<QPushButton*>("cancel")->click();
    };
    EXPECT_FALSE(PrintView(view, *pPrinter, true, &mainWindow));
    const QString strHead = QStringLiteral("页码视图|在 ") + strFile + QStringLiteral(" 上|");
    EXPECT_EQ(seen, QStringList({strHead + "第 1 页", strHead + "第 2 页"}));
    EXPECT_EQ(view.printed, QList<int>({1, 2})) << "no page after the cancel";
    // A cancelled print still closes with the end hook, just like one that failed or succeeded.
    EXPECT_EQ(view.calls, QStringList({"prepare", "begin", "end"}));
    EXPECT_EQ(messages.texts(), QStringList()) << "a cancel is no failure";
    EXPECT_EQ(ReadFileBytes(strFile), "%PDF-old good") << "the file as it was";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Without this the next print would be cancelled at page 2 again.
    view.onPage = {};
    view.printed.clear();
    // The same view and printer must work after a cancel, with nothing of it left over: all five
    // pages reach the file this time.
    ASSERT_TRUE(PrintView(view, *pPrinter, true, &mainWindow));
    EXPECT_EQ(PdfPages(strFile).size(), 5);
}

TEST(ViewPrinting, PrintDialogChoosesTheRangeAndMayCancel)
{
    TempDir dir;
    const QString strFile = dir.file("range.pdf");
    auto pPrinter = pdfPrinter(strFile);
    PrintRange offered;
    const PrintDialogHandler previous = SetPrintDialogHandler([&](QPrinter&, PrintRange& range) {
        // Copied before it is changed, so the test sees the range as PrintView offered it.
        offered = range;
        range.nFrom = 4;
        range.nTo = 2; // backwards: printed 4, 3, 2
        return true;
    });
    PagesView view;
    view.nPages = 5;
    EXPECT_TRUE(PrintView(view, *pPrinter, false, nullptr));
    // The limits come from the page count the view gave, which is why the view prepares before the
    // dialog opens.
    EXPECT_EQ(offered.nMin, 1);
    EXPECT_EQ(offered.nMax, 5);
    EXPECT_EQ(view.printed, QList<int>({4, 3, 2}));

    // Replaces the first handler, which refers to a local of this test. The cancelled view has
    // been prepared but must not begin.
    SetPrintDialogHandler([](QPrinter&, PrintRange&) { return false; });
    PagesView cancelled;
    EXPECT_FALSE(PrintView(cancelled, *pPrinter, false, nullptr));
    EXPECT_EQ(cancelled.calls, QStringList({"prepare"}));
    SetPrintDialogHandler(previous);
}

// Regression: 份数, 逐份打印 and 反向打印 of the print dialog were offered and
// ignored. A PDF file makes no copies of its own; the page order is always
// the program's to make.
TEST(ViewPrinting, CopiesAndPageOrderAsChosenInTheDialog)
{
    struct Case
    {
        const char* name;
        int copies;
        bool collate;
        bool reverse;
        PageParity parity;
        QList<int> pages; // in the file, in order
    } cases[] = {
        {"two collated", 2, true, false, PageParity::All, {1, 2, 3, 1, 2, 3}},
        {"two not collated", 2, false, false, PageParity::All, {1, 1, 2, 2, 3, 3}},
        {"reversed", 1, true, true, PageParity::All, {3, 2, 1}},
        {"two collated reversed", 2, true, true, PageParity::All, {3, 2, 1, 3, 2, 1}},
        {"odd pages reversed, not collated", 2, false, true, PageParity::Odd, {3, 3, 1, 1}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString strFile = dir.file(QString::fromLatin1(c.name) + ".pdf");
        auto pPrinter = pdfPrinter(strFile);
        // Sets the choices on the printer itself, since PrintRange carries only page numbers.
        // PrintView has to read them back from there after the dialog.
        const PrintDialogHandler previous = SetPrintDialogHandler([&c](QPrinter& printer, PrintRange&) {
            printer.setCopyCount(c.copies);
            printer.setCollateCopies(c.collate);
            printer.setPageOrder(c.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
            return true;
        });
        PagesView view;
        view.parity = c.parity;
        EXPECT_TRUE(PrintView(view, *pPrinter, false, nullptr));
        SetPrintDialogHandler(previous);
        QList<int> pages;
        // The number is read from the text of each sheet. A sheet without one gives 0 and fails
        // the comparison, so a blank page cannot go unnoticed.
        for (const QString& strPage : PdfPages(strFile))
            pages << QRegularExpression(QStringLiteral("第(\\d+)页")).match(strPage).captured(1).toInt();
        EXPECT_EQ(pages, c.pages);

        // The preview on the same printer shows each page once, in order.
        PagesView previewed;
        previewed.parity = c.parity;
        // The printer still holds the copies and the reversed order from the dialog. The preview
        // must disregard both and yet keep the parity, which belongs to the view.
        PrintPreviewWindow window(previewed, *pPrinter);
        ASSERT_TRUE(window.start());
        EXPECT_EQ(previewed.printed,
                  c.parity == PageParity::All ? QList<int>({1, 2, 3}) : QList<int>({1, 3}));
        window.reject();
    }
}

namespace {
// Accepts every print dialog as it opens, noting the paper line each shows.
class PrintDialogAccepter
{
public:
    // The dialog blocks its caller in an event loop of its own, so the test cannot act on it in
    // sequence. The timer keeps firing in that loop and accepts the dialog from there.
    PrintDialogAccepter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast gives null when no window is modal or when it is another one, such as the
            // box shown while printing. That tick is then skipped.
            auto* pDlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!pDlg)
                return;
            QString strPaper;
            for (const QLabel* pLabel : pDlg->findChildren<QLabel*>())
                if (pLabel->text().startsWith(QStringLiteral("纸张：")))
                    strPaper = pLabel->text();
            // Added even if no such label was found, so a dialog without its paper line shows up
            // as an empty entry instead of being missed.
            papers << strPaper;
            pDlg->accept();
        });
        m_timer.start(10);
    }

    // One entry for each dialog accepted, so its size also tells how many dialogs were opened.
    QStringList papers;

private:
    // As a member it stops with the object, and no dialog of a later test is accepted by accident.
    QTimer m_timer;
};
} // namespace

// Regression: Qt's dialog put its default paper in place of a custom one, on
// the sheet and in the queue's media; where the machine has a printer (here
// one of the test's own, where cupsd is installed) it opened on the default
// queue and printed there in place of the file.
// Once the fault: a file named in the print dialog was written over even
// when it was the year file a program had open.
TEST(ViewPrinting, TheDialogsFileIsNeverOneAProgramHasOpen)
{
    TempDir dir;
    Database year;
    year.create(dir.file("2024.gzd"), "pw");
    year.close();
    // The file has to be open while the print runs, as that is what makes it forbidden as a
    // target.
    year.open(dir.file("2024.gzd"), "pw");
    const QByteArray before = ReadFileBytes(dir.file("2024.gzd"));
    auto pPrinter = pdfPrinter(dir.file("out.pdf"));
    // The printer was aimed at out.pdf. The file in use is named only in the dialog, so the check
    // has to come after the dialog has returned.
    const PrintDialogHandler previous = SetPrintDialogHandler([&](QPrinter& printer, PrintRange&) {
        printer.setOutputFileName(dir.file("2024.gzd"));
        return true;
    });
    MessageRecorder messages;
    PagesView view;
    EXPECT_FALSE(PrintView(view, *pPrinter, false, nullptr));
    SetPrintDialogHandler(previous);
    EXPECT_EQ(messages.texts(), QStringList{"“" + dir.file("2024.gzd") + "”正在使用，不能覆盖它！"});
    EXPECT_EQ(ReadFileBytes(dir.file("2024.gzd")), before);
    // The refusal comes before the first page is drawn, not when the finished file would be put in
    // place.
    EXPECT_TRUE(view.printed.isEmpty());
}

// Once the fault: all pages chosen on another printer than the one the
// pages were counted for printed the count of the first, and a printer that
// gives more pages lost the last.
TEST(ViewPrinting, AllPagesOnAnotherPrinterAreAllOfItsPages)
{
    TestPrintServer server;
    if (!server.failure().isEmpty())
        GTEST_SKIP() << server.failure().toStdString();
    struct PrinterPagesView : PagesView
    {
        bool preparePrinting(PrintInfo& info) override
        {
            // The count is set before the base class runs, because that is where nPages is handed
            // on as the last page. The same view thus has three pages for the queue and four for a
            // file.
            nPages = IsPdfOutput(*info.m_pPrinter) ? 4 : 3;
            return PagesView::preparePrinting(info);
        }
    } view;
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    SetPrinterOutput(printer, TestPrintServer::queueName());
    // Moves the job from the queue to a file and leaves the range as offered, which stands for all
    // pages. Since the view was first counted for the queue, it must be prepared again or page 4
    // would be lost.
    const PrintDialogHandler previous = SetPrintDialogHandler([&](QPrinter& chosen, PrintRange&) {
        SetPdfOutput(chosen, dir.file("all.pdf"));
        return true;
    });
    EXPECT_TRUE(PrintView(view, printer, false, nullptr));
    SetPrintDialogHandler(previous);
    EXPECT_EQ(view.printed, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(PdfPages(dir.file("all.pdf")).size(), 4);
    EXPECT_EQ(server.jobCount(), 0);
}

TEST(ViewPrinting, TheDialogShowsAndKeepsACustomPaper)
{
    // There is no skip if the server fails to start: the paper must be kept with and without a
    // queue on the machine.
    TestPrintServer server;
    // ExactMatch keeps Qt from replacing the size with a standard paper that is merely close to
    // it.
    const QPageSize custom(QSizeF(241, 280), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    struct Case
    {
        const char* name;
        QPageLayout::Orientation orientation;
        // The line names the paper upright in both cases and tells the direction in words, while
        // the sheet in the file has its sides exchanged for landscape.
        QString shown;
        QSizeF sheet; // mm
    } cases[] = {
        {"portrait", QPageLayout::Portrait, QStringLiteral("纸张：241×280 毫米，纵向"), {241, 280}},
        {"landscape", QPageLayout::Landscape, QStringLiteral("纸张：241×280 毫米，横向"), {280, 241}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString strFile = dir.file(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.name)));
        auto pPrinter = pdfPrinter(strFile);
        PagesView view;
        view.nPages = 2;
        view.paper = QPageLayout(custom, c.orientation, QMarginsF());
        // No handler is set here, so the real dialog opens and this object accepts it.
        PrintDialogAccepter dialogs;
        ASSERT_TRUE(PrintView(view, *pPrinter, false, nullptr));
        EXPECT_EQ(dialogs.papers, QStringList{c.shown}); // one dialog, showing the paper
        EXPECT_TRUE(pPrinter->pageLayout().isEquivalentTo(*view.paper));
        const QList<QSizeF> sizes = PdfPageSizes(strFile);
        ASSERT_EQ(sizes.size(), 2);
        // The second page is measured, to show that the paper holds beyond the first. For
        // portrait, 241 mm is 683.1 points and 280 mm is 793.7.
        EXPECT_NEAR(sizes[1].width(), c.sheet.width() / 25.4 * 72, 1);
        EXPECT_NEAR(sizes[1].height(), c.sheet.height() / 25.4 * 72, 1);
        EXPECT_EQ(PdfTitle(strFile), QStringLiteral("页码视图"));
        EXPECT_TRUE(IsPdfOutput(*pPrinter));
    }
    EXPECT_EQ(server.jobCount(), 0);
}

TEST(ViewPrinting, OddEvenPageFollowsTheRangeAndItsDirection)
{
    struct Case
    {
        const char* name;
        int from, to;
        PageParity parity;
        QList<int> pages; // mapped pages for the loop's pages from, from + step, ... until 0
    } cases[] = {
        {"odd of 1..5", 1, 5, PageParity::Odd, {1, 3, 5}},
        {"even of 1..5", 1, 5, PageParity::Even, {2, 4}},
        {"odd starting on an even page", 2, 6, PageParity::Odd, {3, 5}},
        {"odd backwards", 5, 1, PageParity::Odd, {5, 3, 1}},
        // Regression: counted on below page 1 a descending run printed a page -1.
        {"odd backwards from an even page", 4, 1, PageParity::Odd, {3, 1}},
        {"all pages", 2, 3, PageParity::All, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintInfo info;
        // Larger than the end of some ranges on purpose. For the even pages of 1 to 5, the third
        // count would give 6, which exists but lies past the range, so the answer must be 0.
        info.m_nMaxPage = 6;
        info.m_nFromPage = c.from;
        info.m_nToPage = c.to;
        const int nStep = c.to < c.from ? -1 : 1;
        QList<int> pages;
        // Runs through the end page in either direction by stopping one step after it. From 4 down
        // to 1, odd pages give 3 for count 4 and 1 for count 3; count 2 would give -1 and must
        // yield 0.
        for (int nCur = c.from; nCur != c.to + nStep; nCur += nStep) {
            info.m_nCurPage = nCur;
            const int nPage = OddEvenPage(info, c.parity);
            if (nPage == 0)
                break;
            pages << nPage;
        }
        EXPECT_EQ(pages, c.pages);
    }
}

namespace {
// A grid view whose one paint routine draws on the screen and on paper.
class GridView : public ScrollView, public PrintableView
{
public:
    // One entry for each call of draw, false for the screen and true for paper, so it shows both
    // how often and for what the routine ran.
    QList<bool> drawnPrinting; // IsPrinting of every draw
    QStringList typed;

    void onUpdate(DocumentView*, int, QObject*) override { viewport()->update(); }
    bool preparePrinting(PrintInfo& info) override
    {
        info.m_nMaxPage = 1;
        return true;
    }
    // Paper goes through the same draw that the scroll view calls to paint itself, so the two
    // cannot drift apart.
    void printPage(PrintContext& dc, PrintInfo&) override { draw(dc); }
    QString printTitle() const override { return QStringLiteral("表格"); }

protected:
    void onText(const QString& strText) override { typed << strText; }
    void draw(PrintContext& dc) override
    {
        drawnPrinting << dc.IsPrinting();
        dc.SetTenthMmMapping();
        QPainter& painter = dc.Painter();
        painter.fillRect(QRect(0, 0, 300, 100), Qt::black); // 30 mm x 10 mm
        painter.setFont(QFont(QStringLiteral("Sans"), 12));
        painter.drawText(0, 200, QStringLiteral("合计"));
    }
};
} // namespace

TEST(ScrollView, DrawsScreenAndPaperWithOneRoutine)
{
    GridView view;
    view.resize(400, 300);
    const QImage screen = view.viewport()->grab().toImage();
    ASSERT_EQ(view.drawnPrinting, QList<bool>({false}));
    // 30 mm at the screen's resolution is black.
    const double dPixelsPerMm = screen.logicalDpiX() / 25.4 / screen.devicePixelRatio();
    // The bar ends at 30 mm, so a point at 29 mm must be black and one at 31 mm not. At 96 dpi
    // that is pixel 109 against 117, with the edge near 113.
    EXPECT_EQ(QColor(screen.pixel(int(29 * dPixelsPerMm), 2)), QColor(Qt::black));
    EXPECT_NE(QColor(screen.pixel(int(31 * dPixelsPerMm), 2)), QColor(Qt::black));

    TempDir dir;
    const QString strFile = dir.file("grid.pdf");
    auto pPrinter = pdfPrinter(strFile);
    ASSERT_TRUE(PrintView(view, *pPrinter, true, nullptr));
    // Printing added exactly one draw, for paper, and did not repaint the screen.
    EXPECT_EQ(view.drawnPrinting, QList<bool>({false, true}));
    const QStringList pages = PdfPages(strFile);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("合计")));
}

TEST(ScrollView, TakesTypedAndInputMethodText)
{
    GridView view;
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // Ctrl+C arrives with a text of its own, the control character 3, so a view that took any
    // non-empty text would enter it.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    // Text still being composed must not be entered. Only the commit string of the next event
    // counts.
    QInputMethodEvent composing(QStringLiteral("gongzi"), {});
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("工资"));
    for (QEvent* pEvent : std::initializer_list<QEvent*>{&letter, &left, &copy, &composing, &committed})
        QCoreApplication::sendEvent(&view, pEvent);
    // Of the five events two bring text: the letter and the committed word. The arrow key has
    // none.
    EXPECT_EQ(view.typed, QStringList({"a", "工资"}));
}
