/*
 * Checks the texts that stand for variables on screen and on the clipboard: which names are valid,
 * how type numbers turn into words and back, and how a list of variables becomes lines of text and
 * is read again.
 */
#include "formula/VariableTexts.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

// After the hash only Latin letters and digits pass, and at least one is needed.
TEST(VariableTexts, NamesStartWithTheOnlyHash)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    const Case cases[] = {{"#a", true},         {"#1", true},    {"#y1", true},   {"#", false},
                          {"a", false},         {"ab#", false},  {"#a#", false},  {"", false},
                          {"#bad name", false}, {"#a-b", false}, {"#工资", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidVariableName(c.name), c.valid);
    }
}

TEST(VariableTexts, TypeTexts)
{
    EXPECT_EQ(VariableTypeText(5), "字符");
    EXPECT_EQ(VariableTypeText(4), "数值");
    EXPECT_EQ(VariableTypeText(100), "自动");
    EXPECT_EQ(VariableTypeText(0), "自动");
    // 0 is left out because it does not survive the trip: it is shown as 自动, which reads back as
    // 100.
    for (int type : {4, 5, 100})
        EXPECT_EQ(VariableTypeFromText(VariableTypeText(type)), type);
}

TEST(VariableTexts, ClipboardTextRoundTrip)
{
    const QList<CQkVar> vars = {CQkVar("#z", "zw()", 5, "当前账务数据文件名"), CQkVar("#e", "", 100, ""),
                                CQkVar("#y1", "\"1:\"+str(pzt(1))", 4, "一月至当前业务月")};
    const QString text = VariablesToClipText(vars);
    // Each variable takes four lines: name, expression, type number and note. Empty fields keep
    // their line, or the following variables would shift.
    EXPECT_TRUE(text.startsWith("#z\nzw()\n5\n当前账务数据文件名\n#e\n\n100\n\n"));
    EXPECT_EQ(VariablesFromClipText(text), vars);
    EXPECT_TRUE(VariablesFromClipText("").isEmpty());
    EXPECT_TRUE(VariablesFromClipText("\n").isEmpty());
    // A text cut short still gives what it holds.
    const QList<CQkVar> cut = VariablesFromClipText("#a\n1+2");
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0], CQkVar("#a", "1+2", 0, ""));
}
