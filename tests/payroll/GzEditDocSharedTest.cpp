// Two programs on one year file: a salary table saved after the other one
// changed the employees or their values.
#include "PayrollFixture.h"
#include "PayrollFunctionHost.h"

#include "forms/QkDocType.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzMonthCopy.h"
#include "platform/FaultHook.h"

#include <cmath>
#include <functional>

namespace {
struct SharedTable
{
    SharedTable(Database* pDb, const QString& strDept) : type(145, false)
    {
        type.m_arrParams = {"02", "1", strDept};
        type.SaveParams(pDb, 0); // the year file stands in for the parameters file
        doc.SetYear(2024);
        CQkDocEntry entry;
        EXPECT_TRUE(doc.BeginOpen(&type, entry, true, false, pDb, pDb));
        doc.FillData();
    }
    int row(const QString& code) const
    {
        const int nCode = doc.FindShownColumn(CGzEditDoc::KIND_CODE);
        for (int r = 0; r < doc.Rows().size(); ++r)
            if (doc.CellText(r, nCode) == code)
                return r;
        return -1;
    }
    // "code:item=text" typed into the cell.
    void enter(const QString& typing)
    {
        const QString code = typing.section(':', 0, 0), item = typing.section(':', 1).section('=', 0, 0);
        ASSERT_GE(row(code), 0) << typing.toStdString();
        doc.SetCell(row(code), doc.FindShownColumn(item.toInt()), "TEXT", typing.section('=', 1));
        doc.setModified(true);
    }
    // The cells that show a value, as "code:item@department=text".
    QStringList shown() const
    {
        QStringList out;
        const int nCode = doc.FindShownColumn(CGzEditDoc::KIND_CODE);
        for (int r = 0; r < doc.Rows().size(); ++r)
            for (int nItem = 1; nItem <= 5; ++nItem)
                if (const QString text = doc.CellText(r, doc.FindShownColumn(nItem)); !text.isEmpty())
                    out.append(QStringLiteral("%1:%2@%3=%4")
                                   .arg(doc.CellText(r, nCode))
                                   .arg(nItem)
                                   .arg(doc.Departments().first(), text));
        return out;
    }

    CQkDocType type;
    CGzEditDoc doc;
};

struct Scenario
{
    const char* name;
    bool bOrphan;      // month 02 holds 0007:1=5 in department 01, and no employee 0007
    QStringList typed; // by program A into the table of month 02, department 01
    std::function<void(Database*)> other;
    QStringList refused;        // lines of the message: "code name：items"
    bool bAsk;                  // some refused typing has its cell in the table read again
    QStringList stored;         // month 02 afterwards, "code:item@department=text"
    bool bStored = true;        // the save stored some other change
    bool bItemsChanged = false; // items of the table's columns changed: it must be opened again
};

// A failing scenario is named by its name alone.
void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

void moveTo(Database* pDb, const QString& month, const QString& code, const QString& dept)
{
    GzMenRecord man;
    ASSERT_TRUE(man.Load(month, code, pDb));
    man.strDept = dept;
    ASSERT_TRUE(man.Modify(code, pDb));
}

// The other program's own table of month 02: opened, typed into, saved.
void saveTable(Database* pDb, const QString& dept, const QStringList& typed)
{
    SharedTable t(pDb, dept);
    for (const QString& typing : typed)
        t.enter(typing);
    ASSERT_TRUE(t.doc.save());
}

} // namespace

