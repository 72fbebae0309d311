#include "PayrollFixture.h"

#include "forms/QkDocType.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzMonthSpan.h"
#include "platform/FaultHook.h"

namespace {
// A salary table of one type opened on the fixture's file, with the choice
// given as the stored parameters.
struct OpenTable
{
    OpenTable(Database* pDb, const QStringList& params, int nFlag = 145) : type(nFlag, false)
    {
        type.m_arrParams = params;
        type.SaveParams(pDb, 0); // the year file stands in for the parameters file
        doc.SetYear(2024);
        CQkDocEntry entry;
        EXPECT_TRUE(doc.BeginOpen(&type, entry, true, false, pDb, pDb));
        doc.FillData();
    }
    int col(int nKind) const { return doc.FindShownColumn(nKind); }
    QString cell(int nRow, int nKind) const { return doc.CellText(nRow, col(nKind)); }
    void set(int nRow, int nKind, const QString& text) { doc.SetCell(nRow, col(nKind), "TEXT", text); }

    CQkDocType type;
    CGzEditDoc doc;
};
} // namespace

class GzEditDocTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addDept("01");
        addDept("02");
        addDept("03");
        addItem("1", "01");
        addItem("1", "02");
        addItem("1", "03", false, 1);
    }
    // Values as "code:item=amount" or "code:item=text", sorted.
    QStringList stored(const QString& month = "01")
    {
        GzValRecordArray values;
        GzValRecord::LoadMonth(month, {}, {}, values, &db);
        QStringList out;
        for (const GzValRecord& v : values)
            out.append(QStringLiteral("%1:%2=%3")
                           .arg(v.strCode)
                           .arg(v.nCol)
                           .arg(v.strSy.isEmpty() ? QString::number(v.dMy) : v.strSy));
        out.sort();
        return out;
    }
};

TEST_F(GzEditDocTest, LoadsEmployeesOfChosenDepartmentsInCodeOrder)
{
    addEmployee("01", "0003", "丙", "03");
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "02");
    addValue("01", "0003", 1, 1234.5, "03");
    addValue("01", "0001", 2, 0.125, "01");
    OpenTable t(&db, {"01", "1", "01", "03"});
    ASSERT_EQ(t.doc.Rows().size(), 2);
    EXPECT_EQ(t.cell(0, 97), "0001");
    EXPECT_EQ(t.cell(1, 97), "0003");
    EXPECT_EQ(t.cell(1, 1), "1234.5");
    EXPECT_EQ(t.cell(0, 2), "0.13");
    EXPECT_EQ(t.doc.DepartmentName(), "");
    // No name column shown: the name rides behind the shown cells, then the department.
    EXPECT_EQ(t.col(98), -1);
    EXPECT_EQ(t.doc.CellText(1, t.doc.ShownCols()), "丙");
    EXPECT_EQ(t.doc.EmployeeName(1), "丙");
    EXPECT_EQ(t.doc.CellText(1, t.doc.ShownCols() + 1), "03");
}

// Showing every employee of the month, the table still reads only the
// chosen departments' values, their codes compared as the file compares them
// (without the case of ASCII letters).
TEST_F(GzEditDocTest, WholeMonthLoadsTheChosenDepartmentsValuesOnly)
{
    addDept("A1");
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "A1");
    addValue("01", "0001", 1, 10, "01");
    addValue("01", "0001", 2, 20, "03");
    addValue("01", "0002", 1, 30, "a1");
    addValue("01", "0002", 2, 40, "A1");
    db.execute("Update GzVal Set DW=Null Where KNO='0002' And COL='02'");
    OpenTable t(&db, {"01", "1", "01", "A1"});
    ASSERT_EQ(t.doc.Rows().size(), 2);
    EXPECT_EQ((QStringList{t.cell(0, 1), t.cell(0, 2), t.cell(1, 1), t.cell(1, 2)}),
              (QStringList{"10", "", "30", ""}));
}

