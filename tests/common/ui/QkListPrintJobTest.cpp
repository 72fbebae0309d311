/*
 * Prints lists to PDF files and reads them back to check page breaks, page order, column
 * positions, refusals and cancelling, and then checks how print settings are stored. An in-memory
 * source plays the list, and a fixture creates a data file, selects the PDF file as printer and
 * replaces the print dialog. Settings saved in the data file under print id 7 are picked up by the
 * job, which carries the same id, so a test saves first and prints afterwards. The last part works
 * on the settings table directly, without a printer.
 */
#include "common/ui/QkListPrintJob.h"

#include "common/DbAccess.h"
#include "common/ListPrintSource.h"
#include "common/SysCsTabRow.h"
#include "common/ui/AppPrinter.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintingBox.h"

#include "support/PdfText.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {
// A list as the list control offers it to printing.
class TableSource : public ListPrintSource
{
public:
    // The widths count as proportions, 2 : 1 : 1, not as lengths on paper. Widths, alignments,
    // titles and the texts of each row must have the same number of entries, as they are read by
    // the same column index.
    QList<int> widths{100, 50, 50};
    QList<int> aligns{AlignLeft, AlignRight, AlignCenter};
    QStringList titles{"Name", "Pay", "Dept"};
    QList<QStringList> rows;
    std::function<void(int)> onItem; // each item read for the page

    // Item numbers start at 1 and are padded to two digits: the first row is "Item01", "100", "D".
    // Each row holds "Item" once, so counting that word counts the rows on a page.
    void fill(int nItems)
    {
        for (int i = 1; i <= nItems; ++i)
            rows.append({QString("Item%1").arg(i, 2, 10, QChar('0')), QString::number(i * 100), "D"});
    }

    int GetPrintColumnCount() const override { return int(widths.size()); }
    int GetPrintColumnWidth(int nColumn) const override { return widths[nColumn]; }
    int GetPrintColumnAlign(int nColumn) const override { return aligns[nColumn]; }
    QString GetPrintColumnTitle(int nColumn) const override { return titles[nColumn]; }
    int GetPrintItemCount() const override { return int(rows.size()); }
    QString GetPrintItemText(int nItem, int nColumn) const override
    {
        // Reacting to column 0 alone calls the hook once per row read, not three times.
        if (onItem && nColumn == 0)
            onItem(nItem);
        return rows[nItem][nColumn];
    }
};

class ListPrintTest : public ::testing::Test
{
protected:
    // The local database object closes at the end of SetUp(), and save() and print() open the file
    // again for themselves.
    void SetUp() override
    {
        dataFile = dir.file("y.gzd");
        Database db;
        ASSERT_TRUE(CreateDatabase(&db, dataFile));
        db.execute("Create Table SysCsTab (CS Long, CSN Long, CSNA Char(200), CSVAL Char(200))");
        pdfFile = dir.file("list.pdf");
        AppPrinter::Instance().SelectPdfFile(pdfFile);
        // A bound of 0 stands for the range's own limit. The members are read when the dialog
        // would open, so a test may set them any time before print().
        previous = SetPrintDialogHandler([this](QPrinter&, PrintRange& range) {
            range.nFrom = nFrom > 0 ? nFrom : range.nMin;
            range.nTo = nTo > 0 ? nTo : range.nMax;
            return true;
        });
    }
    // The installed handler captures the fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { SetPrintDialogHandler(previous); }

    // Stores settings under print id 7 that give 30 body rows on A4:
    // 2970 - 2 x 250 - (120 + 80 + 80 + 70) = 2120, 2120 / 70 = 30.
    void saveThirtyRows(const QString& strHeader = "")
    {
        CListPrintSettings settings;
        settings.m_nPrintId = 7;
        settings.m_strTitle = "Monthly Roster"; // replaces the list's default title
        settings.m_strHeader = strHeader;
        settings.m_nMargins[CListPrintSettings::Top] = 250;
        settings.m_nMargins[CListPrintSettings::Bottom] = 250;
        settings.m_nRowHeights[CListPrintSettings::Body] = 70;
        save(settings);
    }
    void save(const CListPrintSettings& settings)
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, dataFile));
        settings.Save(&db);
    }
    // Gives the job a title of its own, which the stored settings replace if there are any for
    // print id 7. The default command prints directly; the range test passes the one that goes
    // through the dialog handler.
    void print(unsigned nCmd = Cmd::FilePrintDirect)
    {
        CQkListPrintJob job;
        job.m_settings.m_nPrintId = 7;
        job.m_settings.m_strTitle = "Salary List";
        job.m_pList = &list;
        ASSERT_TRUE(OpenDatabase(&job.m_db, dataFile));
        job.DoPrint(nCmd);
    }
    QStringList pages() const { return PdfPages(pdfFile); }

    // Declared first and so destroyed last, after the other members.
    TempDir dir;
    QString dataFile;
    QString pdfFile;
    TableSource list;
    MessageRecorder messages;
    PrintDialogHandler previous;
    int nFrom = 0;
    int nTo = 0;
};
} // namespace

