/*
 * Tests the printing layer with PDF files, an image and, where it can be started, a print server
 * of the test's own. A QPrinter is first aimed at a file or a queue and given its page. A
 * PrintContext then wraps it and takes the calls in order: Begin, drawing, NewPage between sheets,
 * and End or Abort. What came out is judged by the file's mode, size, first bytes or word
 * positions. Paper forms and the print dialog handler outlive the calls that set them, so their
 * tests undo what they set.
 */
#include "platform/PaperForms.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printers.h"

#include "support/FileBytes.h"
#include "support/FileMode.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "support/TestPrintServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The caller owns the printer. The tests put it in a unique_ptr declared before the PrintContext,
// which holds a bare pointer, so that the printer is destroyed after the context.
QPrinter* newPdfPrinter(const QString& strFile)
{
    auto* pPrinter = new QPrinter(QPrinter::HighResolution);
    SetPdfOutput(*pPrinter, strFile);
    SetPrinterPage(*pPrinter, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    return pPrinter;
}
} // namespace

TEST(PaperFormsTest, FormsAreKeptPerPrinterAndReplacedByName)
{
    // The slash, blank and brackets must count as plain parts of the name. Were the slash read as
    // a level of a path, the query for "HP" further down could find something.
    const QString strOdd = QStringLiteral("HP/LaserJet [2]");
    ASSERT_TRUE(AddPaperForm({strOdd, QStringLiteral("泓岳丰自定义纸"), 1840, 2600}));
    // The same form name under a second printer must neither replace the first form nor show up in
    // its list.
    ASSERT_TRUE(AddPaperForm({QStringLiteral("PDF"), QStringLiteral("泓岳丰自定义纸"), 1000, 1500}));

    QList<PaperForm> forms = GetPaperForms(strOdd);
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0].strName, QStringLiteral("泓岳丰自定义纸"));
    EXPECT_EQ(forms[0].nWidth, 1840);
    EXPECT_EQ(forms[0].nLength, 2600);

    // Deleting the form and adding it again under its name must leave one entry with the new size,
    // not 1840 beside 1900.
    ASSERT_TRUE(DeletePaperForm(strOdd, QStringLiteral("泓岳丰自定义纸")));
    ASSERT_TRUE(AddPaperForm({strOdd, QStringLiteral("泓岳丰自定义纸"), 1900, 2700}));
    forms = GetPaperForms(strOdd);
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0].nWidth, 1900);
    EXPECT_EQ(GetPaperForms(QStringLiteral("PDF")).size(), 1);
    EXPECT_TRUE(GetPaperForms(QStringLiteral("HP")).isEmpty());

    EXPECT_TRUE(DeletePaperForm(strOdd, QStringLiteral("泓岳丰自定义纸")));
    EXPECT_TRUE(DeletePaperForm(QStringLiteral("PDF"), QStringLiteral("泓岳丰自定义纸")));
    EXPECT_TRUE(GetPaperForms(strOdd).isEmpty());
}