// The whole month's values are read without their departments only where
// every value of the month lies in a shown department; one anywhere else in
// the order of department codes, or in another format, is still left out.
TEST_F(GzEditDocTest, WholeMonthLeavesOutEveryValueOfAnotherDepartment)
{
    struct Case
    {
        const char* name;
        QString dept;   // of employee 0002's item 2, "" for none
        QString format; // of one more value of 0002's item 1
        QStringList expected;
    };
    const Case cases[] = {
        {"all shown, in either case", "a1", "1", {"10", "30", "40"}},
        {"before every shown one", "00", "1", {"10", "30", ""}},
        {"between the shown ones", "02", "1", {"10", "30", ""}},
        {"after every shown one", "ZZ", "1", {"10", "30", ""}},
        {"none", "", "1", {"10", "30", ""}},
        {"in another format", "A1", "2", {"10", "30", "40"}},
    };
    addDept("A1");
    addFormat("2");
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "A1");
    addEmployee("02", "0003", "丙", "03"); // another month's departments do not count
    addValue("02", "0003", 1, 50, "03");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("Delete From GzVal Where TT='01'");
        addValue("01", "0001", 1, 10, "01");
        addValue("01", "0002", 1, 30, "A1");
        addValue("01", "0002", 2, 40, c.dept.isEmpty() ? "A1" : c.dept);
        if (c.dept.isEmpty())
            db.execute("Update GzVal Set DW=Null Where TT='01' And KNO='0002' And COL='02'");
        if (c.format != "1")
            addValue("01", "0002", 1, 60, "ZZ", c.format);
        OpenTable t(&db, {"01", "1", "01", "A1"});
        ASSERT_EQ(t.doc.Rows().size(), 2);
        EXPECT_EQ((QStringList{t.cell(0, 1), t.cell(1, 1), t.cell(1, 2)}), c.expected);
    }
}

// The whole month reads the same in its span, in rowid order, as through the
// index where other months' values lie among its own: its format compared
// without the case of letters, another format's values left out.
TEST_F(GzEditDocTest, WholeMonthReadsTheSameInItsSpanAsThroughTheIndex)
{
    addFormat("A");
    addItem("A", "01");
    addItem("A", "02");
    addEmployee("01", "0001", "甲", "01", "A");
    addEmployee("01", "0002", "乙", "01", "A");
    addEmployee("01", "0003", "丙", "01", "1");
    for (const bool bInterleaved : {false, true}) {
        SCOPED_TRACE(bInterleaved ? "interleaved" : "in its span");
        db.execute("Delete From GzVal");
        const auto add = [&](const QString& code, int nCol, double value, const QString& format) {
            addValue("01", code, nCol, value, "01", format);
            if (bInterleaved)
                addValue("02", code, nCol, value + 1, "01", format);
        };
        add("0001", 1, 10, "a");
        add("0001", 2, 20, "A");
        add("0003", 1, 99, "1");
        add("0002", 2, 40, "A");
        add("0002", 1, 30, "A");
        ASSERT_EQ(GzMonthSpan::Find(&db, "01").has_value(), !bInterleaved);
        OpenTable t(&db, {"01", "A", "01"});
        ASSERT_EQ(t.doc.Rows().size(), 2);
        EXPECT_EQ((QStringList{t.cell(0, 1), t.cell(0, 2), t.cell(1, 1), t.cell(1, 2)}),
                  (QStringList{"10", "20", "30", "40"}));
    }
}

// A month without employees opens with one empty row, whose cells take
// amounts and texts like any other.
TEST_F(GzEditDocTest, TableWithoutEmployeesHasOneEmptyRow)
{
    OpenTable t(&db, {"01", "1", "01"});
    ASSERT_EQ(t.doc.Rows().size(), 1);
    EXPECT_EQ(t.cell(0, 1), "");
    t.set(0, 1, "12.5");
    t.set(0, 3, "备注");
    EXPECT_EQ(t.doc.CellNumber(0, t.col(1)), 12.5);
    EXPECT_EQ(t.cell(0, 3), "备注");
}

TEST_F(GzEditDocTest, SaveStoresWhatTheCellsHold)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    OpenTable t(&db, {"01", "1", "01"});
    EXPECT_EQ(t.doc.DepartmentName(), "部门01");
    t.set(0, 1, "0.0004");
    t.set(1, 1, "-0.001");
    t.set(0, 2, "1,200.50");
    t.set(0, 3, QString(45, u'x'));
    t.set(1, 3, QString(39, u'x') + "中文"); // byte 40 would split 中
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:2=1200.5", "0001:3=" + QString(40, u'x'), "0002:1=-0.001",
                                     "0002:3=" + QString(39, u'x')}));
    OpenTable again(&db, {"01", "1", "01"});
    EXPECT_EQ(again.cell(0, 2), "1200.5");
}

