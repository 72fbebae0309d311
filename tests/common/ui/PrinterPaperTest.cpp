/*
 * Checks how a requested sheet is matched to a printer's papers, set on the printer and measured
 * back, first through the plain calculations and then with a QPrinter that writes PDF. Sizes and
 * margins in PrinterPaperInfo are in tenths of a millimetre. The same structure carries the
 * request into PreparePrinterPaper and the measured page out of it, so a test must fill it again
 * before another call. Custom paper forms are kept per printer key and outlive a single call,
 * which is why the fixture removes its form before and after each test.
 */
#include "common/IntPairList.h"
#include "common/PrinterPaper.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/PrinterPaperSetup.h"
#include "platform/MessageRecorder.h"
#include "platform/PaperForms.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printers.h"

#include "support/PdfText.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <limits>

#include <gtest/gtest.h>

TEST(PrinterPaperRules, PaperIsFoundWithinOneMillimetre)
{
    const QList<PaperEntry> driver = {
        {"Letter", 1, 2159, 2794}, {"A4", 9, 2099, 2969}, {"A3", 8, 2970, 4200}};
    // The user-defined entry has no size; the search must pass over it and still give the index in
    // the full list, 1 after skipping it here.
    const QList<PaperEntry> userFirst = {
        {"Letter", 1, 2159, 2794}, {"自定义", 256, 0, 0}, {"A4", 9, 2100, 2970}};
    // Each side may differ by less than 10 tenths of a millimetre: 2978 against 2969 is 9 and
    // matches, 2979 is 10 and does not. Width and length are not swapped to find a match.
    const struct
    {
        const char* name;
        // A reference, yet the empty list written in place is good for the whole loop: brace
        // initialization of an aggregate extends the temporary's life to that of the array.
        const QList<PaperEntry>& papers;
        int nWidth, nLength;
        int nExpected;
    } cases[] = {
        {"within 1 mm", driver, 2100, 2970, 1},
        {"1 mm too wide", driver, 2110, 2970, -1},
        {"0.9 mm longer", driver, 2100, 2978, 1},
        {"1 mm longer", driver, 2100, 2979, -1},
        {"not crosswise", driver, 2970, 2100, -1},
        {"user-defined before the match", userFirst, 2100, 2970, 1},
        {"exact", driver, 2970, 4200, 2},
        {"empty list", {}, 2100, 2970, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindPaperEntry(c.papers, c.nWidth, c.nLength), c.nExpected);
    }
}

TEST(PrinterPaperRules, MeasuredPageIsCheckedForSizeAndMargins)
{
    PrinterPaperInfo a4; // measured: A4 portrait, 5 mm unprintable all round
    a4.nWidth = 2099;
    a4.nLength = 2969;
    a4.nLeft = a4.nTop = a4.nRight = a4.nBottom = 50;
    PrinterPaperInfo a4Landscape = a4;
    a4Landscape.nWidth = 2969;
    a4Landscape.nLength = 2099;

    // A margin of -1 switches off the test for that edge.
    auto wanted = [](int w, int l, int orientation, int left, int top, int right, int bottom) {
        PrinterPaperInfo p;
        p.nWidth = w;
        p.nLength = l;
        p.nOrientation = orientation;
        p.nLeft = left;
        p.nTop = top;
        p.nRight = right;
        p.nBottom = bottom;
        return p;
    };
    // A wanted margin must be greater than the unprintable edge, not equal to it: against 50, 50
    // is refused and 51 passes. When several are too small, only the left one is reported. A
    // crosswise page satisfies the size test even for a portrait request.
    const struct
    {
        const char* name;
        PrinterPaperInfo wanted;
        const PrinterPaperInfo& measured;
        QString strMessage;
    } cases[] = {
        {"same size", wanted(2100, 2970, 0, 200, 200, 200, 200), a4, ""},
        {"no margin test", wanted(2100, 2970, 0, -1, -1, -1, -1), a4, ""},
        {"other size", wanted(2110, 2970, 0, -1, -1, -1, -1), a4, "打印机不支持这种规格的纸张！"},
        {"landscape on crosswise page", wanted(2100, 2970, 1, 200, 200, 200, 200), a4Landscape, ""},
        {"portrait request, landscape page", wanted(2100, 2970, 0, -1, -1, -1, -1), a4Landscape, ""},
        {"left equal", wanted(2100, 2970, 0, 50, 200, 200, 200), a4, "左边距太小！"},
        {"top below", wanted(2100, 2970, 0, 200, 49, 200, 200), a4, "上边距太小！"},
        {"right equal", wanted(2100, 2970, 0, 200, 200, 50, 200), a4, "右边距太小！"},
        {"bottom equal", wanted(2100, 2970, 0, 200, 200, 200, 50), a4, "下边距太小！"},
        {"left reported first", wanted(2100, 2970, 0, 10, 10, 10, 10), a4, "左边距太小！"},
        {"just above", wanted(2100, 2970, 0, 51, 51, 51, 51), a4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckPrinterPage(c.wanted, c.measured), c.strMessage);
    }
}

