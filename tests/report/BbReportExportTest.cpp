/*
 * Exports small reports built in memory as text and as workbooks, then reads the files back to see
 * what arrived. A cell's text holds layers parted by \x01, and a layer may carry escape codes for
 * its font, which the export takes out of the text and, in a workbook, turns into cell styles.
 * Workbooks are inspected through XlsxReader, and through the raw XML where the markup itself
 * matters.
 */
#include "platform/Gbk.h"
#include "report/BbReportExport.h"
#include "report/QkbbData.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
// Sizes every array to fit the grid, since cells are addressed as column + row * nCols. The line
// arrays have one more row and column because they describe grid points, not cells. The number
// format {-1, -1} marks a cell as text, which a workbook shows as "@".
CQkbbData Report(int nRows, int nCols)
{
    CQkbbData d;
    d.nRowNum = nRows;
    d.nColNum = nCols;
    d.arrRowHeight.fill(60, nRows);
    d.arrColWidth.fill(200, nCols);
    d.arrLineStyle.fill(BbPair{0, 0}, (nRows + 1) * (nCols + 1));
    d.arrLineColor.fill(BbPair{0, 0}, (nRows + 1) * (nCols + 1));
    d.arrBackColor.fill(0xFFFFFF, nRows * nCols);
    d.arrAlign.fill(BbPair{}, nRows * nCols);
    d.arrSpanFrom.fill(BbPair{}, nRows * nCols);
    d.arrSpanTo.fill(BbPair{}, nRows * nCols);
    d.arrNumFormat.fill(BbPair{-1, -1}, nRows * nCols);
    d.arrCellText.fill(QByteArray(), nRows * nCols);
    return d;
}

QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relies on an unzip program on the path. If it can't run or the part is absent, the result is
// empty and the searches in it fail.
QString PartXml(const QString& strPath, const QString& strPart)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", strPath, strPart});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

const QByteArray kBold = "\x1bG";
} // namespace

TEST(BbReportExportTest, TextIsTabsAndCrLfInGbkWithNothingAfterTheLastRow)
{
    TempDir dir;
    CQkbbData d = Report(2, 2);
    d.arrCellText = {"a\x01", "b",
                     ToGbk("中") + "\x01"
                                   "x",
                     "d"};
    const CBbReportExport exporter(d);
    ASSERT_TRUE(exporter.ExportText(dir.file("t.txt"), 0));
    // Only the part before \x01 is exported. The line end stands between rows, not after each, so
    // the text stops right after "d".
    EXPECT_EQ(ReadAll(dir.file("t.txt")), "a\tb\r\n" + ToGbk("中") + "\td");
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_EQ(QFile::permissions(dir.file("t.txt")) & others, 0);
    ASSERT_TRUE(exporter.ExportExcel(dir.file("t.xlsx"), 0));
    EXPECT_EQ(QFile::permissions(dir.file("t.xlsx")) & others, 0);
    EXPECT_EQ(exporter.ExportName(), "泓岳丰报表");
}

TEST(BbReportExportTest, ABlankLabelExportsTheEditedLayer)
{
    CQkbbData d = Report(1, 2);
    d.arrCellText = {kBold + "  \x01"
                             "=A1+1\x01"
                             "audit\x01"
                             "9",
                     kBold + "Label\x01"
                             "=B1"};
    const CBbReportExport exporter(d);
    // The arguments are column, row and layer. Layer 0 of this cell is blank once its bold code is
    // gone, so the requested layer comes through; the next cell has a visible label, which wins
    // although layer 1 holds "=B1".
    EXPECT_EQ(exporter.ExportCellText(0, 0, 1), "=A1+1");
    EXPECT_EQ(exporter.ExportCellText(0, 0, 3), "9");
    EXPECT_EQ(exporter.ExportCellText(1, 0, 1), "Label");
}

