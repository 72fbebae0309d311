/*
 * Saves reports to the bbInfo tables of a test database, then checks the stored rows by SQL and
 * the content that a second object reads back. A report number and a sub number, empty for the
 * report itself, choose the rows a load reads. The tests share the fixture's database, scratch
 * directory and message recorder, and each builds its report with makeReport. The last ones store
 * values out of range and check what reading makes of them.
 */
#include "ReportFile.h"

#include "report/BbReportExport.h"
#include "report/ReportPassword.h"

#include "support/XlsxReader.h"

using ReportTables = ReportFileTest;

// Row and column counts are stored negated, and paper with its shorter side first, so a load has
// to turn the paper back by bIsRowFirst. With 2, paper 2970 by 2100 is stored as "2100 2970" and
// loads as 2970 by 2100.
TEST_F(ReportTables, HeaderAndPageDataRoundTrip)
{
    struct Case
    {
        const char* name;
        int nRows, nCols, bIsRowFirst;
        BbPair paper;
        const char* storedPaper;
    } cases[] = {
        {"portrait", 3, 2, 0, {2100, 2970}, "2100 2970"},
        {"landscape", 3, 2, 2, {2970, 2100}, "2100 2970"},
        {"landscape, second page order", 1, 1, 3, {2970, 2100}, "2100 2970"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQkbbData data = makeReport(c.nRows, c.nCols);
        data.bIsRowFirst = c.bIsRowFirst;
        data.sizePaper = c.paper;
        data.rectBound = {150, 250, 100, 120};
        ASSERT_TRUE(data.SaveToDatabase(7, QString(), false, &db));
        EXPECT_EQ(count("Select nRowNum From bbInfo Where nNo=7"), -c.nRows);
        EXPECT_EQ(count("Select nColNum From bbInfo Where nNo=7"), -c.nCols);
        EXPECT_EQ(QueryScalarString(&db, "Select sizePaper From bbInfo1 Where nNo=7"), c.storedPaper);

        CQkbbData back;
        ASSERT_TRUE(back.LoadFromDatabase(7, QString(), false, &db));
        EXPECT_EQ(back.nRowNum, c.nRows);
        EXPECT_EQ(back.nColNum, c.nCols);
        EXPECT_EQ(back.sizePaper, c.paper);
        EXPECT_EQ(back.rectBound, data.rectBound);
        EXPECT_EQ(back.sNa, data.sNa);
        EXPECT_EQ(back.sTableName, data.sNa);
        EXPECT_EQ(back.arrRowHeight, data.arrRowHeight);
        EXPECT_EQ(back.arrCellText, data.arrCellText);
    }
    // A count stored positive (before the upgrade) reads the same.
    db.execute("Update bbInfo Set nRowNum=3 Where nNo=7");
    // The last case left one row, stored as -1, so a count of 3 can come only from the updated
    // column.
    CQkbbData old;
    ASSERT_TRUE(old.LoadFromDatabase(7, QString(), false, &db));
    EXPECT_EQ(old.nRowNum, 3);
}

// Attributes are kept sparse: a cell at its default has no row in bbInfo4. A row holds the kind in
// sFlg, the column in nx and the row in ny, both counted from 1.
TEST_F(ReportTables, AttributesAreStoredOnlyWhereTheyDifferFromDefaults)
{
    CQkbbData data = makeReport(2, 2);
    EXPECT_TRUE(data.SaveToDatabase(1, QString(), false, &db));
    EXPECT_EQ(count("Select Count(*) From bbInfo4"), 0);

    // Line colours have a grid one column wider than the cells. In this 2 by 2 report index 4 is 1
    // * 3 + 1, while alignment index 3 is 1 * 2 + 1; both are stored at nx 2, ny 2.
    data.arrLineColor[4] = {0xC0C0C0, 0xC0C0C0};
    data.arrAlign[3] = {2, 1};
    data.arrNumFormat[0] = {-1, 0};
    data.arrBackColor[1] = 0xFF;
    ASSERT_TRUE(data.SaveToDatabase(1, QString(), false, &db));
    EXPECT_EQ(column(db, "Select sFlg||' '||nx||' '||ny||' '||sValue From bbInfo4 Order By sFlg"),
              (QStringList{"1 2 2 12632256 12632256", "2 2 1 255", "3 2 2 2 1", "6 1 1 -1 0"}));

    CQkbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(1, QString(), false, &db));
    EXPECT_EQ(back.arrLineColor, data.arrLineColor);
    EXPECT_EQ(back.arrAlign, data.arrAlign);
    EXPECT_EQ(back.arrNumFormat, data.arrNumFormat);
    EXPECT_EQ(back.arrBackColor, data.arrBackColor);
    EXPECT_TRUE(back.IsSameBbInfo4(&data));
}

