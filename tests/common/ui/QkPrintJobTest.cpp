/*
 * Runs print jobs into a PDF file and reads that file back to see what was printed. DoPrint drives
 * the job's overridable steps: preparation, which may ask the print dialog, then begin, a set-up
 * and a print for each page, and end. PagesJob logs these steps except the page set-up. The
 * fixture answers the dialog from nFrom, nTo and bDialogOk, so a test sets them before it calls
 * DoPrint. The printer is shared by the whole application, which is why the fixture selects its
 * output file anew for every test.
 */
#include "common/ui/QkPrintJob.h"

#include "common/ui/AppPrinter.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "support/TestPrintServer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// A job of a given number of pages that writes "Page N" on each and records
// which of its operations ran.
class PagesJob : public CQkPrintJob
{
public:
    explicit PagesJob(int nPages) : m_nPages(nPages) {}

    QStringList m_calls;
    int m_nStopAfter = 0; // clear the continue flag once this many pages printed

protected:
    bool OnPreparePrinting(PrintInfo* pInfo) override
    {
        m_calls << "prepare";
        // Must be set before DoPreparePrinting, which offers the dialog a range that ends at this
        // page.
        pInfo->m_nMaxPage = m_nPages;
        return DoPreparePrinting(pInfo);
    }
    void OnPrepareDC(PrintContext*, PrintInfo* pInfo) override
    {
        // Runs before the page is printed: with m_nStopAfter 2, the flag falls during the set-up
        // of the third page, which is then not printed. The test is on the count of printed pages,
        // not on the page number.
        if (m_nStopAfter > 0 && m_nPrinted == m_nStopAfter)
            pInfo->m_bContinuePrinting = false;
    }
    void OnBeginPrinting(PrintContext*, PrintInfo*) override { m_calls << "begin"; }
    void OnPrint(PrintContext* pDC, PrintInfo* pInfo) override
    {
        m_calls << QString("print %1").arg(pInfo->m_nCurPage);
        ++m_nPrinted;
        QFont font("DejaVu Sans");
        font.setPixelSize(200);
        pDC->Painter().setFont(font);
        pDC->Painter().drawText(500, 1000, QString("Page %1").arg(pInfo->m_nCurPage));
    }
    void OnEndPrinting(PrintContext*, PrintInfo*) override { m_calls << "end"; }

private:
    int m_nPages;
    int m_nPrinted = 0;
};

class PrintJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is new for each test, so the file exists only once a job has written it.
        strFile = dir.file("job.pdf");
        AppPrinter::Instance().SelectPdfFile(strFile);
        previous = SetPrintDialogHandler([this](QPrinter&, PrintRange& range) {
            ++nDialogs;
            // Zero stands for the end of the range that the job offers. Other values are passed on
            // unchecked, so that the job itself has to deal with a reversed or too large range.
            range.nFrom = nFrom > 0 ? nFrom : range.nMin;
            range.nTo = nTo > 0 ? nTo : range.nMax;
            return bDialogOk;
        });
    }
    // The handler captures the fixture, so it must not stay installed after the fixture is gone.
    void TearDown() override { SetPrintDialogHandler(previous); }

    QStringList pageTexts() const
    {
        QStringList texts;
        // White space is collapsed, so the comparison does not depend on how the words are spaced
        // in the extracted text.
        for (const QString& strPage : PdfPages(strFile))
            texts << strPage.simplified();
        return texts;
    }

    TempDir dir;
    QString strFile;
    MessageRecorder messages;
    PrintDialogHandler previous;
    int nDialogs = 0;
    int nFrom = 0;
    int nTo = 0;
    bool bDialogOk = true;
};
} // namespace

