/*
 * Checks CBbDataType, the module that makes and upgrades the report tables, lists its rights and
 * default variables, and carries reports from one year file to the next. The upgrade tests build
 * an old-layout file by hand, run CreateTables on it and read the tables back with plain SQL, so
 * that they don't depend on the report loader alone. The transfer tests fill a previous year's
 * file and move its reports into db. Where nothing may change, dump is taken before and after and
 * the two lists are compared.
 */
#include "ReportFile.h"

#include "formula/QkVarList.h"
#include "report/ReportPassword.h"

#include <utility>

namespace {
// Every row of the report tables, to see that a run changed nothing.
QStringList dump(Database& db)
{
    // Each row begins with its table's name and rows follow rowid, so two dumps are equal only if
    // the same values stand in the same tables in the same order. Tables outside the bbInfo family
    // are not looked at.
    QStringList rows;
    for (const QString& table : db.tableNames()) {
        if (!table.startsWith("bbInfo"))
            continue;
        Statement st = db.prepare("Select * From " + table + " Order By rowid");
        while (st.step()) {
            QString row = table;
            for (int i = 0; i < st.columnCount(); ++i)
                row += '|' + st.textValue(i);
            rows.append(row);
        }
    }
    return rows;
}

// The report tables of a file made before child tables had paths.
void makeSingleLevelFile(Database& db)
{
    // The old layout shows in bbInfo6, whose child is a number in nSubNo instead of a path in
    // sSubNo, and in the lack of bbInfo7. The one report, 4, has 2 rows and 3 columns, a write
    // password in clear and a child 5 with a single cell at nx 1, ny 2.
    for (const char* sql : {
             "Create Table bbInfo(nNo Long,sNa Char(60),sCopyRight Char(10),sWritePsd Char(20),sReadPsd "
             "Char(20),"
             "nRowNum Long,nColNum Long)",
             "Create Table bbInfo1(nNo Long,rectBound Char(30),rectStatic Char(30),sizePaper Char(12),"
             "bIsRowFirst Long,nScrFact Long,nLpFact Long)",
             "Create Table bbInfo2(nNo Long,sFlg Char(1),sValue Char(20))",
             "Create Table bbInfo3(nNo Long,sFlg Char(1),nxy Long,nValue Long)",
             "Create Table bbInfo4(nNo Long,sFlg Char(1),nx Long,ny Long,sValue Char(30))",
             "Create Table bbInfo5(nNo Long,sFlg Char(1),nx Long,ny Long,sValue Char(250))",
             "Create Table bbInfo6(nNo Long,nSubNo Long,nx Long,ny Long,sValue Char(250))",
             "Create Table FMT1(a Long)",
             "Create Table FMT2(a Long)",
             "Create Table SheetTab(a Long)",
             "Insert Into bbInfo Values(4,'月报','Qkbb-> 1.0','Wr1','',2,3)",
             "Insert Into bbInfo6 Values(4,5,1,2,'12.5')",
         })
        db.execute(QString::fromUtf8(sql));
}
} // namespace

class BbDataTypeTables : public ReportFileTest
{
protected:
    // ReportFileTest::SetUp is not called here: the tests of this fixture work on old, which
    // starts with QKVAR and no report tables, so that each test chooses the layout CreateTables
    // will find.
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&old, dir.file("old.gzd")));
        old.execute(
            "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    }
    Database old;
};

TEST_F(BbDataTypeTables, NewFileGetsEightTablesAndIndexes)
{
    CBbDataType().CreateTables(&old);
    EXPECT_TRUE(messages.texts().isEmpty());
    // Zero stands for the table without a number, so the loop covers bbInfo and bbInfo1 to
    // bbInfo7, eight in all, the same number as the indexes counted below.
    for (int n = 0; n <= 7; ++n)
        EXPECT_TRUE(TableExists(&old, n ? QStringLiteral("bbInfo%1").arg(n) : QStringLiteral("bbInfo"))) << n;
    EXPECT_EQ(QueryScalarInt(&old, "Select Count(*) From sqlite_master Where type='index' And "
                                   "substr(tbl_name,1,6)='bbInfo'"),
              8);
    EXPECT_TRUE(FieldExists(&old, "bbInfo", "sWritePsdHash"));
    EXPECT_TRUE(FieldExists(&old, "bbInfo", "sReadPsdHash"));
}

