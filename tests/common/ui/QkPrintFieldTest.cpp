/*
 * Checks how a print field is cut into lines, packed into one row of the SysCsTab table and read
 * back. The earlier tests work on objects in memory; the last one goes through a real database
 * file, together with the paper size that a print job keeps in the same table. A row's value holds
 * six numbers, each followed by a blank, and then the font face, so writing and reading must agree
 * on those blanks. ScanInts is checked apart from the rows, including what it leaves untouched.
 */
#include "common/QkPrintField.h"

#include "common/DbAccess.h"
#include "common/ScanInts.h"
#include "common/SysCsTabRow.h"
#include "common/ui/QkPrintJob.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// In "a中文" at 2, the letter takes one GBK byte and 中 takes two. Together they make 3, which is
// over the limit, so 中 opens the next line and the first line stays one byte short.
TEST(QkPrintFieldTest, LinesAreCutInGbkBytesWithoutSplittingACharacter)
{
    const struct
    {
        const char* name;
        int nNumber;
        QString strName;
        QString strText;
        // A limit of 1 could not hold a two-byte character and counts as 2; 0 turns cutting off.
        int nCharsPerLine;
        QStringList lines;
    } cases[] = {
        {"letter and two characters at 2", 1, "", "a中文", 2, {"a", "中", "文"}},
        {"1 behaves as 2", 1, "", "abcde", 1, {"ab", "cd", "e"}},
        {"0 keeps one line", 1, "", "工资表abc", 0, {"工资表abc"}},
        {"empty text", 1, "", "", 0, {""}},
        {"exact fit", 1, "", "工资", 4, {"工资"}},
        {"character straddles the end", 1, "", "ab工资", 3, {"ab", "工", "资"}},
        {"user field prints its name", 1000, "单位名称", "ignored", 4, {"单位", "名称"}},
        {"program field prints its text", 999, "name", "text", 0, {"text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQkPrintField field;
        field.m_nNumber = c.nNumber;
        field.m_strName = c.strName;
        field.m_strText = c.strText;
        field.m_nCharsPerLine = c.nCharsPerLine;
        // Filled beforehand, because SplitLines must replace the list rather than add to it.
        QStringList lines{"left over"};
        EXPECT_EQ(field.SplitLines(lines), c.lines.size());
        EXPECT_EQ(lines, c.lines);
    }
}

// A number counts only when a blank follows it. In "5 6" the 5 is taken and the 6 is not, so y
// stays 0 and the other members keep their defaults. A piece that is no number gives 0 without
// shifting those after it.
TEST(QkPrintFieldTest, RowsAreReadAsStored)
{
    const struct
    {
        const char* name;
        QString strVal;
        // The last two share the sixth number, as chars times ten plus underline: 201 gives 20 and
        // 1, and 11 gives 1 and 1.
        int x, y, height, weight, italic, underline, chars;
        QString strFace;
    } cases[] = {
        {"full row", "100 200 14 400 0 201 宋体", 100, 200, 14, 400, 0, 1, 20, "宋体"},
        {"face with blanks", "1 2 16 700 1 0   Times New Roman", 1, 2, 16, 700, 1, 0, 0, "Times New Roman"},
        {"no blank after the sixth", "1 2 16 700 1 35", 1, 2, 16, 700, 1, 0, 0, "宋体"},
        {"only two", "5 6", 5, 0, 14, 400, 0, 0, 0, "宋体"},
        {"piece that is no number", "x 7 20 400 0 0 黑体", 0, 7, 20, 400, 0, 0, 0, "黑体"},
        {"empty face", "1 2 3 4 0 11 ", 1, 2, 3, 4, 0, 1, 1, "宋体"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSysCsTabRow row;
        row.Set(7, 12, "姓名", c.strVal);
        CQkPrintField field;
        // The row has no column for the text, so reading must clear what an earlier use left here.
        field.m_strText = "stale";
        field.FromRow(row);
        EXPECT_EQ(field.m_nNumber, 12);
        EXPECT_EQ(field.m_strName, "姓名");
        EXPECT_EQ(field.m_strText, "");
        EXPECT_EQ(field.m_nX, c.x);
        EXPECT_EQ(field.m_nY, c.y);
        EXPECT_EQ(field.m_nHeight, c.height);
        EXPECT_EQ(field.m_nWeight, c.weight);
        EXPECT_EQ(field.m_nItalic, c.italic);
        EXPECT_EQ(field.m_nUnderline, c.underline);
        EXPECT_EQ(field.m_nCharsPerLine, c.chars);
        EXPECT_EQ(field.m_strFace, c.strFace);
    }
}

TEST(QkPrintFieldTest, RowIsWrittenWithThePackedValue)
{
    CQkPrintField field;
    field.m_nNumber = 3;
    field.m_strName = "金额";
    field.m_nX = 100;
    field.m_nY = 200;
    field.m_nUnderline = 1;
    field.m_nCharsPerLine = 20;
    CSysCsTabRow row;
    // ToRow leaves m_nCs to the caller, so the 55 must survive.
    row.m_nCs = 55;
    field.ToRow(row);
    EXPECT_EQ(row.m_nCs, 55);
    EXPECT_EQ(row.m_nCsN, 3);
    EXPECT_EQ(row.m_strCsNa, "金额");
    EXPECT_EQ(row.m_strCsVal, "100 200 14 400 0 201 宋体");

    // Even without a face the value ends in a blank. Without it the sixth number would not be
    // read, and underline and line length would be lost.
    field.m_strFace.clear();
    field.ToRow(row);
    EXPECT_EQ(row.m_strCsVal, "100 200 14 400 0 201 ");
    CQkPrintField back;
    back.FromRow(row);
    EXPECT_EQ(back.m_nUnderline, 1);
    EXPECT_EQ(back.m_nCharsPerLine, 20);
}

// The result is the count of numbers read. Reading stops at the first piece that does not fit, and
// the slots after it keep their old value, here -7.
TEST(ScanIntsTest, ReadsLikeScanf)
{
    int values[3] = {-7, -7, -7};
    EXPECT_EQ(ScanInts(" 1900 x", values, 2), 1);
    EXPECT_EQ(values[0], 1900);
    EXPECT_EQ(values[1], -7);
    EXPECT_EQ(ScanInts("-12abc", values, 1), 1);
    EXPECT_EQ(values[0], -12);
    EXPECT_EQ(ScanInts("12 +34 9", values, 3), 3);
    EXPECT_EQ(values[1], 34);
    EXPECT_EQ(ScanInts("abc", values, 1), 0);
    EXPECT_EQ(ScanInts("-", values, 1), 0);
}

class PrintItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&db, dir.file("y.gzd")));
        db.execute("Create Table SysCsTab (CS Long, CSN Long, CSNA Char(200), CSVAL Char(200))");
    }
    // Declared before db and so destroyed after it: the folder outlives the database object.
    TempDir dir;
    Database db;
};