TEST_F(ListPrintTest, SixtyOneItemsAtThirtyRowsMakeThreePages)
{
    saveThirtyRows();
    // 61 items at 30 a page fill two pages and put a single row on the third.
    list.fill(61);
    print();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(PdfTitle(pdfFile), "Monthly Roster"); // the job's name
    const QStringList texts = pages();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0].count("Item"), 30);
    EXPECT_EQ(texts[1].count("Item"), 30);
    EXPECT_EQ(texts[2].count("Item"), 1);
    EXPECT_TRUE(texts[0].contains("Item01"));
    EXPECT_TRUE(texts[1].contains("Item60"));
    EXPECT_TRUE(texts[2].contains("Item61"));
    // The pay of item 61 is 61 x 100, which shows that the last row carries its own data.
    EXPECT_TRUE(texts[2].contains("6100"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(texts[i].contains("Monthly Roster"));
        EXPECT_TRUE(texts[i].contains(QString("第 %1/3 页").arg(i + 1)));
    }
}

// Regression: a list printed while its dialog still took clicks: another
// department chosen meanwhile left most pages empty, and a second Ctrl+P
// started a job over the running one. The box stands over every window for
// the run and can cancel it.
TEST_F(ListPrintTest, TheRunStandsUnderABoxThatKeepsOtherWindowsOutAndCancels)
{
    saveThirtyRows();
    list.fill(61);
    QStringList seen;
    list.onItem = [&](int nItem) {
        if (!seen.isEmpty())
            return; // the page begun is finished; no other follows
        auto* pBox = qobject_cast<PrintingBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr) << nItem;
        EXPECT_EQ(pBox->windowModality(), Qt::ApplicationModal);
        // Items are counted from 0 here: page 1 holds 0 to 29, so item 30 is the first of page 2.
        // Cancelling there proves that even a finished page leaves no file.
        if (nItem == 30) {
            seen << "page 2";
            pBox->findChild<QPushButton*>("cancel")->click();
        }
    };
    print();
    EXPECT_EQ(seen, QStringList{"page 2"});
    EXPECT_EQ(messages.texts(), QStringList()) << "a cancel is no failure";
    EXPECT_FALSE(QFile::exists(pdfFile)) << "nothing written";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // With the hook removed, a full run shows that the cancelled one left nothing behind that
    // would block the next job.
    list.onItem = {};
    print();
    EXPECT_EQ(pages().size(), 3);
}

// Once the fault: another printer chosen in the print dialog prepares the
// job again, and every column, header and footer line came twice.
TEST_F(ListPrintTest, ASecondPreparationReadsTheColumnsAfresh)
{
    saveThirtyRows("Page %0");
    CQkListPrintJob job;
    job.m_settings.m_nPrintId = 7;
    job.m_pList = &list;
    ASSERT_TRUE(OpenDatabase(&job.m_db, dataFile));
    // Called twice on one job: appending to the old contents would give six titles instead of
    // three. The header text comes from the data file, as the job itself is given none, and its
    // page mark is still unexpanded at this stage.
    job.LoadColumns();
    job.LoadColumns();
    EXPECT_EQ(job.m_arrColTitles, list.titles);
    EXPECT_EQ(job.m_arrColWidths.size(), list.titles.size());
    EXPECT_EQ(job.m_arrHeaderLines, QStringList{"Page %0"});
    EXPECT_EQ(job.m_arrFooterLines.size(), 1);
}