class GzEditDocSharedTest : public PayrollTest
{
protected:
    // Months 01 and 02 with the same employees; item 01 is carried, item 05
    // a tax computed from it.
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addDept("01");
        addDept("02");
        addItem("1", "01", true);
        addItem("1", "02");
        addItem("1", "03", false, 1);
        addItem("1", "04");
        ASSERT_TRUE((GzColRecord{"05", "项目05", "1", "iif(#c1>5000,(#c1-5000)*0.1,0)", "0", 0}).Insert(&db));
        for (const char* month : {"01", "02"}) {
            addEmployee(month, "0001", "甲");
            addEmployee(month, "0002", "乙");
            addEmployee(month, "0003", "丙", "02");
            addEmployee(month, "0006", "丁");
        }
        addValue("01", "0001", 1, 91);
        addValue("01", "0002", 1, 191);
        addValue("02", "0001", 1, 101);
        addValue("02", "0002", 1, 201);
        addValue("02", "0003", 1, 301, "02");
        ASSERT_TRUE(OpenDatabase(&other, db.path()));
    }

    // What month 02 holds, read by each department's table.
    QStringList shownByTables()
    {
        QStringList all;
        for (const char* dept : {"01", "02"})
            all += SharedTable(&db, dept).shown();
        all.sort();
        return all;
    }

    static QStringList sums(const QStringList& values)
    {
        QMap<QString, double> total;
        for (const QString& v : values)
            total[v.section('@', 1).section('=', 0, 0) + ':' + v.section(':', 1).section('@', 0, 0)] +=
                v.section('=', 1).toDouble();
        QStringList out;
        for (auto it = total.cbegin(); it != total.cend(); ++it)
            out.append(it.key() + '=' + QString::number(it.value()));
        return out;
    }

    // The employees whose stored tax is not the one of their stored item 01.
    static QStringList notAddingUp(const QStringList& values)
    {
        QMap<QString, QMap<QString, double>> rows; // code@department -> item -> value
        for (const QString& v : values)
            rows[v.section(':', 0, 0) + '@' + v.section('@', 1).section('=', 0, 0)]
                [v.section(':', 1).section('@', 0, 0)] = v.section('=', 1).toDouble();
        QStringList out;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const double d1 = it->value("1");
            if (std::fabs(it->value("5") - (d1 > 5000 ? (d1 - 5000) * 0.1 : 0)) >= 0.005)
                out.append(it.key());
        }
        return out;
    }

    QStringList summary()
    {
        GzValRecordArray groups;
        GzValRecord::SumByDepartment("02", "1", groups, &db);
        QStringList out;
        for (const GzValRecord& g : groups)
            out.append(QStringLiteral("%1:%2=%3").arg(g.strDept).arg(g.nCol).arg(g.dMy));
        out.sort();
        return out;
    }

    Database other;
};

// Kept, the refused typing stays in the cells whose employee is still in the
// table, and the next save stores it without the refusal coming again.
TEST_F(GzEditDocSharedTest, KeptTypingIsStoredByTheNextSave)
{
    SharedTable a(&db, "01");
    a.enter("0001:1=103");
    a.enter("0002:4=44");
    a.enter("0006:3=注");
    saveTable(&other, "01", {"0001:1=102"});
    moveTo(&other, "02", "0002", "02");
    messages.answer({Msg::IdYes});
    EXPECT_FALSE(a.doc.save());
    EXPECT_EQ(messages.texts(), QStringList{salaryRefusal({"0001 甲：项目01", "0002 乙：项目04"})});
    EXPECT_TRUE(a.doc.isModified());
    EXPECT_EQ(a.shown(), (QStringList{"0001:1@01=103", "0006:3@01=注"}));
    messages.clear();
    EXPECT_TRUE(a.doc.save());
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(shownByTables(),
              (QStringList{"0001:1@01=103", "0002:1@02=201", "0003:1@02=301", "0006:3@01=注"}));
}

// Kept typing stays only under the item it was typed under, not under
// another item that took the number meanwhile.
TEST_F(GzEditDocSharedTest, TypingKeptAfterARefusalStaysWithItsItem)
{
    SharedTable a(&db, "01");
    a.enter("0001:4=44");
    a.enter("0001:2=12");
    ASSERT_TRUE((GzColRecord{"", "", "1", "", "", 0}).Delete("04", &other));
    ASSERT_TRUE((GzColRecord{"04", "扣款", "1", "", "0", 0}).Insert(&other));
    messages.answer({Msg::IdYes});
    EXPECT_FALSE(a.doc.save());
    EXPECT_EQ(a.shown(), (QStringList{"0001:1@01=101", "0001:2@01=12", "0002:1@01=201"}));
    EXPECT_TRUE(a.doc.isModified());
}