TEST(BbReportExportTest, AFileThatCannotBeWrittenLeavesTheEarlierOne)
{
    TempDir dir;
    CQkbbData d = Report(1, 1);
    d.arrCellText[0] = QByteArray(40000, 'x'); // beyond a workbook cell's 32767 characters
    const CBbReportExport exporter(d);
    EXPECT_FALSE(exporter.ExportText(dir.file("no/such/folder/t.txt"), 0));
    // An earlier export stands at the target path, so a failed save that had already truncated or
    // replaced it would show.
    QFile earlier(dir.file("t.xlsx"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QString strError;
    EXPECT_FALSE(exporter.ExportExcel(dir.file("t.xlsx"), 0, &strError));
    EXPECT_FALSE(strError.isEmpty());
    EXPECT_EQ(ReadAll(dir.file("t.xlsx")), "earlier");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.xlsx"}) << "no temporary file left";
}

TEST(BbReportExportTest, CodesAtTheStartGiveTheFont)
{
    const CQkbbData d = Report(1, 1);
    const CBbReportExport exporter(d);
    LogFont font;
    int nColor = -1;
    exporter.ParseFormattedText(kBold + "\x1bP16\x1c\x1bO" + ToGbk("黑体") +
                                    "\x1c\x1bQ255\x1cText\x1b"
                                    "A",
                                0, font, nColor);
    EXPECT_EQ(font.lfFaceName, "黑体");
    EXPECT_EQ(font.lfHeight, 16);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 0) << "codes after the first visible character wait";
    EXPECT_EQ(nColor, 255);
    // Position 3 is the final "t": the code A before "x" already applies there, while C after the
    // "t" does not. The literals are split because A and C are hex digits and would otherwise be
    // read as part of \x1b.
    exporter.ParseFormattedText("Te\x1b"
                                "Axt\x1b"
                                "C",
                                3, font, nColor);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 0);
    // The height is 14 again and not the 16 left in the same font object, so each call starts from
    // the defaults.
    exporter.ParseFormattedText("\x1bPno end", 0, font, nColor);
    EXPECT_EQ(font.lfHeight, 14) << "a value code without its end mark is passed over";
}

