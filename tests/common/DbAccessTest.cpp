/*
 * Checks the database access layer on real files in temporary folders: passwords and their
 * configuration, creating, opening and rekeying files, scalar queries, the QK_Dbset record set and
 * the copying of tables between files. The helpers makeFile and opensWith use Database directly
 * with a password of the test's choice, so that CreateDatabase, OpenDatabase and RekeyDatabase can
 * be judged from outside. Two tests write password settings that the password functions read, and
 * take them away again for the tests after them. SchemaTest and CopyTest give each of their tests
 * fresh files.
 */
#include "common/DatabaseEngineCheck.h"
#include "common/DbAccess.h"
#include "common/DbPasswords.h"
#include "common/QkDbset.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "platform/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>

#include <gtest/gtest.h>

namespace {
QString older()
{
    QStringList list;
    GetDatabasePasswords(list);
    return list.value(1);
}

void makeFile(const QString& path, const QString& password)
{
    Database db;
    db.create(path, password);
    db.execute("CREATE TABLE T (A Long)");
    db.execute("INSERT INTO T VALUES (5)");
}

bool opensWith(const QString& path, const QString& password)
{
    Database db;
    try {
        db.open(path, password);
        // An open that succeeds on a plain file counts only for the empty password, so true for
        // any other password means that the file is encrypted.
        return db.isEncrypted() || password.isEmpty();
    } catch (const DatabaseError&) {
        return false;
    }
}
} // namespace

TEST(DbAccess, DefaultPasswords)
{
    // The entry put in beforehand must go: the function replaces the list and does not add to it.
    QStringList list{"stale"};
    EXPECT_EQ(GetDatabasePasswords(list), 2);
    EXPECT_EQ(list, QStringList({"vl.QTN.ra", "dw.KELPRAN.ui"}));
    EXPECT_EQ(GetStandardPassword(), "vl.QTN.ra");
    EXPECT_EQ(GetThirdPassword(), "Korvedplum");
}

TEST(DbAccess, CreatedFileCarriesTheStandardPassword)
{
    TempDir dir;
    const QString path = dir.file("2024.gzd");
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, path));
    EXPECT_TRUE(db.isOpen());
    db.close();
    EXPECT_TRUE(opensWith(path, GetStandardPassword()));
    EXPECT_FALSE(opensWith(path, ""));
    EXPECT_FALSE(CreateDatabase(&db, path)) << "the file exists";
}

TEST(DbAccess, OpenTriesEveryPasswordAndKeepsAnOpenDatabase)
{
    TempDir dir;
    makeFile(dir.file("old.gzd"), older());
    makeFile(dir.file("other.gzd"), "unknown");
    Database db;
    EXPECT_TRUE(OpenDatabase(&db, dir.file("OLD.GZD"))) << "found without regard to case";
    // A database that is already open is kept, and the call returns true whatever the path, even
    // for a missing file.
    EXPECT_TRUE(OpenDatabase(&db, dir.file("nothing-there.gzd"))) << "already open";
    db.close();
    // After the close the path counts again: the first file has a password that is on no list, the
    // second does not exist.
    EXPECT_FALSE(OpenDatabase(&db, dir.file("other.gzd")));
    EXPECT_FALSE(OpenDatabase(&db, dir.file("missing.gzd")));
    EXPECT_FALSE(ReopenDatabase(&db));
}

TEST(DbAccess, RekeyMovesOlderAndPlainFilesToTheStandardPassword)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        QString password;
    } cases[] = {{"older.gzd", older()}, {"plain.gzd", QString()}, {"standard.gzd", GetStandardPassword()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(c.name);
        makeFile(path, c.password);
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, path));
        EXPECT_TRUE(RekeyDatabase(&db));
        ASSERT_TRUE(db.isOpen());
        EXPECT_EQ(db.mode(), Database::Mode::Shared);
        EXPECT_EQ(QueryScalarInt(&db, "Select A From T"), 5);
        db.close();
        EXPECT_TRUE(opensWith(path, GetStandardPassword()));
        // Only older.gzd gets here: the plain file had no password and the standard one keeps its
        // own.
        if (!c.password.isEmpty() && c.password != GetStandardPassword()) {
            EXPECT_FALSE(opensWith(path, c.password));
        }
    }
}