// The program is cut into pieces of 27 bytes, or 28 where a two-byte character would be split. A
// piece is stored with a space and \x0F behind it, so its own trailing blanks do not end the
// value; a load takes these two off again.
TEST_F(ReportTables, SummaryProgramInPiecesThatNeverSplitACharacter)
{
    CQkbbData data = makeReport(1, 1);
    const QByteArray program = QByteArray("0123456789ABCDEFGHIJKLMNO  ") +
                               QByteArray("abcdefghijklmnopqrstuvwxyz ") + QByteArray("tail  ");
    ASSERT_EQ(program.size(), 60);
    data.sSumProgram = program;
    ASSERT_TRUE(data.SaveToDatabase(2, QString(), false, &db));
    const QStringList pieces =
        column(db, "Select sValue From bbInfo4 Where nNo=2 And sFlg='7' Order By ny", {});
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0], QString::fromLatin1(program.left(27) + " \x0F"));
    EXPECT_EQ(pieces[2], QString::fromLatin1(program.mid(54) + " \x0F"));
    EXPECT_EQ(count("Select Max(ny) From bbInfo4 Where sFlg='7'"), 2);
    CQkbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(2, QString(), false, &db));
    EXPECT_EQ(back.sSumProgram, program);

    // A two-byte character at bytes 26 and 27 stays whole: the piece holds 28.
    data.sSumProgram = QByteArray(26, 'x') + "\xBA\xCF" + "yy";
    ASSERT_TRUE(data.SaveToDatabase(2, QString(), false, &db));
    // The 30 bytes are cut as 28 and 2, and the GBK bytes BA CF are stored as one character. The
    // save before left three pieces; the third must go, or a load would add its text to the end.
    EXPECT_EQ(column(db, "Select sValue From bbInfo4 Where sFlg='7' Order By ny"),
              (QStringList{QString::fromLatin1(QByteArray(26, 'x')) + QStringLiteral("合 \x0F"),
                           QStringLiteral("yy \x0F")}));
    ASSERT_TRUE(back.LoadFromDatabase(2, QString(), false, &db));
    EXPECT_EQ(back.sSumProgram, data.sSumProgram);
}

// A cell is one byte string of layers parted by \x01: the text, the formula, a third such as A1>0,
// and in a child table its own value. The first three go to bbInfo5 under sFlg 0, 1 and 2, the
// fourth to bbInfo6. The object holds GBK bytes, the tables decoded text.
TEST_F(ReportTables, CellLayersAndChildValues)
{
    CQkbbData data = makeReport(1, 3);
    data.arrCellText = {"it's",
                        "\x01"
                        "sum(A1)\x01",
                        "\xD6\xD0\x01\x01"
                        "A1>0"};
    ASSERT_TRUE(data.SaveToDatabase(3, QString(), false, &db));
    // An empty layer gets no row, so three cells give four rows. In "23:A1>0" the 2 is the layer
    // and the 3 the column. An apostrophe is stored as \x0F and turned back on loading.
    EXPECT_EQ(column(db, "Select sFlg||nx||':'||sValue From bbInfo5 Order By nx,sFlg"),
              (QStringList{QStringLiteral("01:it\x0Fs"), QStringLiteral("12:sum(A1)"),
                           QStringLiteral("03:中"), QStringLiteral("23:A1>0")}));

    CQkbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(3, QString(), false, &db));
    // A loaded cell has both separators even when its later layers are empty, so "it's" comes back
    // longer than it was saved.
    EXPECT_EQ(back.arrCellText, (QList<QByteArray>{"it's\x01\x01",
                                                   "\x01"
                                                   "sum(A1)\x01",
                                                   "\xD6\xD0\x01\x01"
                                                   "A1>0"}));

    // A child table: part 3 goes to bbInfo6 unchanged, with its catalogue row.
    back.arrCellText[0] += "\x01"
                           "v'1";
    back.sTableName = QStringLiteral("一月");
    // The object is compared with itself, so no difference can be found, yet the child's value and
    // catalogue row must still be written. The slash in "1/2" is stored as a backslash.
    ASSERT_TRUE(back.SaveChangedToDatabase(&back, true, 3, QStringLiteral("1/2"), &db));
    EXPECT_EQ(column(db, "Select sSubNo||' '||sValue From bbInfo6"), QStringList{"1\\2 v'1"});
    EXPECT_EQ(column(db, "Select sNa From bbInfo7 Where sSubNo<>''"), QStringList{"一月"});
    CQkbbData child;
    ASSERT_TRUE(child.LoadFromDatabase(3, QStringLiteral("1\\2"), false, &db));
    // A child takes its structure from the report's own rows and adds its value as the fourth
    // layer; a cell without a value gets the third separator too.
    EXPECT_EQ(child.arrCellText[0], "it's\x01\x01\x01v'1");
    EXPECT_EQ(child.arrCellText[1], "\x01"
                                    "sum(A1)\x01\x01");
    EXPECT_EQ(child.sTableName, "一月");
    CQkbbData values;
    // With the third argument true, a load gives the child's values alone, and an empty text where
    // none is stored.
    ASSERT_TRUE(values.LoadFromDatabase(3, QStringLiteral("1\\2"), true, &db));
    EXPECT_EQ(values.arrCellText, (QList<QByteArray>{"v'1", "", ""}));
}

