/*
 * Checks the tab-separated table text both ways: GBK bytes are split into rows of cells, and
 * formatted rows must parse back to the same rows.
 */
#include "forms/TextTable.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(TextTable, ParsesEveryLineBreakAndKeepsALastLineWithoutOne)
{
    // LF CR counts as one break, so "b\n\rc" gives no row between b and c, while "\r\n\r\n" gives
    // a row with one empty cell.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QList<QStringList> rows;
    } cases[] = {
        {"empty file", "", {}},
        {"one line, no break", "a\tb", {{"a", "b"}}},
        {"last line without break", "1\tabc\r\n2\t3", {{"1", "abc"}, {"2", "3"}}},
        {"LF, LF CR and CR", "a\nb\n\rc\rd\n", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"empty line inside", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
        {"GBK", "\xbc\xd7\t\xd2\xd2", {{QStringLiteral("甲"), QStringLiteral("乙")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextTable::Parse(c.bytes), c.rows);
    }
}

TEST(TextTable, FormatReadsBackTheSameRows)
{
    const QList<QStringList> rows{
        {"0001", QStringLiteral("张三"), ""}, {"0002", "", "3.5"}, {"", "", ""}, {"x"}};
    const QByteArray bytes = TextTable::Format(rows);
    // Four rows have three breaks between them.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_FALSE(bytes.endsWith("\r\n"));
    EXPECT_EQ(TextTable::Parse(bytes), rows);
    EXPECT_EQ(TextTable::Format({}), QByteArray());
}