TEST_F(ListPrintTest, EmptyListPrintsOnePage)
{
    // No settings were saved, so the job's own title appears. Without any rows there is still one
    // page with title, column heads and footer.
    print();
    const QStringList texts = pages();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("Salary List"));
    EXPECT_TRUE(texts[0].contains("Name"));
    EXPECT_TRUE(texts[0].contains("Dept"));
    EXPECT_TRUE(texts[0].contains("第 1/1 页"));
    EXPECT_FALSE(texts[0].contains("Item"));
}

TEST_F(ListPrintTest, RangeFromThreeToOnePrintsBackwards)
{
    saveThirtyRows("Page %0 of %1");
    list.fill(61);
    // A first page greater than the last asks for reverse order: page 3 with its single item comes
    // out first. The marks keep the real page number and the full count, so the first sheet says 3
    // of 3.
    nFrom = 3;
    nTo = 1;
    print(Cmd::FilePrint);
    const QStringList texts = pages();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains("Page 3 of 3"));
    EXPECT_TRUE(texts[0].contains("第 3/3 页"));
    EXPECT_EQ(texts[0].count("Item"), 1);
    EXPECT_TRUE(texts[1].contains("第 2/3 页"));
    EXPECT_TRUE(texts[2].contains("Page 1 of 3"));
    EXPECT_TRUE(texts[2].contains("Item01"));
}

TEST_F(ListPrintTest, ColumnsShareThePrintableWidthByTheirListWidths)
{
    list.fill(1);
    print();
    // A4, margins 20 mm: 170 mm shared 2 : 1 : 1 from 20 mm on.
    const double mm = 72 / 25.4;
    // The columns get 85, 42.5 and 42.5 mm, starting 20 mm from the edge, which puts their centres
    // at 62.5, 126.25 and 168.75 mm.
    const double centres[] = {20 + 42.5, 20 + 85 + 21.25, 20 + 127.5 + 21.25};
    const QList<PdfWord> words = PdfWords(pdfFile);
    int nFound = 0;
    for (const PdfWord& w : words) {
        for (int i = 0; i < 3; ++i) {
            if (w.strText == list.titles[i]) {
                SCOPED_TRACE(w.strText.toStdString());
                EXPECT_NEAR((w.xMin + w.xMax) / 2, centres[i] * mm, 2);
                ++nFound;
            }
        }
        if (w.strText == "Item01") { // left-aligned in the first column
            // The text may stand up to 2.5 mm inside the column's left edge at 20 mm; the pay is
            // checked likewise against the right edge at 147.5 mm.
            EXPECT_LT(w.xMin - 20 * mm, 2.5 * mm);
        }
        if (w.strText == "100") { // right-aligned in the second column
            EXPECT_LT((20 + 127.5) * mm - w.xMax, 2.5 * mm);
        }
    }
    // Guards the loop: without this count the test would pass if no title had been found.
    EXPECT_EQ(nFound, 3);
}

TEST_F(ListPrintTest, LandscapeSettingPrintsACrosswiseSheet)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 7;
    settings.m_nLandscape = 1;
    save(settings);
    list.fill(3);
    print();
    const QList<QSizeF> sizes = PdfPageSizes(pdfFile);
    ASSERT_EQ(sizes.size(), 1);
    // 842 x 595 points is 297 x 210 mm, an A4 sheet lying on its long side.
    EXPECT_NEAR(sizes[0].width(), 842, 1);
    EXPECT_NEAR(sizes[0].height(), 595, 1);
    EXPECT_TRUE(pages().value(0).contains("Item03"));
}

TEST_F(ListPrintTest, PaperWithoutRoomForARowPrintsNothing)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 7;
    // The margins leave 2970 - 2 x 999 = 972 tenths of a millimetre. The title takes 600, and the
    // other 372 cannot hold header, footer and rows of 200.
    settings.m_nMargins[CListPrintSettings::Top] = 999;
    settings.m_nMargins[CListPrintSettings::Bottom] = 999;
    settings.m_nRowHeights[CListPrintSettings::Title] = 600;
    settings.m_nRowHeights[CListPrintSettings::Body] = 200;
    save(settings);
    print();
    EXPECT_EQ(messages.texts(), QStringList{"纸张长度太小！"});
    EXPECT_FALSE(QFile::exists(pdfFile));

    messages.clear();
    // The smaller top margin gives enough length again, so the row height is the sole reason for
    // the second refusal. The rows per page come from dividing by that height, which 0 does not
    // allow.
    settings.m_nMargins[CListPrintSettings::Top] = 200;
    settings.m_nRowHeights[CListPrintSettings::Body] = 0; // stored by an older dialog
    save(settings);
    print();
    EXPECT_EQ(messages.texts(), QStringList{"正文行高太小！"});
    EXPECT_FALSE(QFile::exists(pdfFile));
}