TEST_F(ReportTables, MissingReportFailsAndLeavesTheObject)
{
    CQkbbData data = makeReport(2, 2, QStringLiteral("原样"));
    EXPECT_FALSE(data.LoadFromDatabase(42, QString(), false, &db));
    EXPECT_EQ(data.sNa, "原样");
    EXPECT_EQ(data.nRowNum, 2);
}

// A compared save rewrites the tables in which the object differs from its first argument. That
// argument must match what the tables hold, or a real difference would be missed.
TEST_F(ReportTables, ComparedSaveWritesOnlyChangedTables)
{
    CQkbbData saved = makeReport(2, 2);
    ASSERT_TRUE(saved.SaveToDatabase(4, QString(), false, &db));
    // Marks in every table show which ones a save rewrites.
    db.execute("Insert Into bbInfo2(nNo,sFlg,sValue) Values(4,'9','mark')");
    db.execute("Insert Into bbInfo3(nNo,sFlg,nxy,nValue) Values(4,'9',0,0)");
    db.execute("Insert Into bbInfo4(nNo,sFlg,nx,ny,sValue) Values(4,'9',0,0,'mark')");
    db.execute("Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(4,'9',0,0,'mark')");
    // The objects do not know this 55, so it lasts just as long as no save rewrites the row in
    // bbInfo1.
    db.execute("Update bbInfo1 Set nScrFact=55 Where nNo=4");

    CQkbbData current = saved;
    current.varList = saved.varList;
    ASSERT_TRUE(current.SaveChangedToDatabase(&saved, true, 4, QString(), &db));
    EXPECT_EQ(count("Select nScrFact From bbInfo1 Where nNo=4"), 55);
    EXPECT_EQ(count("Select Count(*) From bbInfo5 Where sFlg='9'"), 1);

    // One changed cell rewrites only its own text rows.
    current.arrCellText[3] = "new";
    ASSERT_TRUE(current.SaveChangedToDatabase(&saved, true, 4, QString(), &db));
    EXPECT_EQ(column(db, "Select sFlg||sValue From bbInfo5 Where nx=2 And ny=2"), QStringList{"0new"});
    EXPECT_EQ(count("Select Count(*) From bbInfo5 Where sFlg='9'"), 1);
    CQkbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(4, QString(), false, &db));
    EXPECT_EQ(back.arrCellText[3], "new\x01\x01");
    EXPECT_EQ(back.arrCellText[0], saved.arrCellText[0]);

    // Many changed cells rewrite the table whole.
    CQkbbData many = current;
    many.arrCellText[0] = many.arrCellText[1] = "x";
    // The content to compare with is now current, which the last save stored. Two of the four
    // cells differ, and that is enough to clear bbInfo5 and write it anew, which drops its mark.
    ASSERT_TRUE(many.SaveChangedToDatabase(&current, true, 4, QString(), &db));
    EXPECT_EQ(count("Select Count(*) From bbInfo5 Where sFlg='9'"), 0);
    EXPECT_EQ(count("Select Count(*) From bbInfo4 Where sFlg='9'"), 1);
    EXPECT_EQ(count("Select Count(*) From bbInfo3 Where sFlg='9'"), 1);
    EXPECT_EQ(count("Select Count(*) From bbInfo2 Where sFlg='9'"), 1);
    EXPECT_EQ(count("Select nScrFact From bbInfo1 Where nNo=4"), 55);
}