TEST(PrinterPaperRules, PageMetricsAndLineWidthFactor)
{
    // 600 dpi, a 210 mm sheet with 5 mm unprintable on the left and 200 mm printable.
    const PageAxisInfo axis = MakePageAxis(600, 4961, 118, 200);
    // Results are in thousandths of a millimetre, rounded: 4961 * 25400 / 600 = 210015.67 gives
    // 210016, and the offset 118 * 25400 / 600 = 4995.33 gives 4995. The far margin is what
    // remains, 210016 - 200000 - 4995 = 5021.
    EXPECT_EQ(axis.nPhysical, 210016);
    EXPECT_EQ(axis.nPrintable, 200000);
    EXPECT_EQ(axis.nNearOffset, 4995);
    EXPECT_EQ(axis.nFarMargin, 5021);
    // 4000 pixels are only about 169 mm, less than the 200 mm given as printable, so the remainder
    // would be negative.
    EXPECT_EQ(MakePageAxis(600, 4000, 2000, 200).nFarMargin, 0); // never below 0
    // Regression: a sheet 46 m wide (999999 mm typed) overflowed and ended the program.
    const PageAxisInfo wide = MakePageAxis(1200, 2200000, 0, 46000);
    // The product 2200000 * 25400 is far beyond 32 bits, although the result, about 46566667, fits
    // an int.
    EXPECT_EQ(wide.nPhysical / 1000, 46566);
    EXPECT_EQ(wide.nPrintable, 46000000);
    // Here even the result is too large for an int, so it is held at the maximum.
    EXPECT_EQ(MakePageAxis(1200, 2000000000, 0, 3000000).nPhysical, std::numeric_limits<int>::max());

    PrinterPaperInfo info;
    // Going to tenths of a millimetre cuts off the fraction: 4995 becomes 49 and 5021 becomes 50.
    StorePageMetrics(axis, MakePageAxis(300, 3508, 59, 287), 600, 300, &info);
    EXPECT_EQ(info.nWidth, 2100);
    EXPECT_EQ(info.nPrintableWidth, 2000);
    EXPECT_EQ(info.nLeft, 49);
    EXPECT_EQ(info.nRight, 50);
    EXPECT_EQ(info.nLength, 2970);
    EXPECT_EQ(info.nTop, 49);
    // After measuring, nOrientation no longer holds the requested orientation but the horizontal
    // resolution.
    EXPECT_EQ(info.nOrientation, 600);
    EXPECT_EQ(info.nDpiY, 300);

    // 4724 pixels over 200 mm are 23.62 per millimetre, so a quarter is 5.9, cut to 5. The factor
    // never falls below 1 in these cases: 700 pixels would give 0.875, and a width of 0 mm must
    // not be divided by.
    EXPECT_EQ(PixelsPerQuarterMm(true, 4724, 200), 5); // 600 dpi printer
    EXPECT_EQ(PixelsPerQuarterMm(true, 700, 200), 1);  // below one pixel
    EXPECT_EQ(PixelsPerQuarterMm(true, 4724, 0), 1);
    EXPECT_EQ(PixelsPerQuarterMm(false, 4724, 200), 1);

    QImage screen(400, 300, QImage::Format_RGB32);
    // An image is not a printer, so lines keep a width factor of 1.
    EXPECT_EQ(GetPixelsPerQuarterMm(PrintContext(&screen)), 1);
    QPrinter printer(QPrinter::HighResolution);
    SetPdfOutput(printer, "x.pdf");
    printer.setResolution(600);
    SetPrinterPage(printer, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    EXPECT_EQ(GetPixelsPerQuarterMm(PrintContext(&printer)), 5);
}

TEST(PrinterPaperRules, PaperListText)
{
    // Tenths of a millimetre are written with one decimal, 1845 as 184.5; the paper's number does
    // not appear in the text.
    EXPECT_EQ(FormatPaperList({{"A4", 9, 2100, 2970}, {"16开", 0, 1845, 2600}}),
              "宽×长(mm)\t名称\n210.0×297.0\tA4\n184.5×260.0\t16开\n");
}

TEST(IntPairListTest, CopiesPairsInOrder)
{
    CIntPairList a;
    a.m_arrPairs = {{1, 2}, {3, 4}};
    CIntPairList b(a);
    EXPECT_EQ(b.m_arrPairs, a.m_arrPairs);
    CIntPairList empty;
    b = empty;
    EXPECT_TRUE(b.m_arrPairs.isEmpty());
    b.CopyPairs(a);
    // Copying a list onto itself must neither empty it nor double its pairs.
    b.CopyPairs(b);
    EXPECT_EQ(b.m_arrPairs, a.m_arrPairs);
}

// The PDF target stands in for a printer: it offers the standard papers and
// has no unprintable margin.
class PreparePaperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The output comes first, so that the key used below is the one of the PDF target the
        // tests work with.
        SetPdfOutput(printer, dir.file("out.pdf"));
        DeletePaperForm(GetPrinterKey(printer), "泓岳丰自定义纸");
    }
    void TearDown() override { DeletePaperForm(GetPrinterKey(printer), "泓岳丰自定义纸"); }

    // Uses one margin for all four edges; -1 leaves margins untested.
    static PrinterPaperInfo want(int w, int l, int orientation, int margin)
    {
        PrinterPaperInfo p;
        p.nWidth = w;
        p.nLength = l;
        p.nLeft = p.nTop = p.nRight = p.nBottom = margin;
        p.nOrientation = orientation;
        return p;
    }

    TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    MessageRecorder messages;
};

