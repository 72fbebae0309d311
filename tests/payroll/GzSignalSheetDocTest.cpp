/*
 * Runs the yearly table of one employee, a row for each month, against a small payroll file and
 * compares whole columns as twelve texts. A test first writes employees and values through the
 * fixture, then constructs an OpenSheet, which stores the department as parameter, opens the
 * document and fills it in one go. Formula columns have to be in the stored template by then, so
 * the fixture helper opens a sheet of its own, appends them and saves. Message texts are recorded
 * by the fixture, which lets the tests tell a silent empty cell from a formula that failed.
 */
#include "PayrollFixture.h"

#include "forms/QkDocType.h"
#include "PayrollFunctionHost.h"
#include "payroll/GzSignalSheetDoc.h"

namespace {
// The annual table with the employees of the stored department narrowed to
// the codes given (all when none).
class ChosenSheet : public CGzSignalSheetDoc
{
public:
    QStringList m_codes;

protected:
    bool AskChoice(GzDwRecord& department, GzMenRecordArray& employees) override
    {
        // The base class has to run first: the filter works on the employee list it leaves behind.
        // When it returns false the opening is given up with the list untouched here.
        if (!CGzSignalSheetDoc::AskChoice(department, employees))
            return false;
        if (!m_codes.isEmpty())
            employees.removeIf([this](const GzMenRecord& man) { return !m_codes.contains(man.strCode); });
        return true;
    }
};

struct OpenSheet
{
    OpenSheet(Database* pDb, const QString& dept, const QStringList& codes = {}) : type(173, true)
    {
        type.m_arrParams = {dept};
        type.SaveParams(pDb, 0); // the year file stands in for the parameters file
        // The codes have to be set before BeginOpen, or the choice would be made with an empty
        // list and keep everyone.
        doc.m_codes = codes;
        doc.SetYear(2024);
        CQkDocEntry entry;
        bOpened = doc.BeginOpen(&type, entry, true, false, pDb, pDb);
        // Filling is skipped when the opening failed; tests check bOpened before they rely on
        // cells.
        if (bOpened)
            doc.FillData();
    }
    // The cells of a column by its caption, month by month.
    QStringList column(const QString& caption) const
    {
        // The position among the shown columns is what indexes a row's cells, while ShownIndex
        // leads from it to the template column with the caption. With equal captions the last one
        // wins.
        int nCol = -1;
        for (int c = 0; c < doc.ShownCols(); ++c)
            if (doc.Template().m_arrColumns[doc.ShownIndex()[c]].Caption() == caption)
                nCol = c;
        QStringList cells;
        for (const QStringList& row : doc.Rows())
            cells.append(nCol >= 0 ? row[nCol] : "?");
        return cells;
    }
    CQkDocType type;
    ChosenSheet doc;
    bool bOpened = false;
};

// Builds the expected column: twelve empty texts with the given months filled in. Months count
// from 1, so {2, "5"} sets texts[1]; a number outside 1 to 12 would index past the list.
QStringList months(std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList texts(12);
    for (const auto& [nMonth, text] : cells)
        texts[nMonth - 1] = text;
    return texts;
}
} // namespace

class GzSignalSheetDocTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addFormat("2");
        addDept("01");
        addDept("02");
        // Format 1 owns items 01 to 05 and format 2 owns item 06, so the tests can name an item
        // that is missing from an employee's format.
        for (const char* code : {"01", "02", "03", "04", "05"})
            addItem("1", code);
        addItem("2", "06", false, 1);
    }
    // Adds shown formula columns to the stored template; department 01 needs
    // an employee.
    void addFormulaColumns(const QList<std::pair<QString, QString>>& formulas)
    {
        OpenSheet s(&db, "01");
        // An ASSERT inside a helper returns from the helper alone; the calling test goes on, and
        // then fails on the missing column.
        ASSERT_TRUE(s.bOpened);
        // The columns are added to a copy and take effect through the stored template, when the
        // next sheet is opened.
        CQkFormTemplate stored = s.doc.Template();
        for (const auto& [caption, formula] : formulas) {
            CQkFormColumn column;
            column.Set(100, 510, 0, 2, {});
            column.BuildDefinition(caption, "NUMBER", "RIGHT", 1, formula, 0, 1);
            stored.m_arrColumns.append(column);
        }
        ASSERT_TRUE(stored.SaveColumns());
    }
};

