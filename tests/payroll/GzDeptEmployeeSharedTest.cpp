// Two programs on one year file: a write of the departments-and-employees
// dialog, the code length or the month copy, made after the other program
// changed what the dialog had read.
#include "PayrollFixture.h"

#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzMonthCopy.h"
#include "payroll/GzSettingsTexts.h"
#include "platform/DatabaseError.h"
#include "platform/Transaction.h"

#include <functional>

namespace {
// One row of the test table: two writes run one after the other on two connections to the same
// year file, then the outcome expected of the second. A row gives the fields in this order and may
// leave out bPartly.
struct EmployeeWrite
{
    const char* name;
    std::function<void(Database*)> other; // what the other program does first
    std::function<bool(Database*)> write; // then this program's write, with what it read before
    const char* refusal;                  // "" when the write is made
    QStringList men;                      // month 02 afterwards, "code@department:format name"
    bool bPartly = false;                 // refused for one employee, made for the others
};

// A failing scenario is named by its name alone.
void PrintTo(const EmployeeWrite& s, std::ostream* os)
{
    *os << s.name;
}

// Employees as the dialog read them from the file before the other program wrote.
GzMenRecord opened(const QString& code, const QString& name, const QString& dept = "01")
{
    // Code, department, format and name repeat what SetUp gives this employee, so that a
    // comparison with the file finds just the other program's change. For 0007, which SetUp does
    // not add, the record is a new employee to insert.
    return {code, dept, "1", name, "6222" + code, "02"};
}

// The dialog's change of one field of what it opened.
GzMenRecord changed(GzMenRecord rec, QString GzMenRecord::*field, const QString& value)
{
    rec.*field = value;
    return rec;
}

void moveEmployee(Database* pDb, const QString& code, const QString& dept)
{
    GzMenRecord man;
    ASSERT_TRUE(man.Load("02", code, pDb));
    ASSERT_TRUE(changed(man, &GzMenRecord::strDept, dept).Modify(code, pDb));
}

// Puts the employee in department 01 with format 1, so 0007 戊 in month 02 reads back as "0007@01:1
// 戊". The month is a parameter because a code taken in month 01 has to count against a write in
// month 02.
void insertEmployee(Database* pDb, const QString& month, const QString& code, const QString& name)
{
    ASSERT_TRUE((GzMenRecord{code, "01", "1", name, "", month}).Insert(pDb));
}

const QStringList kMen = {"0001@01:1 甲", "0002@01:1 乙", "0003@02:1 丙", "0006@01:1 丁"};

QStringList with(QStringList men, const QStringList& more)
{
    men += more;
    // Each text starts with its code and the codes are of one length, so sorting the texts gives
    // the order men() reads them in.
    men.sort();
    return men;
}

QStringList without(QStringList men, const QString& gone)
{
    // gone has to be a full code: "0006" drops one employee, but "000" would drop all four of
    // kMen.
    men.removeIf([&gone](const QString& m) { return m.startsWith(gone); });
    return men;
}
} // namespace

// Months 01 and 02 with the same employees of four-digit codes, values in
// month 02; department 03 has none.
class GzDeptEmployeeSharedTest : public PayrollTest, public ::testing::WithParamInterface<EmployeeWrite>
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addFormat("2");
        for (const char* dept : {"01", "02", "03"})
            addDept(dept);
        addItem("1", "01", true);
        for (const char* month : {"01", "02"}) {
            addEmployee(month, "0001", "甲");
            addEmployee(month, "0002", "乙");
            addEmployee(month, "0003", "丙", "02");
            // Gets no value in either month, so what stops a deletion or a change of format of
            // 0006 is a value the other program adds.
            addEmployee(month, "0006", "丁");
        }
        // Stores 4 as the code length of the file, the length the scenarios hand to InsertFitted
        // and ModifyAsOpened as the one the dialog knew.
        ASSERT_TRUE(GzMenRecord::ChangeCodeLength(4, &db));
        addValue("02", "0001", 1, 101);
        addValue("02", "0002", 1, 201);
        addValue("02", "0003", 1, 301, "02");
        ASSERT_TRUE(OpenDatabase(&other, db.path()));
    }

    QStringList men()
    {
        Statement stmt = db.prepare("Select KNO,DW,Fmt,NA From GzMen Where TT='02' Order By KNO");
        QStringList out;
        while (stmt.step())
            out.append(QStringLiteral("%1@%2:%3 %4")
                           .arg(stmt.textValue(0), stmt.textValue(1), stmt.textValue(2), stmt.textValue(3)));
        return out;
    }

    // A second connection to the file of db, with transactions of its own, which lets it play the
    // other program within one process.
    Database other;
};