TEST_F(GzEditDocTest, SaveKeepsValuesOfHiddenItemsOtherDepartmentsAndMonths)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙", "02");
    addEmployee("02", "0001", "甲");
    addValue("01", "0001", 1, 10);
    addValue("01", "0001", 2, 20);
    addValue("01", "0002", 2, 30, "02");
    addValue("02", "0001", 2, 40);
    {
        OpenTable t(&db, {"01", "1", "01"});
        CQkFormTemplate stored = t.doc.Template();
        stored.m_arrColumns[t.doc.FindColumn(1)].nType = 1; // hide item 01
        ASSERT_TRUE(stored.SaveColumns());
    }
    OpenTable t(&db, {"01", "1", "01"});
    EXPECT_EQ(t.col(1), -1);
    t.set(0, 2, "");
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:1=10", "0002:2=30"}));
    EXPECT_EQ(stored("02"), (QStringList{"0001:2=40"}));
}

// The save replaces the shown items of every chosen department at once:
// not a hidden item's values, not an unchosen department's or format's.
TEST_F(GzEditDocTest, SaveReplacesShownItemsOfChosenDepartmentsOnly)
{
    addFormat("2");
    addItem("2", "02");
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙", "02");
    addEmployee("01", "0003", "丙", "03");
    for (const QString dept : {"01", "02", "03"}) {
        const QString code = "000" + dept.right(1);
        addValue("01", code, 1, 10, dept);
        addValue("01", code, 2, 20, dept);
    }
    addValue("01", "0001", 2, 50, "01", "2");
    {
        OpenTable t(&db, {"01", "1", "01", "03"});
        CQkFormTemplate stored = t.doc.Template();
        stored.m_arrColumns[t.doc.FindColumn(1)].nType = 1; // hide item 01
        ASSERT_TRUE(stored.SaveColumns());
    }
    OpenTable t(&db, {"01", "1", "01", "03"});
    t.set(0, 2, "");
    t.set(1, 2, "33");
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(),
              (QStringList{"0001:1=10", "0001:2=50", "0002:1=10", "0002:2=20", "0003:1=10", "0003:2=33"}));
}

// A changed value is stored under the employee's department, also where it
// was loaded under another one (he moved) or under another case of the same
// code, and a changed amount with no text even where its text was null (a
// file from before text items); an unchanged value keeps what it has.
TEST_F(GzEditDocTest, SaveWritesTheEmployeesDepartmentWithAChangedValue)
{
    addDept("A1");
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "A1");
    addValue("01", "0001", 1, 10, "02");
    addValue("01", "0001", 2, 20, "01");
    addValue("01", "0002", 1, 30, "a1");
    addValue("01", "0002", 2, 40, "02");
    db.execute("Insert Into GzVal (TT,KNO,DW,FMT,COL,My,Sy) "
               "Values ('01','0001','02','1','03',0,'旧'),('01','0002','A1','1','03',0,'旧')");
    db.execute("Update GzVal Set Sy=Null Where KNO='0001' And COL='02'");
    OpenTable t(&db, {"01", "1", "01", "02", "A1"});
    ASSERT_EQ(t.doc.Rows().size(), 2);
    t.set(0, 1, "11");
    t.set(0, 2, "21");
    t.set(1, 1, "31");
    t.set(0, 3, "新");
    t.set(1, 3, "新");
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(),
              (QStringList{"0001:1=11", "0001:2=21", "0001:3=新", "0002:1=31", "0002:2=40", "0002:3=新"}));
    Statement stmt = db.prepare("Select KNO||':'||COL||'='||DW||quote(Sy) From GzVal Order By KNO,COL");
    QStringList rows;
    while (stmt.step())
        rows.append(stmt.textValue(0));
    EXPECT_EQ(rows, (QStringList{"0001:01=01''", "0001:02=01''", "0001:03=01'新'", "0002:01=A1''",
                                 "0002:02=02''", "0002:03=A1'新'"}));
}

// An old file can hold one value twice, here under two departments of the
// table: a change reaches both rows, or the other could read back as the value.
TEST_F(GzEditDocTest, SaveChangesEveryRowOfAValueHeldTwice)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 10);
    addValue("01", "0001", 1, 10, "02");
    OpenTable t(&db, {"01", "1", "01", "02"});
    t.set(0, 1, "11");
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:1=11", "0001:1=11"}));
}

TEST_F(GzEditDocTest, QueryTypeRefusesToSave)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 10);
    OpenTable t(&db, {"01", "1", "01"}, 146);
    t.set(0, 1, "99");
    messages.answer({Msg::IdOk});
    EXPECT_TRUE(t.doc.save());
    EXPECT_EQ(messages.texts(), QStringList{"该文档是只读的，不能存盘！"});
    EXPECT_EQ(stored(), QStringList{"0001:1=10"});
}