TEST_F(ListPrintTest, MarginInsideTheUnprintableEdgeIsRefused)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 7;
    settings.m_nMargins[CListPrintSettings::Right] = 0; // a PDF page has no unprintable edge
    save(settings);
    print();
    // The job stops before any output, so one message and no file are left.
    EXPECT_EQ(messages.texts(), QStringList{"右边距太小！"});
    EXPECT_FALSE(QFile::exists(pdfFile));
}

TEST(ListPrintMarks, PageMarksExpand)
{
    // %0 becomes the page and %1 the page count. Any other percent sign is dropped and reading
    // goes on at the next character: "%x" gives "x", and in "%%0" the first sign goes while the
    // second still forms a mark, giving "4".
    const struct
    {
        const char* name;
        QString strText;
        int nPage, nPages;
        QString strExpected;
    } cases[] = {
        {"default footer", "   第 %0/%1 页", 1, 3, "   第 1/3 页"},
        {"slash", "%0/%1", 2, 5, "2/5"},
        {"unknown mark and trailing percent", "%0/%1 %x %", 2, 5, "2/5 x "},
        {"doubled percent", "%%0", 4, 9, "4"},
        {"no marks", "工资表", 1, 1, "工资表"},
        {"lone percent", "%", 1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CQkListPrintJob::ExpandPageMarks(c.strText, c.nPage, c.nPages), c.strExpected);
    }
}

TEST(ListPrintMarks, HeaderAndFooterSplitAtCrLf)
{
    // Lines are appended to what the list holds. Only the pair CR LF separates, so "b\nc" stays
    // whole, and a pair at the end adds an empty last line.
    QStringList lines{"kept"};
    CQkListPrintJob::SplitLines("a\r\nb\nc\r\n", lines);
    EXPECT_EQ(lines, QStringList({"kept", "a", "b\nc", ""}));
    lines.clear();
    // An empty text counts as one empty line, not as none.
    CQkListPrintJob::SplitLines("", lines);
    EXPECT_EQ(lines, QStringList{""});
}

class ListPrintSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&db, dir.file("y.gzd")));
        db.execute("Create Table SysCsTab (CS Long, CSN Long, CSNA Char(200), CSVAL Char(200))");
    }
    // Counts the rows stored for one print id, which shows how many values were written, whatever
    // they are.
    int rowCount(int nPrintId)
    {
        return QueryScalarInt(&db, "Select Count(*) From SysCsTab Where Cs=9002 And CsN=?", {nPrintId});
    }
    // The directory is declared before the database, so the database is closed before the
    // directory goes.
    TempDir dir;
    Database db;
};

TEST_F(ListPrintSettingsTest, DefaultsStoreOnlyTheTexts)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 4;
    settings.Save(&db);
    // The three rows are title, header and footer. Values equal to their defaults are left out,
    // and Load() keeps the object's own for them.
    EXPECT_EQ(rowCount(4), 3);
    EXPECT_EQ(CSysCsTabRow(&db).GetValue(9002, 4), ""); // CsN 4 rows are keyed by CsNa
    CListPrintSettings loaded;
    loaded.m_nPrintId = 4;
    // Set beforehand to show that a stored empty title replaces the caller's default.
    loaded.m_strTitle = "默认标题";
    ASSERT_TRUE(loaded.Load(&db));
    EXPECT_EQ(loaded.m_strTitle, "");
    EXPECT_EQ(loaded.m_strFooter, "   第 %0/%1 页");
    EXPECT_EQ(loaded.m_lfFonts[CListPrintSettings::Title].lfHeight, 22);
    EXPECT_EQ(loaded.m_lfFonts[CListPrintSettings::Header].lfFaceName, "楷体_GB2312");
}