TEST_F(PreparePaperTest, StandardPaperIsSetAndMeasured)
{
    PrinterPaperInfo info = want(2100, 2970, 0, 200);
    ASSERT_TRUE(PreparePrinterPaper(&printer, &info));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    // The measured size comes back from whole pixels and may be a tenth of a millimetre off.
    EXPECT_NEAR(info.nWidth, 2100, 1);
    EXPECT_NEAR(info.nLength, 2970, 1);
    EXPECT_EQ(info.nPrintableWidth, 2100);
    EXPECT_EQ(info.nLeft, 0);
    EXPECT_EQ(info.nTop, 0);
    EXPECT_EQ(info.nOrientation, 1200);
    EXPECT_EQ(info.nDpiY, 1200);
    // A size the printer already offers must not create a custom form.
    EXPECT_TRUE(GetPaperForms(GetPrinterKey(printer)).isEmpty());
}

TEST_F(PreparePaperTest, LandscapeIsMetByTheCrosswiseSheet)
{
    // The request keeps the portrait measures and asks for landscape through the third argument;
    // the measured page comes back with the sides exchanged.
    PrinterPaperInfo info = want(2100, 2970, 1, 200);
    ASSERT_TRUE(PreparePrinterPaper(&printer, &info));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(info.nWidth, 2970, 1);
    EXPECT_NEAR(info.nLength, 2100, 1);
}

TEST_F(PreparePaperTest, MarginOnTheUnprintableEdgeIsRefused)
{
    // A size other than the requested A4, so that a page changed by the refused call would be
    // noticed.
    printer.setPageSize(QPageSize(QPageSize::A5));
    PrinterPaperInfo info = want(2100, 2970, 0, 0);
    EXPECT_FALSE(PreparePrinterPaper(&printer, &info));
    EXPECT_EQ(messages.texts(), QStringList{"左边距太小！"});
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5); // the page stays as it was

    // Filled anew because the refused call may have overwritten it. With margins untested, the
    // same sheet is accepted.
    info = want(2100, 2970, 0, -1);
    EXPECT_TRUE(PreparePrinterPaper(&printer, &info));
}

TEST_F(PreparePaperTest, OddSizeGetsTheCustomFormAndANewSizeReplacesIt)
{
    PrinterPaperInfo info = want(1234, 2345, 0, -1);
    ASSERT_TRUE(PreparePrinterPaper(&printer, &info));
    // Regression: the file target kept its forms under a name a queue may have.
    EXPECT_TRUE(GetPaperForms(QStringLiteral("PDF")).isEmpty());
    QList<PaperForm> forms = GetPaperForms(GetPrinterKey(printer));
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0].nWidth, 1234);
    EXPECT_EQ(forms[0].nLength, 2345);
    EXPECT_NEAR(info.nWidth, 1234, 1);
    EXPECT_NEAR(info.nLength, 2345, 1);

    // The call above put its measurements into info, so the second request starts from a new one.
    info = want(1500, 1600, 0, -1);
    ASSERT_TRUE(PreparePrinterPaper(&printer, &info));
    forms = GetPaperForms(GetPrinterKey(printer));
    // Still one form: the new size took the place of the old one under the same name.
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0].nWidth, 1500);

    QList<PaperEntry> papers;
    const int nCount = GetPrinterPapers(printer, papers);
    EXPECT_EQ(nCount, papers.size());
    EXPECT_EQ(papers.last().strName, "泓岳丰自定义纸");
    EXPECT_EQ(papers.last().nLength, 1600);
}