// Regression: a PDF printed to a file, which holds salaries, was 0644.
TEST(PrintContextTest, APdfPrintedToAFileIsTheOwnersAloneWhateverTheUmask)
{
    // A file created with 0666 would end up as 0666 under the first mask and 0644 under the
    // second. Only rights set on purpose give 0600 under both.
    for (const mode_t mask : {mode_t(000), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const ScopedUmask scoped(mask);
        TempDir dir;
        // The folder is new in each pass, so the mode checked is that of a file just created. A
        // file that is replaced keeps its own rights instead.
        const std::unique_ptr<QPrinter> pPrinter(newPdfPrinter(dir.file("工资.pdf")));
        PrintContext dc(pPrinter.get());
        ASSERT_TRUE(dc.Begin());
        dc.Painter().drawText(100, 100, "工资");
        ASSERT_TRUE(dc.End());
        EXPECT_EQ(FileMode(dir.file("工资.pdf")), 0600);
        EXPECT_GT(QFile(dir.file("工资.pdf")).size(), 0);
    }
}

// The machine may have no printer at all: every call must still answer.
TEST(PrintersTest, WithoutAPrinterEveryCallAnswers)
{
    // These two hold only where the system lists no printer. The next test brings a queue of its
    // own.
    EXPECT_TRUE(GetPrinterNames().isEmpty());
    EXPECT_TRUE(GetDefaultPrinterName().isEmpty());
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_TRUE(IsPdfOutput(printer));
    // Qt falls back to its PDF engine for a printer it does not know.
    SetPrinterOutput(printer, QStringLiteral("无此打印机"));
    EXPECT_TRUE(IsPdfOutput(printer));
    // PDF output has one key, whatever file it goes to, and that key is what PrintToFileName
    // returns.
    EXPECT_EQ(GetPrinterKey(printer), PrintToFileName());
}

// Regression: where the machine has a printer, a file not yet named was
// printed on the system's default queue.
TEST(PrintersTest, WithAPrinterTheQueueIsListedAndAFileStaysAFile)
{
    // The server comes before the first question about printers, so that its queue is there to be
    // found.
    TestPrintServer server;
    if (!server.failure().isEmpty())
        GTEST_SKIP() << server.failure().toStdString();
    const QString strQueue = TestPrintServer::queueName();
    EXPECT_EQ(GetPrinterNames(), QStringList{strQueue});
    EXPECT_EQ(GetDefaultPrinterName(), strQueue);
    QPrinter printer(QPrinter::HighResolution);
    SetPrinterOutput(printer, strQueue);
    EXPECT_FALSE(IsPdfOutput(printer));
    EXPECT_EQ(GetPrinterKey(printer), strQueue);
    SetPrinterOutput(printer, QStringLiteral("无此打印机"));
    EXPECT_EQ(GetPrinterKey(printer), strQueue) << "Qt keeps the printer it has for a name it does not know";

    // An empty name means PDF output whose file is still to be chosen. The printer is on the queue
    // at this point, so this also tests the way back from a queue to a file.
    SetPdfOutput(printer, QString());
    EXPECT_TRUE(IsPdfOutput(printer));
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    TempDir dir;
    // A name set earlier must not survive the empty one, or the next print would go to a.pdf
    // unasked.
    SetPdfOutput(printer, dir.file("a.pdf"));
    SetPdfOutput(printer, QString());
    EXPECT_TRUE(IsPdfOutput(printer)) << "a named file forgotten";
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    // Changing the output back and forth must not have sent anything to the queue.
    EXPECT_EQ(server.jobCount(), 0);
}

TEST(PrintersTest, PdfTargetOffersTheStandardPapers)
{
    QPrinter printer(QPrinter::HighResolution);
    SetPdfOutput(printer, QStringLiteral("x.pdf"));
    EXPECT_TRUE(IsPdfOutput(printer));
    // Regression: "PDF" mixed the file's paper forms with those of a queue of that name.
    EXPECT_EQ(GetPrinterKey(printer), PrintToFileName());
    EXPECT_TRUE(GetPrinterKey(printer).contains(u' ')); // a queue's name never has a blank
    const QList<QPageSize> sizes = GetPrinterPageSizes(printer);
    EXPECT_TRUE(sizes.contains(QPageSize(QPageSize::A4)));
    EXPECT_TRUE(sizes.contains(QPageSize(QPageSize::A3)));
    // Each paper offered must be one Qt knows by an id, not a bare size.
    for (const QPageSize& size : sizes)
        EXPECT_NE(size.id(), QPageSize::Custom);
}

TEST(PrintContextTest, PdfPageHasTheWholeSheetPrintable)
{
    TempDir dir;
    std::unique_ptr<QPrinter> pPrinter(newPdfPrinter(dir.file("a.pdf")));
    PrintContext dc(pPrinter.get());
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.DpiX(), 1200);
    EXPECT_EQ(dc.HorzSizeMm(), 210);
    EXPECT_EQ(dc.VertSizeMm(), 297);
    // At 1200 dpi, 595 points are 595 / 72 * 1200 = 9916.7 dots, rounded to 9917, and 842 points
    // are 14033.3, rounded to 14033.
    EXPECT_EQ(dc.PhysicalWidth(), 9917); // A4 is 595 x 842 points in a PDF
    EXPECT_EQ(dc.PhysicalHeight(), 14033);
    EXPECT_EQ(dc.PhysicalOffsetX(), 0);
    EXPECT_EQ(dc.PhysicalOffsetY(), 0);
    EXPECT_NEAR(dc.HorzRes(), dc.PhysicalWidth(), 1);

    // The page is turned after the context was made, and the context must follow: it reads the
    // printer's layout when asked and keeps no copy from construction.
    SetPrinterPage(*pPrinter, QPageSize(QPageSize::A4), QPageLayout::Landscape);
    EXPECT_EQ(dc.PhysicalWidth(), 14033);
    EXPECT_EQ(dc.HorzSizeMm(), 297);
}

TEST(PrintContextTest, ScreenContextIsNotPrinting)
{
    QImage image(200, 100, QImage::Format_RGB32);
    // On an image the physical size is simply its pixels, with no margin offset.
    PrintContext dc(&image);
    EXPECT_FALSE(dc.IsPrinting());
    EXPECT_EQ(dc.Printer(), nullptr);
    EXPECT_EQ(dc.PhysicalWidth(), 200);
    EXPECT_EQ(dc.PhysicalHeight(), 100);
    EXPECT_EQ(dc.PhysicalOffsetX(), 0);
    ASSERT_TRUE(dc.Begin());
    // There is no sheet to feed here, yet Begin, NewPage and End succeed, so code written for
    // paper can run on an image unchanged.
    EXPECT_TRUE(dc.NewPage());
    EXPECT_TRUE(dc.End());
}