// Once the fault: results of a formula item that another program's save had
// changed were named as refused typing and kept as typed, so the table showed
// totals its own rows contradicted. Later: results the table read again
// computes as stored still asked for another save.
TEST_F(GzEditDocSharedTest, RefusedResultsAreComputedAgainNotKeptAsTyping)
{
    ASSERT_TRUE((GzColRecord{"06", "合计", "1", "#s1", "0", 0}).Insert(&db));
    for (const bool bKeep : {true, false}) {
        SCOPED_TRACE(bKeep ? "typing kept" : "stored data shown");
        db.execute("Delete From GzVal Where COL In ('04','06')");
        db.execute("Update GzVal Set My=101 Where KNO='0001' And COL='01'");
        SharedTable a(&db, "01");
        a.enter("0002:4=44");
        saveTable(&other, "01", {"0001:1=110"});
        messages.clear();
        messages.answer({bKeep ? Msg::IdYes : Msg::IdNo});
        EXPECT_EQ(a.doc.save(), !bKeep) << "saved as far as anything is left to save";
        EXPECT_EQ(messages.texts(), QStringList{salaryRefusal({"0002 乙：项目04"}, true, false)});
        const int nTotal = a.doc.FindShownColumn(6);
        for (const char* code : {"0001", "0002", "0006"})
            EXPECT_EQ(a.doc.CellText(a.row(code), nTotal), "311") << code;
        EXPECT_EQ(a.doc.isModified(), bKeep) << "nothing to save but the typing kept";
        messages.clear();
        EXPECT_TRUE(a.doc.save());
        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(count("Select Count(*) From GzVal Where TT='02' And DW='01' And COL='06' And My=311"), 3);
        EXPECT_EQ(count("Select Count(*) From GzVal Where COL='04' And My=44"), bKeep ? 1 : 0);
    }
}

// Once the fault: the others' shares of a column total were stored computed
// with typing the save refused, and the table read again showed them so.
TEST_F(GzEditDocSharedTest, ResultsComputedWithRefusedTypingAreComputedAgain)
{
    ASSERT_TRUE((GzColRecord{"06", "占比", "1", "#c1/#s1*100", "0", 0}).Insert(&db));
    SharedTable a(&db, "01");
    a.enter("0006:1=600");
    EXPECT_TRUE(GzMenRecord::Delete("02", "0006", &other));
    messages.answer({Msg::IdNo});
    EXPECT_FALSE(a.doc.save());
    EXPECT_EQ(messages.texts(), QStringList{salaryRefusal({"0006 丁：项目01"}, false, true, true)});
    EXPECT_TRUE(a.doc.isModified());
    const int nShare = a.doc.FindShownColumn(6);
    EXPECT_EQ(a.doc.CellText(a.row("0001"), nShare).toDouble(), 33.44);
    messages.clear();
    EXPECT_TRUE(a.doc.save());
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='02' And COL='06' And "
                    "((KNO='0001' And abs(My-33.44)<0.005) Or (KNO='0002' And abs(My-66.56)<0.005))"),
              2);
}