// The check's scratch file has a folder of its own: another instance's
// check file, or another user's file of that name, stays as it is, and the
// check leaves nothing behind.
TEST(DbAccess, TheEngineCheckLeavesOtherFilesInItsFolderAlone)
{
    TempDir dir;
    QFile other(dir.file("DaoJet.check"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another instance's");
    other.close();
    EXPECT_EQ(TestDatabaseEngine(dir.path()), EngineCheck::Works);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"DaoJet.check"});
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "another instance's");
}

// Regression: with the standard password configured empty, a plain file said
// it was encrypted (so that a change of password did nothing) and the engine
// check refused to start.
TEST(DbAccess, AnEmptyConfiguredPasswordMeansPlainFiles)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "DaVavo", "VodiDatabase");
    settings.setValue("Passwords/Standard", "");
    // sync() writes the setting to the file at once, so the calls below find it there.
    settings.sync();
    TempDir dir;
    const QString path = dir.file("plain.gzd");
    EXPECT_EQ(TestDatabaseEngine(dir.path()), EngineCheck::Works);
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, path));
    db.execute("CREATE TABLE T (A Long)");
    db.close();
    ASSERT_TRUE(OpenDatabase(&db, path));
    EXPECT_FALSE(db.isEncrypted());

    // The file is open and plain when the setting changes; the rekey must now give it the new
    // password.
    settings.setValue("Passwords/Standard", "new");
    settings.sync();
    EXPECT_TRUE(RekeyDatabase(&db));
    db.close();
    EXPECT_TRUE(opensWith(path, "new"));
    EXPECT_FALSE(opensWith(path, ""));
    // Without the key the default passwords apply again for the tests that follow.
    settings.remove("Passwords/Standard");
}

// Regression: the settings file reads an unquoted comma as a list, which gave
// an empty password: new files were made plain and every login took its year
// file out of its key.
TEST(DbAccess, AConfiguredPasswordWithACommaIsKeptWhole)
{
    const QString ini =
        QSettings(QSettings::IniFormat, QSettings::UserScope, "DaVavo", "VodiDatabase").fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    // Gone however the test ends: the next tests read the default passwords.
    const auto removeIni = qScopeGuard([&ini] { QFile::remove(ini); });
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written as raw text, since QSettings itself would put quotes round a value with a comma, and
    // the unquoted form is the one to be tested.
    file.write("[Passwords]\nStandard=ab,cd\nOlder=x,y,z\nThird=p,q\n");
    file.close();
    QStringList list;
    GetDatabasePasswords(list);
    EXPECT_EQ(list, QStringList({"ab,cd", "x,y,z"}));
    EXPECT_EQ(GetThirdPassword(), "p,q");
    TempDir dir;
    const QString path = dir.file("2024.gzd");
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, path));
    db.close();
    EXPECT_TRUE(opensWith(path, "ab,cd"));
    EXPECT_FALSE(opensWith(path, ""));
}

TEST(DbAccess, RekeyOfAFileHeldElsewhereOpensItShared)
{
    TempDir dir;
    const QString path = dir.file("held.gzd");
    makeFile(path, GetStandardPassword());
    Database other;
    // other stays open until the test ends, so the rekey meets a file that a second connection
    // holds.
    other.open(path, GetStandardPassword());
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, path));
    // A shared reader holds no lock between statements; the rekey still ends shared.
    EXPECT_TRUE(RekeyDatabase(&db));
    EXPECT_EQ(db.mode(), Database::Mode::Shared);
}