// The write checks what it relies on in its own transaction: it is made
// on the file as the other program left it, or refused in Chinese with
// nothing changed, the refusal shown once the file is free for the other
// program again. Either way no value is without its employee, no code is
// held twice in a month, and every code has the stored code length.
TEST_P(GzDeptEmployeeSharedTest, WriteAfterTheOtherProgramsChange)
{
    const EmployeeWrite& s = GetParam();
    s.other(&other);
    messages.clear();
    // Taken after the other program's change: a refusal must leave the file as that program left
    // it, not as SetUp made it.
    const QStringList before = dumpAll();
    bool bFreeAtMessage = true;
    // Declared before the lambda that captures it by reference: SetMessageHandler returns the
    // handler installed until now, and the write that brings the first message runs after that has
    // been assigned, so the lambda can pass each text on to be recorded.
    MessageHandler recorder;
    recorder = SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
        try {
            // Begins a transaction on the other connection and drops it at once. A DatabaseError
            // here means the write still held the file while its message was up, which would keep
            // the other program waiting until the user closed it.
            Transaction probe(other);
        } catch (const DatabaseError&) {
            bFreeAtMessage = false;
        }
        return recorder(text, flags, caption);
    });
    // A refusal makes the write return false, except where bPartly says that the other employees
    // went through.
    EXPECT_EQ(s.write(&db), QString(s.refusal).isEmpty() || s.bPartly);
    // The lambda refers to locals of this test, so the former handler goes back in before they
    // end.
    SetMessageHandler(recorder);
    EXPECT_TRUE(bFreeAtMessage);
    EXPECT_EQ(messages.texts(), QString(s.refusal).isEmpty() ? QStringList() : QStringList{s.refusal});
    if (!QString(s.refusal).isEmpty() && !s.bPartly) {
        EXPECT_EQ(dumpAll(), before);
    }
    EXPECT_EQ(men(), s.men);
    // A value has to match its employee in month, code, department and format; a move that left
    // the value in the old department would be counted.
    EXPECT_EQ(count("Select Count(*) From GzVal v Where Not Exists (Select 1 From GzMen m Where "
                    "m.TT=v.TT And m.KNO=v.KNO And m.DW=v.DW And m.Fmt=v.FMT)"),
              0);
    EXPECT_EQ(count("Select Count(*) From (Select 1 From GzMen Group By TT,KNO Having Count(*)>1)"), 0);
    EXPECT_EQ(count("Select Count(*) From GzMen Where Length(KNO)<>?", {GzMenRecord::GetCodeLength(&db)}), 0);
}