TEST_F(BbDataTypeTables, SingleLevelFileIsUpgradedOnce)
{
    makeSingleLevelFile(old);
    CBbDataType().CreateTables(&old);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("需要为“报表的多级化”而升级本年度数据")});
    EXPECT_EQ(messages.flags(), QList<unsigned>{Msg::IconInformation});

    // The number 5 of nSubNo has become the text path "5", and the cell's place and value are
    // unchanged.
    EXPECT_EQ(QueryScalarString(&old, "Select sSubNo||' '||nx||' '||ny||' '||sValue From bbInfo6"),
              "5 1 2 12.5");
    Statement st = old.prepare("Select nNo,sSubNo,sNa,srptNo From bbInfo7 Order By sSubNo");
    QStringList catalogue;
    while (st.step())
        catalogue.append(
            QStringList{st.textValue(0), st.textValue(1), st.textValue(2), st.textValue(3)}.join('|'));
    // The catalogue gets one row for the report itself, with an empty path and the name from
    // bbInfo, and one for each child found in the cells, here 5.
    EXPECT_EQ(catalogue, (QStringList{"4||月报|", "4|5|月|"}));
    // The upgraded file holds both counts negated, 2 as -2 and 3 as -3. Queries that want the size
    // must turn the sign, while LoadFromDatabase gives it back positive.
    EXPECT_EQ(QueryScalarInt(&old, "Select nRowNum From bbInfo"), -2);
    EXPECT_EQ(QueryScalarInt(&old, "Select nColNum From bbInfo"), -3);
    EXPECT_FALSE(TableExists(&old, "FMT1"));
    EXPECT_FALSE(TableExists(&old, "SheetTab"));

    // The clear password became its hash in the same run.
    EXPECT_EQ(QueryScalarString(&old, "Select sWritePsd From bbInfo"), "");
    const QString hash = QueryScalarString(&old, "Select sWritePsdHash From bbInfo");
    EXPECT_TRUE(CheckReportPassword(hash, "Wr1"));
    CQkbbData data;
    // Loading through the report class shows that the upgraded rows are also what the program
    // itself expects, not just what the SQL above finds.
    ASSERT_TRUE(data.LoadFromDatabase(4, "5", false, &old));
    EXPECT_TRUE(CheckReportPassword(data.sWritePsd, "Wr1"));
    // Cells lie row by row from zero, while nx and ny count from one: nx 1, ny 2 in a table of 3
    // columns is index 3 * (2 - 1) + (1 - 1) = 3. The value is the part numbered 3 of the cell's
    // text.
    EXPECT_EQ(CQkbbData::GetCellPart(data.arrCellText[3 * 1 + 0], 3), "12.5");

    // Once upgraded, a sign-in writes nothing, and so needs no write lock
    // while another program writes.
    messages.clear();
    const QStringList before = dump(old);
    Database writer;
    ASSERT_TRUE(OpenDatabase(&writer, dir.file("old.gzd")));
    // BEGIN IMMEDIATE takes SQLite's write lock at once but lets others read, so even one write by
    // CreateTables on the other connection would be refused and throw.
    writer.execute("BEGIN IMMEDIATE");
    EXPECT_NO_THROW(CBbDataType().CreateTables(&old));
    writer.execute("ROLLBACK");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(dump(old), before);
}

TEST_F(BbDataTypeTables, FailedUpgradeLeavesTheFileAsItWas)
{
    makeSingleLevelFile(old);
    // This table is the only difference from the file that upgrades well in the test above, so it
    // is what makes the run throw.
    old.execute("Create Table bbInfotmp(x Long)");
    EXPECT_THROW(CBbDataType().CreateTables(&old), DatabaseError);
    // Old column, missing catalogue, undropped FMT1 and clear password together show that no step
    // of the upgrade stayed behind.
    EXPECT_TRUE(FieldExists(&old, "bbInfo6", "nSubNo"));
    EXPECT_FALSE(TableExists(&old, "bbInfo7"));
    EXPECT_TRUE(TableExists(&old, "FMT1"));
    EXPECT_EQ(QueryScalarString(&old, "Select sWritePsd From bbInfo"), "Wr1");
}