// A failing insert used to leave the month without its deleted values.
TEST_F(GzEditDocTest, FailedSaveLeavesStoredMonthAndKeepsDocumentModified)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 10);
    OpenTable t(&db, {"01", "1", "01"});
    t.set(0, 1, "25");
    t.set(0, 3, "备注");
    db.execute("Create Trigger refuse Before Insert On GzVal When NEW.COL='03' "
               "Begin Select Raise(Abort, 'refused'); End");
    t.doc.setModified(true);
    messages.answer({Msg::IdOk});
    EXPECT_FALSE(t.doc.save());
    EXPECT_TRUE(t.doc.isModified());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("工资表存盘失败"));
    EXPECT_EQ(stored(), QStringList{"0001:1=10"});
}

// The scale and "最多保留" of an item column only change what a read-only
// table shows, never the amounts an editing table stores.
TEST_F(GzEditDocTest, ColumnScaleNeverChangesStoredAmounts)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 1234.56);
    {
        OpenTable t(&db, {"01", "1", "01"});
        CQkFormTemplate stored = t.doc.Template();
        CQkFormColumn& column = stored.m_arrColumns[t.doc.FindColumn(1)];
        column.nMore = 0;
        column.sFormula = "项目01/NUMBER/RIGHT/0/2/";
        ASSERT_TRUE(stored.SaveColumns());
    }
    const QStringList before = stored();
    for (int i = 0; i < 2; ++i) {
        OpenTable t(&db, {"01", "1", "01"});
        ASSERT_TRUE(t.doc.save());
    }
    EXPECT_EQ(stored(), before);
}

namespace {
// GzVal's rows as stored, each with its rowid and the amount in full.
QStringList rawValues(Database* pDb)
{
    Statement stmt = pDb->prepare("Select rowid,TT,KNO,DW,FMT,COL,quote(My),Sy From GzVal Order By rowid");
    QStringList rows;
    while (stmt.step()) {
        QStringList cells;
        for (int i = 0; i < stmt.columnCount(); ++i)
            cells.append(stmt.value(i).toString());
        rows.append(cells.join('|'));
    }
    return rows;
}

// Saves; true when no statement that writes ran.
bool savesWithoutWriting(CGzEditDoc& doc)
{
    FaultHook::FailStatement(1, FaultHook::Runs::Writing);
    const bool bSaved = doc.save();
    return FaultHook::Clear() && bSaved;
}
} // namespace

// Amounts are held as stored: an amount with more decimals than the cell
// shows survives open and save, and a save touches only the cells that
// changed.
TEST_F(GzEditDocTest, SaveWritesOnlyWhatDiffers)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    addValue("01", "0001", 1, 1234.5678);
    addValue("01", "0001", 2, 20);
    addValue("01", "0002", 1, 10);
    addValue("01", "0002", 2, 0.0004);
    const QStringList before = rawValues(&db);
    OpenTable t(&db, {"01", "1", "01"});
    EXPECT_EQ(t.cell(0, 1), "1234.57");
    EXPECT_TRUE(savesWithoutWriting(t.doc));
    EXPECT_EQ(rawValues(&db), before);

    t.set(0, 2, "");
    t.set(1, 1, "11");
    t.set(0, 3, "备注");
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:1=1234.57", "0001:3=备注", "0002:1=11", "0002:2=0.0004"}));
    const QStringList after = rawValues(&db);
    EXPECT_EQ(after.first(), before.first()); // 0001's item 1, untouched
    EXPECT_EQ(after[2], before[3]);           // 0002's item 2, untouched
    EXPECT_TRUE(savesWithoutWriting(t.doc));
    EXPECT_EQ(rawValues(&db), after);
}

// Esc and undo give a cell back its shown text: that is the stored amount,
// with the decimals the cell does not show, and nothing to save.
TEST_F(GzEditDocTest, TheStoredAmountsOwnTextKeepsItsHiddenDecimals)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 1234.5678);
    OpenTable t(&db, {"01", "1", "01"});
    t.set(0, 1, "1234.571");
    t.set(0, 1, "1234.57");
    EXPECT_EQ(t.doc.CellNumber(0, t.col(1)), 1234.5678);
    EXPECT_TRUE(savesWithoutWriting(t.doc));

    t.set(0, 1, "1234.58");
    ASSERT_TRUE(t.doc.save());
    t.set(0, 1, "1234.57");
    EXPECT_EQ(t.doc.CellNumber(0, t.col(1)), 1234.57);
}