// Regression: after a refused save the table was read again under its old
// columns, so that typing in the column of an item another program had
// renumbered was stored under the item that took the number, and a text
// typed in a text item's column went into a number item.
TEST_F(GzEditDocSharedTest, TheTableReadAgainTakesNothingInColumnsWhoseItemsChanged)
{
    SharedTable a(&db, "01");
    a.enter("0001:2=12");
    a.enter("0001:3=注");
    GzColRecord bonus;
    ASSERT_TRUE(bonus.Load("1", "02", &other));
    bonus.strCode = "07";
    ASSERT_TRUE(bonus.Modify("02", &other));
    ASSERT_TRUE((GzColRecord{"", "", "1", "", "", 0}).Delete("03", &other));
    ASSERT_TRUE((GzColRecord{"02", "扣款", "1", "", "0", 0}).Insert(&other));
    ASSERT_TRUE((GzColRecord{"03", "津贴", "1", "", "0", 0}).Insert(&other));
    messages.answer({Msg::IdNo});
    a.doc.save();
    // The new items have no columns here: the formulas cannot be computed.
    EXPECT_EQ(messages.texts().last(), salaryRefusal({"0001 甲：项目02、项目03"}, false, false, false, true));
    EXPECT_EQ(messages.texts().count("当前工资表的栏不完整，不能生成计算栏！"), 1)
        << "once a save, not again read";
    for (const int nItem : {2, 3})
        EXPECT_FALSE(a.doc.IsItemColumn(a.doc.FindShownColumn(nItem))) << nItem;

    a.enter("0001:2=700");
    a.enter("0001:3=戊备注");
    messages.clear();
    a.doc.save();
    EXPECT_EQ(count("Select Count(*) From GzVal Where COL In ('02','03','07')"), 0);
}

// Regression: the heading of a one-department table read again kept the
// name of a department that had given its number to another.
TEST_F(GzEditDocSharedTest, TheTableReadAgainNamesTheDepartmentNowUnderItsNumber)
{
    SharedTable a(&db, "01");
    const QString strName = a.doc.DepartmentName();
    ASSERT_FALSE(strName.isEmpty());
    a.enter("0001:2=12");
    ASSERT_TRUE((GzDwRecord{"03", strName}).Modify("01", &other));
    ASSERT_TRUE((GzDwRecord{"01", "后勤部"}).Insert(&other));
    messages.answer({Msg::IdNo});
    a.doc.save();
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(a.doc.DepartmentName(), "后勤部");
}

// Once the fault: a table whose employees had all left its department was
// read again with the empty row it shows then, and F5 computed the items in
// that row: a fixed allowance asked for a save that every save refused, and
// a tax named its function as unknown.
TEST_F(GzEditDocSharedTest, TheEmptyRowOfATableWithoutEmployeesComputesNothing)
{
    const PayrollFunctionScope functions;
    ASSERT_TRUE((GzColRecord{"06", "补贴", "1", "200", "0", 0}).Insert(&db));
    ASSERT_TRUE((GzColRecord{"07", "个税", "1", "gs(#c1)", "0", 0}).Insert(&db));
    SharedTable a(&db, "01");
    a.enter("0001:2=12");
    for (const char* code : {"0001", "0002", "0006"})
        moveTo(&other, "02", code, "02");
    messages.clear();
    EXPECT_TRUE(a.doc.save());
    EXPECT_EQ(messages.texts(), QStringList{salaryRefusal({"0001 甲：项目02"}, false, false)});
    EXPECT_FALSE(a.doc.isModified());
    messages.clear();
    a.doc.CalculateOnRequest();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(a.doc.CellText(0, a.doc.FindShownColumn(6)), "");
    EXPECT_TRUE(a.doc.save());
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='02' And DW='01'"), 0);
}