// Regression: a sign-in whose upgrade message stood while another program
// upgraded the file ran the upgrade again over the new tables: it failed
// with "列“nSubNo”不存在！" and the sign-in was refused.
TEST_F(BbDataTypeTables, AnUpgradeAnotherProgramMadeWhileTheMessageStoodIsNotMadeAgain)
{
    makeSingleLevelFile(old);
    bool bOtherRan = false;
    // Declared before it is assigned because the lambda captures it by reference and is itself the
    // argument of the call that returns the earlier handler.
    MessageHandler recorder;
    recorder = SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
        // The flag is set before the second program's run, since that run shows the same message
        // through this handler. Its nested call then goes straight to the recorder instead of
        // starting a third upgrade.
        if (!std::exchange(bOtherRan, true)) {
            Database other;
            if (OpenDatabase(&other, dir.file("old.gzd")))
                CBbDataType().CreateTables(&other);
        }
        return recorder(text, flags, caption);
    });
    EXPECT_NO_THROW(CBbDataType().CreateTables(&old));
    SetMessageHandler(recorder);
    ASSERT_TRUE(bOtherRan);
    // One row for the report and one for its child. The sign of nRowNum below tells as much:
    // negated twice it would be 2 again.
    EXPECT_EQ(QueryScalarInt(&old, "Select Count(*) From bbInfo7"), 2) << "the catalogue made once";
    EXPECT_EQ(QueryScalarString(&old, "Select sSubNo||' '||sValue From bbInfo6"), "5 12.5");
    EXPECT_EQ(QueryScalarInt(&old, "Select nRowNum From bbInfo"), -2);
}

TEST(BbDataType, ModuleIdentityRightsAndTransferItem)
{
    CBbDataType type;
    type.Setup();
    EXPECT_EQ(type.m_nType, 3);
    EXPECT_EQ(type.m_nResourceId, 304);
    EXPECT_EQ(type.m_strLabel, "报表");
    EXPECT_TRUE(type.m_strClipText.isEmpty());

    QStringList codes, names, tables;
    type.GetRights(&codes, &names);
    EXPECT_EQ(codes, (QStringList{"03", "04"}));
    EXPECT_EQ(names, (QStringList{"导出报表", "载入报表"}));
    QList<int> items;
    // The list still holds the names of the rights, and the comparison below is for the transfer
    // items alone.
    names.clear();
    type.GetTransferItems(&items, &names, &tables);
    EXPECT_EQ(items, QList<int>{0});
    EXPECT_EQ(names, QStringList{"报表表样"});
    EXPECT_EQ(tables, QStringList{"bbInfo bbInfo1"});
}

TEST_F(ReportFileTest, DefaultVariablesInOrderAndWithUnitTable)
{
    CQkVarList list;
    CBbDataType::AddDefaultVariables(&list, &db);
    ASSERT_EQ(list.GetCount(), 25);
    QStringList names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.append(list.GetAt(i).m_strName);
    EXPECT_EQ(names, (QStringList{"#z",  "#z1", "#z2",  "#d",  "#d1", "#c",  "#r",  "#n",  "#y",
                                  "#h",  "#m",  "#ymd", "#ym", "#u",  "#t",  "#tc", "#tr", "#sr",
                                  "#sc", "#v",  "#k",   "#y1", "#y2", "#ty", "#jc"}));
    // The positions follow the list of names above: 1 is #z1, 11 is #ymd, 12 is #ym and 14 is #t.
    EXPECT_EQ(list.GetAt(1).m_strExp, "zw()+\"\\..\\\"+str(#n-1)+right(zw(),4)");
    EXPECT_EQ(list.GetAt(11).m_strExp, "str(#n)+\"年 \"+#y+\"月 \"+#m+日");
    EXPECT_EQ(list.GetAt(12).m_strExp, "str(#n)+\"年 \"+#y+月");
    EXPECT_EQ(list.GetAt(14).m_nType, 100);
    EXPECT_EQ(list.GetAt(12).m_strNote, "年、月，常用于月报表的报告期");
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_TRUE(list.GetAt(i).FitsTable()) << i;

    // The table is left empty: its mere presence in the file adds two variables at the end, and
    // the second of them refers to the first, #dw.
    db.execute("Create Table BmYs(a Long)");
    CQkVarList withUnits;
    CBbDataType::AddDefaultVariables(&withUnits, &db);
    ASSERT_EQ(withUnits.GetCount(), 27);
    EXPECT_EQ(withUnits.GetAt(25).m_strName, "#dw");
    EXPECT_EQ(withUnits.GetAt(26).m_strExp, "iif(bbxh(1)>2,co(),dwzma(#dw))");
}