TEST(PrintContextTest, TenthMillimetresPlaceDrawingOnTheSheet)
{
    TempDir dir;
    const QString strFile = dir.file("mm.pdf");
    std::unique_ptr<QPrinter> pPrinter(newPdfPrinter(strFile));
    PrintContext dc(pPrinter.get());
    ASSERT_TRUE(dc.Begin());
    // From here one unit is a tenth of a millimetre, so x 1000 is 100 mm and y 500 is 50 mm.
    dc.SetTenthMmMapping();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(50); // 5 mm
    dc.Painter().setFont(font);
    dc.Painter().drawText(QRect(1000, 500, 800, 100), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Mark"));
    // Units are printer dots again. The font stays at 50 pixels, which is now 50 / 1200 of an
    // inch, or 3 points, in place of 5 mm.
    dc.SetDeviceMapping();
    dc.Painter().drawText(QRect(1200, 6000, 3000, 600), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Dots"));
    ASSERT_TRUE(dc.End());

    const QList<PdfWord> words = PdfWords(strFile);
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].strText, QStringLiteral("Mark"));
    // 100 mm is 283.5 points and 50 mm is 141.7 points, as a PDF counts 72 points to the inch.
    EXPECT_NEAR(words[0].xMin, 100 / 25.4 * 72, 1.5); // 100 mm from the left edge
    EXPECT_NEAR(words[0].yMin, 50 / 25.4 * 72, 3);
    EXPECT_EQ(words[1].strText, QStringLiteral("Dots"));
    EXPECT_NEAR(words[1].xMin, 72, 1.5); // 1200 dots at 1200 dpi: one inch
}

TEST(PrintContextTest, UnwritableFileRefusesToBegin)
{
    TempDir dir;
    // The folders in this path are never created, so the file cannot be opened for writing.
    std::unique_ptr<QPrinter> pPrinter(newPdfPrinter(dir.file("missing/folder/x.pdf")));
    PrintContext dc(pPrinter.get());
    EXPECT_FALSE(dc.Begin());
    // End after a failed Begin must report failure too, so a caller that looks only at End still
    // learns of it.
    EXPECT_FALSE(dc.End());
}

TEST(PrintContextTest, AbortLeavesNoFile)
{
    TempDir dir;
    const QString strFile = dir.file("aborted.pdf");
    std::unique_ptr<QPrinter> pPrinter(newPdfPrinter(strFile));
    PrintContext dc(pPrinter.get());
    ASSERT_TRUE(dc.Begin());
    dc.Painter().drawLine(0, 0, 100, 100);
    // One page is complete and a second begun, so Abort has finished output to discard, not just
    // an empty job.
    ASSERT_TRUE(dc.NewPage());
    dc.Abort();
    EXPECT_FALSE(QFile::exists(strFile));
}

// Regression: the pages went to a hidden part file beside the file named,
// which a crash while printing left there for good.
TEST(PrintContextTest, APrintUnderWayWritesNothingBesideTheFileItReplaces)
{
    TempDir dir;
    const QString strFile = dir.file("工资.pdf");
    WriteFileBytes(strFile, "old");
    ASSERT_TRUE(QFile::setPermissions(strFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup));
    std::unique_ptr<QPrinter> pPrinter(newPdfPrinter(strFile));
    PrintContext dc(pPrinter.get());
    ASSERT_TRUE(dc.Begin());
    dc.Painter().drawText(100, 100, "工资");
    ASSERT_TRUE(dc.NewPage());
    // Hidden files are listed as well, since a part file would be one. The look is taken between
    // Begin and End, when such a file would exist.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"工资.pdf"});
    ASSERT_TRUE(dc.End());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"工资.pdf"});
    EXPECT_TRUE(ReadFileBytes(strFile).startsWith("%PDF"));
    // Owner read and write plus group read is 0640, as set above. A file that did not exist before
    // gets 0600.
    EXPECT_EQ(FileMode(strFile), 0640) << "the replaced file's rights";
}

TEST(PrintDialogTest, HandlerAnswersInPlaceOfTheDialog)
{
    QPrinter printer;
    int nCalls = 0;
    // The handler stands in for the dialog: true means accepted, false cancelled. It refers to
    // locals of this test, so it must not stay installed after the test ends.
    PrintDialogHandler previous = SetPrintDialogHandler([&](QPrinter& p, PrintRange& range) {
        ++nCalls;
        EXPECT_EQ(&p, &printer);
        EXPECT_EQ(range.nMin, 1);
        EXPECT_EQ(range.nMax, 5);
        range.nFrom = 4;
        range.nTo = 2;
        return true;
    });
    PrintRange range{1, 5, 1, 5};
    // The handler left the printer alone, hence SamePrinter. The backward range 4 to 2 must come
    // through as it is, neither sorted nor clipped.
    EXPECT_EQ(RunPrintDialog(printer, range), PrintDialogResult::SamePrinter);
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(range.nFrom, 4);
    EXPECT_EQ(range.nTo, 2);

    SetPrintDialogHandler([](QPrinter&, PrintRange&) { return false; });
    EXPECT_EQ(RunPrintDialog(printer, range), PrintDialogResult::Cancelled);
    // Left in place, the handler above would cancel the print dialog of any later test in the same
    // process.
    SetPrintDialogHandler(previous);
}