// Regression: a table whose reading again after a save failed part way (a
// disk error) counted as read, so that the next save wrote over the other
// program's value unasked and stored its computed item a second time. Each
// statement of the save in turn fails.
TEST_F(GzEditDocSharedTest, ATableReadAgainOnlyInPartIsCheckedByTheNextSave)
{
    const QString path = db.path();
    bool bLast = false;
    for (int n = 1; !bLast; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 200);
        // The failing end of a read can leave a connection inside it.
        db.close();
        other.close();
        ASSERT_TRUE(OpenDatabase(&db, path));
        ASSERT_TRUE(OpenDatabase(&other, path));
        db.execute("Delete From GzVal Where TT='02'");
        addValue("02", "0001", 1, 101);
        addValue("02", "0002", 1, 201);
        SharedTable a(&db, "01");
        a.enter("0001:1=6000");
        a.enter("0002:2=22");
        saveTable(&other, "01", {"0001:1=7000"});
        messages.answer({Msg::IdNo});
        FaultHook::FailStatement(n);
        try {
            a.doc.save();
        } catch (const DatabaseError&) {
        }
        bLast = FaultHook::Clear();
        messages.answer({Msg::IdNo});
        try {
            a.doc.save();
        } catch (const DatabaseError&) {
        }
        Statement stmt =
            other.prepare("Select KNO,CAST(COL As INTEGER),My From GzVal Where TT='02' Order By 1,2");
        QStringList stored;
        while (stmt.step())
            stored.append(QStringLiteral("%1:%2=%3")
                              .arg(stmt.textValue(0))
                              .arg(stmt.longValue(1))
                              .arg(stmt.doubleValue(2)));
        EXPECT_EQ(stored, (QStringList{"0001:1=7000", "0001:5=200", "0002:1=201", "0002:2=22"}));
    }
}

// Each scenario: A opens its table, the other program changes the file, A
// saves and answers No to keeping what could not be stored. A value is only
// ever stored for an employee of the month, department and format it is
// stored under, never twice, and what A's save could not store is named; the
// rest is stored, and every table and the summary show it.
class GzEditDocSharedScenario : public GzEditDocSharedTest, public ::testing::WithParamInterface<Scenario>
{
};

TEST_P(GzEditDocSharedScenario, SaveNeverUndoesTheOtherProgramsChange)
{
    const Scenario& s = GetParam();
    if (s.bOrphan)
        addValue("02", "0007", 1, 5);
    SharedTable a(&db, "01");
    for (const QString& typing : s.typed)
        a.enter(typing);
    s.other(&other);
    messages.clear();
    messages.answer({Msg::IdNo});
    EXPECT_TRUE(a.doc.save());
    // All stored, the table is read again too: it showed the other
    // program's cells as they were before it wrote.
    EXPECT_EQ(
        messages.texts(),
        s.refused.isEmpty()
            ? QStringList{"工资表已被其他用户修改，您的修改均已存盘。\n\n工资表已按已存的数据重新读取。"}
            : QStringList{salaryRefusal(s.refused, s.bAsk, s.bStored, false, s.bItemsChanged)});
    EXPECT_EQ(count("Select Count(*) From GzVal v Where Not Exists (Select 1 From GzMen m Where "
                    "m.TT=v.TT And m.KNO=v.KNO And m.DW=v.DW And m.Fmt=v.FMT)"),
              0);
    EXPECT_EQ(count("Select Count(*) From (Select 1 From GzVal Group By TT,KNO,FMT,COL Having Count(*)>1)"),
              0);
    const QStringList stored = shownByTables();
    EXPECT_EQ(stored, s.stored);
    EXPECT_EQ(notAddingUp(stored), QStringList());
    EXPECT_EQ(summary(), sums(s.stored));
    EXPECT_EQ(a.shown(), stored.filter("@01="));
    EXPECT_FALSE(a.doc.isModified());
}

// Regression: cells the other program had stored just as they are typed
// here (both computed an item of today's date) were refused as changed by
// another user.
TEST_F(GzEditDocSharedTest, CellsTheOtherStoredAsTypedHereAreNoConflict)
{
    SharedTable a(&db, "01");
    for (const char* typing : {"0001:1=6000", "0002:1=", "0002:2=22"})
        a.enter(typing);
    saveTable(&other, "01", {"0001:1=6000", "0002:1=", "0002:4=40"});
    messages.clear();
    EXPECT_TRUE(a.doc.save());
    EXPECT_EQ(messages.texts(),
              QStringList{"工资表已被其他用户修改，您的修改均已存盘。\n\n工资表已按已存的数据重新读取。"});
    const QStringList stored = {"0001:1@01=6000", "0001:5@01=100", "0002:2@01=22", "0002:4@01=40",
                                "0003:1@02=301"};
    EXPECT_EQ(shownByTables(), stored);
    EXPECT_EQ(a.shown(), stored.filter("@01="));
    EXPECT_FALSE(a.doc.isModified());
}