// A text over its limit stops the save with a single message and a false result, and nothing of
// the report is written. Limits count GBK bytes, not characters.
TEST_F(ReportTables, OverLongTextRefusesTheWholeSave)
{
    CQkbbData data = makeReport(2, 2);
    ASSERT_TRUE(data.SaveToDatabase(5, QString(), false, &db));
    // The cases go just past their limits: 251 bytes against 250, 31 characters of two bytes, so
    // 62 against 60, and a sub number of 10 + 1 + 6 = 17 against 15.
    struct Case
    {
        const char* name;
        std::function<void(CQkbbData&)> change;
        QString subNo;
        QString message;
    } cases[] = {
        {"formula of B2",
         [](CQkbbData& d) { d.arrCellText[3] = "x\x01" + QByteArray(251, 'f') + "\x01"; },
         {},
         QStringLiteral("单元格B2的取数公式超长（最多250字节），不能存盘！")},
        {"name in GBK bytes",
         [](CQkbbData& d) { d.sNa = QString(31, QChar(0x4E2D)); },
         {},
         QStringLiteral("表名超长（最多60字节），不能存盘！")},
        {"child value", [](CQkbbData& d) { d.arrCellText[0] = "a\x01\x01\x01" + QByteArray(251, 'v'); },
         QStringLiteral("1"), QStringLiteral("单元格A1的子表内容超长（最多250字节），不能存盘！")},
        {"sub number", [](CQkbbData&) {}, QStringLiteral("1234567890\\123456"),
         QStringLiteral("子表号超长（最多15字节），不能存盘！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQkbbData changed = data;
        // No case changes index 1 afterwards, so a stored row with this text would show that part
        // of the report was written before the refusal.
        changed.arrCellText[1] = "written?";
        c.change(changed);
        messages.clear();
        EXPECT_FALSE(changed.SaveToDatabase(5, c.subNo, false, &db));
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(count("Select Count(*) From bbInfo5 Where sValue='written?'"), 0);
    }
}

// The statements of a save take effect together or not at all. A database error undoes those
// already run and reaches the caller as an exception, unlike an over-long text, which returns
// false.
TEST_F(ReportTables, FailingStatementLeavesTheStoredReport)
{
    CQkbbData data = makeReport(2, 2);
    ASSERT_TRUE(data.SaveToDatabase(6, QString(), false, &db));
    // A trigger rejects the catalogue row, which is written after bbInfo.
    db.execute("Create Trigger refuse Before Insert On bbInfo7 Begin Select Raise(Abort,'refused'); End");
    CQkbbData changed = makeReport(3, 3, QStringLiteral("新表"));
    EXPECT_THROW(changed.SaveToDatabase(6, QString(), false, &db), DatabaseError);
    CQkbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(6, QString(), false, &db));
    EXPECT_EQ(back.sNa, data.sNa);
    EXPECT_EQ(back.nRowNum, 2);
    EXPECT_EQ(back.arrCellText, data.arrCellText);
}

// A save stores the hash and leaves the clear columns empty. After a load the field has to be
// tested with CheckReportPassword, not compared with the typed text; letter case counts.
TEST_F(ReportTables, PasswordsAreStoredAsHashesOnly)
{
    CQkbbData data = makeReport(1, 1);
    data.sWritePsd = QStringLiteral("Abc123");
    ASSERT_TRUE(data.SaveToDatabase(8, QString(), false, &db));
    EXPECT_EQ(QueryScalarString(&db, "Select sWritePsd||sReadPsd||sReadPsdHash From bbInfo"), "");
    const QString hash = QueryScalarString(&db, "Select sWritePsdHash From bbInfo");
    EXPECT_TRUE(IsReportPasswordHash(hash));
    EXPECT_FALSE(hash.contains("Abc123"));

    CQkbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(8, QString(), false, &db));
    EXPECT_TRUE(CheckReportPassword(back.sWritePsd, QStringLiteral("Abc123")));
    EXPECT_FALSE(CheckReportPassword(back.sWritePsd, QStringLiteral("abc123")));
    EXPECT_TRUE(back.sReadPsd.isEmpty());

    // An old clear password still opens: the clear column is read when no hash is there.
    db.execute("Update bbInfo Set sWritePsd='Old1',sWritePsdHash=''");
    ASSERT_TRUE(back.LoadFromDatabase(8, QString(), false, &db));
    EXPECT_TRUE(CheckReportPassword(back.sWritePsd, QStringLiteral("Old1")));
}

