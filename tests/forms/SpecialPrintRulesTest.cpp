#include "FormsFixture.h"

#include "common/QkPrintField.h"
#include "common/SysCsTabRow.h"
#include "forms/SpecialPrintRules.h"
#include "platform/DatabaseError.h"

using namespace SpecialPrint;

namespace {
CQkPrintField makeField(int nNumber, const QString& strName)
{
    CQkPrintField field;
    field.m_nNumber = nNumber;
    field.m_strName = strName;
    field.m_nX = 120;
    field.m_nY = 340;
    return field;
}

class SpecialPrintTest : public FormsTest
{
protected:
    void addFields(int nItem, const QList<int>& numbers)
    {
        for (int nNumber : numbers)
            makeField(nNumber, QString("字域%1").arg(nNumber)).Save(nItem, &db);
    }
    QList<int> numbersOf(int nItem)
    {
        QList<CQkPrintField> fields;
        CQkPrintField().LoadAll(nItem, fields, &db);
        QList<int> numbers;
        for (const CQkPrintField& field : fields)
            numbers.append(field.m_nNumber);
        return numbers;
    }
};
} // namespace

TEST(SpecialPrintRules, TypedPaperSizes)
{
    struct Case
    {
        const char* name;
        QString text;
        PaperCheck check;
        int nWidth;
        int nLength;
    };
    const Case cases[] = {
        {"no blanks", "2000x3000", PaperCheck::Ok, 2000, 3000},
        {"an offered entry", "2970 x 4200 A3纸", PaperCheck::Ok, 2970, 4200},
        {"leading blanks", "  2100 x 2970", PaperCheck::Ok, 2100, 2970},
        {"length after any text", "2000 by -3000", PaperCheck::Ok, 2000, 3000},
        {"no width", "x300", PaperCheck::NoWidth, 0, 0},
        {"empty", "", PaperCheck::NoWidth, 0, 0},
        {"plus sign", "+2000 x 3000", PaperCheck::NoWidth, 2000, 0},
        {"leading zero", "02000 x 3000", PaperCheck::NoWidth, 2000, 0},
        {"width beyond an int", "99999999999 x 3000", PaperCheck::NoWidth, 0, 0},
        {"narrow", "400 x 3000", PaperCheck::TooSmall, 400, 3000},
        {"short", "2000 x 499", PaperCheck::TooSmall, 2000, 499},
        {"no length", "2000", PaperCheck::TooSmall, 2000, 0},
        {"smallest", "500x500", PaperCheck::Ok, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int nWidth = -1;
        int nLength = -1;
        EXPECT_EQ(ReadPaperSize(c.text, &nWidth, &nLength), c.check);
        if (c.check != PaperCheck::NoWidth) {
            EXPECT_EQ(nWidth, c.nWidth);
            EXPECT_EQ(nLength, c.nLength);
        }
    }
    EXPECT_EQ(PaperMessage(PaperCheck::NoWidth), "未录入有效的纸张宽度！");
    EXPECT_EQ(PaperMessage(PaperCheck::TooSmall), "纸张太小！");
}

TEST(SpecialPrintRules, PaperTextNamesOnlyOfferedSizes)
{
    EXPECT_EQ(PaperText(2100, 2970), "2100 x 2970");
    EXPECT_EQ(FindPaperSize("2100 x 2970"), 1);
    EXPECT_EQ(PaperSizes().at(1), "2100 x 2970 A4纸");
    EXPECT_EQ(PaperText(1400, 2030), "1400 x 2030");
    EXPECT_EQ(PaperText(2000, 3000), "2000 x 3000 自定义");
    EXPECT_EQ(PaperText(210, 297), "210 x 297 自定义") << "a prefix of a number is no match";
    EXPECT_EQ(FindPaperSize("2000 x 3000 自定义"), -1);
}

TEST(SpecialPrintRules, ItemEntriesCarryTheirNumber)
{
    EXPECT_EQ(ItemEntry(12, "工资条"), "12   工资条");
    EXPECT_EQ(ItemNumber(ItemEntry(12, "工资条")), 12);
    EXPECT_EQ(ItemNumber(ItemEntry(7001, "信封")), 7001);
    EXPECT_EQ(ItemNumber("工资条"), 0);
}

TEST_F(SpecialPrintTest, NewFieldsFollowTheHighestNumberFromOneThousand)
{
    EXPECT_EQ(NewFieldNumber(&db, 7001), 1000) << "an item without rows";
    CSysCsTabRow(&db).Insert([] {
        CSysCsTabRow paper;
        paper.Set(7001, 0, "纸张尺寸", "2100 2970");
        return paper;
    }());
    addFields(7001, {1, 2, 3, 4, 5});
    EXPECT_EQ(NewFieldNumber(&db, 7001), 1000) << "only built-in fields";
    addFields(7002, {1000, 1003});
    addFields(7003, {2000});
    EXPECT_EQ(NewFieldNumber(&db, 7002), 1004);
}

TEST_F(SpecialPrintTest, FieldNumbersMustBeFreeUserNumbers)
{
    addFields(7001, {3, 1000, 1003});
    struct Case
    {
        const char* name;
        bool bNew;
        int nOld;
        int nNumber;
        QString refusal;
    };
    const QString low = "用户自定义字域的序号应不小于1000！";
    const QString used = "字域序号重复！";
    const Case cases[] = {
        {"new below 1000", true, 1004, 999, low},
        {"new on a used number", true, 1004, 1003, used},
        {"new on a free number", true, 1004, 1004, ""},
        {"unchanged built-in", false, 3, 3, ""},
        {"unchanged own", false, 1000, 1000, ""},
        {"renumbered onto a used number", false, 1000, 1003, used},
        {"renumbered to a free number", false, 1000, 1001, ""},
        // Regression: row 0 is the paper size, and below 1000 the field would turn built-in.
        {"renumbered to 0", false, 1000, 0, low},
        {"renumbered below 1000", false, 1000, 7, low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckFieldNumber(&db, 7001, c.bNew, c.nOld, c.nNumber), c.refusal);
    }
}

TEST_F(SpecialPrintTest, RenumberingMovesTheRowAndAFailureKeepsTheOld)
{
    addFields(7001, {1000, 1003});
    StoreField(&db, 7001, false, 1000, makeField(1005, "新名"));
    EXPECT_EQ(numbersOf(7001), QList<int>({1003, 1005}));
    CQkPrintField stored;
    ASSERT_EQ(stored.Load(7001, 1005, &db), 1);
    EXPECT_EQ(stored.m_strName, "新名");
    EXPECT_EQ(stored.m_nY, 340);

    // A name longer than its column makes the insert fail after the delete.
    EXPECT_THROW(StoreField(&db, 7001, false, 1005, makeField(1006, QString(150, QChar(u'名')))),
                 DatabaseError);
    EXPECT_EQ(numbersOf(7001), QList<int>({1003, 1005}));
}
