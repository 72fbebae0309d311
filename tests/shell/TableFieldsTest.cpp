/*
 * Adds fields to and drops fields from tables of a real year file, then checks both the schema and
 * the data. Each test gets a fresh file from SetUp and reads it through rows(), which flattens a
 * result into one text per row. Because of that, the state before a change and the state after it
 * can be compared as plain string lists. The drop tests lean on this to show that a refused or
 * failed change leaves nothing behind.
 */
#include "ShellFixture.h"

#include "platform/FaultHook.h"
#include "platform/Statement.h"
#include "platform/TableFields.h"

#include <gtest/gtest.h>

namespace {
// A year data file made as the program makes one, with a few variables.
class YearFileFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
        // The default variables go first, so that the table holds exactly the three rows numbered
        // 1 to 3.
        db.execute("DELETE FROM QKVAR");
        for (int n = 1; n <= 3; ++n)
            db.execute("INSERT INTO QKVAR VALUES(1, ?, ?, '基本工资*2', ?, 1)",
                       {n, QString("#v%1").arg(n), QString("说明%1").arg(n)});
    }

    QStringList rows(const QString& sql)
    {
        Statement stmt = db.prepare(sql);
        QStringList result;
        while (stmt.step()) {
            QStringList values;
            for (int i = 0; i < stmt.columnCount(); ++i)
                values << stmt.textValue(i);
            result << values.join('|');
        }
        return result;
    }
    QStringList schema() { return rows("SELECT type, name, sql FROM sqlite_master ORDER BY name"); }

    TempDir dir;
    TestApp app;
    Database db;
};
} // namespace

TEST_F(YearFileFields, AddedFieldsAreAdaptedLikeCreatedOnes)
{
    // The operators' password hash is added to the table after it is made.
    db.execute("UPDATE OPR SET PSDHASH='ab' WHERE OPNO='101'");
    // Stored as 'ab' and found as 'AB': the added field compares text without regard to case.
    EXPECT_EQ(rows("SELECT OPNO FROM OPR WHERE PSDHASH='AB'"), QStringList{"101"});
    EXPECT_THROW(db.execute("UPDATE OPR SET PSDHASH=?", {QString(101, 'x')}), DatabaseError);

    AddField(db, "qkvar", "SMEMO", "CHAR(4)");
    db.execute("UPDATE QKVAR SET SMEMO='工资'");
    // 工资 is 2 characters of 2 GBK bytes each, so its 4 bytes just fill CHAR(4).
    EXPECT_EQ(rows("SELECT Count(*) FROM QKVAR WHERE SMEMO='工资'"), QStringList{"3"});
    EXPECT_THROW(db.execute("UPDATE QKVAR SET SMEMO='工资a'"), DatabaseError) << "5 GBK bytes in CHAR(4)";
    EXPECT_THROW(AddField(db, "QKVAR", "smemo", "LONG"), DatabaseError);
    EXPECT_THROW(AddField(db, "NOPE", "X", "LONG"), DatabaseError);
}

TEST_F(YearFileFields, DroppedFieldLeavesRowsIndexesAndOtherFieldsAsTheyWere)
{
    const QStringList before = schema();
    // Makes sure the index is there beforehand; otherwise the comparison at the end could not show
    // that it survived.
    ASSERT_TRUE(before.contains("index|QKVAR_IDX|CREATE INDEX QKVAR_IDX On QKVAR(nSoft,nNo)"));
    DropField(db, "QKVAR", "snote");

    QStringList names;
    for (const FieldInfo& field : db.fields("QKVAR"))
        names << field.name + ' ' + field.declaredType;
    EXPECT_EQ(names,
              QStringList({"nSoft Long", "nNo Long", "SVAR CHAR(10)", "SEXP CHAR(200)", "NTYPE LONG"}));
    EXPECT_EQ(rows("SELECT nSoft, nNo, SVAR, SEXP, NTYPE FROM QKVAR ORDER BY nNo"),
              QStringList({"1|1|#v1|基本工资*2|1", "1|2|#v2|基本工资*2|1", "1|3|#v3|基本工资*2|1"}));
    EXPECT_EQ(rows("SELECT nNo FROM QKVAR WHERE SVAR='#V2'"), QStringList{"2"});
    // One byte for # and 6 x 2 for the characters make 13, over CHAR(10): the width check still
    // works after the drop.
    EXPECT_THROW(db.execute("INSERT INTO QKVAR(SVAR) VALUES('#工资工资工资')"), DatabaseError);
    // Nothing else of the file changed, the table's index included.
    QStringList after = schema();
    // The table's own definition must differ by the dropped field, so its row is left out on both
    // sides.
    after.removeIf([](const QString& row) { return row.startsWith("table|QKVAR|"); });
    QStringList expected = before;
    expected.removeIf([](const QString& row) { return row.startsWith("table|QKVAR|"); });
    EXPECT_EQ(after, expected);
}

TEST_F(YearFileFields, RefusedDropChangesNothing)
{
    const QStringList before = schema();
    struct Case
    {
        const char* name;
        const char* table;
        const char* field;
    } cases[] = {
        {"indexed field", "QKVAR", "nNo"},
        {"missing field", "QKVAR", "NOPE"},
        {"missing table", "NOPE", "SVAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(DropField(db, c.table, c.field), DatabaseError);
    }
    db.execute("CREATE TABLE ONE(A LONG)");
    EXPECT_THROW(DropField(db, "ONE", "A"), DatabaseError) << "a table's only field";
    db.execute("CREATE TABLE PAIR(A LONG, B LONG, CHECK(B>0))");
    EXPECT_THROW(DropField(db, "PAIR", "B"), DatabaseError) << "used by a table constraint";
    DropField(db, "PAIR", "A");
    // Both helper tables must go before the schema can equal the one read at the start.
    db.execute("DROP TABLE ONE");
    db.execute("DROP TABLE PAIR");
    EXPECT_EQ(schema(), before);
}

TEST_F(YearFileFields, DropFailingAtAnyStepLeavesTheTableAsItWas)
{
    const QStringList before = schema();
    const QStringList data = rows("SELECT * FROM QKVAR ORDER BY nNo");
    int nStep = 0;
    // Each round makes a later writing statement fail, the first, then the second and so on, until
    // the drop runs through.
    for (;; ++nStep) {
        SCOPED_TRACE(nStep);
        FaultHook::FailStatement(nStep + 1, FaultHook::Runs::Writing);
        try {
            DropField(db, "QKVAR", "SNOTE");
            // The round that succeeds never reached its fault, which would otherwise stay armed
            // for later statements.
            FaultHook::Clear();
            break;
        } catch (const DatabaseError&) {
        }
        EXPECT_EQ(schema(), before);
        EXPECT_EQ(rows("SELECT * FROM QKVAR ORDER BY nNo"), data);
        EXPECT_EQ(db.transactionDepth(), 0);
    }
    // Statements 1 to 5 failed in rounds 0 to 4; in round 5 there was no sixth statement to fail.
    EXPECT_EQ(nStep, 5) << "rename, create, copy, drop, index";
    EXPECT_EQ(db.fields("QKVAR").size(), 5);
}