// Each test gets a new folder and file. dir stands before db because members are destroyed in
// reverse order: the database goes first, then the folder it lies in.
class SchemaTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CreateDatabase(&db, dir.file("s.gzd"))); }
    TempDir dir;
    Database db;
};

TEST_F(SchemaTest, ScalarQueriesOverEmptyResults)
{
    db.execute("CREATE TABLE SYSTAB (K Long, D Double, S CHAR(10))");
    // No row gives zero or an empty string, not an error; a missing table, further down, throws.
    EXPECT_EQ(QueryScalarInt(&db, "Select K From SYSTAB"), 0);
    EXPECT_EQ(QueryScalarDouble(&db, "Select D From SYSTAB"), 0.0);
    EXPECT_EQ(QueryScalarString(&db, "Select S From SYSTAB"), "");
    db.execute("INSERT INTO SYSTAB VALUES (3, 1.5, 'ab   ')");
    EXPECT_EQ(QueryScalarInt(&db, "Select Count(*) From SYSTAB Where K=?", {3}), 1);
    EXPECT_EQ(QueryScalarDouble(&db, "Select D From SYSTAB"), 1.5);
    EXPECT_EQ(QueryScalarString(&db, "Select S From SYSTAB"), "ab");
    EXPECT_THROW(QueryScalarInt(&db, "Select K From Nope"), DatabaseError);

    EXPECT_TRUE(TableExists(&db, "systab"));
    EXPECT_FALSE(TableExists(&db, "nope"));
    EXPECT_TRUE(FieldExists(&db, "SysTab", "s"));
    EXPECT_FALSE(FieldExists(&db, "SysTab", "x"));
    // A missing table is an error here, while TableExists answers it with false.
    EXPECT_THROW(FieldExists(&db, "nope", "x"), DatabaseError);
}

TEST_F(SchemaTest, DbsetBindsColumnsByNameAndTrimsTexts)
{
    db.execute("CREATE TABLE SysCsTab (Cs Long, CsN Long, CsNa CHAR(200), CsVal CHAR(200))");
    db.execute("Insert Into SysCsTab Values(1, 2, 'a  ', 'b  ')");
    db.execute("Insert Into SysCsTab Values(1, 3, 'c', 'd')");
    // Two numbers and two texts. The names stand in another order than the query's columns: CsN
    // fills m_aLong[0] with 2 and Cs fills m_aLong[1] with 1. Expr1003 and Expr1002 pick a column
    // by its position counted from 0, so they give CsVal, b, and Rtrim(CsNa), a; the first row
    // reads 2/1/b/a.
    QK_Dbset rs(2, 0, 2, &db);
    rs.m_aLongName = {"CsN", "Cs"};
    rs.m_aTextName = {"Expr1003", "Expr1002"};
    QStringList seen;
    for (rs.Open("Select Cs,CsN,Rtrim(CsNa),CsVal From SysCsTab Where Cs=? Order By CsN", {1}); !rs.IsEOF();
         rs.MoveNext())
        seen
            << QString("%1/%2/%3/%4").arg(rs.m_aLong[0]).arg(rs.m_aLong[1]).arg(rs.m_aText[0], rs.m_aText[1]);
    EXPECT_EQ(seen, QStringList({"2/1/b/a", "3/1/d/c"}));

    QK_Dbset bad(1, 0, 0, &db);
    bad.m_aLongName = {"Missing"};
    EXPECT_THROW(bad.Open("Select Cs From SysCsTab"), DatabaseError);
}