// Last year's file holds reports 1 and 2, each saved through a child "1" with 2 rows and 2
// columns, and this year's file already has a report 2 of its own with one cell. Number 1 is thus
// free to come across, while number 2 is taken. The differing names and sizes tell which year a
// report in db came from.
class BbYearEndTransfer : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        ASSERT_TRUE(CreateDatabase(&prev, dir.file("2023.gzd")));
        prev.execute(
            "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        CBbDataType().CreateTables(&prev);
        for (int nNo : {1, 2}) {
            CQkbbData data = makeReport(2, 2, QStringLiteral("上年%1").arg(nNo));
            data.arrColBreaks = {0, 1};
            data.arrRowBreaks = {1};
            data.sReadPsd = QStringLiteral("r%1").arg(nNo);
            data.arrCellText[0] += "\x01"
                                   "value";
            ASSERT_TRUE(data.SaveToDatabase(nNo, "1", false, &prev));
        }
        CQkbbData current = makeReport(1, 1, QStringLiteral("本年2"));
        ASSERT_TRUE(current.SaveToDatabase(2, QString(), false, &db));
    }
    Database prev;
};

TEST_F(BbYearEndTransfer, WholeReportsComeAcrossAndExistingOnesStay)
{
    ASSERT_TRUE(CBbDataType().TransferItem(0, 0, &prev, &db, {}));
    CQkbbData one;
    ASSERT_TRUE(one.LoadFromDatabase(1, QString(), false, &db));
    EXPECT_EQ(one.sNa, "上年1");
    EXPECT_EQ(one.arrColBreaks, (QList<int>{0, 1}));
    EXPECT_EQ(one.nRowNum, 2);
    EXPECT_EQ(one.arrCellText.size(), 4);
    EXPECT_TRUE(CheckReportPassword(one.sReadPsd, "r1"));
    // The catalogue brings the child's entry along with the report's own, but bbInfo6, which holds
    // the cells of children, stays empty: the new year starts with the child listed and no
    // contents in it.
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=1"), 2);
    EXPECT_EQ(count("Select Count(*) From bbInfo6"), 0);

    CQkbbData two;
    ASSERT_TRUE(two.LoadFromDatabase(2, QString(), false, &db));
    EXPECT_EQ(two.sNa, "本年2");
    EXPECT_EQ(two.nRowNum, 1);
    // These are still the rows of this year's single-cell report, so nothing of last year's larger
    // report 2 was mixed into it.
    EXPECT_EQ(count("Select Count(*) From bbInfo3 Where nNo=2"), 2);
    EXPECT_EQ(count("Select Count(*) From bbInfo2 Where nNo=2"), 0);

    EXPECT_TRUE(CBbDataType().TransferItem(0, 1, &prev, &db, {}));
}

TEST_F(BbYearEndTransfer, FailureIsReportedAndChangesNothing)
{
    // Raise(Abort) undoes only the statement that fired the trigger and leaves the transaction
    // open. Rows written to other tables before bbInfo5 go away only if the transfer rolls back as
    // a whole, which the comparison of dumps checks.
    db.execute("Create Trigger refuse Before Insert On bbInfo5 Begin Select Raise(Abort,'refused'); End");
    const QStringList before = dump(db);
    // The engine's refusal goes on to the transfer, which names it.
    EXPECT_THROW(CBbDataType().TransferItem(0, 0, &prev, &db, {}), DatabaseError);
    EXPECT_EQ(dump(db), before);
}
