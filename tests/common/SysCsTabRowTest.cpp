/*
 * Runs CSysCsTabRow against a real database file made for each test. A row is addressed by CS and
 * CSN and carries a name and a value; the class reads, updates, deletes and replaces such rows and
 * also stores ordered lists in them. It works on the database it was constructed with or on one
 * passed to the call. Reading without a database gives -1, which differs from 0 for no rows.
 */
#include "common/SysCsTabRow.h"

#include "common/DbAccess.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

class SysCsTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&db, dir.file("p.pst")));
        db.execute("Create Table SysCsTab (CS Long, CSN Long, CSNA Char(200), CSVAL Char(200))");
        // The index is not unique, so several rows may share the same numbers; the tests of
        // ordering and lists depend on that.
        db.execute("Create Index SYSCSTAB On SysCsTab (CS)");
    }
    void insert(int cs, int csn, const QString& na, const QString& val)
    {
        CSysCsTabRow row;
        row.Set(cs, csn, na, val);
        row.Insert(row, &db);
    }
    // Members are destroyed in reverse order, so the database goes before the folder that holds
    // its file. Keep dir declared first.
    TempDir dir;
    Database db;
};

TEST_F(SysCsTabTest, MissingRowsGiveDefaults)
{
    CSysCsTabRow row(&db);
    EXPECT_EQ(row.GetValue(9001, 800), "");
    // -1 stands for a missing row. A row whose value is no number gives 0, and "12.5 34" gives its
    // leading number, 12.5.
    EXPECT_EQ(row.GetDouble(9001, 800), -1);
    insert(9001, 801, "", "abc");
    insert(9001, 802, "", "12.5 34");
    EXPECT_EQ(row.GetDouble(9001, 801), 0);
    EXPECT_EQ(row.GetDouble(9001, 802), 12.5);

    CSysCsTabRow out;
    out.Set(1, 2, "x", "y");
    // The output row is reset when nothing is found, so old values cannot pass for a result.
    EXPECT_EQ(row.Read(9001, 800, &out), 0);
    EXPECT_EQ(out.m_nCs, 0);
    EXPECT_EQ(out.m_strCsVal, "");

    CSysCsTabRow unbound;
    EXPECT_EQ(unbound.Read(9001, 801, &out), -1);
    CSysCsTabRowArray rows;
    EXPECT_EQ(unbound.ReadAll(9001, &rows), -1);
}

TEST_F(SysCsTabTest, ValuesRoundTripWithQuotesAndGbk)
{
    CSysCsTabRow row(&db);
    // Put into SQL text as they are, these quotes would end the literal early; the value must come
    // back unchanged.
    const QString value = "O'Brien \"工资\" '';--";
    insert(0, 0, "日志开关", value);
    CSysCsTabRow out;
    EXPECT_EQ(row.Read(0, 0, &out), 1);
    EXPECT_EQ(out.m_strCsNa, "日志开关");
    EXPECT_EQ(out.m_strCsVal, value);
    row.UpdateValue(0, 0, "it's");
    EXPECT_EQ(row.GetValue(0, 0), "it's");
    row.Delete(0, 0);
    EXPECT_EQ(row.GetValue(0, 0), "");
}

TEST_F(SysCsTabTest, ReadAllAppendsInCsNOrderAndReadValuesOrdersByNumber)
{
    insert(4, 2, "二月起始日", "20240201");
    insert(4, 1, "一月起始日", "20240101");
    // The array starts with one element and ReadAll appends, so its two rows land at 1 and 2.
    // ReadValues below replaces what the list held.
    CSysCsTabRowArray rows(1);
    CSysCsTabRow row(&db);
    EXPECT_EQ(row.ReadAll(4, &rows), 2);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].m_nCsN, 1);
    EXPECT_EQ(rows[2].m_strCsVal, "20240201");

    // As text, "10" would come before "2" and "9"; the names must be ordered by their number.
    insert(7, 0, "10", "ten");
    insert(7, 0, "9", "nine");
    insert(7, 0, "2", "two");
    QStringList values{"stale"};
    EXPECT_EQ(row.ReadValues(7, 0, &values), 3);
    EXPECT_EQ(values, QStringList({"two", "nine", "ten"}));
}

TEST_F(SysCsTabTest, OrderedListsKeepTheirOrder)
{
    CSysCsTabRow row(&db);
    const QStringList list{"c", "a", "b"};
    row.WriteList(9000, 3, 5, &list, &db);
    // Each value is stored behind its position, padded to three characters, so sorting by value
    // restores the list's order.
    EXPECT_EQ(QueryScalarString(&db, "Select CsVal From SysCsTab Where CsNa='5' Order By CsVal"), "  0c");
    QStringList out;
    EXPECT_EQ(row.ReadList(9000, 3, 5, &out), 3);
    EXPECT_EQ(out, list);

    // Eleven entries reach a position of two digits. Padded, " 10" sorts after "  9"; without the
    // padding, 10 would sort before 2.
    const QStringList longer{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    row.ReplaceList(9000, 3, 5, &longer, &db);
    row.ReadList(9000, 3, 5, &out);
    EXPECT_EQ(out, longer);
    row.DeleteList(9000, 3, 5);
    EXPECT_EQ(row.ReadList(9000, 3, 5, &out), 0);
}

TEST_F(SysCsTabTest, ReplaceIsAllOrNothing)
{
    CSysCsTabRow row(&db);
    insert(9006, 1, "", "/media/usb");
    CSysCsTabRow tooLong;
    // One character more than the column holds, so the insert fails. The old row must still be
    // there afterwards, which means its removal has been undone too.
    tooLong.Set(9006, 1, "", QString(201, 'x'));
    EXPECT_THROW(row.Replace(tooLong), DatabaseError);
    EXPECT_EQ(row.GetValue(9006, 1), "/media/usb");
    tooLong.m_strCsVal = "/home";
    row.Replace(tooLong);
    CSysCsTabRowArray rows;
    EXPECT_EQ(row.ReadAll(9006, &rows), 1);
    EXPECT_EQ(rows[0].m_strCsVal, "/home");
}
