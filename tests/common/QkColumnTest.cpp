/*
 * Checks the conversion between zero-based column indexes and letter names, the Excel number
 * format for a count of decimals, and the rules for separated class codes. The calls work on plain
 * values, so the tests share no state and can run in any order.
 */
#include "common/QkClassCode.h"
#include "common/QkColumn.h"

#include <gtest/gtest.h>

#include <climits>

TEST(QkColumn, NamesAndIndexes)
{
    struct Case
    {
        int col;
        QString name;
    };
    // The letters have no zero digit: 26 names of one letter take 0 to 25, 676 of two letters take
    // 26 to 701, so 702 is the first with three.
    const Case cases[] = {{0, "A"},    {25, "Z"},    {26, "AA"},    {27, "AB"},
                          {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(GetColumnName(c.col), c.name);
        EXPECT_EQ(GetColumnNameAbs(-c.col), c.name);
        EXPECT_EQ(ColumnNameToIndex(c.name), c.col);
    }
    EXPECT_EQ(GetColumnName(-1), QString());
    EXPECT_EQ(GetColumnName(INT_MAX), QString("FXSHRXX"));
    // FXSHRXX is the last name whose index fits an int; the next, FXSHRXY, would be 2147483648 and
    // gives -1.
    EXPECT_EQ(ColumnNameToIndex("FXSHRXX"), INT_MAX);
    EXPECT_EQ(ColumnNameToIndex("FXSHRXY"), -1);
    EXPECT_EQ(GetColumnNameAbs(INT_MIN), QString("FXSHRXY"));
    EXPECT_EQ(ColumnNameToIndex(""), -1);
    EXPECT_EQ(ColumnNameToIndex("ab"), 27);
    EXPECT_EQ(ColumnNameToIndex("1"), 0);
    EXPECT_EQ(ColumnNameToIndex(QString(20, u'Z')), -1);
}

TEST(QkColumn, ExcelNumberFormat)
{
    EXPECT_EQ(GetExcelNumberFormat(0), QString("#,##0"));
    EXPECT_EQ(GetExcelNumberFormat(-1), QString("#,##0"));
    EXPECT_EQ(GetExcelNumberFormat(2), QString("#,##0.00"));
}

TEST(QkClassCode, ParentAndValidity)
{
    EXPECT_EQ(GetParentCode("1-2-15", u'-'), QString("1-2"));
    EXPECT_EQ(GetParentCode("1", u'-'), QString());
    EXPECT_EQ(GetParentCode("12\\3\\1", u'\\'), QString("12\\3"));

    struct Case
    {
        QString code;
        int maxSeps;
        bool valid;
    };
    // A limit of -1 allows any number of separators. A leading zero passes in the first part but
    // not in a later one.
    const Case cases[] = {
        {"01-2-15", -1, true}, {"01-02", -1, false}, {"1--2", -1, false}, {"-1", -1, false},
        {"1-", -1, false},     {"1-a", -1, false},   {"1-2-3", 1, false}, {"1-2-3", -1, true},
        {"1-2-3", 2, true},    {"", 0, true},        {"12", 0, true},     {"1-2", 0, false},
        {"1 2", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " max " + std::to_string(c.maxSeps));
        EXPECT_EQ(IsValidClassCode(c.code, c.maxSeps, u'-'), c.valid);
    }
}