TEST(BbReportExportTest, WorkbookCarriesSizesSpansFormatsAndFonts)
{
    TempDir dir;
    CQkbbData d = Report(4, 6);
    d.arrRowHeight[0] = 100;
    d.arrRowHeight[3] = 0;
    d.arrColWidth[0] = 250;
    d.arrColWidth[5] = 0;
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c) {
            // Every cell of a span holds the same two corners, as column and row counted from 0;
            // {2, 1} to {4, 2} is C2:E3.
            d.arrSpanFrom[c + r * 6] = {2, 1};
            d.arrSpanTo[c + r * 6] = {4, 2};
            d.arrCellText[c + r * 6] = "part of span";
        }
    d.arrCellText[2 + 6] = "span";
    d.arrNumFormat[0] = {2, 4};
    d.arrNumFormat[1] = {0, 0};
    d.arrCellText[0] = kBold + "\x1bP16\x1c\x1bO" + ToGbk("黑体") +
                       "\x1c"
                       "Title";
    d.arrCellText[1] = "plain";
    d.arrAlign[1] = {1, 1};
    d.arrLineStyle[1] = {1, 3}; // grid point (0, 1): left thin, top broken
    ASSERT_TRUE(CBbReportExport(d).ExportExcel(dir.file("r.xlsx"), 0));

    XlsxReader x(dir.file("r.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.merges(), QStringList{"C2:E3"});
    EXPECT_EQ(x.text("C2"), "span");
    // The covered cells carry text in the report, but it must not survive beneath the merged cell.
    EXPECT_FALSE(x.text("D2") == "part of span");
    EXPECT_EQ(x.style("A1").strNumberFormat, "#,##0.00");
    EXPECT_EQ(x.style("B1").strNumberFormat, "#,##0");
    EXPECT_EQ(x.style("C1").strNumberFormat, "@");
    EXPECT_EQ(x.style("A1").strFont, "黑体");
    EXPECT_EQ(x.style("A1").dSize, 12);
    // Points are three quarters of the height, cut to a whole number: 16 gives 12, and the default
    // 14 gives 10.5, so 10.
    EXPECT_EQ(x.style("B1").dSize, 10);
    EXPECT_EQ(x.style("B1").strHAlign, "right");
    EXPECT_EQ(x.style("B1").strVAlign, "");
    EXPECT_EQ(x.style("B1").strLeft, "thin");
    EXPECT_EQ(x.style("B1").strTop, "dotted");
    EXPECT_EQ(x.style("C2").strVAlign, "center");
    const QString styles = PartXml(dir.file("r.xlsx"), "xl/styles.xml");
    // The lookahead keeps the match inside one font element, so bold and the face name must belong
    // to the same font.
    EXPECT_TRUE(styles.contains(QRegularExpression(R"(<font><b/>(?:(?!</font>).)*<name val="黑体"/>)")));
    EXPECT_TRUE(styles.contains(QStringLiteral("wrapText=\"1\""))) << "a span over rows wraps";
    const QString sheet = PartXml(dir.file("r.xlsx"), "xl/worksheets/sheet1.xml");
    // A height of 100 is 10 mm, or 28.3 points, written as 28.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<row r="1"[^>]* ht="28")"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<row r="4"[^>]*(hidden="1"|ht="0"))")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col min="6" max="6"[^>]*(hidden="1"|width="0"))")));
    EXPECT_NEAR(x.columnWidth(0), 11.71, 0.01);
}

// Once the fault: a zero, which the grid shows as nothing, went into the
// workbook as the text "0", which a sum there leaves out.
TEST(BbReportExportTest, AZeroIsTheNumberZero)
{
    TempDir dir;
    CQkbbData d = Report(1, 3);
    d.arrNumFormat[0] = {2, 2};
    d.arrCellText[0] = "0.00";
    d.arrNumFormat[1] = {0, 0};
    d.arrCellText[1] = "12";
    d.arrNumFormat[2] = {2, 2};
    d.arrCellText[2] = "0.004"; // rounds to zero at the cell's decimals
    ASSERT_TRUE(CBbReportExport(d).ExportExcel(dir.file("z.xlsx"), 0));
    XlsxReader x(dir.file("z.xlsx"));
    ASSERT_TRUE(x.ok());
    // The kind is checked apart from the value, since the text "0" would also convert to zero.
    EXPECT_EQ(x.cell("A1").strKind, "n");
    EXPECT_EQ(x.text("A1").toDouble(), 0);
    EXPECT_EQ(x.style("A1").strNumberFormat, "#,##0.00");
    EXPECT_EQ(x.cell("B1").strKind, "n");
    EXPECT_EQ(x.cell("C1").strKind, "n");
}

// Once the fault: a vertical span exported its first row's text alone, while
// the grid shows the texts of all its rows stacked.
TEST(BbReportExportTest, AVerticalSpanHoldsTheTextsTheGridStacks)
{
    TempDir dir;
    CQkbbData d = Report(6, 4);
    const auto span = [&d](int c0, int r0, int c1, int r1, BbPair align) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                d.arrSpanFrom[c + r * 4] = {c0, r0};
                d.arrSpanTo[c + r * 4] = {c1, r1};
                d.arrAlign[c + r * 4] = align;
            }
    };
    // Fills each cell with its own address, so the expected texts show where they came from: t = 5
    // gives 'A' + 1 and 5 / 4 + 1, which is "B2".
    for (int t = 0; t < d.CellCount(); ++t)
        d.arrCellText[t] = QByteArray(1, char('A' + t % 4)) + QByteArray::number(t / 4 + 1);
    span(0, 0, 0, 3, {2, 4}); // A1:A4 跨行居中
    d.arrCellText[0] = kBold + ToGbk("工资");
    d.arrCellText[4] = "1234.5";
    d.arrNumFormat[4] = {2, 2};
    d.arrCellText[8] = "0.00"; // a zero the grid shows as nothing
    d.arrNumFormat[8] = {2, 2};
    span(1, 0, 3, 2, {6, 4}); // B1:D3 across and down: column B's texts
    span(1, 4, 3, 5, {6, 4}); // B5:D6, two rows: the grid shows B5 alone
    span(0, 4, 0, 5, {0, 4}); // A5:A6, text in A5 alone
    d.arrCellText[16] = "12.5";
    d.arrNumFormat[16] = {2, 2};
    d.arrCellText[20].clear();
    ASSERT_TRUE(CBbReportExport(d).ExportExcel(dir.file("s.xlsx"), 0));

    XlsxReader x(dir.file("s.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.merges(), QStringList({"A1:A4", "B1:D3", "A5:A6", "B5:D6"}));
    // Each row's text is formatted before stacking: A1 loses its bold code, A2 becomes 1,234.50,
    // the zero in A3 is left out without an empty line, and A4 follows directly.
    EXPECT_EQ(x.text("A1"), "工资\n1,234.50\nA4");
    // Only the first column is stacked, so nothing from C or D appears.
    EXPECT_EQ(x.text("B1"), "B1\nB2\nB3");
    EXPECT_EQ(x.text("B5"), "B5");
    EXPECT_EQ(x.cell("A5").strKind, "n") << "a number alone in its span stays a number";
    EXPECT_EQ(x.text("A5").toDouble(), 12.5);
}