// A job that sets no page count still yields one page, and an empty page is no reason for a
// message.
TEST_F(PrintJobTest, BaseJobWithoutFieldsPrintsOneEmptyPage)
{
    CQkPrintJob job;
    job.DoPrint(Cmd::FilePrint);
    EXPECT_EQ(nDialogs, 1);
    EXPECT_EQ(PdfPageSizes(strFile).size(), 1);
    EXPECT_EQ(pageTexts(), QStringList{""});
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PrintJobTest, FieldsPrintAtTheirPositionsCentredOnIt)
{
    CQkPrintJob job;
    job.m_nPaperWidth = 1840;
    job.m_nPaperLength = 2600;
    CQkPrintField single;
    single.m_nNumber = 1;
    single.m_strText = "Single";
    single.m_strFace = "DejaVu Sans";
    single.m_nX = 100; // 10 mm
    single.m_nY = 200; // 20 mm
    CQkPrintField user = single;
    user.m_nNumber = 1000;
    user.m_strName = "Alpha Bravo";
    user.m_strText = "never printed";
    // Six bytes take "Alpha " with its blank, which leaves "Bravo" for the second line.
    user.m_nCharsPerLine = 6;
    user.m_nY = 1000;
    job.m_arrFields = {single, user};
    job.DoPrint(Cmd::FilePrintDirect);
    EXPECT_EQ(nDialogs, 0);

    const QList<QSizeF> sizes = PdfPageSizes(strFile);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_NEAR(sizes[0].width(), 184 / 25.4 * 72, 1);
    const QList<PdfWord> words = PdfWords(strFile);
    ASSERT_EQ(words.size(), 3);
    const double mm = 72 / 25.4;
    EXPECT_EQ(words[0].strText, "Single");
    EXPECT_NEAR(words[0].xMin, 10 * mm, 1);
    // A single line starts at the field's y itself; only further lines move the block up.
    EXPECT_NEAR(words[0].yMin, 20 * mm, 1.5);
    // Two lines: "Alpha " and "Bravo", half a line above and below 100 mm.
    EXPECT_EQ(words[1].strText, "Alpha");
    EXPECT_EQ(words[2].strText, "Bravo");
    const double lineHeight = words[2].yMin - words[1].yMin;
    EXPECT_GT(lineHeight, 2 * mm);
    EXPECT_NEAR(words[1].yMin, 100 * mm - lineHeight / 2, 1.5);
}

// The range is walked from nFrom to nTo in whichever direction that leads, with begin and end
// still run once.
TEST_F(PrintJobTest, DescendingRangePrintsBackwards)
{
    nFrom = 3;
    nTo = 1;
    PagesJob job(5);
    job.DoPrint(Cmd::FilePrint);
    EXPECT_EQ(job.m_calls, QStringList({"prepare", "begin", "print 3", "print 2", "print 1", "end"}));
    EXPECT_EQ(pageTexts(), QStringList({"Page 3", "Page 2", "Page 1"}));
}

// The 9 is cut to the last page, 5, while the 4 stays.
TEST_F(PrintJobTest, RangeIsClampedToThePages)
{
    nFrom = 4;
    nTo = 9;
    PagesJob job(5);
    job.DoPrint(Cmd::FilePrint);
    EXPECT_EQ(pageTexts(), QStringList({"Page 4", "Page 5"}));
}

TEST_F(PrintJobTest, DirectJobPrintsEveryPageWithoutTheDialog)
{
    // Would make the job start at page 2 if the dialog were asked after all.
    nFrom = 2;
    PagesJob job(3);
    job.DoPrint(Cmd::FilePrintDirect);
    EXPECT_EQ(nDialogs, 0);
    EXPECT_EQ(pageTexts(), QStringList({"Page 1", "Page 2", "Page 3"}));
}

TEST_F(PrintJobTest, JobEndsWhenPageSetupClearsTheContinueFlag)
{
    // With so many pages announced, only the cleared flag can end the job after two.
    PagesJob job(65535);
    job.m_nStopAfter = 2;
    job.DoPrint(Cmd::FilePrintDirect);
    EXPECT_EQ(job.m_calls, QStringList({"prepare", "begin", "print 1", "print 2", "end"}));
    EXPECT_EQ(pageTexts(), QStringList({"Page 1", "Page 2"}));
}

// Regression: the job's own loop prepared each page twice and carried what a
// page's preparation set on the painter into the next pages.
TEST_F(PrintJobTest, PagePreparationHoldsForItsPageOnly)
{
    class ShiftingJob : public PagesJob
    {
    public:
        using PagesJob::PagesJob;
        int m_nPrepared = 0;

    protected:
        void OnPrepareDC(PrintContext* pDC, PrintInfo* pInfo) override
        {
            ++m_nPrepared;
            // If this shift were carried over, "Page" would move further right on each page. The
            // job must put the painter back before the next set-up.
            pDC->Painter().translate(1000, 0);
            PagesJob::OnPrepareDC(pDC, pInfo);
        }
    };
    ShiftingJob job(3);
    job.DoPrint(Cmd::FilePrintDirect);
    EXPECT_EQ(job.m_nPrepared, 3);
    const QList<PdfWord> words = PdfWords(strFile);
    // Three pages with two words each, "Page" and the number. The number is left out of the
    // comparison below.
    ASSERT_EQ(words.size(), 6);
    for (const PdfWord& word : words) {
        SCOPED_TRACE(word.nPage);
        if (word.strText == "Page") {
            EXPECT_NEAR(word.xMin, words[0].xMin, 0.5);
        }
    }
}