TEST_F(GzSignalSheetDocTest, TwelveMonthsOfItemsAndFormulaColumns)
{
    addEmployee("01", "0001", "甲");
    addFormulaColumns({{"和", "#c01+#c02"},
                       {"段", "#c3:5"},
                       {"注", "/*说明*/#c1*2"},
                       {"后", "1:#c2+#c4"},
                       {"标", "1:2:#c1"}}); // its text carries a label of its own
    addEmployee("02", "0001", "甲");
    addValue("01", "0001", 1, 1000.5);
    addValue("01", "0001", 2, 200);
    addValue("01", "0001", 4, 4);
    addValue("02", "0001", 3, 3);
    addValue("02", "0001", 5, 0.333);
    OpenSheet s(&db, "01");
    ASSERT_TRUE(s.bOpened);
    ASSERT_EQ(s.doc.Rows().size(), 12);
    EXPECT_EQ(s.column("月份")[11], "12");
    // A month with no value shows an empty cell, not "0".
    EXPECT_EQ(s.column("项目01"), months({{1, "1000.5"}}));
    // 1000.5 + 200 in January; February has neither item, and the zero sum is shown empty.
    EXPECT_EQ(s.column("和"), months({{1, "1200.5"}}));
    // "#c3:5" adds items 3 to 5: January has just item 4, which is 4; February has 3 + 0.333 =
    // 3.333, shown with two decimals as 3.33.
    EXPECT_EQ(s.column("段"), months({{1, "4"}, {2, "3.33"}}));
    EXPECT_EQ(s.column("注"), months({{1, "2001"}}));
    // The leading "1:" is taken off before computing, leaving 200 + 4 = 204.
    EXPECT_EQ(s.column("后"), months({{1, "204"}}));
    // Only one label is taken off, so "2:#c1" remains; the column stays empty and, as the last
    // check shows, without a message.
    EXPECT_EQ(s.column("标"), months({}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

// A formula column fetches from the document's own file, the month left out
// being the row's.
TEST_F(GzSignalSheetDocTest, FormulaColumnsFetchFromTheFileInTheRowsMonth)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    addEmployee("02", "0001", "甲");
    addValue("01", "0001", 1, 10);
    addValue("01", "0002", 1, 20);
    addValue("02", "0001", 1, 5);
    // The named object lives until the test ends; an unnamed temporary would be gone at the
    // semicolon, before a formula is computed.
    const PayrollFunctionScope functions;
    addFormulaColumns(
        {{"部门", "gzb(\"01\",1)"}, {"一月", "gzb(\"01\",1,1)"}, {"本人", "gzz(\"0002\",1)"}, {"年", "#n"}});
    OpenSheet s(&db, "01");
    ASSERT_TRUE(s.bOpened);
    // January adds both employees of the department, 10 + 20 = 30; February has just the one value
    // of 5.
    EXPECT_EQ(s.column("部门"), months({{1, "30"}, {2, "5"}}));
    // With the month given as third argument, the same January sum stands in all twelve rows,
    // including months without an employee.
    QStringList january(12, "30");
    EXPECT_EQ(s.column("一月"), january);
    // The code in the formula decides whose value is fetched: the sheet shows 0001, yet the 20 is
    // that of 0002.
    EXPECT_EQ(s.column("本人"), months({{1, "20"}}));
    EXPECT_EQ(s.column("年"), QStringList(12, "2024"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

// A name with "/" from a file made before names refused it once split the
// column's text: its values stood in a text column.
TEST_F(GzSignalSheetDocTest, ItemNamedWithASlashKeepsItsNumberColumn)
{
    db.execute("Update gzCol Set NA='应发/合计' Where FMT='1' And KNO='01'");
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 100.5);
    OpenSheet s(&db, "01");
    ASSERT_TRUE(s.bOpened);
    // The stored "/" comes back as the full-width "／" in the caption, and the value still lands in
    // its own column.
    EXPECT_EQ(s.column("应发／合计"), months({{1, "100.5"}}));
    const int nCol = s.doc.FindColumn(101);
    ASSERT_GE(nCol, 0);
    EXPECT_EQ(s.doc.Types().value(nCol), "NUMBER");
}

TEST_F(GzSignalSheetDocTest, EmployeeWhoChangedDepartmentShowsEveryMonth)
{
    addEmployee("01", "0001", "甲", "01");
    addEmployee("02", "0001", "甲", "02");
    addValue("01", "0001", 1, 10, "01");
    addValue("02", "0001", 1, 20, "02");
    OpenSheet s(&db, "01");
    ASSERT_TRUE(s.bOpened);
    // The department opened is 01, but February's 20 was earned in 02: the department selects the
    // person, not the months shown.
    EXPECT_EQ(s.column("项目01"), months({{1, "10"}, {2, "20"}}));
    // Item 06 is format 2's, not his.
    EXPECT_EQ(s.doc.FindShownColumn(6), -1);
}

TEST_F(GzSignalSheetDocTest, DepartmentListsEveryoneOnceUnderHisLatestNameThere)
{
    addEmployee("01", "0002", "乙", "01");
    addEmployee("01", "0001", "甲", "02");
    addEmployee("02", "0001", "甲", "01");
    addEmployee("03", "0003", "丙", "02");
    addEmployee("04", "0003", "丙", "01");
    addEmployee("05", "0001", "甲", "02"); // a later month in another department does not count
    OpenSheet s(&db, "01");
    ASSERT_TRUE(s.bOpened);
    QStringList people;
    for (const GzMenRecord& man : s.doc.Employees())
        people.append(man.strCode + man.strName + man.strMonth);
    // Each text is code, name and the month of the record kept. 0001 is in department 01 in month
    // 02, so the record of month 05 elsewhere is passed over. The list runs by code, although 0002
    // was added first.
    EXPECT_EQ(people, (QStringList{"0001甲02", "0002乙01", "0003丙04"}));
}

TEST_F(GzSignalSheetDocTest, PreviousAndNextFollowTheChosenEmployees)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    addValue("01", "0002", 1, 5);
    {
        OpenSheet one(&db, "01", {"0002"});
        ASSERT_TRUE(one.bOpened);
        // Narrowed to one employee, the sheet has no neighbours, although the department has two.
        EXPECT_FALSE(one.doc.CanMovePrevious());
        EXPECT_FALSE(one.doc.CanMoveNext());
        EXPECT_EQ(one.column("项目01"), months({{1, "5"}}));
    }
    OpenSheet two(&db, "01");
    EXPECT_FALSE(two.doc.CanMovePrevious());
    EXPECT_TRUE(two.doc.CanMoveNext());
    // One step leads from 0001 to 0002, the last of the two, so both answers turn round.
    two.doc.MoveEmployee(1);
    EXPECT_TRUE(two.doc.CanMovePrevious());
    EXPECT_FALSE(two.doc.CanMoveNext());
}

// The month column is shown at every opening; only a template without one
// leaves it out.
TEST_F(GzSignalSheetDocTest, TemplateWithoutMonthColumnLeavesOneEmptyRow)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 5);
    {
        OpenSheet s(&db, "01");
        // removeFirst below relies on the month column standing first; this check stops the test
        // if another column would be removed instead.
        ASSERT_EQ(s.doc.Template().m_arrColumns[0].KindCode(), CGzSignalSheetDoc::KIND_MONTH);
        CQkFormTemplate stored = s.doc.Template();
        stored.m_arrColumns.removeFirst();
        ASSERT_TRUE(stored.SaveColumns());
    }
    OpenSheet s(&db, "01");
    ASSERT_TRUE(s.bOpened);
    // Without the month column there is one row instead of twelve, and January's 5 does not appear
    // in it.
    ASSERT_EQ(s.doc.Rows().size(), 1);
    EXPECT_EQ(s.doc.Rows()[0].join(QString()), "");
}

TEST_F(GzSignalSheetDocTest, FailingFormulaStopsWithItsMessageKeepingTheValues)
{
    addEmployee("01", "0001", "甲");
    // Format 1 ends at item 05, so "#c07" names an item it lacks.
    addFormulaColumns({{"坏", "#c01+#c07"}});
    addValue("01", "0001", 1, 5);
    // The reply has to be ready before the sheet is opened, since filling the document raises the
    // message.
    messages.answer({Msg::IdOk});
    OpenSheet s(&db, "01");
    ASSERT_TRUE(s.bOpened);
    // One message for twelve rows: the computation ends at the first failure and is not repeated
    // for each month.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(s.column("项目01"), months({{1, "5"}}));
    EXPECT_EQ(s.column("坏"), months({}));
}

// "#s" (a column's total) and "#dw" (the row's department) are the salary
// table's: one employee's year has neither, so a formula column naming them
// is told so, as one naming an item beyond the format's.
TEST_F(GzSignalSheetDocTest, FormulaNamingTotalsOrDepartmentStopsWithTheVariableError)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 5);
    const struct
    {
        const char* formula;
        const char* message;
    } cases[] = {{"#c1+#s1", "#s1：变量名出错！"},
                 {"#c1+#s01:2", "#s1：变量名出错！"},
                 {"#dw+\"1\"", "#dw：变量名出错！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // The template stored by the previous case still holds its failing column, so it is
        // deleted before the next formula is added.
        CQkFormTemplate::Delete(173, 1, &db);
        addFormulaColumns({{"栏", c.formula}});
        // The previous case's message is still recorded and would spoil the exact comparison
        // below.
        messages.clear();
        messages.answer({Msg::IdOk});
        OpenSheet s(&db, "01");
        ASSERT_TRUE(s.bOpened);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(s.column("项目01"), months({{1, "5"}}));
        EXPECT_EQ(s.column("栏"), months({}));
    }
}