TEST_F(PrintItemTest, FieldsAndPaperSizeRoundTrip)
{
    CQkPrintField field;
    field.m_nNumber = 1000;
    field.m_strName = "O'Brien 单位";
    field.m_nX = 100;
    field.m_nY = 200;
    field.m_nUnderline = 1;
    field.m_nCharsPerLine = 20;
    field.Save(31, &db);
    // The same object is saved again, so position, underline and line length carry over. Saving
    // 1000 before 2 shows that the order on loading comes from the number.
    field.m_nNumber = 2;
    field.m_strName = "日期";
    field.m_nWeight = 700;
    field.Save(31, &db);

    CQkPrintJob job;
    job.m_nPaperWidth = 1840;
    job.m_nPaperLength = 2600;
    job.SavePaperSize(31, &db);
    job.SavePaperSize(31, &db); // replaces, never doubles
    // The paper size sits under number 0 of the same group, width first.
    EXPECT_EQ(CSysCsTabRow(&db).GetValue(31, 0), "1840 2600");

    CQkPrintJob loaded;
    loaded.LoadPaperSize(31, &db);
    EXPECT_EQ(loaded.m_nPaperWidth, 1840);
    EXPECT_EQ(loaded.m_nPaperLength, 2600);
    loaded.LoadPaperSize(32, &db); // no row: the size stays
    EXPECT_EQ(loaded.m_nPaperWidth, 1840);

    CQkPrintField reader;
    CQkPrintFieldArray fields(1); // not emptied first
    // The count covers the whole array: the one element already there plus two loaded fields.
    EXPECT_EQ(reader.LoadAll(31, fields, &db), 3);
    EXPECT_EQ(fields[1].m_nNumber, 2); // CsN order, the paper row left out
    EXPECT_EQ(fields[1].m_nWeight, 700);
    EXPECT_EQ(fields[2].m_nNumber, 1000);
    EXPECT_EQ(fields[2].m_strName, "O'Brien 单位");
    EXPECT_EQ(fields[2].m_nCharsPerLine, 20);
    // LoadAll leaves the reader holding the last field read.
    EXPECT_EQ(reader.m_nNumber, 1000);

    EXPECT_EQ(reader.Load(31, 2, &db), 1);
    EXPECT_EQ(reader.m_strName, "日期");
    // A missing row returns 0 and resets the reader to its defaults, so nothing of field 2
    // remains. A null database returns -1 instead.
    EXPECT_EQ(reader.Load(31, 5, &db), 0);
    EXPECT_EQ(reader.m_nNumber, 0);
    EXPECT_EQ(reader.m_strName, "");
    EXPECT_EQ(reader.m_strFace, "宋体");
    EXPECT_EQ(reader.Load(31, 2, nullptr), -1);
}
