#include "PayrollFixture.h"

#include <QRegularExpression>

class ValueTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addDept("01");
        addDept("02");
    }
};

// Regression: My was written as a six-decimal text.
TEST_F(ValueTest, InsertAllBindsTheNumber)
{
    const double exact = 0.1 + 0.2;
    GzValRecord::InsertAll("01", "1", {{"0001", "01", 5, 1234.5, ""}, {"0001", "01", 6, exact, ""}}, &db);
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='01' And FMT='1' And COL='05' And My=1234.5"), 1);
    EXPECT_EQ(QueryScalarDouble(&db, "Select My From GzVal Where COL='06'"), exact);
    GzValRecordArray arr;
    EXPECT_EQ(GzValRecord::LoadMonth("01", "01", "1", arr, &db), 2);
    EXPECT_TRUE(arr.contains(GzValRecord{"0001", "01", 5, 1234.5, ""}));
}

TEST_F(ValueTest, LoadsAndSumsByDepartment)
{
    GzValRecord::InsertAll("03", "1",
                           {{"0001", "01", 1, 10, ""},
                            {"0002", "01", 1, 5, ""},
                            {"0003", "02", 1, 1, ""},
                            {"0003", "02", 2, 0, "文字"}},
                           &db);
    GzValRecordArray sums;
    EXPECT_EQ(GzValRecord::SumByDepartment("03", "1", sums, &db), 3);
    EXPECT_EQ(sums.value(0).strDept, "01");
    EXPECT_EQ(sums.value(0).dMy, 15);
    GzValRecordArray none;
    EXPECT_EQ(GzValRecord::SumByDepartment("04", "1", none, &db), 0);
    GzValRecordArray arr;
    EXPECT_EQ(GzValRecord::LoadForDepartments("03", {"02", "05"}, "1", arr, &db), 2);
    EXPECT_TRUE(arr.contains(GzValRecord{"0003", "02", 2, 0, "文字"}));
    arr.clear();
    EXPECT_EQ(GzValRecord::LoadForDepartments("03", {}, "1", arr, &db), 0);
}

// Once the fault: a month in another format was left out, or showed that
// format's items under this format's items of the same number.
TEST_F(ValueTest, EmployeeYearLeavesMissingMonthsEmpty)
{
    addItem("1", "01");
    addItem("1", "02", false, 1);
    addEmployee("01", "0001", "员工甲");
    addValue("01", "0001", 1, 0);
    GzValRecord::InsertAll("03", "1", {{"0001", "01", 2, 0, "备注"}, {"0001", "01", 1, 2.5, ""}}, &db);
    GzValRecord::InsertAll("05", "1", {{"0001", "01", 2, 0, "12.5"}, {"0001", "01", 1, 1.23456789, ""}}, &db);
    addValue("03", "0002", 1, 99);
    // Months 07 and 08 in another format: its item 01 is another item, its
    // item 03 this format's item 01 under another number.
    addFormat("2");
    ASSERT_TRUE((GzColRecord{"01", "计件工资", "2", "", "0", 0}).Insert(&db));
    ASSERT_TRUE((GzColRecord{"03", "项目01", "2", "", "0", 0}).Insert(&db));
    GzValRecord::InsertAll("07", "2", {{"0001", "01", 1, 77, ""}}, &db);
    GzValRecord::InsertAll("08", "2", {{"0001", "01", 1, 78, ""}, {"0001", "01", 3, 88, ""}}, &db);
    GzColRecordArray items;
    QList<double> numbers;
    QStringList texts;
    GzMenRecord man;
    ASSERT_TRUE(man.Load("01", "0001", &db));
    GzValRecord::LoadEmployeeYear(man, items, numbers, texts, &db);
    ASSERT_EQ(items.size(), 2);
    ASSERT_EQ(numbers.size(), 24);
    ASSERT_EQ(texts.size(), 24);
    // Months 03 and 05 at 2 x 2 + j and 2 x 4 + j; a text item's text read as a number.
    EXPECT_EQ(numbers[4], 2.5);
    EXPECT_EQ(numbers[5], 0);
    EXPECT_EQ(texts[5], "备注");
    EXPECT_EQ(numbers[8], 1.234568); // six decimals, as "%lf" wrote it
    EXPECT_EQ(numbers[9], 12.5);
    EXPECT_EQ(texts[9], "12.5");
    EXPECT_EQ(numbers[14], 88);
    EXPECT_EQ(numbers.count(0), 20);
    EXPECT_EQ(texts.count(""), 22);
}

TEST_F(ValueTest, CountEmployeesCountsPeopleNotValues)
{
    addFormat("2");
    addEmployee("01", "0001", "员工甲");
    addEmployee("01", "0002", "员工乙", "02");
    addEmployee("01", "0003", "员工丙", "02", "2");
    addEmployee("02", "0004", "员工丁");
    addValue("01", "0001", 1, 1);
    addValue("01", "0001", 2, 1);
    EXPECT_EQ(GzValRecord::CountEmployees("01", "", "", &db), 3);
    EXPECT_EQ(GzValRecord::CountEmployees("01", "02", "", &db), 2);
    EXPECT_EQ(GzValRecord::CountEmployees("01", "02", "2", &db), 1);
}