// The path is a database file followed by the report number and the sub number. The load opens
// that file itself and gives the child's values without the layers, so "10" and not "a" before it.
TEST_F(ReportTables, LoadFromOtherFileReadsOnlyTheChildValues)
{
    Database other;
    const QString path = dir.file("2023.gzd");
    ASSERT_TRUE(CreateDatabase(&other, path));
    other.execute(
        "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CBbDataType().CreateTables(&other);
    CQkbbData data = makeReport(1, 2);
    data.arrCellText = {"a\x01\x01\x01"
                        "10",
                        "b\x01\x01\x01"
                        "20"};
    // Saving the child stores the report's structure as well, though report 5 is not saved by
    // itself; loading 5/4 below depends on that.
    ASSERT_TRUE(data.SaveToDatabase(5, QStringLiteral("3"), false, &other));
    other.close();

    CQkbbData ref;
    ASSERT_TRUE(ref.LoadFromOtherFile(path + "/5/3", &db));
    EXPECT_EQ(ref.arrCellText, (QList<QByteArray>{"10", "20"}));
    // Report 5 is there but has no child 4, so the load succeeds with empty values in a grid of
    // the report's size.
    CQkbbData notMade;
    ASSERT_TRUE(notMade.LoadFromOtherFile(path + "/5/4", &db)) << "a month table not made yet";
    EXPECT_EQ(notMade.arrCellText, (QList<QByteArray>{"", ""}));
    CQkbbData missing;
    EXPECT_FALSE(missing.LoadFromOtherFile(path + "/9/3", &db)) << "regression: no report 9 read as zeros";
    EXPECT_FALSE(missing.LoadFromOtherFile(dir.file("none.gzd") + "/5/3", &db));
    EXPECT_FALSE(missing.LoadFromOtherFile(dir.file("a.QRX"), &db));
}

// Once the fault: a span past the grid, as an imported report data file
// can hold, was read as it stood, and the first keystroke in the report
// ended the program. Read from the tables or from a report file, it
// becomes no span; a span inside the grid stays.
TEST_F(ReportTables, ASpanOutsideTheGridIsReadAsNone)
{
    // A1 and B1 get a proper span over columns 0 to 1. Index 3 is A2, which claims columns up to
    // 100000000 and rows up to 7 in a grid of 3 columns and 2 rows.
    CQkbbData data = makeReport(2, 3);
    for (int c = 0; c < 2; ++c) {
        data.arrAlign[c] = BbPair{5, 0};
        data.arrSpanFrom[c] = BbPair{0, 0};
        data.arrSpanTo[c] = BbPair{1, 0};
    }
    data.arrAlign[3] = BbPair{4, 4};
    data.arrSpanFrom[3] = BbPair{0, 1};
    data.arrSpanTo[3] = BbPair{100000000, 7};
    ASSERT_TRUE(data.SaveToDatabase(7, QString(), false, &db));
    ASSERT_TRUE(data.WriteFile(dir.file("span.QRX")));
    CQkbbData fromTables, fromFile;
    ASSERT_TRUE(fromTables.LoadFromDatabase(7, QString(), false, &db));
    ASSERT_TRUE(fromFile.ReadFile(dir.file("span.QRX"), false));
    for (const CQkbbData* pBack : {&fromTables, &fromFile}) {
        EXPECT_EQ(pBack->checkInvariants(), QString());
        EXPECT_EQ(pBack->arrAlign[3], (BbPair{0, 0}));
        EXPECT_EQ(pBack->arrSpanTo[3], (BbPair{0, 0}));
        EXPECT_EQ(pBack->arrAlign[0], (BbPair{5, 0})) << "a span in the grid stays";
        EXPECT_EQ(pBack->arrSpanTo[1], (BbPair{1, 0}));
    }
}

// Once the fault: bounds on an axis the cell does not span, as a file from
// elsewhere can hold, were read as they stood; the grid showed no span, but
// 另存为 Excel merged by them over the neighbours' texts, and bounds of a
// hundred million rows kept it formatting cells until memory ran out.
TEST_F(ReportTables, BoundsOnAnAxisNotSpannedAreReadAsNone)
{
    CQkbbData data = makeReport(2, 3);
    // B1 lies under the bounds given to A1 below, columns 0 to 2. A merge by them would cover this
    // text, so the exported sheet is searched for it.
    data.arrCellText[1] = "b\x01\x01";
    data.arrSpanTo[0] = BbPair{2, 0}; // alignment (0, 0): no span
    data.arrAlign[3] = BbPair{4, 0};  // across A2:B2, its rows' bounds off
    data.arrAlign[4] = BbPair{4, 0};
    // Both cells claim rows 0 to 1, but their second alignment is 0, so rows are not spanned. On
    // reading, the end (1, 1) becomes (1, 0): the column bound stays and the row bound goes.
    for (int t : {3, 4}) {
        data.arrSpanFrom[t] = BbPair{0, 0};
        data.arrSpanTo[t] = BbPair{1, 1};
    }
    ASSERT_TRUE(data.SaveToDatabase(7, QString(), false, &db));
    ASSERT_TRUE(data.WriteFile(dir.file("bounds.QRX")));
    CQkbbData fromTables, fromFile;
    ASSERT_TRUE(fromTables.LoadFromDatabase(7, QString(), false, &db));
    ASSERT_TRUE(fromFile.ReadFile(dir.file("bounds.QRX"), false));
    for (const CQkbbData* pBack : {&fromTables, &fromFile}) {
        EXPECT_EQ(pBack->arrSpanTo[0], (BbPair{0, 0}));
        EXPECT_EQ(pBack->arrSpanTo[3], (BbPair{1, 0})) << "the span across stays";
        const QString strPath = dir.file("bounds.xlsx");
        ASSERT_TRUE(CBbReportExport(*pBack).ExportExcel(strPath, 0));
        XlsxReader x(strPath);
        ASSERT_TRUE(x.ok());
        EXPECT_EQ(x.merges(), QStringList{"A2:B2"});
        EXPECT_EQ(x.text("B1"), "b");
    }
}

// Once the fault: a report data file from elsewhere with a row height of
// 2^31 - 1 ended the program at every opening of the report, and one with a
// billion decimals in a number format took gigabytes to draw the cell.
TEST_F(ReportTables, LengthsAndDecimalsNoReportMayHoldAreReadInRange)
{
    CQkbbData data = makeReport(2, 3);
    // The second value is the number of decimals, held between 0 and 6, and a first value above 6
    // becomes 6, so (7, -3) reads as (6, 0). After -1 the second value is not held to 6, and the 9
    // stays.
    data.arrNumFormat[0] = BbPair{2, 1000000000};
    data.arrNumFormat[1] = BbPair{-1, 9};
    data.arrNumFormat[2] = BbPair{7, -3};
    ASSERT_TRUE(data.SaveToDatabase(7, QString(), false, &db));
    ASSERT_TRUE(data.WriteFile(dir.file("f.QRX")));
    // The lengths are changed in the tables after the file is written, so they are checked on
    // fromTables alone. In bbInfo3 sFlg 1 marks row heights and 0 column widths, with nxy counted
    // from 1.
    db.execute("Update bbInfo3 Set nValue=2147483647 Where nNo=7 And sFlg='1' And nxy=1");
    db.execute("Update bbInfo3 Set nValue=-5 Where nNo=7 And sFlg='0' And nxy=2");
    db.execute("Update bbInfo1 Set rectBound='0 0 2147483647 -4', sizePaper='-1 99999999' Where nNo=7");
    CQkbbData fromTables, fromFile;
    ASSERT_TRUE(fromTables.LoadFromDatabase(7, QString(), false, &db));
    ASSERT_TRUE(fromFile.ReadFile(dir.file("f.QRX"), false));
    for (const CQkbbData* pBack : {&fromTables, &fromFile}) {
        EXPECT_EQ(pBack->arrNumFormat.mid(0, 3), (QList<BbPair>{{2, 6}, {-1, 9}, {6, 0}}));
        EXPECT_EQ(pBack->arrNumFormat[3], kDefaultNumFormat);
    }
    // A height or width out of range is replaced by that of a new row or column, not cut to the
    // limit. Bounds and paper are cut instead: -4 becomes 0 and 2147483647 becomes
    // kMaxReportLength.
    EXPECT_EQ(fromTables.arrRowHeight.mid(0, 2), QList<int>({kNewRowHeight, data.arrRowHeight[1]}));
    EXPECT_EQ(fromTables.arrColWidth.mid(0, 2), QList<int>({data.arrColWidth[0], kNewColWidth}));
    EXPECT_EQ(fromTables.rectBound, (BbRect{0, 0, kMaxReportLength, 0}));
    EXPECT_EQ(fromTables.sizePaper, (BbPair{0, kMaxReportLength}));
}
