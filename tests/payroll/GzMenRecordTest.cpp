/*
 * Tests the employee records of a year file: adding, changing, deleting and listing them,
 * proposing the next code and changing the length of the codes. The setup supplies two formats,
 * two departments and the employee 0001 of month 01; a test adds what it needs, calls GzMenRecord
 * on db and reads the tables back with count or dump. A refusal is checked on two sides, by its
 * message and by rows that stay as they were.
 */
#include "PayrollFixture.h"

class EmployeeTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addFormat("2");
        addDept("01");
        addDept("02");
        addEmployee("01", "0001", "员工甲");
    }
};

TEST_F(EmployeeTest, InsertKeepsOneNamePerCode)
{
    // The fields run code, department, format, name, bank account, month. A code belongs to one
    // name across the year: 0001 as 员工乙 is refused in month 03 because month 01 gives it to 员工甲.
    // The last row repeats code and name in month 03 and passes, though department and format
    // differ.
    const struct
    {
        GzMenRecord rec;
        const char* refusal; // "" accepted
    } cases[] = {
        {{"0001", "01", "1", "员工乙", "", "03"}, "01月份员工甲已使用该代码,修改失败!"},
        {{"0001", "02", "1", "员工丙", "", "01"}, "本月份员工甲已使用该代码,修改失败!"},
        {{"0002", "01", "9", "员工丁", "", "01"}, "无此工资表格式!"},
        {{"0002", "09", "1", "员工丁", "", "01"}, "无此部门!"},
        {{"0001", "02", "2", "员工甲", "", "03"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Without this the accepted last case would still find the refusal of the case before it
        // in messages.last().
        messages.clear();
        const int before = count("Select Count(*) From GzMen");
        EXPECT_EQ(c.rec.Insert(&db), QString(c.refusal).isEmpty());
        EXPECT_EQ(messages.last(), c.refusal);
        EXPECT_EQ(count("Select Count(*) From GzMen"), before + (QString(c.refusal).isEmpty() ? 1 : 0));
    }
}

TEST_F(EmployeeTest, ModifyCarriesCodeNameAndDepartment)
{
    // The same person stands in months 01 and 02, and the record of month 02 is modified. New code
    // and name reach both months, while the new account and department 02 stay in month 02: month
    // 01 keeps 62220001 and its value keeps department 01.
    addEmployee("02", "0001", "员工甲");
    addValue("02", "0001", 1, 9);
    addValue("01", "0001", 1, 8);
    ASSERT_TRUE((GzMenRecord{"0007", "02", "1", "员工七", "新账号", "02"}).Modify("0001", &db));
    EXPECT_EQ(dump("GzMen"), QStringList({"01|0007|01|1|员工七|62220001", "02|0007|02|1|员工七|新账号"}));
    EXPECT_EQ(dump("GzVal"), QStringList({"01|0007|01|1|01|8|", "02|0007|02|1|01|9|"}));
}

// Regression: a refused code change kept the new name, bank account and
// the code in earlier months; and two people could share a code as long as
// they never met in one month.
TEST_F(EmployeeTest, RefusedModifyChangesNothing)
{
    // 0002 exists in month 03 alone and 0003 in month 02 alone, so both code changes are asked for
    // in month 01, where neither code is taken. The value of 0001 in month 01 is what blocks the
    // change of format.
    addEmployee("02", "0001", "员工甲");
    addEmployee("03", "0002", "员工乙");
    addEmployee("02", "0003", "员工丙");
    addValue("01", "0001", 1, 8);
    const QStringList before = dumpAll();
    const struct
    {
        GzMenRecord rec;
        const char* old;
        const char* refusal;
    } cases[] = {
        {{"0002", "01", "1", "新名", "新账号", "01"}, "0001", "03月份已有人使用此代码,修改失败!"},
        {{"0003", "01", "1", "员工丙", "新账号", "01"}, "0001", "02月份已有人使用此代码,修改失败!"},
        {{"0001", "01", "2", "新名", "新账号", "01"},
         "0001",
         "已有本月工资数据,不能修改工资表格式,修改失败!"},
        {{"0001", "09", "1", "新名", "新账号", "01"}, "0001", "无此部门,修改失败!"},
        {{"0001", "01", "8", "新名", "新账号", "01"}, "0001", "无此工资表格式,修改失败!"},
        {{"0009", "01", "1", "新名", "新账号", "05"}, "0001", "被修改对象已不存在,修改失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_FALSE(c.rec.Modify(c.old, &db));
        EXPECT_EQ(messages.last(), c.refusal);
        EXPECT_EQ(dumpAll(), before);
    }
}

TEST_F(EmployeeTest, DeleteIsRefusedWhileTheMonthHasValues)
{
    addValue("01", "0001", 1, 8);
    EXPECT_FALSE(GzMenRecord::Delete("01", "0001", &db));
    EXPECT_EQ(messages.last(), "此此职工本月已有工资数据!");
    EXPECT_EQ(count("Select Count(*) From GzMen"), 1);
    // The arguments run code, format, month here, whereas Delete takes the month first.
    GzMenRecord::ClearMonthValues("0001", "1", "01", &db);
    EXPECT_TRUE(GzMenRecord::Delete("01", "0001", &db));
    EXPECT_EQ(count("Select Count(*) From GzMen"), 0);
}

TEST_F(EmployeeTest, ListsAndSelection)
{
    addEmployee("01", "0003", "员工丙", "02");
    addEmployee("01", "0002", "员工乙", "01", "2");
    addEmployee("04", "0001", "员工甲", "02", "2");
    GzMenRecordArray arr;
    // 0003 was added before 0002, yet 0002 comes second, so the list does not follow the order of
    // insertion.
    EXPECT_EQ(GzMenRecord::LoadForDepartments("01", {"01", "02"}, {}, arr, &db), 3);
    EXPECT_EQ(arr.value(1).strCode, "0002");
    arr.clear();
    EXPECT_EQ(GzMenRecord::LoadForDepartments("01", {"01"}, "1", arr, &db), 1);
    arr.clear();
    // An empty department list selects nobody, while the empty format in the first call puts no
    // limit on the format.
    EXPECT_EQ(GzMenRecord::LoadForDepartments("01", {}, {}, arr, &db), 0);
    QStringList months;
    EXPECT_EQ(GzMenRecord::LoadMonths(months, &db), 2);
    // Month 04, department 02 and format 2 joined into one string, taken from the latest month
    // that has employees.
    EXPECT_EQ(GzMenRecord::GetDefaultSelection(&db), "04022");
    GzMenRecordArray people;
    EXPECT_EQ(GzMenRecord().LoadDepartmentPeople("02", people, &db), 2);
    // 员工丙 of month 01 and 员工甲 of month 04 are both in department 02; the later month comes first.
    EXPECT_EQ(people.value(0).strMonth, "04");
    EXPECT_EQ(GzMenRecord::NextCode(4, &db), "0004");
    db.execute("Delete From GzMen");
    EXPECT_EQ(GzMenRecord::GetDefaultSelection(&db), "");
}

// A code written as a number with an exponent (by SQL, say) reads far
// beyond any code the column holds.
TEST_F(EmployeeTest, CodeWithAnExponentLeavesTheNextCodeAndLongestLength)
{
    // 9e18 still fits a signed 64-bit integer, so a check for overflow alone would let it through.
    // With the odd code left out, 0041 is the highest: the next is 0042 and the longest takes two
    // digits without its zeros.
    for (const char* code : {"1e308", "-1e308", "9e18"}) {
        SCOPED_TRACE(code);
        db.execute("Delete From GzMen");
        addEmployee("01", "0041", "员工乙");
        addEmployee("01", "0002", "员工丙");
        db.execute("Update GzMen Set KNO=? Where KNO='0002'", {QString::fromLatin1(code)});
        EXPECT_EQ(GzMenRecord::NextCode(4, &db), "0042");
        EXPECT_EQ(GzMenRecord::GetLongestCodeLength(&db), 2);
    }
}

TEST_F(EmployeeTest, CodeLengthChanges)
{
    // The setup's 0001 goes, so that 05 is the one code present when the length changes.
    db.execute("Delete From GzMen");
    addEmployee("01", "05", "员工五");
    addValue("01", "05", 1, 1);
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(4, &db));
    EXPECT_EQ(count("Select Count(*) From GzMen Where KNO='0005'"), 1);
    EXPECT_EQ(count("Select Count(*) From GzVal Where KNO='0005'"), 1);
    EXPECT_EQ(GzMenRecord::GetCodeLength(&db), 4);
    // The indexes of month and code, made anew after the change, are there.
    EXPECT_EQ(count("Select Count(*) From sqlite_master Where type='index' And "
                    "name In ('GzMen_TT_KNO','GzVal_TT_KNO')"),
              2);

    addEmployee("01", "0099", "员工九九");
    // Shortening drops leading zeros only: 0005 and 0099 fit two digits as 05 and 99. The 0123
    // added below needs three, so the same call is then refused and no code is touched.
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(2, &db));
    EXPECT_EQ(count("Select Count(*) From GzMen Where KNO In ('05','99')"), 2);
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(4, &db));

    addEmployee("01", "0123", "员工一二三");
    const QStringList before = dumpAll();
    EXPECT_FALSE(GzMenRecord::ChangeCodeLength(2, &db));
    EXPECT_EQ(messages.last(), "员工代码不能少于3位！");
    EXPECT_EQ(dumpAll(), before);
}
