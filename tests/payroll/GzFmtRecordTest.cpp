/*
 * These tests check that a salary format's code stays consistent across the tables that hold it
 * when the format is inserted, renamed, renumbered or deleted. SetUp gives two formats one row of
 * each dependent kind, so expected counts are either 1 or a multiple of the number of form types.
 * A test then calls a GzFmtRecord method and compares messages, row counts or whole dumps taken
 * before the call. Refused and failed changes must leave the dump identical.
 */
#include "PayrollFixture.h"

#include "forms/QkFormTemplate.h"
#include "payroll/PayrollSql.h"

namespace {
QList<int> formatFlags()
{
    // Storing and counting share this list, so its size is the number of templates expected per
    // format.
    QList<int> flags(PAYROLL_FORM_FLAGS.begin(), PAYROLL_FORM_FLAGS.end());
    flags.append(PAY_SLIP_FORM_FLAG);
    return flags;
}
} // namespace

// Formats 2 and 3 with an item, an employee and a value each, and a
// template with page settings for each format in every payroll type and the
// pay slips.
class FormatTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addDept("01");
        for (const char* f : {"2", "3"}) {
            addFormat(f);
            addItem(f, "01");
            addEmployee("01", QString("000") + f, QString("员工") + f, "01", f);
            addValue("01", QString("000") + f, 1, 10, "01", f);
            for (int nFlag : formatFlags())
                storeTemplate(nFlag, QString(f).toInt());
        }
    }

    // The function returns void because ASSERT_TRUE can only leave a void function; a failure ends
    // this call, not the loop in SetUp.
    void storeTemplate(int nFlag, int nForm)
    {
        CQkFormTemplate t;
        t.SetKey(&db, nFlag, nForm);
        // The name keeps the number the template was stored under, so a moved template can still
        // be told from one kept under the new number.
        t.sFna = QString("模板%1").arg(nForm);
        CQkFormColumn column;
        column.Set(101, 1010, 0, 2, "项目01/NUMBER/RIGHT/0/0/");
        t.m_arrColumns = {column};
        ASSERT_TRUE(t.Save());
        CQkPageSet set;
        set.m_arrWidths = {12};
        ASSERT_TRUE(set.Save(&db, nFlag, QString::number(nForm)));
    }

    int templates(int nForm) { return count("Select Count(*) From QkFormList Where nForm=?", {nForm}); }
};

TEST_F(FormatTest, RenumberingOntoAnExistingCodeChangesNothing)
{
    addFormat("5");
    const QStringList before = dumpAll();
    // The record holds the new code and name, while the argument is the code the format has now.
    EXPECT_FALSE((GzFmtRecord{"5", "改"}).Modify("2", &db));
    EXPECT_EQ(messages.texts(), QStringList({"格式号重复,修改失败!"}));
    EXPECT_EQ(messages.flags().value(0), unsigned(Msg::IconError));
    EXPECT_EQ(dumpAll(), before);
}

TEST_F(FormatTest, RenumberingCarriesTheCodeIntoItemsPeopleValuesAndTemplates)
{
    ASSERT_TRUE((GzFmtRecord{"5", "新格式"}).Modify("2", &db));
    EXPECT_TRUE(messages.texts().isEmpty());
    for (const char* table : {"gzCol", "GzMen", "GzVal"}) {
        SCOPED_TRACE(table);
        // SetUp stored one row per format in each table, so the 1 proves that the row arrived and
        // the 0 below that no copy stayed.
        EXPECT_EQ(count(QString("Select Count(*) From %1 Where FMT='5'").arg(table)), 1);
        EXPECT_EQ(count(QString("Select Count(*) From %1 Where FMT='2'").arg(table)), 0);
    }
    const int nTypes = int(formatFlags().size());
    EXPECT_EQ(templates(2), 0);
    EXPECT_EQ(templates(5), nTypes);
    EXPECT_EQ(templates(3), nTypes);
    EXPECT_EQ(count("Select Count(*) From QkFormFormula Where nForm=5"), nTypes);
    EXPECT_EQ(count("Select Count(*) From FIELDWIDTH Where Trim(SFIELDMODE)='5'"), nTypes);
    EXPECT_EQ(count("Select Count(*) From QKFONT Where Trim(sFieldMode)='5'"), 4 * nTypes);
    // The QKPAGESET rows are expected to stay under 2, while the widths and fonts are found under
    // 5.
    EXPECT_EQ(count("Select Count(*) From QKPAGESET Where Trim(sFieldMode)='2'"), nTypes);
    EXPECT_EQ(count("Select Count(*) From QKPAGESET Where Trim(sFieldMode)='5'"), 0);
}

