/*
 * Exercises renumbering, adding, deleting and listing departments on a small year file, reading
 * the tables back with counts and dumps. Employees and values carry the department number
 * themselves, so a renumbering has to reach both tables in every month, and a deletion has to look
 * for employees in all months.
 */
#include "PayrollFixture.h"

// Departments 03 and 05, an employee of 03 with a value in months 01 and 02.
class DepartmentTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addDept("03");
        addDept("05");
        for (const char* month : {"01", "02"}) {
            addEmployee(month, "0001", "员工甲", "03");
            addValue(month, "0001", 1, 5, "03");
        }
    }
};

TEST_F(DepartmentTest, RenumberingCarriesIntoEveryMonth)
{
    ASSERT_TRUE((GzDwRecord{"07", "七部"}).Modify("03", &db));
    EXPECT_EQ(count("Select Count(*) From GzMen Where DW='07'"), 2);
    EXPECT_EQ(count("Select Count(*) From GzVal Where DW='07'"), 2);
    EXPECT_EQ(count("Select Count(*) From GzMen Where DW='03'") +
                  count("Select Count(*) From GzVal Where DW='03'"),
              0);
    EXPECT_EQ(GzDwRecord::ComboTexts(&db), QStringList({"05部门05", "07七部"}));
}

TEST_F(DepartmentTest, RenumberingOntoAnExistingCodeChangesNothing)
{
    const QStringList before = dumpAll();
    EXPECT_FALSE((GzDwRecord{"05", "五部"}).Modify("03", &db));
    EXPECT_EQ(messages.texts(), QStringList({"部门号重复,修改失败!"}));
    EXPECT_EQ(dumpAll(), before);
    EXPECT_FALSE((GzDwRecord{"05", "五部"}).Insert(&db));
    EXPECT_EQ(messages.last(), "部门号重复!");
}

TEST_F(DepartmentTest, DeletingOneUsedInAnyMonthIsRefused)
{
    // Leaves employees of 03 in month 02 alone, which is still enough to refuse its deletion.
    db.execute("Delete From GzMen Where TT='01'");
    EXPECT_FALSE(GzDwRecord().Delete("03", &db));
    EXPECT_EQ(messages.last(), "此部门已有员工表!");
    ASSERT_TRUE(GzDwRecord().Delete("05", &db));
    GzDwRecordArray all;
    EXPECT_EQ(GzDwRecord::LoadAll(all, {}, {}, &db), 1);
}

TEST_F(DepartmentTest, ListsAndNextCode)
{
    addFormat("2");
    addEmployee("02", "0002", "员工乙", "05", "2");
    GzDwRecordArray used;
    EXPECT_EQ(GzDwRecord::LoadAll(used, "2", "02", &db), 1);
    EXPECT_EQ(used.value(0), (GzDwRecord{"05", "部门05"}));
    // One above the highest number, 05; once 99 is in use the result is 00.
    EXPECT_EQ(GzDwRecord::NextCode(&db), "06");
    addDept("99");
    EXPECT_EQ(GzDwRecord::NextCode(&db), "00");
    // Clears month 02 of the two months that hold a value, so one value remains.
    GzDwRecord::ClearMonthValues("03", "1", "02", &db);
    EXPECT_EQ(dump("GzVal").size(), 1);
}
