/*
 * Runs a check of chosen departments, a salary format and a month, and compares its result and the
 * message it shows. The tests place employees in chosen months, because the check accepts a month,
 * refuses it, or offers to copy the latest filled one into it; the answer to that offer is set
 * beforehand and the copied rows are counted in the file. SetUp adds no employees, so months are
 * empty until a test fills them.
 */
#include "payroll/GzDeptMonthCheck.h"

#include "PayrollFixture.h"

namespace {
using R = GzDeptMonthCheck::Result;

class GzDeptMonthCheckTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addFormat("2");
        addItem("1", "01", true);
        addItem("1", "02");
        addDept("01");
        addDept("02");
        addDept("03");
    }
    // Makes a new check object per call, so no setting carries over from the call before.
    R check(const QStringList& depts, const QString& format = "1", const QString& month = "03",
            bool bMulti = true, bool bOffer = true)
    {
        GzDeptMonthCheck c(&db);
        c.m_bMultiOpen = bMulti;
        c.m_bOfferCopy = bOffer;
        return c.Check(depts, format, month);
    }
};
} // namespace

TEST_F(GzDeptMonthCheckTest, RefusalsInOrder)
{
    // Department 02 alone has employees, in format 1: with 01 and 02 chosen the check still
    // passes, so one department with employees is enough.
    addEmployee("03", "0001", "甲", "02");
    const struct
    {
        const char* name;
        QStringList depts;
        QString format, month;
        bool bMulti;
        R result;
        QString message;
    } cases[] = {
        {"no department", {}, "1", "03", true, R::NoDepartment, "没有选择部门!"},
        {"two where one is allowed", {"01", "02"}, "1", "03", false, R::OneDepartment, "只能选择一个部门!"},
        {"one where one is allowed", {"02"}, "1", "03", false, R::Accepted, ""},
        {"no format", {"01"}, "", "03", true, R::NoFormat, "请选择工资表格式!"},
        {"no month", {"01"}, "1", "", true, R::NoMonth, "请选择月份!"},
        {"no employees of the format",
         {"02"},
         "2",
         "03",
         true,
         R::NoSalaryTable,
         "被选部门无此格式的工资表！"},
        {"second department has them", {"01", "02"}, "1", "03", true, R::Accepted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        EXPECT_EQ(check(c.depts, c.format, c.month, c.bMulti), c.result);
        EXPECT_EQ(messages.last(), c.message);
    }
}

TEST_F(GzDeptMonthCheckTest, OffersTheLatestMonthForAnEmptyMonth)
{
    addEmployee("02", "0001", "甲");
    addEmployee("05", "0001", "甲");
    addEmployee("05", "0002", "乙");
    // Two values in month 05, under items 01 and 02; the copy brings over one of them, as SetUp
    // adds only item 01 with true.
    addValue("05", "0001", 1, 300);
    addValue("05", "0001", 2, 40);

    messages.answer({Msg::IdNo});
    EXPECT_EQ(check({"01"}), R::CopyRefused);
    EXPECT_EQ(messages.texts(), QStringList({"03月的员工表尚未生成，需要从05月份复制工资信息吗？"}));
    EXPECT_EQ(count("Select Count(*) From GzMen Where TT='03'"), 0);

    messages.clear();
    messages.answer({Msg::IdYes});
    EXPECT_EQ(check({"01"}), R::Accepted);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(count("Select Count(*) From GzMen Where TT='03'"), 2);
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='03'"), 1);

    // Month 03 has employees since the copy above, so the same call asks nothing.
    messages.clear();
    EXPECT_EQ(check({"01"}, "1", "03"), R::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(GzDeptMonthCheckTest, NoOfferWithoutEmployeesOrInAQuery)
{
    EXPECT_EQ(check({"01"}), R::NoSalaryTable);
    EXPECT_EQ(messages.texts(), QStringList({"被选部门无此格式的工资表！"}));
    addEmployee("05", "0001", "甲");
    messages.clear();
    // Month 05 could be copied from now, but bOffer is false and the check refuses without asking.
    EXPECT_EQ(check({"01"}, "1", "03", true, false), R::NoSalaryTable);
    EXPECT_EQ(messages.texts(), QStringList({"被选部门无此格式的工资表！"}));
}
