/*
 * Saves workbooks with WorkbookWriter and reads them back with XlsxReader, so that the file itself
 * is judged and not the writer's memory. Cells are given by zero-based row and column and read by
 * their Excel names: (1, 2) is C2. The other half is about failure: whatever goes wrong in save,
 * the old target must keep its bytes, errorText must say something where it is asked, and no other
 * file may be left in the folder.
 */
#include "platform/FaultHook.h"
#include "platform/WorkbookWriter.h"

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace {
// A file that cannot be opened gives empty bytes, so comparing the result with the old content
// also fails when the file has vanished.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. A failure there ends this helper but not the calling
// test. The file is closed on return, so the bytes are on disk for the caller.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Files of the folder other than the expected ones: a temporary file left behind.
QStringList filesIn(const TempDir& dir)
{
    // Hidden is needed for names that begin with a dot, which entryList otherwise leaves out.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

TEST(WorkbookWriter, WritesTextsNumbersFormatsMergesAndSizes)
{
    TempDir dir;
    WorkbookWriter book;
    WorkbookSheet& sheet = book.addSheet();
    sheet.setText(0, 0, QStringLiteral("工资表"));
    // A range is top, left, bottom, right with both ends included, so {0, 0, 0, 2} is A1:C1. The
    // single cell {1, 1, 1, 1} on the next line is no merge, and the list read back does not hold
    // it.
    sheet.merge({0, 0, 0, 2});
    sheet.merge({1, 1, 1, 1});
    // Stored as text, the number keeps its leading zeros. The "@" format tells Excel to go on
    // treating the cell as text.
    sheet.setText(1, 0, QStringLiteral("0001"));
    sheet.format(1, 0).strNumberFormat = QStringLiteral("@");
    sheet.setNumber(1, 1, 1234.5);
    sheet.format(1, 1).strNumberFormat = QStringLiteral("#,##0.00");
    sheet.setFormula(1, 2, QStringLiteral("=SUM(B2:B2)"));
    sheet.format(0, 0).strFontName = QStringLiteral("宋体");
    sheet.format(0, 0).dFontSize = 19;
    sheet.format(0, 0).hAlign = CellHAlign::Centre;
    sheet.format(1, 2).hAlign = CellHAlign::Right;
    sheet.format(1, 2).vAlign = CellVAlign::Centre;
    sheet.setColumnWidth(1, 12);
    ASSERT_TRUE(book.save(dir.file("a.xlsx"))) << book.errorText().toStdString();

    XlsxReader x(dir.file("a.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.text("A1"), QStringLiteral("工资表"));
    EXPECT_EQ(x.merges(), QStringList{"A1:C1"});
    EXPECT_EQ(x.cell("A2").strKind, "s");
    EXPECT_EQ(x.text("A2"), "0001");
    EXPECT_EQ(x.style("A2").strNumberFormat, "@");
    EXPECT_EQ(x.cell("B2").strKind, "n");
    EXPECT_EQ(x.text("B2"), "1234.5");
    EXPECT_EQ(x.style("B2").strNumberFormat, "#,##0.00");
    EXPECT_EQ(x.cell("C2").strKind, "f");
    // The equals sign given to setFormula is not part of the formula in the file.
    EXPECT_EQ(x.text("C2"), "SUM(B2:B2)");
    EXPECT_EQ(x.style("C2").strHAlign, "right");
    EXPECT_EQ(x.style("C2").strVAlign, "center");
    EXPECT_EQ(x.style("A1").strFont, QStringLiteral("宋体"));
    EXPECT_EQ(x.style("A1").dSize, 19);
    EXPECT_EQ(x.style("A1").strHAlign, "center");
    EXPECT_NEAR(x.columnWidth(1), 12, 1);
    EXPECT_EQ(filesIn(dir), QStringList{"a.xlsx"});
}

// Once the fault: under a locale that writes a decimal comma the library
// wrote 1234,5 into the sheet, a workbook Excel must repair, and lost the
// column widths.
TEST(WorkbookWriter, NumbersKeepTheirPointUnderACommaLocale)
{
    QTemporaryDir localeDir;
    const char* name = "de_DE.UTF-8";
    // A system without the German locale gets one built by localedef in a temporary folder, where
    // glibc finds it through LOCPATH. If that fails too, the test is skipped, since it would prove
    // nothing under a decimal point.
    if (!std::setlocale(LC_ALL, name)) {
        const int rc =
            QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", localeDir.filePath(name)});
        qputenv("LOCPATH", localeDir.path().toLocal8Bit());
        if (rc != 0 || !std::setlocale(LC_ALL, name))
            GTEST_SKIP() << "no locale with a decimal comma can be made here";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    TempDir dir;
    WorkbookWriter book;
    WorkbookSheet& sheet = book.addSheet();
    sheet.setNumber(0, 0, 1234.5);
    sheet.setNumber(0, 1, -0.25);
    sheet.setColumnWidth(0, 12.5);
    sheet.setRowHeight(0, 18.75);
    const bool bSaved = book.save(dir.file("a.xlsx"));
    // save must leave the caller's locale as it found it, whatever it does meanwhile to write
    // points.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    // Set back before the assertions: the locale belongs to the whole process, and a failing
    // ASSERT_TRUE would leave it to the tests that follow.
    std::setlocale(LC_ALL, "C.UTF-8");
    qunsetenv("LOCPATH");
    ASSERT_TRUE(bSaved) << book.errorText().toStdString();

    XlsxReader x(dir.file("a.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.text("A1"), "1234.5");
    EXPECT_EQ(x.text("B1"), "-0.25");
    EXPECT_NEAR(x.columnWidth(0), 12.5, 1);
}

// Regression: a name near the longest a folder takes failed, as the
// temporary file beside it was named after it; overlapping merges (a header
// block given twice) made a workbook Excel only opens by repairing it.
TEST(WorkbookWriter, ALongestNameAndOverlappingMergesGiveAValidWorkbook)
{
    TempDir dir;
    WorkbookWriter book;
    WorkbookSheet& sheet = book.addSheet();
    sheet.setText(0, 1, "x");
    // The first merge wins: B1:C1 is kept, its repeat is dropped, and {0, 2, 1, 3}, which is
    // C1:D2, is dropped because it shares C1. The single cell does not count, and A3:A4 touches
    // nothing and stays.
    sheet.merge({0, 1, 0, 2});
    sheet.merge({0, 1, 0, 2});
    sheet.merge({0, 2, 1, 3});
    sheet.merge({1, 1, 1, 1});
    sheet.merge({2, 0, 3, 0});
    // 83 characters of three UTF-8 bytes and ".xlsx" make 249 + 5 = 254 bytes, one below the 255
    // that Linux file systems commonly allow for a name. A temporary name made by adding to it
    // would be too long.
    const QString target = dir.file(QString(83, u'工') + ".xlsx");
    ASSERT_TRUE(book.save(target)) << book.errorText().toStdString();

    XlsxReader x(target);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.merges(), (QStringList{"B1:C1", "A3:A4"}));
    EXPECT_EQ(filesIn(dir), QStringList{QFileInfo(target).fileName()});
}

TEST(WorkbookWriter, FrameDrawsThickOuterAndThinInnerLines)
{
    TempDir dir;
    WorkbookWriter book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("表"));
    sheet.setText(1, 1, "x");
    // The frame covers B2:D3. An edge on the rim of the range is thick and one between two of its
    // cells is thin, so the corner B2 is thick at left and top, while C2, in the middle of the top
    // row, is thick only at top.
    sheet.frameRange({1, 1, 2, 3}, CellLine::Thick, CellLine::Thin);
    ASSERT_TRUE(book.save(dir.file("f.xlsx"))) << book.errorText().toStdString();

    XlsxReader x(dir.file("f.xlsx"));
    const struct
    {
        const char* ref;
        const char *left, *top, *right, *bottom;
    } cases[] = {
        {"B2", "thick", "thick", "thin", "thin"},
        {"C2", "thin", "thick", "thin", "thin"},
        {"D3", "thin", "thin", "thick", "thick"},
        {"B3", "thick", "thin", "thin", "thick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        const XlsxReader::Style s = x.style(c.ref);
        EXPECT_EQ(s.strLeft, c.left);
        EXPECT_EQ(s.strTop, c.top);
        EXPECT_EQ(s.strRight, c.right);
        EXPECT_EQ(s.strBottom, c.bottom);
    }
    // Drawing the frame over a cell that already has text must leave the text.
    EXPECT_EQ(x.text("B2"), "x");
}

TEST(WorkbookWriter, FailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    const QString target = dir.file("old.xlsx");
    write(target, "old workbook");

    struct Case
    {
        const char* name;
        std::function<void(WorkbookWriter&)> fill;
    };
    // Each case breaks one rule of the format: a cell holds at most 32767 characters, rows end at
    // index 1048575, sheet names may not contain brackets, a cell cannot store NaN, and a workbook
    // needs a sheet. The errors are expected from save, not from the calls that fill the book.
    const Case cases[] = {
        {"text beyond Excel's cell limit",
         [](WorkbookWriter& b) { b.addSheet().setText(0, 0, QString(40000, u'x')); }},
        {"row beyond Excel's limit", [](WorkbookWriter& b) { b.addSheet().setText(1048576, 0, "x"); }},
        {"sheet name with a bracket", [](WorkbookWriter& b) { b.addSheet("a[1]").setText(0, 0, "x"); }},
        {"not a number", [](WorkbookWriter& b) { b.addSheet().setNumber(0, 0, std::nan("")); }},
        {"no sheet", [](WorkbookWriter&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkbookWriter book;
        c.fill(book);
        EXPECT_FALSE(book.save(target));
        EXPECT_FALSE(book.errorText().isEmpty());
        EXPECT_EQ(read(target), "old workbook");
        EXPECT_EQ(filesIn(dir), QStringList{"old.xlsx"});
    }
}

TEST(WorkbookWriter, FullDiskAndFailedRenameAreReported)
{
    TempDir dir;
    const QString target = dir.file("old.xlsx");
    write(target, "old workbook");
    WorkbookWriter book;
    WorkbookSheet& sheet = book.addSheet();
    for (int r = 0; r < 2000; ++r)
        sheet.setText(r, 0, QStringLiteral("第%1行的一段长一点的文字").arg(r));
    {
        // The limit lasts for this block only. 4096 bytes are too few for the 2000 rows, so
        // writing breaks off midway as on a full disk.
        FileSizeLimit full(4096);
        EXPECT_FALSE(book.save(target));
        EXPECT_EQ(book.errorText(), QStringLiteral("保存工作簿：写入文件失败，磁盘可能已满"));
    }
    EXPECT_EQ(read(target), "old workbook");
    EXPECT_EQ(filesIn(dir), QStringList{"old.xlsx"});

    // Here the content can be written in full and the last step, putting it in place, fails. The
    // old file must survive this as well.
    FaultHook::FailNextRename();
    EXPECT_FALSE(book.save(target));
    EXPECT_EQ(read(target), "old workbook");
    EXPECT_EQ(filesIn(dir), QStringList{"old.xlsx"});

    // The same book is saved a third time: failed saves neither use up its content nor block a
    // later one. A2 is row index 1, hence the text of 第1行.
    ASSERT_TRUE(book.save(target)) << book.errorText().toStdString();
    EXPECT_EQ(XlsxReader(target).text("A2"), QStringLiteral("第1行的一段长一点的文字"));
}

// Once the fault: the workbook was built under a hidden name beside the
// target, which a crash meanwhile left there for good. Only the copy put in
// place (under the target's own name) may show in the clerk's folder.
TEST(WorkbookWriter, NoPartFileStandsBesideTheTargetWhileTheWorkbookIsBuilt)
{
    TempDir dir;
    const QString target = dir.file("a.xlsx");
    WorkbookWriter book;
    WorkbookSheet& sheet = book.addSheet();
    for (int r = 0; r < 5000; ++r)
        sheet.setText(r, 0, QStringLiteral("第%1行").arg(r));
    // The thread lists the folder over and over while save runs and gathers each name it sees. The
    // many rows make the save last long enough for it to look more than once.
    std::atomic<bool> bDone = false;
    std::set<std::string> seen;
    std::thread watch([&] {
        while (!bDone)
            for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
                seen.insert(entry.path().filename().string());
    });
    const bool bSaved = book.save(target);
    bDone = true;
    // Joined before the assertion, because destroying a thread that is still joinable ends the
    // program, and before seen is read, because the set has no lock.
    watch.join();
    ASSERT_TRUE(bSaved) << book.errorText().toStdString();
    for (const std::string& name : seen)
        EXPECT_TRUE(name.starts_with("a.xlsx")) << name;
    EXPECT_EQ(filesIn(dir), QStringList{"a.xlsx"});
}

TEST(WorkbookWriter, RefusesAFolderAndAMissingFolder)
{
    TempDir dir;
    WorkbookWriter book;
    book.addSheet().setText(0, 0, "x");
    // A folder cannot be the target, and a missing parent folder is refused rather than made.
    EXPECT_FALSE(book.save(dir.path()));
    EXPECT_FALSE(book.save(dir.file("missing/a.xlsx")));
    EXPECT_TRUE(filesIn(dir).isEmpty());
}