TEST_F(PrintJobTest, CancelledDialogPrintsNothing)
{
    bDialogOk = false;
    PagesJob job(2);
    job.DoPrint(Cmd::FilePrint);
    // The dialog belongs to the preparation, so cancelling it leaves begin and end uncalled.
    EXPECT_EQ(job.m_calls, QStringList{"prepare"});
    EXPECT_FALSE(QFile::exists(strFile));
}

TEST_F(PrintJobTest, DocumentThatCannotStartIsReportedAfterEndPrinting)
{
    AppPrinter::Instance().SelectPdfFile(dir.file("no/such/folder/job.pdf"));
    PagesJob job(2);
    job.DoPrint(Cmd::FilePrint);
    // Begin has already run when the document fails to start, so end must still follow it, with no
    // page between them.
    EXPECT_EQ(job.m_calls, QStringList({"prepare", "begin", "end"}));
    EXPECT_EQ(messages.texts(), QStringList{"无法启动打印作业。"});
}

// Regression: on a full medium the old PDF was cut short and nothing said so.
TEST_F(PrintJobTest, JobThatCannotBeWrittenWholeKeepsTheOldFileAndSaysSo)
{
    WriteFileBytes(strFile, "%PDF-old good");
    PagesJob job(3);
    {
        // The limit holds only inside this block, so the checks below read the files without it.
        FileSizeLimit full(4096);
        job.DoPrint(Cmd::FilePrintDirect);
    }
    // The failure does not break off the page loop, and it is reported once, not for each page.
    EXPECT_EQ(job.m_calls, QStringList({"prepare", "begin", "print 1", "print 2", "print 3", "end"}));
    EXPECT_EQ(messages.texts(), QStringList{"文件“" + strFile + "”写入失败！"});
    EXPECT_EQ(ReadFileBytes(strFile), "%PDF-old good");
    // No partly written file may stay beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"job.pdf"});
}

// Regression: where the machine has a printer (here one of the test's own,
// where cupsd is installed) a file not yet named, and after a run the file
// forgotten, were the system's default queue.
TEST_F(PrintJobTest, PrintToFileAsksForTheFileEachTime)
{
    TestPrintServer server;
    AppPrinter::Instance().SelectPdfFile(QString()); // print to a file not yet named
    QString strAnswer;
    int nAsked = 0;
    const PrintFileHandler previousFile = SetPrintFileHandler([&] {
        ++nAsked;
        return strAnswer;
    });
    PagesJob cancelled(2);
    // The answer is still empty here, which counts as a cancelled job.
    cancelled.DoPrint(Cmd::FilePrint);
    EXPECT_EQ(cancelled.m_calls, QStringList{"prepare"});

    strAnswer = strFile;
    PagesJob job(2);
    job.DoPrint(Cmd::FilePrint);
    EXPECT_EQ(job.m_calls, QStringList({"prepare", "begin", "print 1", "print 2", "end"}));
    EXPECT_EQ(pageTexts(), QStringList({"Page 1", "Page 2"}));
    // The chosen name is dropped after the run; otherwise the next job would overwrite this file
    // without asking.
    EXPECT_TRUE(AppPrinter::Instance().Printer().outputFileName().isEmpty());
    EXPECT_EQ(nAsked, 2);

    strAnswer = dir.file("again.pdf");
    PagesJob again(1);
    again.DoPrint(Cmd::FilePrint);
    EXPECT_EQ(nAsked, 3);
    EXPECT_TRUE(QFile::exists(strAnswer));
    EXPECT_EQ(server.jobCount(), 0);
    // The handler refers to local variables, so it has to go before they do. Only EXPECT checks
    // stand above, so this line is reached even when one of them fails.
    SetPrintFileHandler(previousFile);
}