// Two programs on one year file: the second save keeps what the first one
// saved in other cells, and where both changed the same value of an employee
// it stores none of that employee's changes and says so, staying modified
// with the typing kept.
TEST_F(GzEditDocTest, SecondSaveNeverOverwritesTheFirst)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    addValue("01", "0001", 1, 10);
    addValue("01", "0001", 2, 20);
    addValue("01", "0002", 1, 30);
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, db.path()));
    OpenTable a(&db, {"01", "1", "01"});
    OpenTable b(&other, {"01", "1", "01"});
    a.set(0, 1, "11");
    a.set(1, 2, "7");
    a.set(1, 3, "甲改");
    ASSERT_TRUE(a.doc.save());

    b.set(0, 1, "12");   // changed by both
    b.set(1, 2, "8");    // added by both
    b.set(1, 3, "乙改"); // a text added by both
    b.set(0, 2, "21");   // changed by b only
    b.set(1, 1, "");     // removed by b only
    b.doc.setModified(true);
    messages.answer({Msg::IdYes});
    EXPECT_FALSE(b.doc.save());
    EXPECT_EQ(messages.texts(),
              QStringList{salaryRefusal({"0001 甲：项目01、项目02", "0002 乙：项目01、项目02、项目03"}, true,
                                        false)});
    EXPECT_TRUE(b.doc.isModified());
    EXPECT_EQ(stored(), (QStringList{"0001:1=11", "0001:2=20", "0002:1=30", "0002:2=7", "0002:3=甲改"}));

    OpenTable again(&other, {"01", "1", "01"});
    again.set(0, 1, "13");
    ASSERT_TRUE(again.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:1=13", "0001:2=20", "0002:1=30", "0002:2=7", "0002:3=甲改"}));
}

// Two tables on one connection: the second one's empty cells may have been
// filled by the first, which it must find as a second program's change,
// while its other new values are stored; read again, it writes where the
// file now is known.
TEST_F(GzEditDocTest, SecondTableOnTheSameConnectionFindsTheFirstsNewValues)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    OpenTable a(&db, {"01", "1", "01"});
    OpenTable b(&db, {"01", "1", "01"});
    a.set(0, 1, "11");
    ASSERT_TRUE(a.doc.save());
    b.set(0, 1, "12"); // added by both
    b.set(1, 2, "22"); // added by b only
    messages.answer({Msg::IdNo});
    EXPECT_TRUE(b.doc.save());
    EXPECT_EQ(messages.texts(), QStringList{salaryRefusal({"0001 甲：项目01"})});
    EXPECT_EQ(stored(), (QStringList{"0001:1=11", "0002:2=22"}));
    EXPECT_EQ(b.cell(0, 1), "11"); // read again, without the typing refused
    b.set(1, 1, "33");
    ASSERT_TRUE(b.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:1=11", "0002:1=33", "0002:2=22"}));
}

// A value is written in the row it was read from; where another program has
// moved it to another row, it is found there, and where another value has
// taken its row since, that value is left alone.
TEST_F(GzEditDocTest, SaveFindsAValueThatLeftTheRowItWasReadFrom)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    addValue("01", "0001", 1, 10);
    addValue("01", "0002", 1, 30);
    OpenTable t(&db, {"01", "1", "01"});
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, db.path()));
    // 0002's row, the last one, is taken by a new value of 0001 ...
    other.execute("Delete From GzVal Where KNO='0002'");
    other.execute("Insert Into GzVal (TT,KNO,DW,FMT,COL,My,Sy) Values ('01','0001','01','1','02',30,'')");
    // ... and 0001's item 1 moves to a new row.
    other.execute("Update GzVal Set TT='99' Where KNO='0001' And COL='01'");
    other.execute("Insert Into GzVal Select '01',KNO,DW,FMT,COL,My,Sy From GzVal Where TT='99'");
    other.execute("Delete From GzVal Where TT='99'");
    t.set(0, 1, "11");
    t.set(1, 1, "31");
    messages.answer({Msg::IdNo});
    EXPECT_TRUE(t.doc.save());
    EXPECT_EQ(messages.texts(), QStringList{salaryRefusal({"0002 乙：项目01"})});
    EXPECT_EQ(stored(), (QStringList{"0001:1=11", "0001:2=30"}));
}
