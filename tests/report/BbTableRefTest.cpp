/*
 * Checks how a table is loaded by name into a CBbTableRef and how its cells are then cleaned and
 * added up. The loading tests write small reports to the fixture's folder or data file, call
 * LoadReport and compare the counts and the flat cell list. The last two fill tables through
 * SetTable instead. Cells lie row by row, so row r, column c is at index r * columns + c.
 */
#include "ReportFormula.h"

#include "formula/BbTableRef.h"

#include <QDir>

using BbTableRefTest = ReportFormulaTest;

TEST_F(BbTableRefTest, LoadsReportFilesWhateverTheExtensionCase)
{
    CQkbbData report = makeReport(2, 3);
    ASSERT_TRUE(report.WriteFile(dir.file("sheet.QRX")));
    // On a case-sensitive file system only sheet.qrx now exists, so SHEET.QRX loads only if the
    // name is matched whatever its case.
    ASSERT_TRUE(QFile::rename(dir.file("sheet.QRX"), dir.file("sheet.qrx")));
    for (const QString& name : {QStringLiteral("sheet.qrx"), QStringLiteral("SHEET.QRX")}) {
        SCOPED_TRACE(name.toStdString());
        CBbTableRef ref;
        ASSERT_TRUE(ref.LoadReport(dir.file(name), nullptr));
        EXPECT_EQ(ref.m_nRows, 2);
        EXPECT_EQ(ref.m_nCols, 3);
        // Row 1, column 2 of three columns: 1 * 3 + 2 = 5.
        EXPECT_EQ(CleanCellText(ref, ref.m_aCell.value(5)), QStringLiteral("1,2"));
    }
}

TEST_F(BbTableRefTest, RefusesMissingFilesAndOtherExtensions)
{
    QFile other(dir.file("sheet.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("x");
    other.close();
    for (const QString& name :
         {QStringLiteral("none.QRX"), QStringLiteral("none.bsj"), QStringLiteral("sheet.txt")}) {
        SCOPED_TRACE(name.toStdString());
        CBbTableRef ref;
        EXPECT_FALSE(ref.LoadReport(dir.file(name), nullptr));
        EXPECT_FALSE(ref.m_bLoaded);
    }
    // A refusal shows only in the return value; the user gets no message.
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(BbTableRefTest, LoadsChildValuesFromTheNamedDataFile)
{
    storeReport(3, QString(), 2, 2, {QStringLiteral("项目"), QString(), QString(), QString()});
    storeReport(3, QStringLiteral("2\\5"), 2, 2,
                {QString(), QStringLiteral("7"), QString(), QStringLiteral("9")});
    db.close();
    CBbTableRef ref;
    // After the data file come report 3 and its table 2\5, whose own name holds a backslash. The
    // mother's text in cell 0 must not come along.
    ASSERT_TRUE(ref.LoadReport(dir.file("2024.gzd") + QStringLiteral("\\3\\2\\5"), nullptr));
    EXPECT_EQ(ref.m_nRows, 2);
    EXPECT_EQ(ref.m_aCell, (QStringList{QString(), QStringLiteral("7"), QString(), QStringLiteral("9")}));
    // A failed load keeps the report loaded before.
    EXPECT_FALSE(ref.LoadReport(dir.file("absent.gzd") + QStringLiteral("\\3"), nullptr));
    EXPECT_FALSE(ref.LoadReport(dir.file("absent.QRX"), nullptr));
    EXPECT_TRUE(ref.m_bLoaded);
    EXPECT_EQ(ref.m_strRef, dir.file("2024.gzd") + QStringLiteral("\\3\\2\\5"));
    EXPECT_EQ(ref.m_nRows, 2);
    EXPECT_EQ(ref.m_aCell, (QStringList{QString(), QStringLiteral("7"), QString(), QStringLiteral("9")}));
}

TEST_F(BbTableRefTest, CleansQrxCellsOnly)
{
    const QString cell = QStringLiteral("\x1bGword\x01get(A1)\x01\x01");
    CBbTableRef ref;
    // The extension in the table's name decides: a .qrx cell loses its codes and everything from
    // the first \x01 on, while .BSJ returns the same bytes.
    ref.SetTable(QStringLiteral("/x/a.qrx"), 1, 1, {cell});
    EXPECT_EQ(CleanCellText(ref, cell), QStringLiteral("word"));
    ref.SetTable(QStringLiteral("/x/a/1.BSJ"), 1, 1, {cell});
    EXPECT_EQ(CleanCellText(ref, cell), cell);
}

TEST_F(BbTableRefTest, AddScaledTouchesCommonNumberCellsOnly)
{
    CBbTableRef source;
    // 12345 scaled by 10^-4 is 1.2345, so 1.5 becomes 2.7345 and is stored as 2.73.
    QStringList sourceCells(50, QStringLiteral("12345"));
    sourceCells[1] = QStringLiteral("abc");
    sourceCells[45] = QStringLiteral("99990000"); // row 9, outside the target
    source.SetTable(QStringLiteral("s"), 10, 5, sourceCells);

    CBbTableRef target;
    QStringList targetCells(48);
    targetCells[0] = QStringLiteral("1.5");
    targetCells[1] = QStringLiteral("4");
    targetCells[2] = QStringLiteral("x");
    targetCells[3] = QStringLiteral("1000");
    targetCells[4] = QStringLiteral("7"); // text format
    targetCells[5] = QStringLiteral("3"); // column 5: no source column
    target.SetTable(QStringLiteral("t"), 8, 6, targetCells);
    QList<BbPair> formats(48, BbPair{2, 2});
    formats[4] = BbPair{-1, 0};

    AddScaled(target, source, formats, 4, 2);
    EXPECT_EQ(target.m_aCell[0], QStringLiteral("2.73"));
    EXPECT_EQ(target.m_aCell[1], QStringLiteral("4")) << "a source of letters adds nothing";
    EXPECT_EQ(target.m_aCell[2], QStringLiteral("x"));
    EXPECT_EQ(target.m_aCell[3], QStringLiteral("1001.23")) << "no thousands separator";
    EXPECT_EQ(target.m_aCell[4], QStringLiteral("7"));
    EXPECT_EQ(target.m_aCell[5], QStringLiteral("3"));
    EXPECT_EQ(target.m_aCell[6], QStringLiteral("1.23")) << "an empty target";
    // Cells pair by row and column, not by index, as the widths differ: target 7 * 6 + 4 = 46
    // takes source 7 * 5 + 4 = 39.
    EXPECT_EQ(target.m_aCell[46], QStringLiteral("1.23")) << "row 8, column 5";
    EXPECT_EQ(target.m_aCell[47], QString());
}