// Thousands of values go in some at a time: every carried value, texts and
// departments with it, arrives once, across the pieces of each write and the
// batches between reads.
TEST_F(ValueTest, CarriesEveryValueOfAThousandsLongMonth)
{
    for (int n = 1; n <= 47; ++n)
        addItem("1", GetZeroPaddedText(n, 2), n != 46, n == 47 ? 1 : 0);
    GzValRecordArray values;
    QStringList employees;
    for (int e = 1; e <= 100; ++e) {
        const QString code = GetZeroPaddedText(e, 4);
        employees.append(code);
        for (int n = 1; n <= 47; ++n)
            values.append({code, e % 3 ? "01" : "02", n, e * 100.0 + n, n == 47 ? "备注" + code : QString()});
    }
    GzValRecord::InsertAll("01", "1", values, &db);
    GzValRecord::CopyCarriedValues("01", "02", &db, &db, employees);
    QStringList carried = dump("GzVal Where TT='01' And COL<>'46'");
    carried.replaceInStrings(QRegularExpression("^01\\|"), "02|");
    const QStringList copied = dump("GzVal Where TT='02'");
    ASSERT_EQ(copied.size(), 4600);
    for (qsizetype i = 0; i < copied.size(); ++i)
        ASSERT_EQ(copied[i], carried[i]);
}

// Month 01 of a previous year's file: item 03 of format 1 carried, 04 not,
// values in departments 01 and 02; the new file's month 01 holds person
// 0002 under another name.
class CarryTest : public ValueTest
{
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        addItem("1", "03", true);
        addItem("1", "04", false);
        addEmployee("01", "0001", "员工甲", "01");
        addEmployee("01", "0002", "员工乙", "02");
        GzValRecord::InsertAll("01", "1",
                               {{"0001", "01", 3, 300, ""},
                                {"0001", "01", 4, 400, ""},
                                {"0001", "01", 8, 800, ""},
                                {"0002", "02", 3, 30, ""},
                                {"0002", "02", 4, 40, ""}},
                               &db);
        ASSERT_TRUE(makeYearFile(&next, dir.file("2025.gzd")));
        addFormat("1", &next);
        addDept("01", &next);
        addDept("02", &next);
        addEmployee("01", "0002", "别人", "02", "1", &next);
    }

    void transfer()
    {
        QStringList inserted;
        EXPECT_EQ(GzMenRecord::CopyMonth("01", "01", &db, &next, &inserted), 2);
        GzValRecord::CopyCarriedValues("01", "01", &db, &next, inserted);
    }

    Database next;
};

// Regression: a second transfer doubled the carried values, and a refused
// employee lent his values to the holder of his code. The refusal named only
// the holder, not the employee left behind.
TEST_F(CarryTest, CarriesOnlyCarriedItemsOfInsertedPeopleOnce)
{
    const QStringList source = dumpAll();
    transfer();
    EXPECT_EQ(messages.texts(), QStringList({"0002 员工乙：本月份别人已使用该代码,修改失败!"}));
    EXPECT_EQ(dump("GzVal", &next), QStringList({"01|0001|01|1|03|300|", "01|0001|01|1|08|800|"}));
    transfer();
    EXPECT_EQ(dump("GzVal", &next).size(), 2);
    EXPECT_EQ(dumpAll(), source);
}

TEST_F(CarryTest, CopyWithinOneFileIntoAnEmptyMonth)
{
    QStringList inserted;
    EXPECT_EQ(GzMenRecord::CopyMonth("01", "02", &db, &db, &inserted), 2);
    EXPECT_EQ(inserted, QStringList({"0001", "0002"}));
    GzValRecord::CopyCarriedValues("01", "02", &db, &db, inserted);
    EXPECT_EQ(dump("GzVal Where TT='02'"),
              QStringList({"02|0001|01|1|03|300|", "02|0001|01|1|08|800|", "02|0002|02|1|03|30|"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Within one file an employee a check would refuse is refused with its
// message, the rest copied as before: here 0002, whom month 03 holds under
// another name, and 0001's second row of month 01.
TEST_F(CarryTest, CopyWithinOneFileRefusesWhatTheChecksRefuse)
{
    db.execute("Insert Into GzMen (TT,KNO,DW,Fmt,NA,BANK) Values ('03','0002','02','1','别人',''),"
               "('01','0001','01','1','员工甲','')");
    QStringList inserted;
    EXPECT_EQ(GzMenRecord::CopyMonth("01", "02", &db, &db, &inserted), 3);
    EXPECT_EQ(inserted, QStringList({"0001"}));
    EXPECT_EQ(messages.texts(), QStringList({"0001 员工甲：本月份员工甲已使用该代码,修改失败!",
                                             "0002 员工乙：03月份别人已使用该代码,修改失败!"}));
    EXPECT_EQ(dump("GzMen Where TT='02'"), QStringList({"02|0001|01|1|员工甲|62220001"}));
}
