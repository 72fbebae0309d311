/*
 * Checks the text helpers that split separated fields, read cells out of tab-separated table text,
 * and take paths apart into extension, title and folder. The table tests belong together: the
 * size, the single-cell reader and the reader of all cells must agree on what ends a row.
 */
#include "common/QkField.h"
#include "common/QkPathName.h"

#include <gtest/gtest.h>

TEST(QkField, CountAndGetFields)
{
    // An empty text still counts as one field. Separators inside quotes split nothing once a quote
    // character is passed, and GetField leaves the quotes in its result.
    EXPECT_EQ(CountFields("", u','), 1);
    EXPECT_EQ(CountFields("a,b,,c", u','), 4);
    EXPECT_EQ(CountFields("a,\"b,c\",d", u',', u'"'), 3);
    EXPECT_EQ(CountFields("a,\"b,c\",d", u','), 4);

    EXPECT_EQ(GetField("a,b,,c", 0, u','), QString("a"));
    EXPECT_EQ(GetField("a,b,,c", 1, u','), QString("b"));
    EXPECT_EQ(GetField("a,b,,c", 2, u','), QString());
    EXPECT_EQ(GetField("a,b,,c", 3, u','), QString("c"));
    // An index past the end or below zero gives an empty text, the same as an empty field, so a
    // caller has to use CountFields to tell them apart.
    EXPECT_EQ(GetField("a,b,,c", 4, u','), QString());
    EXPECT_EQ(GetField("a,b", -1, u','), QString());
    EXPECT_EQ(GetField("a,\"b,c\",d", 1, u',', u'"'), QString("\"b,c\""));
    EXPECT_EQ(GetField("a,\"b,c\",d", 2, u',', u'"'), QString("d"));
    // 乗 ends in the byte of a backslash in GBK; it is no separator.
    EXPECT_EQ(GetField("乗\\x", 1, u'\\'), QString("x"));
}

TEST(QkField, TableTextSize)
{
    struct Case
    {
        const char* name;
        QString text;
        int rows;
        int cols;
    };
    // CR LF and LF CR each count as one break, and a bare CR or LF does too. A break at the very
    // end starts no further row, so "a\rb\r" has two rows and not three. An empty text is one row
    // of one cell.
    const Case cases[] = {
        {"no line break", "a\tb\tc", 1, 3},
        {"two lines ending in breaks", "a\tb\r\nc\td\r\n", 2, 2},
        {"last row without break", "a\tb\nc\td", 2, 2}, // regression: the last line was lost
        {"bare CR", "a\rb\r", 2, 1},
        {"LF CR", "a\tb\n\rc\n\r", 2, 2},
        {"empty", "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start values of -1 show that both outputs are set, even for the empty text.
        int rows = -1, cols = -1;
        GetTableTextSize(c.text, rows, cols);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cols, c.cols);
    }
}

TEST(QkField, TableTextCell)
{
    const QString table = "a\tb\r\n工资\t\td\r\n";
    EXPECT_EQ(GetTableTextCell(table, 0, 1), QString("b"));
    EXPECT_EQ(GetTableTextCell(table, 1, 0), QString("工资"));
    EXPECT_EQ(GetTableTextCell(table, 1, 1), QString());
    EXPECT_EQ(GetTableTextCell(table, 1, 2), QString("d"));
    EXPECT_EQ(GetTableTextCell(table, 2, 0), QString());
}

// The one-pass reader a paste uses gives every cell as the cell reader does,
// whatever the line breaks, and the empty text past the ends.
TEST(QkField, TableTextCellsMatchTheCellReader)
{
    for (const QString& table :
         {QString("a\tb\r\n工资\t\td\r\n"), QString("1\n2\r3\n\r4"), QString("x\t\ty"), QString()}) {
        SCOPED_TRACE(table.toStdString());
        const QList<QStringList> cells = GetTableTextCells(table);
        // The loops run past every table above, whose largest has four rows and three columns.
        // value() returns an empty item for an index out of range, so missing rows and cells can
        // be compared like the others.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(cells.value(r).value(c), GetTableTextCell(table, r, c)) << r << "," << c;
    }
}

TEST(QkPathName, Pieces)
{
    struct Case
    {
        QString path;
        QString ext, title, folder;
    };
    // The extension is returned in capitals and is looked for only after the last separator, so
    // the dot in the folder a.b is not taken for one. For a path ending in a separator the folder
    // is the one above: /home/u/ gives /home.
    const Case cases[] = {
        {"C:\\dir\\", "", "", "C:"},
        {"file.gzd", "GZD", "file", ""},
        {"C:\\a.b\\file", "", "file", "C:\\a.b"},
        {"C:\\file.qrx", "QRX", "file", "C:"},
        {"/home/u/2024.gzd", "GZD", "2024", "/home/u"},
        {"/home/u/", "", "", "/home"},
        {"/home/u/a.tar.gz", "GZ", "a.tar", "/home/u"},
        {"C:\\\\x", "", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(GetPathExt(c.path), c.ext);
        EXPECT_EQ(GetPathTitle(c.path), c.title);
        EXPECT_EQ(GetPathFolder(c.path), c.folder);
    }
    // Each call takes off one level: first the program's name, then bin.
    EXPECT_EQ(GetPathFolder(GetPathFolder("/opt/vodi/bin/vodi")), QString("/opt/vodi"));
}