// Source and target start with the same empty table; the tests then fill or alter either side.
class CopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&src, dir.file("2023.gzd")));
        ASSERT_TRUE(CreateDatabase(&dst, dir.file("2024.gzd")));
        for (Database* db : {&src, &dst})
            db->execute("CREATE TABLE GzDw (KNO CHAR(4), NA CHAR(40), N Integer, R Double)");
    }
    QStringList rows(Database& db)
    {
        QStringList out;
        // Sorted by key and number so that the lists compare reliably; the 17 digits below are
        // enough to tell any two doubles apart.
        Statement stmt = db.prepare("SELECT KNO, NA, N, R FROM GzDw ORDER BY KNO, N");
        while (stmt.step())
            out << QString("%1|%2|%3|%4")
                       .arg(stmt.textValue(0), stmt.textValue(1))
                       .arg(stmt.longValue(2))
                       .arg(stmt.doubleValue(3), 0, 'g', 17);
        return out;
    }
    TempDir dir;
    Database src;
    Database dst;
};

TEST_F(CopyTest, SkipsExistingKeysAndCopiesValuesExactly)
{
    src.execute("INSERT INTO GzDw VALUES ('01', 'O''Brien', 1, 0.1234567)");
    src.execute("INSERT INTO GzDw VALUES ('02', '工资  ', 2, 1e20)");
    dst.execute("INSERT INTO GzDw VALUES ('01', 'kept', 9, 0)");
    QStringList status;
    // KNO decides which rows exist already, whatever the case of its letters; "nothing" is no
    // column of the table and is passed over. So 01 is skipped and kept stays, while 02 is added.
    EXPECT_TRUE(
        CopyTableRows(&src, &dst, "gzdw", [&](const QString& s) { status << s; }, {"kno", "nothing"}));
    EXPECT_EQ(rows(dst), QStringList({"01|kept|9|0", "02|工资|2|1e+20"}));
    // The status shows the key padded to CHAR(4), also for the row that was skipped.
    EXPECT_EQ(status, QStringList({"01  ", "02  "}));

    // Without key columns no row is skipped: O'Brien comes in beside kept, and 02 is there twice.
    EXPECT_TRUE(CopyTableRows(&src, &dst, "GzDw", {}, {}));
    EXPECT_EQ(rows(dst),
              QStringList({"01|O'Brien|1|0.1234567", "01|kept|9|0", "02|工资|2|1e+20", "02|工资|2|1e+20"}));

    // A quote in a table's or column's name stays inside its identifier.
    for (Database* db : {&src, &dst})
        db->execute(R"(CREATE TABLE "a""b" ("k""1" CHAR(4), "v" CHAR(4)))");
    src.execute(R"(INSERT INTO "a""b" VALUES ('x', 'y'))");
    // The names are passed bare; only the SQL text doubles the quote.
    EXPECT_TRUE(CopyTableRows(&src, &dst, R"(a"b)", {}, {R"(k"1)"}));
    EXPECT_EQ(QueryScalarString(&dst, R"(SELECT "k""1" || "v" FROM "a""b")"), "xy");
}

TEST_F(CopyTest, RefusesWhatItCannotCopyAndLeavesTheTargetAsItWas)
{
    for (Database* db : {&src, &dst})
        db->execute("CREATE TABLE M (K CHAR(4), D DateTime)");
    // M has no rows, so the refusal comes from its DateTime column and not from a value.
    EXPECT_FALSE(CopyTableRows(&src, &dst, "M", {}, {}));
    EXPECT_FALSE(CopyTableRows(&src, &dst, "Missing", {}, {}));

    // The third row does not fit the target's narrower column: nothing stays.
    dst.execute("DROP TABLE GzDw");
    dst.execute("CREATE TABLE GzDw (KNO CHAR(2), NA CHAR(40), N Integer, R Double)");
    src.execute("INSERT INTO GzDw VALUES ('01', 'a', 1, 1)");
    src.execute("INSERT INTO GzDw VALUES ('02', 'b', 2, 2)");
    src.execute("INSERT INTO GzDw VALUES ('0003', 'c', 3, 3)");
    EXPECT_FALSE(CopyTableRows(&src, &dst, "GzDw", {}, {"KNO"}));
    EXPECT_EQ(rows(dst), QStringList());
}