// Templates kept under the new number from the year the file was made from
// give way to the format's own: both under one number made one broken table.
TEST_F(FormatTest, RenumberingOntoKeptTemplatesReplacesThem)
{
    // The kept set differs in shape from SetUp's: two columns and two widths instead of one, plus
    // a top word and a head note, so leftovers show in the counts below.
    for (int nFlag : formatFlags()) {
        CQkFormTemplate kept;
        kept.SetKey(&db, nFlag, 5);
        kept.sFna = "去年的";
        CQkFormColumn column;
        column.Set(107, 1010, 0, 2, "去年的/NUMBER/RIGHT/0/0/");
        kept.m_arrColumns = {column, column};
        CQkFormTopWord word;
        word.Set(1, 1, 2, 1, "去年的");
        kept.m_arrTopWords = {word};
        CQkFormHeadNote note;
        note.Set(0, 0, 0, 1, 0, "去年的", "去年的");
        kept.m_arrNotes = {note};
        ASSERT_TRUE(kept.Save());
        CQkPageSet set;
        set.m_arrWidths = {34, 56};
        ASSERT_TRUE(set.Save(&db, nFlag, "5"));
    }
    ASSERT_TRUE((GzFmtRecord{"5", "新格式"}).Modify("2", &db));
    const int nTypes = int(formatFlags().size());
    // The first row counts format 2's templates by name and the second counts all under 5; equal
    // numbers mean no kept one survived beside them.
    const std::pair<const char*, int> rows[] = {
        {"QkFormList Where nForm=5 And sFna='模板2'", nTypes},
        {"QkFormList Where nForm=5", nTypes},
        {"QkFormFormula Where nForm=5", nTypes},
        {"QkFormTopWord Where nForm=5", 0},
        {"QkFormHeadNote Where nForm=5", 0},
        {"FIELDWIDTH Where Trim(SFIELDMODE)='5'", nTypes},
        {"QKFONT Where Trim(SFIELDMODE)='5'", 4 * nTypes},
    };
    for (const auto& [where, expected] : rows)
        EXPECT_EQ(count(QString("Select Count(*) From ") + where), expected) << where;
}

TEST_F(FormatTest, RenamingKeepsEverythingElse)
{
    const QStringList before = dump("QkFormList") + dump("GzVal") + dump("gzCol");
    // Old and new code are both 2, so the format's own row must not count as a duplicate.
    ASSERT_TRUE((GzFmtRecord{"2", "新名"}).Modify("2", &db));
    GzFmtRecord f;
    ASSERT_TRUE(f.Load("2", &db));
    EXPECT_EQ(f.strName, "新名");
    EXPECT_EQ(dump("QkFormList") + dump("GzVal") + dump("gzCol"), before);
}

// Regression: the carries ran after the commit, so a failing one left
// items, people and values pointing at a code that no longer existed.
TEST_F(FormatTest, FailingCarryRollsTheWholeChangeBack)
{
    // The trigger makes the carry into GzVal fail inside Modify.
    db.execute(
        "Create Trigger NoValueChange Before Update On GzVal Begin Select Raise(Abort,'refused'); End");
    const QStringList before = dumpAll();
    // A database failure leaves Modify as an exception, unlike a duplicate code, which returns
    // false with a message.
    EXPECT_THROW((GzFmtRecord{"5", "新格式"}).Modify("2", &db), DatabaseError);
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(dumpAll(), before);
}

TEST_F(FormatTest, DeletingIsRefusedWhileItemsOrPeopleUseTheFormat)
{
    addFormat("4");
    // Format 4 has no item and its only employee is in another month than SetUp's, which is enough
    // to refuse. Format 2 has both an item and an employee, and the item message is the one shown.
    addEmployee("07", "0004", "员工4", "01", "4");
    const QStringList before = dumpAll();
    EXPECT_FALSE(GzFmtRecord().Delete("2", &db));
    EXPECT_FALSE(GzFmtRecord().Delete("4", &db));
    EXPECT_EQ(messages.texts(), QStringList({"此格式已定义工资项目!", "此格式已被部门的工资表采用!"}));
    EXPECT_EQ(dumpAll(), before);
}

TEST_F(FormatTest, DeletingRemovesItsTemplatesOnly)
{
    // Without items or employees, format 4 passes both checks that refuse a deletion.
    addFormat("4");
    for (int nFlag : formatFlags())
        storeTemplate(nFlag, 4);
    ASSERT_TRUE(GzFmtRecord().Delete("4", &db));
    EXPECT_EQ(templates(4), 0);
    EXPECT_EQ(count("Select Count(*) From QKPAGESET Where Trim(sFieldMode)='4'"), 0);
    EXPECT_EQ(templates(2), int(formatFlags().size()));
    EXPECT_EQ(templates(3), int(formatFlags().size()));
    GzFmtRecordArray formats;
    EXPECT_EQ(GzFmtRecord::LoadAll(formats, &db), 2);
    EXPECT_EQ(GzFmtRecord::ComboTexts(&db), QStringList({"2 格式2", "3 格式3"}));
}

// The plain fixture is used, so the final count of 1 is just the format added here.
TEST_F(PayrollTest, InsertingAFormatTwiceIsRefused)
{
    addFormat("1");
    EXPECT_FALSE((GzFmtRecord{"1", "又一个"}).Insert(&db));
    EXPECT_EQ(messages.last(), "格式号重复!");
    EXPECT_EQ(count("Select Count(*) From GzFmt"), 1);
}
