/*
 * Checks how a year's payroll file gets its tables: a new file receives the current layout, an old
 * one is upgraded in up to two steps, and a current one is left unchanged. The upgrade tests build
 * old tables by hand in an otherwise bare file, run GzTables::CreateTables and compare table
 * dumps, fields and the messages shown. The step needed is read from the fields a file has, so a
 * repeated run finds nothing to do, and a run after a failure takes up the step that is still
 * open. The stored employee code length belongs to the same state, because the second step widens
 * the codes.
 */
#include "PayrollFixture.h"

#include "common/SysCsTabRow.h"

#include <utility>

namespace {
// Takes the value as text, so that the tests can also store what is not a number.
void setCodeLength(Database* pDb, const QString& value)
{
    CSysCsTabRow row;
    row.Set(CS_PAY_CODE_LENGTH, 1, "员工代码长度", value);
    row.Replace(row, pDb);
}
} // namespace

TEST_F(PayrollTest, NewYearFileHasTheFiveTablesAndFourIndexesEmpty)
{
    for (const char* table : {"GzFmt", "gzCol", "gzDw", "GzMen", "GzVal"}) {
        EXPECT_TRUE(TableExists(&db, table)) << table;
        EXPECT_EQ(count(QString("Select Count(*) From ") + table), 0) << table;
    }
    Statement indexes = db.prepare("Select name,tbl_name From sqlite_master Where type='index' And "
                                   "tbl_name In ('GzMen','GzVal') Order By name");
    QStringList names;
    while (indexes.step()) {
        // SQLite keeps tables and indexes in one namespace and ignores case there, so an index
        // needs a name different from its table's.
        EXPECT_NE(indexes.textValue(0).toLower(), indexes.textValue(1).toLower());
        names.append(indexes.textValue(0));
    }
    EXPECT_EQ(names.size(), 4) << names.join(',').toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PayrollTest, CodeLengthReadsTheStoredRow)
{
    EXPECT_EQ(GzMenRecord::GetCodeLength(&db), 2); // no row
    // A stored value that cannot be used gives 4, unlike a missing row, which gives 2. Lengths
    // such as 3 and 6 are taken as they stand; 0, -3 and 7 are out of range, and 99999999999 does
    // not even fit a 32-bit integer.
    const struct
    {
        const char* stored;
        int length;
    } cases[] = {{"0", 4},
                 {"abc", 4},
                 {"", 4},
                 {"-3", 4},
                 {"6", 6},
                 {"3", 3},
                 // past what a code holds (SQL): 新增 padded its proposal to it
                 {"7", 4},
                 {"2000000000", 4},
                 {"99999999999", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setCodeLength(&db, c.stored);
        EXPECT_EQ(GzMenRecord::GetCodeLength(&db), c.length);
    }
}

// A payroll of the oldest layout: no text items, the department in the
// first two digits of the employee code, one format per department.
class PayrollUpgradeTest : public PayrollTest
{
protected:
    // PayrollTest::SetUp is not called here; the file gets system tables but no payroll tables, so
    // that makeOldTables can create them in their old form.
    void SetUp() override
    {
        app.SetPageSetHooks(CQkPageSet::AppHooks());
        ASSERT_TRUE(CreateDatabase(&db, dir.file("1999.gzd")));
        app.CreateSystemTables(&db);
    }

    // With true, employees and values already carry their department, and employees their format;
    // with false the format stands in gzDw and the department is just the start of the code.
    // Neither form has the Sy field in GzVal, so both need the first step.
    void makeOldTables(bool bWithDepartments)
    {
        db.execute("Create Table GzFmt (KNO CHAR(1), Na CHAR(40))");
        db.execute("Create Table gzCol (FMT CHAR(1), KNO CHAR(2), NA CHAR(20), COPY CHAR(1), FLA CHAR(240))");
        db.execute(bWithDepartments ? "Create Table gzDw (KNO CHAR(2), NA CHAR(40))"
                                    : "Create Table gzDw (KNO CHAR(2), NA CHAR(40), FMT CHAR(1))");
        db.execute(bWithDepartments
                       ? "Create Table GzMen (TT CHAR(2), KNO CHAR(6), DW CHAR(2), Fmt CHAR(1), "
                         "NA CHAR(20), BANK CHAR(30))"
                       : "Create Table GzMen (TT CHAR(2), KNO CHAR(6), NA CHAR(20), BANK CHAR(30))");
        // The index has the same name as its table, which SQLite itself does not allow; the
        // statement relies on the Database class to accept it.
        db.execute("Create Index GzMen On GzMen (TT,KNO)");
        db.execute(bWithDepartments
                       ? "Create Table GzVal (TT CHAR(2), KNO CHAR(6), DW CHAR(2), FMT CHAR(1), "
                         "COL CHAR(2), My DOUBLE)"
                       : "Create Table GzVal (TT CHAR(2), KNO CHAR(6), FMT CHAR(1), COL CHAR(2), My DOUBLE)");
        db.execute("Create Index GzVal On GzVal (TT,KNO)");
        db.execute("Insert Into GzFmt Values ('3','旧格式')");
        db.execute("Insert Into gzCol (FMT,KNO,NA,COPY,FLA) Values ('3','01','基本工资','1','')");
        // The rows below fit the column lists of the form without departments; on the wider GzMen
        // and GzVal their INSERTs would fail for want of values.
        if (bWithDepartments)
            return;
        db.execute("Insert Into gzDw Values ('01','一部','3')");
        db.execute("Insert Into gzDw Values ('02','二部','1')");
        // Code 0105 stands for department 01, whose gzDw row names format 3; the upgrade has to
        // derive both from here.
        db.execute("Insert Into GzMen Values ('01','0105','张三','')");
        db.execute("Insert Into GzVal Values ('01','0105','3','01',12.5)");
    }
};

TEST_F(PayrollUpgradeTest, OldestLayoutGetsBothStepsInOrder)
{
    makeOldTables(false);
    setCodeLength(&db, "2");
    GzTables::CreateTables(&db);
    EXPECT_EQ(messages.texts(),
              QStringList({"该年度工资数据需要升级！", "该年度工资数据需要升级(员工代码的一致性)！"}));
    EXPECT_EQ(messages.flags().value(0), unsigned(Msg::IconInformation));

    GzMenRecord man;
    ASSERT_TRUE(man.Load("01", "0105", &db));
    // The department comes from the first two digits of 0105, and the format from the row of that
    // department in gzDw.
    EXPECT_EQ(man.strDept, "01");
    EXPECT_EQ(man.strFormat, "3");
    // The old five fields are unchanged; the empty one after 12.5 is the new Sy, and the last is
    // the department taken from the code.
    EXPECT_EQ(dump("GzVal"), QStringList({"01|0105|3|01|12.5||01"}));
    EXPECT_EQ(dump("gzCol"), QStringList({"3|01|基本工资|1||0"}));
    // The format now stands with each employee, so the department's own field is dropped while its
    // two rows stay.
    EXPECT_FALSE(FieldExists(&db, "gzDw", "FMT"));
    EXPECT_EQ(dump("gzDw"), QStringList({"01|一部", "02|二部"}));
    // The stored 2 grows by the two digits of the department prefix, to match codes such as 0105.
    EXPECT_EQ(GzMenRecord::GetCodeLength(&db), 4);
    EXPECT_EQ(
        count("Select Count(*) From sqlite_master Where type='index' And tbl_name In ('GzMen','GzVal')"), 4);

    messages.clear();
    // A second run on the upgraded file must recognise the new layout and show no message.
    GzTables::CreateTables(&db);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Regression: without a stored length the codes widened by the prefix were
// left at the default 2.
TEST_F(PayrollUpgradeTest, UnstoredCodeLengthBecomesFour)
{
    makeOldTables(false);
    GzTables::CreateTables(&db);
    EXPECT_EQ(GzMenRecord::GetCodeLength(&db), 4);
}

TEST_F(PayrollUpgradeTest, FileWithDepartmentsGetsOnlyTheFirstStep)
{
    makeOldTables(true);
    GzTables::CreateTables(&db);
    EXPECT_EQ(messages.texts(), QStringList({"该年度工资数据需要升级！"}));
    EXPECT_TRUE(FieldExists(&db, "GzVal", "Sy"));
    // The second step is skipped, so no prefix joins the codes and the default of 2 stays.
    EXPECT_EQ(GzMenRecord::GetCodeLength(&db), 2);
}

// Regression: a failing step left a half-upgraded file no later login
// repaired.
TEST_F(PayrollUpgradeTest, FailedStepLeavesTheFileAsItWasAndIsRepeated)
{
    makeOldTables(false);
    // The layer refuses to drop an indexed field, as Jet did.
    db.execute("Create Index gzDw_FMT On gzDw (FMT)");
    EXPECT_THROW(GzTables::CreateTables(&db), DatabaseError);
    // Each step stands by itself: the first has been kept, with its Sy field, while the second is
    // undone as a whole, leaving GzMen without DW and Fmt and gzDw with its FMT.
    EXPECT_TRUE(FieldExists(&db, "GzVal", "Sy"));
    EXPECT_FALSE(FieldExists(&db, "GzMen", "DW"));
    EXPECT_FALSE(FieldExists(&db, "GzMen", "Fmt"));
    EXPECT_TRUE(FieldExists(&db, "gzDw", "FMT"));
    // The exception must not leave a transaction open, or later writes would join it and could be
    // lost.
    EXPECT_EQ(db.transactionDepth(), 0);

    db.execute("Drop Index gzDw_FMT");
    messages.clear();
    GzTables::CreateTables(&db);
    // The first step's message is absent because its result survived the failure; just the second
    // step is made again.
    EXPECT_EQ(messages.texts(), QStringList({"该年度工资数据需要升级(员工代码的一致性)！"}));
    GzMenRecord man;
    ASSERT_TRUE(man.Load("01", "0105", &db));
    EXPECT_EQ(man.strFormat, "3");
}

// Regression: a login whose upgrade message stood while another program
// upgraded the file added the columns again: the upgrade failed and the
// login was refused.
TEST_F(PayrollUpgradeTest, AnUpgradeAnotherProgramMadeWhileTheMessageStoodIsNotMadeAgain)
{
    makeOldTables(false);
    bool bOtherRan = false;
    MessageHandler recorder;
    // SetMessageHandler returns the handler it replaces. The lambda holds recorder by reference,
    // so it sees the assigned handler by the time a message arrives.
    recorder = SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
        // The flag is set before the other upgrade runs, because that run shows messages through
        // this same handler; otherwise each would start yet another upgrade.
        if (!std::exchange(bOtherRan, true)) {
            // The second connection is closed at the end of this block, before the message returns
            // and the first upgrade goes on.
            Database other;
            if (OpenDatabase(&other, dir.file("1999.gzd")))
                GzTables::CreateTables(&other);
        }
        return recorder(text, flags, caption);
    });
    EXPECT_NO_THROW(GzTables::CreateTables(&db));
    // Put back before the ASSERT, which may leave the test: the lambda refers to local variables
    // and must not outlive them.
    SetMessageHandler(recorder);
    ASSERT_TRUE(bOtherRan);
    EXPECT_EQ(dump("GzVal"), QStringList({"01|0105|3|01|12.5||01"}));
    // No length is stored, so the default 2 plus the two prefix digits gives 4; a repeated
    // widening would show here.
    EXPECT_EQ(GzMenRecord::GetCodeLength(&db), 4) << "the length widened once";
}

TEST_F(PayrollTest, UpToDateFileIsLeftAlone)
{
    addFormat("1");
    addDept("01");
    addItem("1", "01");
    addEmployee("01", "0001", "员工甲");
    addValue("01", "0001", 1, 100);
    // The dump is taken after all the rows are in, so any change that CreateTables makes to a
    // current file, in layout or data, shows as a difference.
    const QStringList before = dumpAll();
    messages.clear();
    GzTables::CreateTables(&db);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(dumpAll(), before);
}