// Regression: the PDF target's papers, one line each, made a message box
// taller than the screen, its 确定 out of reach.
TEST_F(PreparePaperTest, MinusOneOnlyListsThePapers)
{
    // A size of -1 by -1 asks for the list of papers instead of a sheet.
    PrinterPaperInfo info = want(-1, -1, 0, -1);
    const QPageLayout before = printer.pageLayout();
    QString strShown;
    QRect shown, screen;
    // The list is shown in a modal dialog that keeps PreparePrinterPaper from returning, so a
    // timer running inside its event loop has to read and close it.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks that come before the dialog is up do nothing; the next one tries again.
        if (!pDlg || !pDlg->isVisible())
            return;
        const auto* pText = pDlg->findChild<QPlainTextEdit*>();
        ASSERT_NE(pText, nullptr);
        strShown = pText->toPlainText();
        shown = pDlg->frameGeometry();
        screen = pDlg->screen()->availableGeometry();
        auto* pOk = pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_EQ(pOk->text(), "确定");
        // The button's corner is mapped to the dialog's coordinates, since the button sits inside
        // a button box.
        EXPECT_TRUE(pDlg->rect().contains(QRect(pOk->mapTo(pDlg, QPoint()), pOk->size())));
        pOk->click();
    });
    answer.start(10);
    // Listing the papers counts as not prepared, so the caller does not go on to print, and the
    // page layout compared below is unchanged.
    EXPECT_FALSE(PreparePrinterPaper(&printer, &info));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(strShown.startsWith("宽×长(mm)\t名称\n"));
    EXPECT_TRUE(strShown.contains("210.0×297.0\tA4\n"));
    EXPECT_GT(strShown.count(u'\n'), 40) << "a list longer than the screen";
    EXPECT_LE(shown.height(), screen.height());
    EXPECT_LE(shown.width(), screen.width());
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before));
}

TEST_F(PreparePaperTest, PrintedPdfHasThePreparedSheet)
{
    PrinterPaperInfo info = want(1840, 2600, 1, -1); // 16开 landscape
    ASSERT_TRUE(PreparePrinterPaper(&printer, &info));
    PrintContext dc(&printer);
    ASSERT_TRUE(dc.Begin());
    // The file has to be finished before its page sizes are read. Nothing is drawn, yet one page
    // is expected.
    ASSERT_TRUE(dc.End());
    const QList<QSizeF> sizes = PdfPageSizes(dir.file("out.pdf"));
    ASSERT_EQ(sizes.size(), 1);
    // PDF sizes are in points, 72 to the inch: 260 mm gives about 737 and 184 mm about 522, the
    // long side across because landscape was asked for.
    EXPECT_NEAR(sizes[0].width(), 260 / 25.4 * 72, 1);
    EXPECT_NEAR(sizes[0].height(), 184 / 25.4 * 72, 1);
}

// Regression: the first print of a run asked for the printer with a print
// dialog of its own before the print's dialog.
TEST(AppPrinterTest, TakesTheSystemsPrinterWithoutAskingAndKeepsTheUnprintableCorner)
{
    int nDialogs = 0;
    // Stands in for the print dialog and only counts; any call would make the count below differ
    // from 0.
    const PrintDialogHandler previous = SetPrintDialogHandler([&](QPrinter&, PrintRange&) {
        ++nDialogs;
        return true;
    });
    AppPrinter app;
    EXPECT_FALSE(app.HasPrinter());
    PrinterPaperInfo info;
    info.nWidth = 2100;
    info.nLength = 2970;
    info.nLeft = info.nTop = info.nRight = info.nBottom = -1;
    EXPECT_TRUE(app.PreparePrinter(&info));
    EXPECT_EQ(nDialogs, 0);
    EXPECT_TRUE(app.HasPrinter());
    EXPECT_EQ(GetPrinterKey(app.Printer()), GetPrinterKey(QPrinter())); // no queue here: a PDF file
    EXPECT_EQ(app.UnprintableLeft(), 0);
    EXPECT_EQ(app.UnprintableTop(), 0);
    // The handler refers to the local nDialogs, so it must be replaced before the test returns.
    // The checks above are all EXPECT, so a failed one does not skip this.
    SetPrintDialogHandler(previous);
}
