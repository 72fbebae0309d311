/*
 * Checks that CopyAllTables fills an existing target with the rows of the source's tables, or
 * leaves it without new rows when one table fails; an empty string means success, any other result
 * is the message.
 */
#include "common/CopyAllTables.h"
#include "common/DbAccess.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {
void makeFile(const QString& path, const QStringList& statements)
{
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, path));
    for (const QString& sql : statements)
        db.execute(sql);
}

int rowCount(const QString& path, const QString& table)
{
    Database db;
    // -1 keeps a file that does not open apart from an empty table.
    return OpenDatabase(&db, path) ? QueryScalarInt(&db, "SELECT COUNT(*) FROM " + table) : -1;
}
} // namespace

TEST(CopyAllTables, CopiesEveryRowOrNone)
{
    TempDir dir;
    const QString src = dir.file("2024.gzd");
    makeFile(src,
             {"CREATE TABLE A(N Long,T CHAR(10))", "CREATE TABLE B(D Double)", "INSERT INTO A VALUES(1,'甲')",
              "INSERT INTO A VALUES(2,'it''s')", "INSERT INTO B VALUES(0.1234567)"});
    const QString copy = dir.file("2024.gzd_qkCopy");

    // Neither none.gzd nor copy exists here; the message names the source, which is checked first.
    EXPECT_EQ(CopyAllTables(dir.file("none.gzd"), copy), "打开 “" + dir.file("none.gzd") + "” 失败！");
    // The call does not create the target; it must be there with its tables.
    EXPECT_EQ(CopyAllTables(src, copy), "“" + copy + "” 不存在！");

    const QString partial = dir.file("partial.gzd");
    makeFile(partial, {"CREATE TABLE A(N Long,T CHAR(10))"});
    EXPECT_EQ(CopyAllTables(src, partial), "拷贝表 “B” 失败！");
    EXPECT_EQ(rowCount(partial, "A"), 0) << "the rows of A went back with B's failure";

    makeFile(copy, {"CREATE TABLE A(N Long,T CHAR(10))", "CREATE TABLE B(D Double)"});
    EXPECT_EQ(CopyAllTables(src, copy), "");
    EXPECT_EQ(rowCount(copy, "A"), 2);
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, copy));
    EXPECT_EQ(QueryScalarString(&db, "SELECT T FROM A WHERE N=2"), "it's");
    EXPECT_EQ(QueryScalarDouble(&db, "SELECT D FROM B"), 0.1234567);
}