const EmployeeWrite kEmployeeWrites[] = {
    {"InsertOfACodeTheOtherAddedToTheMonth", [](Database* p) { insertEmployee(p, "02", "0007", "戊"); },
     [](Database* p) { return opened("0007", "己").InsertFitted(4, p); }, "本月份戊已使用该代码,修改失败!",
     with(kMen, {"0007@01:1 戊"})},
    {"InsertOfACodeTheOtherGaveAnotherNameElsewhere",
     [](Database* p) { insertEmployee(p, "01", "0007", "戊"); },
     [](Database* p) { return opened("0007", "己").InsertFitted(4, p); }, "01月份戊已使用该代码,修改失败!",
     kMen},
    {"InsertIntoADepartmentTheOtherDeleted", [](Database* p) { ASSERT_TRUE(GzDwRecord().Delete("03", p)); },
     [](Database* p) { return opened("0007", "己", "03").InsertFitted(4, p); }, "无此部门!", kMen},
    {"InsertAfterTheOtherChangedTheCodeLength",
     [](Database* p) { ASSERT_TRUE(GzMenRecord::ChangeCodeLength(5, p)); },
     [](Database* p) { return opened("0007", "己").InsertFitted(4, p); },
     "员工代码长度已被其他用户改为5位,请重新输入代码!",
     {"00001@01:1 甲", "00002@01:1 乙", "00003@02:1 丙", "00006@01:1 丁"}},
    {"ModifyOfAnEmployeeTheOtherDeleted",
     [](Database* p) { EXPECT_TRUE(GzMenRecord::Delete("02", "0006", p)); },
     [](Database* p) {
         return changed(opened("0006", "丁"), &GzMenRecord::strBank, "1")
             .ModifyAsOpened(opened("0006", "丁"), 4, p);
     },
     "被修改对象已不存在,修改失败!", without(kMen, "0006")},
    {"ModifyOfAnEmployeeTheOtherMoved",
     [](Database* p) { moveEmployee(p, "0002", "02"); },
     [](Database* p) {
         // Changes only strBank, while the other program changed the department: the two edits do
         // not overlap, yet the write is refused, as the record is no longer the one opened.
         return changed(opened("0002", "乙"), &GzMenRecord::strBank, "1")
             .ModifyAsOpened(opened("0002", "乙"), 4, p);
     },
     "该员工已被其他用户修改,请重新打开后再修改!",
     {"0001@01:1 甲", "0002@02:1 乙", "0003@02:1 丙", "0006@01:1 丁"}},
    {"ModifyOfAnEmployeeTheOtherRenamed",
     [](Database* p) {
         ASSERT_TRUE(changed(opened("0001", "甲"), &GzMenRecord::strName, "甲乙").Modify("0001", p));
     },
     [](Database* p) {
         // Saving this whole record would also put the old name 甲 back over 甲乙.
         return changed(opened("0001", "甲"), &GzMenRecord::strDept, "03")
             .ModifyAsOpened(opened("0001", "甲"), 4, p);
     },
     "该员工已被其他用户修改,请重新打开后再修改!",
     {"0001@01:1 甲乙", "0002@01:1 乙", "0003@02:1 丙", "0006@01:1 丁"}},
    {"ModifyToACodeTheOtherTook", [](Database* p) { insertEmployee(p, "01", "0009", "戊"); },
     [](Database* p) {
         // 0009 is taken in month 01 only and the edit is of month 02: a code used in another
         // month is refused too.
         return changed(opened("0002", "乙"), &GzMenRecord::strCode, "0009")
             .ModifyAsOpened(opened("0002", "乙"), 4, p);
     },
     "01月份已有人使用此代码,修改失败!", kMen},
    {"ModifyOfTheFormatOfAnEmployeeTheOtherGaveValues",
     [](Database* p) {
         GzValRecord::InsertAll("02", "1", {{"0006", "01", 1, 600, {}}}, p);
     },
     [](Database* p) {
         return changed(opened("0006", "丁"), &GzMenRecord::strFormat, "2")
             .ModifyAsOpened(opened("0006", "丁"), 4, p);
     },
     "已有本月工资数据,不能修改工资表格式,修改失败!", kMen},
    {"ModifyIntoADepartmentTheOtherDeleted", [](Database* p) { ASSERT_TRUE(GzDwRecord().Delete("03", p)); },
     [](Database* p) {
         return changed(opened("0002", "乙"), &GzMenRecord::strDept, "03")
             .ModifyAsOpened(opened("0002", "乙"), 4, p);
     },
     "无此部门,修改失败!", kMen},
    {"ModifyAfterTheOtherChangedTheCodeLength",
     [](Database* p) { ASSERT_TRUE(GzMenRecord::ChangeCodeLength(5, p)); },
     [](Database* p) {
         // 0002 is stored as 00002 by now, so the edit meets a missing employee and not the
         // message on the code length that an insert gets.
         return changed(opened("0002", "乙"), &GzMenRecord::strBank, "1")
             .ModifyAsOpened(opened("0002", "乙"), 4, p);
     },
     "被修改对象已不存在,修改失败!",
     {"00001@01:1 甲", "00002@01:1 乙", "00003@02:1 丙", "00006@01:1 丁"}},
    {"ModifyOfAnEmployeeTheOtherChangedNothingOf",
     [](Database* p) { moveEmployee(p, "0001", "03"); },
     [](Database* p) {
         // The other program moved 0001 and this one moves 0002: a change to another employee is
         // no conflict, and both moves stand.
         return changed(opened("0002", "乙"), &GzMenRecord::strDept, "02")
             .ModifyAsOpened(opened("0002", "乙"), 4, p);
     },
     "",
     {"0001@03:1 甲", "0002@02:1 乙", "0003@02:1 丙", "0006@01:1 丁"}},
    {"DeleteOfAnEmployeeTheOtherGaveValues",
     [](Database* p) {
         GzValRecord::InsertAll("02", "1", {{"0006", "01", 1, 600, {}}}, p);
     },
     [](Database* p) { return GzMenRecord::Delete("02", "0006", p); }, "此此职工本月已有工资数据!", kMen},
    {"DepartmentModifyOfOneTheOtherRenumbered",
     [](Database* p) {
         ASSERT_TRUE((GzDwRecord{"04", "部门03"}).Modify("03", p));
     },
     [](Database* p) {
         return (GzDwRecord{"03", "三部"}).Modify("03", p);
     },
     "被修改对象已不存在,修改失败!", kMen},
    {"DepartmentRenumberedToACodeTheOtherAdded",
     [](Database* p) {
         ASSERT_TRUE((GzDwRecord{"05", "五部"}).Insert(p));
     },
     [](Database* p) {
         return (GzDwRecord{"05", "部门02"}).Modify("02", p);
     },
     "部门号重复,修改失败!", kMen},
    {"DepartmentDeleteOfOneTheOtherMovedAnEmployeeInto",
     [](Database* p) { moveEmployee(p, "0006", "03"); },
     [](Database* p) { return GzDwRecord().Delete("03", p); },
     "此部门已有员工表!",
     {"0001@01:1 甲", "0002@01:1 乙", "0003@02:1 丙", "0006@03:1 丁"}},
    {"CodeLengthCutAfterTheOtherAddedALongerCode", [](Database* p) { insertEmployee(p, "02", "0123", "戊"); },
     [](Database* p) { return GzMenRecord::ChangeCodeLength(2, p); }, "员工代码不能少于3位！",
     with(kMen, {"0123@01:1 戊"})},
    {"PasteAfterTheOtherChangedTheCodeLength",
     [](Database* p) { ASSERT_TRUE(GzMenRecord::ChangeCodeLength(5, p)); },
     [](Database* p) {
         // The copied code has four digits but the file now has five, so 0007 is fitted to 00007
         // rather than refused.
         GzEmployeeClip clip{"/elsewhere/2024.gzd", "01", true, {{"0007", {}, {}, "戊", "", {}}}};
         return GzDeptEmployeeRules(p).PasteEmployees(clip, "03", "1", "02", {}) == QStringList{"00007"};
     },
     "",
     {"00001@01:1 甲", "00002@01:1 乙", "00003@02:1 丙", "00006@01:1 丁", "00007@03:1 戊"}},
    {"PasteOfACodeTheOtherGaveAnotherName", [](Database* p) { insertEmployee(p, "01", "0007", "戊"); },
     [](Database* p) {
         // Two employees show that one refusal does not stop the rest: 0007 belongs to 戊 in month
         // 01, while 0008 is free and goes in. The message names the refused one in front of its
         // reason.
         GzEmployeeClip clip{"/elsewhere/2024.gzd",
                             "01",
                             true,
                             {{"0007", {}, {}, "己", "", {}}, {"0008", {}, {}, "庚", "", {}}}};
         return GzDeptEmployeeRules(p).PasteEmployees(clip, "03", "1", "02", {}) == QStringList{"0008"};
     },
     "0007 己：01月份戊已使用该代码,修改失败!", with(kMen, {"0008@03:1 庚"}), true},
    {"MonthCopyIntoAMonthTheOtherFilled", [](Database* p) { insertEmployee(p, "03", "0007", "戊"); },
     [](Database* p) { return GzMonthCopy::Copy("02", "03", false, p) >= 0; },
     "目标月份 03 已有其他用户生成的工资信息，未复制！", kMen},
    {"MonthCopyFromAMonthTheOtherEmptied",
     [](Database* p) {
         // Values go first, because GzMenRecord::Delete refuses an employee with values in the
         // month; 0006 has none and needs just the second loop.
         for (const char* code : {"0001", "0002", "0003"})
             GzMenRecord::ClearMonthValues(code, "1", "02", p);
         for (const char* code : {"0001", "0002", "0003", "0006"})
             EXPECT_TRUE(GzMenRecord::Delete("02", code, p));
     },
     [](Database* p) { return GzMonthCopy::Copy("02", "03", false, p) >= 0; },
     "02月份已无员工，复制失败！",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Programs, GzDeptEmployeeSharedTest, ::testing::ValuesIn(kEmployeeWrites),
                         [](const ::testing::TestParamInfo<EmployeeWrite>& info) { return info.param.name; });