TEST_F(ListPrintSettingsTest, ChangedValuesComeBackPerPrintId)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 12;
    settings.m_strTitle = "工资表";
    // The apostrophe and the line break must come back unchanged from the database.
    settings.m_strHeader = "单位：O'Brien\r\n第二行";
    settings.m_nPaperWidth = 1840;
    settings.m_nPaperLength = 2600;
    settings.m_nRowHeights[CListPrintSettings::Title] = 80;
    settings.m_lfFonts[CListPrintSettings::Body].lfHeight = 16;
    settings.m_lfFonts[CListPrintSettings::Body].lfWeight = 700;
    settings.m_lfFonts[CListPrintSettings::Footer].lfFaceName = "仿宋";
    settings.m_crColors[CListPrintSettings::Header] = 0x0000FF;
    settings.m_nMargins[CListPrintSettings::Right] = 150;
    settings.Save(&db);
    settings.Save(&db); // replaces, never doubles
    // Three texts, two paper sides, one row height, two values of the body font, one footer face,
    // one colour and one margin: 11 rows.
    EXPECT_EQ(rowCount(12), 3 + 2 + 1 + 2 + 1 + 1 + 1);

    // Saved after id 12 with defaults throughout, to show that one id's settings do not overwrite
    // another's.
    CListPrintSettings other;
    other.m_nPrintId = 13;
    other.Save(&db);

    CListPrintSettings loaded;
    loaded.m_nPrintId = 12;
    ASSERT_TRUE(loaded.Load(&db));
    EXPECT_EQ(loaded.m_strTitle, "工资表");
    EXPECT_EQ(loaded.m_strHeader, "单位：O'Brien\r\n第二行");
    EXPECT_EQ(loaded.m_nPaperWidth, 1840);
    EXPECT_EQ(loaded.m_nPaperLength, 2600);
    EXPECT_EQ(loaded.m_nRowHeights[CListPrintSettings::Title], 80);
    EXPECT_EQ(loaded.m_lfFonts[CListPrintSettings::Body].lfHeight, 16);
    EXPECT_EQ(loaded.m_lfFonts[CListPrintSettings::Body].lfWeight, 700);
    EXPECT_EQ(loaded.m_lfFonts[CListPrintSettings::Footer].lfFaceName, "仿宋");
    EXPECT_EQ(loaded.m_crColors[CListPrintSettings::Header], 0x0000FF);
    EXPECT_EQ(loaded.m_nMargins[CListPrintSettings::Right], 150);
    // The left margin was not changed, so it has its default of 200, that is 20 mm.
    EXPECT_EQ(loaded.m_nMargins[CListPrintSettings::Left], 200);
}

TEST_F(ListPrintSettingsTest, LandscapeIsStoredAsThePortraitSheet)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 3;
    settings.m_nLandscape = 1;
    settings.Save(&db);
    EXPECT_EQ(rowCount(3), 4); // A4 is the default sheet: only the orientation is added
    CListPrintSettings loaded;
    loaded.m_nPrintId = 3;
    ASSERT_TRUE(loaded.Load(&db));
    EXPECT_EQ(loaded.m_nLandscape, 1);
    // The loaded object has the sides exchanged for landscape: the sheet 2100 wide and 2970 long
    // comes back as 2970 by 2100.
    EXPECT_EQ(loaded.m_nPaperWidth, 2970);
    EXPECT_EQ(loaded.m_nPaperLength, 2100);
}

TEST_F(ListPrintSettingsTest, FailedSaveKeepsTheStoredSettings)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 5;
    settings.m_strTitle = "旧标题";
    settings.Save(&db);
    // Both texts are changed, but only the footer is too long. The title must not be stored on its
    // own, so a save takes effect as a whole or not at all.
    settings.m_strTitle = "新标题";
    settings.m_strFooter = QString(150, QChar(u'页')); // 300 bytes: the column holds 200
    EXPECT_THROW(settings.Save(&db), DatabaseError);
    CListPrintSettings loaded;
    loaded.m_nPrintId = 5;
    ASSERT_TRUE(loaded.Load(&db));
    EXPECT_EQ(loaded.m_strTitle, "旧标题");
}

TEST_F(ListPrintSettingsTest, MissingTableKeepsTheValues)
{
    db.execute("Drop Table SysCsTab");
    CListPrintSettings settings;
    settings.m_strTitle = "默认";
    // Load() answers false when there is no table and leaves the values alone, so the caller can
    // go on with its defaults. A null database gives the same answer.
    EXPECT_FALSE(settings.Load(&db));
    EXPECT_EQ(settings.m_strTitle, "默认");
    EXPECT_FALSE(settings.Load(nullptr));
}