// A save after writes the table read again without a word: another
// program's outside the table, or the table's other window in this program,
// which is no other user.
TEST_F(GzEditDocSharedTest, ASaveAfterWritesNotAnotherUsersOfTheTableIsSilent)
{
    struct Case
    {
        const char* name;
        bool bOtherProgram;
        const char* typed;  // by A
        const char* dept;   // of the other window
        const char* typing; // saved by the other window before A's save
        QStringList shown;  // A's table afterwards
    } cases[] = {{"another program, another department",
                  true,
                  "0001:2=12",
                  "02",
                  "0003:2=32",
                  {"0001:1@01=101", "0001:2@01=12", "0002:1@01=201"}},
                 {"this program, the same table",
                  false,
                  "0001:4=14",
                  "01",
                  "0002:2=22",
                  {"0001:1@01=101", "0001:2@01=12", "0001:4@01=14", "0002:1@01=201", "0002:2@01=22"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedTable a(&db, "01");
        a.enter(c.typed);
        saveTable(c.bOtherProgram ? &other : &db, c.dept, {c.typing});
        messages.clear();
        EXPECT_TRUE(a.doc.save());
        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(a.shown(), c.shown);
        EXPECT_FALSE(a.doc.isModified());
    }
}

const Scenario kScenarios[] = {
    {"Move",
     false,
     {"0002:1=2222", "0001:2=12"},
     [](Database* p) { moveTo(p, "02", "0002", "02"); },
     {"0002 乙：项目01"},
     false,
     {"0001:1@01=101", "0001:2@01=12", "0002:1@02=201", "0003:1@02=301"}},
    {"MoveThenTheSameCellInTheNewDepartment",
     false,
     {"0002:4=44"},
     [](Database* p) {
         moveTo(p, "02", "0002", "02");
         saveTable(p, "02", {"0002:4=45"});
     },
     {"0002 乙：项目04"},
     false,
     {"0001:1@01=101", "0002:1@02=201", "0002:4@02=45", "0003:1@02=301"},
     false},
    {"Delete",
     false,
     {"0006:1=600", "0001:2=12"},
     [](Database* p) { EXPECT_TRUE(GzMenRecord::Delete("02", "0006", p)); },
     {"0006 丁：项目01"},
     false,
     {"0001:1@01=101", "0001:2@01=12", "0002:1@01=201", "0003:1@02=301"}},
    {"CodeChange",
     false,
     {"0002:2=22", "0002:3=注"},
     [](Database* p) {
         GzMenRecord man;
         ASSERT_TRUE(man.Load("02", "0002", p));
         man.strCode = "0009";
         ASSERT_TRUE(man.Modify("0002", p));
     },
     {"0002 乙：项目02、项目03"},
     false,
     {"0001:1@01=101", "0003:1@02=301", "0009:1@01=201"},
     false},
    // Once the fault: the typing went under the item that took the number.
    {"ItemDeletedAndItsNumberGivenToAnother",
     false,
     {"0001:4=44", "0001:2=12"},
     [](Database* p) {
         ASSERT_TRUE((GzColRecord{"", "", "1", "", "", 0}).Delete("04", p));
         ASSERT_TRUE((GzColRecord{"04", "扣款", "1", "", "0", 0}).Insert(p));
     },
     {"0001 甲：项目02、项目04"},
     true, // the row's item 02 may stay typed; item 04 is another item's cell now
     {"0001:1@01=101", "0002:1@01=201", "0003:1@02=301"},
     false,
     true},
    // A freed row may go to the new item: a rename cannot be told from a
    // replacement, and is refused too.
    {"ItemRenamed",
     false,
     {"0001:2=12"},
     [](Database* p) {
         ASSERT_TRUE((GzColRecord{"02", "奖金", "1", "", "0", 0}).Modify("02", p));
     },
     {"0001 甲：项目02"},
     false,
     {"0001:1@01=101", "0002:1@01=201", "0003:1@02=301"},
     false,
     true},
    {"ItemTurnedText",
     false,
     {"0001:2=12"},
     [](Database* p) {
         ASSERT_TRUE((GzColRecord{"02", "项目02", "1", "", "0", 1}).Modify("02", p));
     },
     {"0001 甲：项目02"},
     false,
     {"0001:1@01=101", "0002:1@01=201", "0003:1@02=301"},
     false,
     true},
    {"CodeLength",
     false,
     {"0001:2=12"},
     [](Database* p) { ASSERT_TRUE(GzMenRecord::ChangeCodeLength(5, p)); },
     {"0001 甲：项目02"},
     false,
     {"00001:1@01=101", "00002:1@01=201", "00003:1@02=301"},
     false},
    {"MonthCopy",
     false,
     {"0001:1=111", "0001:2=12", "0002:4=44", "0006:1=600"},
     [](Database* p) {
         EXPECT_TRUE(GzMenRecord::Delete("01", "0006", p));
         moveTo(p, "01", "0002", "02");
         GzMonthCopy::Copy("01", "02", true, p);
     },
     {"0001 甲：项目01、项目02", "0002 乙：项目04", "0006 丁：项目01"},
     true,
     {"0001:1@01=91", "0002:1@02=191"},
     false},
    {"CarriedValues",
     false,
     {"0006:1=600", "0002:2=22"},
     [](Database* p) {
         GzValRecord::InsertAll("01", "1", {{"0006", "01", 1, 96, {}}}, p);
         GzMonthCopy::Copy("01", "02", true, p);
     },
     {"0006 丁：项目01"},
     true,
     {"0001:1@01=91", "0002:1@01=191", "0002:2@01=22", "0006:1@01=96"}},
    {"NewEmployeeOfAValueWithoutOne",
     true,
     {"0001:2=12"},
     [](Database* p) {
         ASSERT_TRUE((GzMenRecord{"0007", "01", "1", "戊", "", "02"}).Insert(p));
         saveTable(p, "01", {"0007:2=70"});
     },
     {},
     false,
     {"0001:1@01=101", "0001:2@01=12", "0002:1@01=201", "0003:1@02=301", "0007:1@01=5", "0007:2@01=70"}},
    {"SameCell",
     false,
     {"0001:1=103", "0002:2=22"},
     [](Database* p) { saveTable(p, "01", {"0001:1=102"}); },
     {"0001 甲：项目01"},
     true,
     {"0001:1@01=102", "0002:1@01=201", "0002:2@01=22", "0003:1@02=301"}},
    {"SameCellOfAComputedItem",
     false,
     {"0002:1=76000", "0001:1=6000"},
     [](Database* p) { saveTable(p, "01", {"0002:1=5000"}); },
     {"0002 乙：项目01"},
     true,
     {"0001:1@01=6000", "0001:5@01=100", "0002:1@01=5000", "0003:1@02=301"}},
    {"AnotherCellOfTheSameEmployee",
     false,
     {"0001:1=6000", "0001:2=12"},
     [](Database* p) { saveTable(p, "01", {"0001:2=20"}); },
     {"0001 甲：项目01、项目02"},
     true,
     {"0001:1@01=101", "0001:2@01=20", "0002:1@01=201", "0003:1@02=301"},
     false},
    {"AnotherCell",
     true,
     {"0002:2=22"},
     [](Database* p) { saveTable(p, "01", {"0001:2=20"}); },
     {},
     false,
     {"0001:1@01=101", "0001:2@01=20", "0002:1@01=201", "0002:2@01=22", "0003:1@02=301"}},
};

INSTANTIATE_TEST_SUITE_P(Programs, GzEditDocSharedScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });
