/*
 * Checks the database layer against real files: passwords and page encryption, limits put on
 * statements, Jet's functions and SQL on top of SQLite, nested transactions, forced failures and
 * the texts of errors. Tests of the file format compare the layer with the library's own
 * command-line shell, which must be found on PATH as sqlcipher. Tests work in a temporary folder,
 * mostly closing one connection before the file is opened again, so that what they read comes from
 * the file. The fixture further down gives the Jet tests a fresh keyed file each.
 */
#include "platform/CipherKey.h"
#include "platform/Database.h"
#include "platform/EngineError.h"
#include "platform/FaultHook.h"
#include "platform/JetDialect.h"
#include "platform/PageCipher.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include "support/DamagedPage.h"
#include "support/FileMode.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include <sys/stat.h>

namespace {
// Gives an empty array when the file cannot be opened, and fewer than n bytes when it is shorter.
QByteArray firstBytes(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The last line the library's shell prints for sql on the file at path:
// the password, the files' cipher settings (SQLCipher 3's, which SQLCipher 4
// takes after the key), then the statements.
QString shellOutput(const QString& path, const QString& key, const QString& sql)
{
    QProcess sqlcipher;
    sqlcipher.start("sqlcipher",
                    {path, "PRAGMA key=\"" + key + "\"; PRAGMA cipher_compatibility = 3; " + sql});
    sqlcipher.waitForFinished();
    return QString::fromUtf8(sqlcipher.readAllStandardOutput()).trimmed().split(u'\n').last();
}

// First column of the first row, or an invalid QVariant when there is no row, which toInt() turns
// into 0. Errors in compiling or running the statement reach the caller as DatabaseError, which
// the tests of limits and damage depend on.
QVariant scalar(Database& db, const QString& sql)
{
    Statement stmt = db.prepare(sql);
    return stmt.step() ? stmt.value(0) : QVariant();
}

// An empty password makes a file without encryption. Its one row, 7, is what later tests look for,
// alone or counted with the rows they add. The connection closes on return, so the file is free
// for an exclusive open.
void makePlainFile(const QString& path)
{
    Database db;
    db.create(path, QString());
    db.execute("CREATE TABLE T (A Long)");
    db.execute("INSERT INTO T VALUES (7)");
}
} // namespace

TEST(Database, CreatedFileIsKeyedAndOpensOnlyWithItsPassword)
{
    TempDir dir;
    const QString path = dir.file("2024.gzd");
    {
        Database db;
        db.create(path, "secret");
        db.execute("CREATE TABLE T (A Long)");
        EXPECT_TRUE(db.isEncrypted());
    }
    // A plain SQLite file starts with these 16 bytes, the closing NUL among them; an encrypted one
    // must not show them.
    EXPECT_NE(firstBytes(path, 16), QByteArray("SQLite format 3\0", 16));

    Database db;
    db.open(path, "secret");
    EXPECT_EQ(db.tableNames(), QStringList{"T"});
    // Opening anew on an open object drops the earlier connection even when the new open fails,
    // which the next check relies on.
    EXPECT_THROW(db.open(path, "wrong"), DatabaseError);
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.open(dir.file("missing.gzd"), "secret"), DatabaseError);
    // create refuses a path where a file already exists, even with that file's right password, so
    // a year's data cannot be overwritten by it.
    EXPECT_THROW(db.create(path, "secret"), DatabaseError);
}

// The keys are derived here rather than by the library: its own command-line
// shell must still open what we write with the password, and the reverse.
// With SQLCipher 3's shell first on PATH this is the check that the earlier
// versions' engine opens what this one writes.
TEST(Database, KeyedFilesAreTheLibrarysOwnFormat)
{
    TempDir dir;
    // The password lies outside ASCII, so the shell opens the file only if both sides turn the
    // same characters into the same bytes before deriving the key.
    const auto shell = [](const QString& path, const QString& sql) {
        return shellOutput(path, u"密码1"_qs, sql);
    };
    const QString ours = dir.file("ours.gzd");
    {
        Database db;
        db.create(ours, u"密码1"_qs);
        db.execute("CREATE TABLE T (A Long)");
        db.execute("INSERT INTO T VALUES (7)");
    }
    EXPECT_EQ(shell(ours, "SELECT A FROM T;"), "7");

    // Keyed later: a plain file exported into a keyed copy, a keyed one rekeyed.
    const QString exported = dir.file("exported.gzd");
    const QString rekeyed = dir.file("rekeyed.gzd");
    makePlainFile(exported);
    makePlainFile(rekeyed);
    {
        Database db;
        db.open(exported, QString(), Database::Mode::Exclusive);
        db.changePassword(QString(), u"密码1"_qs);
        db.open(rekeyed, QString(), Database::Mode::Exclusive);
        // The first change takes the plain file to a key, the second takes a keyed file to another
        // key. Both ways of keying are thus followed by a check in the shell, and exclusive mode
        // is needed for each.
        db.changePassword(QString(), "旧");
        db.changePassword("旧", u"密码1"_qs);
    }
    EXPECT_EQ(shell(exported, "SELECT A FROM T;"), "7");
    EXPECT_EQ(shell(rekeyed, "SELECT A FROM T;"), "7");

    const QString theirs = dir.file("theirs.gzd");
    shell(theirs, "CREATE TABLE T (A); INSERT INTO T VALUES (8);");
    Database db;
    db.open(theirs, u"密码1"_qs);
    EXPECT_EQ(scalar(db, "SELECT A FROM T").toInt(), 8);
    EXPECT_THROW(db.open(theirs, "密码2"), DatabaseError);
}

// Pages as the layer encrypts and checks them, with its contexts kept from
// page to page, are the library's own: two files of a hundred pages and more
// each, written in turns and from a second thread, read whole in the shell,
// and the pages the shell writes read whole here.
TEST(Database, ManyPagesOfTwoFilesAndTwoThreadsAreTheLibrarysFormat)
{
    // Stops the test when the layer's own page encryption is not in place, since the library would
    // then merely be compared with itself.
    ASSERT_TRUE(InstallPageCipher());
    TempDir dir;
    const std::array<QString, 2> paths{dir.file("2023.gzd"), dir.file("2024.gzd")};
    const std::array<QString, 2> keys{u"甲一"_qs, "second"};
    {
        std::array<Database, 2> dbs;
        for (size_t i = 0; i < dbs.size(); ++i) {
            dbs[i].create(paths[i], keys[i]);
            dbs[i].execute("CREATE TABLE T (A Text)");
        }
        // Even n go to the first file and odd n to the second, 200 rows of 300 characters each.
        // Switching files at every insert makes the kept contexts serve two keys in turn, where a
        // mix-up would spoil a page.
        for (int n = 0; n < 400; ++n)
            dbs[size_t(n % 2)].execute("INSERT INTO T VALUES (?)", {QString(300, QChar(u'a' + n % 26))});
        // Joined at once, so the two threads never work at the same time; the point is that pages
        // written from another thread come out right. One character is added to each of 200 rows,
        // so 60000 becomes 60200.
        std::thread([&dbs] { dbs[0].execute("UPDATE T SET A = A || 'x'"); }).join();
    }
    EXPECT_EQ(shellOutput(paths[0], keys[0], "SELECT count(*), sum(length(A)) FROM T;"), "200|60200");
    EXPECT_EQ(shellOutput(paths[1], keys[1], "SELECT count(*), sum(length(A)) FROM T;"), "200|60000");

    // The shell now rewrites the pages with its own encryption: two characters more in each of 200
    // rows make 60000 into 60400. The integrity check after the read then goes over the whole
    // file, and an empty list means it found nothing.
    shellOutput(paths[1], keys[1], "UPDATE T SET A = A || 'yz';");
    Database db;
    db.open(paths[1], keys[1]);
    EXPECT_EQ(scalar(db, "SELECT sum(length(A)) FROM T").toInt(), 60400);
    EXPECT_EQ(db.checkIntegrity(false), QStringList());
}

// Raw key data (x'…') is a key as the library reads it, with no derivation:
// the start-up's engine check keys its scratch file so.
TEST(Database, RawKeysAreTheLibrarysToo)
{
    TempDir dir;
    // 64 hexadecimal digits give 32 bytes of key. The wrong key below has the same form and
    // length, so it is refused for its value and not for its shape.
    const QString key = "x'" + QString(64, u'a') + "'";
    const QString path = dir.file("raw.gzd");
    {
        Database db;
        db.create(path, key);
        db.execute("CREATE TABLE T (A Long)");
        db.execute("INSERT INTO T VALUES (9)");
    }
    EXPECT_EQ(shellOutput(path, key, "SELECT A FROM T;"), "9");
    Database db;
    EXPECT_THROW(db.open(path, "x'" + QString(64, u'b') + "'"), DatabaseError);
    db.open(path, key);
    EXPECT_EQ(scalar(db, "SELECT A FROM T").toInt(), 9);
}

// A formula's query runs with the engine's defences: a view the file itself
// carries reaches no function that is not marked harmless (the layer's Jet
// functions are not), while the same call in the statement passes; the
// connection is as before once the limits end.
TEST(Database, QueryOnlyConnectionDistrustsTheFilesSchema)
{
    TempDir dir;
    Database db;
    db.create(dir.file("crafted.gzd"), "pw");
    db.execute("CREATE VIEW V AS SELECT UCase('abc') AS X");
    Database reader;
    // The reader is a connection of its own to db's file, so the limits set on it leave db as it
    // was.
    reader.openReader(db);
    StatementLimits limits;
    limits.bQueryOnly = true;
    {
        LimitedStatements scope(reader, limits);
        EXPECT_EQ(scalar(reader, "SELECT UCase('abc')").toString(), "ABC");
        // The refusal comes while the statement is compiled, before a row is asked for. The view's
        // text is the same call that has just passed when written in the statement itself.
        EXPECT_THROW(reader.prepare("SELECT X FROM V"), DatabaseError);
    }
    EXPECT_EQ(scalar(reader, "SELECT X FROM V").toString(), "ABC");
}

// A key derived ahead, on another thread, is the key: the file opens with
// its password and still refuses another one prepared the same way.
TEST(Database, KeyPreparedAheadOpensOnlyWithItsPassword)
{
    TempDir dir;
    const QString path = dir.file("ahead.gzd");
    {
        Database db;
        db.create(path, "前密码");
        db.execute("CREATE TABLE T (A Long)");
    }
    PrepareCipherKey(path, "前密码");
    PrepareCipherKey(path, "别的");
    Database db;
    // The wrong password is tried first, and its key was also the last one prepared. A store of
    // prepared keys that went by path alone would fail here or at the next open.
    EXPECT_THROW(db.open(path, "别的"), DatabaseError);
    db.open(path, "前密码");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM T").toInt(), 0);
}

// Once the fault: start-up read the salt of a remembered path that had become
// a named pipe, and waited for a writer for good.
TEST(Database, KeysAreNotReadFromAnythingButAFile)
{
    TempDir dir;
    const QString path = dir.file("2024.gzd");
    // Opening a pipe for reading blocks until something opens it for writing, so if either call
    // below read the salt from this path, the test would hang rather than fail.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    PrepareCipherKey(path, "前密码");
    // With no salt to be read from the path, a key text must still come back.
    EXPECT_FALSE(CipherKeyText(path, "前密码").isEmpty());
}

TEST(Database, PlainFileOpensWithAnyPasswordAndMovesToAKey)
{
    TempDir dir;
    const QString path = dir.file("plain.gzd");
    makePlainFile(path);
    EXPECT_EQ(firstBytes(path, 15), QByteArray("SQLite format 3"));

    Database db;
    db.open(path, "whatever", Database::Mode::Exclusive);
    EXPECT_FALSE(db.isEncrypted());
    // A plain file opens with any password, but changing the password is stricter: the old one
    // must be given as empty, because the file has none. The refused attempt leaves the file plain
    // and the connection usable for the next call.
    EXPECT_THROW(db.changePassword("whatever", "std"), DatabaseError);
    db.changePassword("", "std");
    EXPECT_TRUE(db.isEncrypted());
    EXPECT_EQ(scalar(db, "SELECT A FROM T").toInt(), 7);
    db.close();

    EXPECT_NE(firstBytes(path, 15), QByteArray("SQLite format 3"));
    // Nothing may stay behind under the .rekey name once the keyed file is in place.
    EXPECT_FALSE(QFile::exists(path + ".rekey"));
    EXPECT_THROW(db.open(path, "whatever"), DatabaseError);
    db.open(path, "std");
    EXPECT_EQ(scalar(db, "SELECT A FROM T").toInt(), 7);
}

// Regression: with an empty password a plain file called itself encrypted, and
// a change to a key was then a silent no-op.
TEST(Database, EmptyPasswordMeansAPlainFile)
{
    TempDir dir;
    const QString path = dir.file("plain.gzd");
    makePlainFile(path);
    Database db;
    db.open(path, "", Database::Mode::Exclusive);
    // Being encrypted is judged by the file and not by the password given. If this were true, the
    // change below would have nothing to do and the header check would find a plain file.
    EXPECT_FALSE(db.isEncrypted());
    db.changePassword("", "std");
    db.close();
    EXPECT_NE(firstBytes(path, 15), QByteArray("SQLite format 3"));
    db.open(path, "std");
    EXPECT_TRUE(db.isEncrypted());
    EXPECT_EQ(scalar(db, "SELECT A FROM T").toInt(), 7);
}

TEST(Database, NewFilesAreTheOwnersAlone)
{
    TempDir dir;
    const QString path = dir.file("p.gzd");
    makePlainFile(path);
    EXPECT_EQ(FileMode(path), 0600);
    Database db;
    db.open(path, "", Database::Mode::Exclusive);
    db.changePassword("", "k"); // the keyed copy replaces the file
    db.close();
    // Checked again because permissions belong to the file itself, and the keyed copy brings its
    // own when it takes the old one's place.
    EXPECT_EQ(FileMode(path), 0600);
}

// The engine refuses a file whose full name leaves no room for its
// journal's name within its limit; the check made before a file is made must
// say what the engine will do, for paths through links and paths whose
// folders are still to be made too.
TEST(Database, PathFitsEngineAsTheEngineOpensFiles)
{
    TempDir dir;
    QString deep = dir.path();
    // Builds a folder path of exactly 440 bytes from parts of at most 200, since file systems
    // limit a single name too. The 1 taken off is for the slash: from a path of 20 bytes the
    // lengths run 221, 422 and, with a last part of 17, 440.
    while (QFile::encodeName(deep).size() < 440)
        deep += "/" + QString(std::min<qsizetype>(200, 440 - QFile::encodeName(deep).size() - 1), u'a');
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::link(deep, dir.file("l")));
    const QString source = dir.file("t.db");
    makePlainFile(source);
    for (const int nBytes : {503, 504, 505, 512}) {
        SCOPED_TRACE(nBytes);
        // Takes off the folder, the slash and ".db", so that the whole path has nBytes: for 504
        // the name is 60 letters and the ending, and 440 + 1 + 63 = 504.
        const QString name = QString(nBytes - 440 - 1 - 3, u'n') + ".db";
        const QString path = deep + "/" + name;
        ASSERT_EQ(QFile::encodeName(path).size(), nBytes);
        // The journal's name is the file's with "-journal" added, eight bytes more: 504 just
        // reaches the limit of 512, and 505 passes it.
        const bool bFits = nBytes <= 504;
        EXPECT_EQ(PathFitsEngine(path), bFits);
        // The path as written is short, but the engine counts the one behind the link, so the
        // check has to resolve links before it measures.
        EXPECT_EQ(PathFitsEngine(dir.file("l/" + name)), bFits) << "through a short link";
        // "/c" adds two bytes and mid(2) takes two away, so the length is still nBytes. The folder
        // c does not exist, so the check cannot count on resolving the whole path on disk.
        EXPECT_EQ(PathFitsEngine(deep + "/c/" + name.mid(2)), bFits) << "in a folder still to be made";

        ASSERT_TRUE(QFile::copy(source, path));
        bool bOpened = true;
        try {
            Database db;
            db.open(path, QString());
            // Writing makes the engine need its journal, so a file that opened but could not be
            // written would count as not fitting too.
            db.execute("INSERT INTO T VALUES (8)");
        } catch (const DatabaseError&) {
            bOpened = false;
        }
        EXPECT_EQ(bOpened, bFits) << "the engine's own verdict";
        QFile::remove(path);
    }
}

// Once the fault: a file the engine could not open under its long path was
// left behind, empty, by the failed create.
TEST(Database, CreateMakesNothingWhereTheEngineCannotKeepTheFile)
{
    TempDir dir;
    // Each name is short enough for the file system, but together they pass 504 bytes wherever the
    // temporary folder lies: the three names and their slashes alone make 506.
    const QString deep = dir.file(QString(200, u'a') + "/" + QString(200, u'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString path = deep + "/" + QString(100, u'c') + ".db";
    Database db;
    EXPECT_THROW(db.create(path, "k"), DatabaseError);
    EXPECT_FALSE(db.isOpen());
    // Hidden files are listed as well, so no leftover goes unseen, whatever its name.
    EXPECT_EQ(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(Database, ForcedStatementFailureChangesNothing)
{
    TempDir dir;
    const QString path = dir.file("f.gzd");
    makePlainFile(path);
    Database db;
    db.open(path, "");
    // The count starts with the next statement run: the first insert passes, the second fails, and
    // the hook is then spent, so the third passes again. The row 7 comes from makePlainFile.
    FaultHook::FailStatement(2);
    db.execute("INSERT INTO T VALUES (1)");
    EXPECT_THROW(db.execute("INSERT INTO T VALUES (2)"), DatabaseError);
    db.execute("INSERT INTO T VALUES (3)");
    EXPECT_EQ(scalar(db, "SELECT group_concat(A) FROM T").toString(), "7,1,3");
}

TEST(Database, KeyedFileChangesItsKey)
{
    TempDir dir;
    const QString path = dir.file("k.gzd");
    {
        Database db;
        db.create(path, "old");
        db.execute("CREATE TABLE T (A Long)");
        // create does not give exclusive use, so the file has to be closed and opened again in
        // that mode before its key can change.
        EXPECT_THROW(db.changePassword("old", "new"), DatabaseError) << "needs exclusive use";
    }
    Database db;
    db.open(path, "old", Database::Mode::Exclusive);
    db.changePassword("old", "new");
    db.close();
    EXPECT_THROW(db.open(path, "old"), DatabaseError);
    db.open(path, "new");
    EXPECT_TRUE(db.isOpen());
}

TEST(Database, ExclusiveOpenKeepsOthersOut)
{
    TempDir dir;
    const QString path = dir.file("x.gzd");
    makePlainFile(path);
    Database first;
    first.open(path, "", Database::Mode::Exclusive);
    Database second;
    EXPECT_THROW(second.open(path, "", Database::Mode::Exclusive), DatabaseError);
    // Closing gives up the exclusive hold at once. The same second object can then open the file,
    // although its first attempt failed.
    first.close();
    second.open(path, "", Database::Mode::Exclusive);
    EXPECT_TRUE(second.isOpen());
}

TEST(Database, LimitsRefuseWhatARollbackCannotUndo)
{
    TempDir dir;
    const QString path = dir.file("l.gzd");
    makePlainFile(path);
    Database db;
    db.open(path, "");
    StatementLimits limits;
    limits.bUndoableOnly = true;
    {
        LimitedStatements scope(db, limits);
        // These either act outside a transaction, as a change of key or of journal mode does, or
        // would begin, end or divide the caller's own. Each must fail with the authorizer's code,
        // so an ordinary failure, such as VACUUM inside a transaction, would not pass for a
        // refusal.
        const char* refused[] = {"PRAGMA rekey='x'",
                                 "PRAGMA key='x'",
                                 "PRAGMA journal_mode=OFF",
                                 "ATTACH ':memory:' AS m",
                                 "DETACH m",
                                 "VACUUM",
                                 "BEGIN",
                                 "COMMIT",
                                 "SAVEPOINT a"};
        for (const char* sql : refused) {
            SCOPED_TRACE(sql);
            try {
                db.execute(sql);
                ADD_FAILURE() << "ran";
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.code(), 23); // SQLITE_AUTH
            }
        }
        // Creating and dropping tables stays allowed, because SQLite undoes both in a rollback
        // just like changes of rows.
        db.execute("CREATE TABLE U (B Long)");
        db.execute("INSERT INTO T VALUES (8)");
        db.execute("DROP TABLE U");
    }
    // Still the engine's default, so the refused journal_mode=OFF had no effect. With journaling
    // off a rollback could not be relied on.
    EXPECT_EQ(scalar(db, "PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM T").toInt(), 2);
}

TEST(Database, LimitsDenyColumnsAndBoundTime)
{
    TempDir dir;
    Database db;
    db.create(dir.file("o.gzd"), "pw");
    db.execute("CREATE TABLE OPR (OPNO CHAR(3), PSD CHAR(20), PSDHASH CHAR(100))");
    db.execute("INSERT INTO OPR VALUES ('101','a','h')");
    StatementLimits limits;
    // Names are given as table.column and match without regard to case: the queries below write
    // them in small letters.
    limits.deniedColumns = {"OPR.PSD", "OPR.PSDHASH"};
    limits.nTimeLimitMs = 50;
    LimitedStatements scope(db, limits);
    EXPECT_THROW(db.prepare("SELECT psdhash FROM opr"), DatabaseError);
    // The star takes in the denied columns, so the whole query is refused rather than run with
    // them left out. Using a denied column in WHERE is refused too, since the rows found would
    // tell its value.
    EXPECT_THROW(db.prepare("SELECT * FROM opr"), DatabaseError);
    EXPECT_THROW(db.prepare("SELECT opno FROM opr WHERE psd='a'"), DatabaseError);
    // Counting rows reads no denied column, so the table itself stays open to queries.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM opr").toInt(), 1);
    EXPECT_EQ(scalar(db, "SELECT opno FROM opr").toString(), "101");
    try {
        // The recursion has no end and count(*) returns no row before it, so nothing but the 50 ms
        // limit can stop the statement. The limit has to work inside a single step, not between
        // rows.
        scalar(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) SELECT count(*) FROM n");
        ADD_FAILURE() << "an endless query ended";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 9); // SQLITE_INTERRUPT
    }
}

// A formula's query runs on a reader of the file under these limits: no
// statement but a query compiles, so none can change the file, its key or the
// connection's settings (the engine acts on a PRAGMA while compiling it).
TEST(Database, ReaderUnderQueryLimitsRunsQueriesAlone)
{
    TempDir dir;
    const QString path = dir.file("q.gzd");
    Database db;
    db.create(path, "pw");
    db.execute("CREATE TABLE T (A Long)");
    db.execute("INSERT INTO T VALUES (7)");
    Database reader;
    reader.openReader(db);
    EXPECT_EQ(reader.mode(), Database::Mode::ReadOnly);
    EXPECT_EQ(reader.path(), path);
    const QString copy = dir.file("copy.gzd");
    StatementLimits limits;
    limits.bQueryOnly = true;
    {
        LimitedStatements scope(reader, limits);
        const QString refused[] = {"SELECT * FROM pragma_table_info('T')",
                                   "SELECT count(*) FROM main.pragma_database_list",
                                   "VACUUM INTO '" + copy + "'",
                                   "/* */ VACUUM INTO '" + copy + "'",
                                   "PRAGMA key='x'",
                                   "PRAGMA rekey='x'",
                                   "PRAGMA hexkey='0011'",
                                   "PRAGMA hexrekey='0011'",
                                   "PRAGMA cipher_compatibility=3",
                                   "PRAGMA cipher_kdf_iter=1",
                                   "PRAGMA query_only=1",
                                   "PRAGMA case_sensitive_like=1",
                                   "PRAGMA table_info(T)",
                                   "ATTACH ':memory:' AS m",
                                   "DETACH m",
                                   "BEGIN",
                                   "SAVEPOINT a",
                                   "INSERT INTO T VALUES (8)",
                                   "WITH x AS (SELECT 1) DELETE FROM T",
                                   "CREATE TABLE U (B Long)",
                                   "DROP TABLE T",
                                   "ANALYZE",
                                   "VACUUM"};
        for (const QString& sql : refused) {
            SCOPED_TRACE(sql.toStdString());
            try {
                reader.prepare(sql);
                ADD_FAILURE() << "compiled";
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.code(), 23) << e.message().toStdString(); // SQLITE_AUTH
            }
        }
        // Joined with the one row of T, the numbers 1, 2 and 3 sum to 6, and the smallest A is 7,
        // which makes 13. Recursion and joins therefore still work under the limits.
        EXPECT_EQ(scalar(reader, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n LIMIT 3) "
                                 "SELECT sum(i)+min(A) FROM n, T")
                      .toInt(),
                  13);
    }
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_THROW(reader.execute("INSERT INTO T VALUES (9)"), DatabaseError) << "read-only without limits too";
    db.execute("INSERT INTO T VALUES (8)");
    EXPECT_EQ(scalar(reader, "SELECT count(*) FROM T").toInt(), 2) << "the reader sees what is saved";
    reader.close();
    db.close();
    // Opening again with the first password shows that none of the refused key statements reached
    // the file.
    db.open(path, "pw");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM T").toInt(), 2);
}

class JetDatabase : public ::testing::Test
{
protected:
    void SetUp() override { db.create(dir.file("jet.gzd"), "pw"); }
    // Declared before db so that it is destroyed after it: the connection closes while its folder
    // still exists.
    TempDir dir;
    Database db;
};

TEST_F(JetDatabase, JetFunctions)
{
    // The less obvious rules among these: Val skips blanks even inside a number and stops at the
    // first character that cannot belong to it, so '  12 3abc' gives 123. Instr counts from 1 from
    // the start of the text, also when told to begin later, and ignores case unless its last
    // argument is 0. Len and Mid count characters, not bytes.
    struct Case
    {
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"iif(1>2,'a','b')", "b"},
        {"iif(2>1,3,4)", 3},
        {"Val('  12 3abc')", 123.0},
        {"Val('-1.5e2x')", -150.0},
        {"Val('abc')", 0.0},
        {"Val('0102')", 102.0},
        {"Mid('工资表格',2,2)", "资表"},
        {"Mid('abcdef',3)", "cdef"},
        {"Left('abcdef',2)", "ab"},
        {"Right('abcdef',2)", "ef"},
        {"Len('工资ab')", 4},
        {"Instr('abcabc','C')", 3},
        {"Instr(4,'abcabc','c')", 6},
        {"Instr(1,'abcabc','C',0)", 0},
        {"Instr('abc','')", 1},
        {"Trim('  a b  ')", "a b"},
        {"RTrim('a  ')", "a"},
        {"LTrim('  a')", "a"},
        {"UCase('abC')", "ABC"},
        {"LCase('AbC')", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(scalar(db, QString("SELECT ") + c.expr), c.expected);
    }
}

TEST_F(JetDatabase, LikeUsesJetWildcards)
{
    // A pattern must cover the whole text, so "01" does not match "0101". SQL's own wildcards %
    // and _ stand for themselves here, an opening bracket that is never closed is an ordinary
    // character, and so is a hyphen at the end of a set.
    struct Case
    {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"0101", "01*", true},
        {"0101", "01", false},
        {"abc", "A?C", true},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"工资表", "工*", true},
        {"a%c", "a%c", true},
        {"abc", "a%c", false},
        {"a_c", "a_c", true},
        {"", "*", true},
        {"xyz", "*z", true},
        {"xyz", "*y", false},
        // Case is folded alike in texts of ASCII alone and in others.
        {"B", "[a-c]", true},
        {"b", "[A-C]", true},
        {"A", "[!a]", false},
        {"Z9", "z#", true},
        {"Ab工", "aB?", true},
        {"工A", "?a", true},
        {"a", "[à-z]", false},
        {"١", "#", true},
        {"x", "[x", true},
        {"-", "[a-]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 Like %2").arg(c.text, c.pattern).toStdString());
        Statement stmt = db.prepare("SELECT ? LIKE ?");
        stmt.bind(1, QString::fromUtf8(c.text));
        stmt.bind(2, QString::fromUtf8(c.pattern));
        ASSERT_TRUE(stmt.step());
        EXPECT_EQ(stmt.longValue(0) != 0, c.match);
        // The same pair goes through the SQL operator and the direct call, so the two cannot drift
        // apart unnoticed.
        EXPECT_EQ(JetLikeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match);
    }
}

// Regression: the matcher backtracked over every "*" in turn, taking time
// exponential in their number (eleven "*" on thirty characters: seconds).
TEST_F(JetDatabase, LikeTakesLinearTimeOnManyStars)
{
    const QString text = QString(60, u'a');
    // A text without the final b is the costly case: a matcher that goes back over each star would
    // try every way of sharing out the letters before giving up.
    EXPECT_FALSE(JetLikeMatch(text, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(JetLikeMatch(text + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(JetLikeMatch("x1y", "*[0-9]*"));
    // The star has to let go of its first try: "ab?" fits at the start but leaves text over, and
    // at the second "ab" nothing is left for the question mark. One more letter, as in the next
    // line, makes that second place fit.
    EXPECT_FALSE(JetLikeMatch("abcab", "*ab?"));
    EXPECT_TRUE(JetLikeMatch("abcabd", "*ab?"));
}

TEST_F(JetDatabase, CharColumnsCompareWithoutCaseAndRefuseLongTexts)
{
    db.execute("CREATE TABLE OPR (OPNO CHAR(3), OPNA CHAR(4), N Long)");
    // A Char column's size is counted in GBK bytes, two for each of these Chinese characters: "工资"
    // just fills Char(4), and one letter more makes 5.
    db.execute("INSERT INTO OPR VALUES (?, ?, 1)", {"abc", "工资"});
    db.execute("INSERT INTO OPR VALUES (?, ?, 2)", {"ABD", "x"});
    EXPECT_EQ(scalar(db, "SELECT N FROM OPR WHERE OPNO='ABC'").toInt(), 1);
    // The descending order tells the two comparisons apart: without case ABD follows abc and comes
    // first here, while by character codes abc would, since small letters have the higher codes.
    EXPECT_EQ(scalar(db, "SELECT OPNO FROM OPR ORDER BY OPNO DESC").toString(), "ABD");
    EXPECT_THROW(db.execute("INSERT INTO OPR VALUES ('1', '工资a', 3)"), DatabaseError)
        << "5 GBK bytes in Char(4)";
    EXPECT_THROW(db.execute("INSERT INTO OPR VALUES ('1234', 'a', 3)"), DatabaseError);
    EXPECT_EQ(scalar(db, "SELECT Count(*) FROM OPR").toInt(), 2);
    EXPECT_NO_THROW(db.execute("INSERT INTO OPR VALUES (NULL, NULL, 3)")) << "a NULL has no length";

    // The table is found whatever the case of its name, and the declared size comes back with the
    // type. An unknown table throws rather than giving an empty list.
    const QList<FieldInfo> fields = db.fields("opr");
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[1].type, FieldType::Text);
    EXPECT_EQ(fields[1].size, 4);
    EXPECT_EQ(fields[2].type, FieldType::Long);
    EXPECT_THROW(db.fields("NOPE"), DatabaseError);
}

TEST_F(JetDatabase, IndexMayShareItsTablesName)
{
    db.execute("CREATE TABLE SYSCSTAB (CS Long, CSN Long)");
    // SQLite itself refuses an index named like a table and knows no ON in DROP INDEX, so the
    // layer has to translate both statements. The table must still be there after the index of the
    // same name is dropped.
    db.execute("CREATE INDEX SYSCSTAB ON SYSCSTAB (CS)");
    db.execute("DROP INDEX SYSCSTAB ON SYSCSTAB");
    EXPECT_EQ(db.tableNames(), QStringList{"SYSCSTAB"});
}

TEST_F(JetDatabase, UnnamedExpressionColumnsHaveJetNames)
{
    db.execute("CREATE TABLE T (Cs Long, CsNa CHAR(20))");
    db.execute("INSERT INTO T VALUES (1, 'a  ')");
    Statement stmt = db.prepare("Select Cs,Rtrim(CsNa),Count(*) From T");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.columnIndex("cs"), 0);
    // An expression without a name is called Expr and 1000 plus its column index: index 1 gives
    // Expr1001. The named column Cs takes up a place in the numbering, and an unknown name gives
    // -1.
    EXPECT_EQ(stmt.columnIndex("Expr1001"), 1);
    EXPECT_EQ(stmt.columnIndex("Expr1002"), 2);
    EXPECT_EQ(stmt.columnIndex("Expr1003"), -1);
    EXPECT_EQ(stmt.textValue(1), "a");
}

TEST_F(JetDatabase, TransactionsRollBackUnlessCommitted)
{
    db.execute("CREATE TABLE T (A Long)");
    {
        Transaction outer(db);
        db.execute("INSERT INTO T VALUES (1)");
        {
            // A transaction left without commit undoes its own work alone: row 2 goes, while row 1
            // of the outer one stays. The inner one that commits hands row 3 to the outer, whose
            // commit then saves both.
            Transaction inner(db);
            db.execute("INSERT INTO T VALUES (2)");
        }
        {
            Transaction inner(db);
            db.execute("INSERT INTO T VALUES (3)");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(scalar(db, "SELECT group_concat(A) FROM T").toString(), "1,3");
    try {
        Transaction t(db);
        db.execute("INSERT INTO T VALUES (4)");
        // The exception leaves the block before commit, so t is destroyed on the way to the
        // handler and takes row 4 back. The depth of 0 below shows that nothing stays open after
        // such an exit.
        db.execute("INSERT INTO Nope VALUES (5)");
        t.commit();
    } catch (const DatabaseError&) {
    }
    EXPECT_EQ(scalar(db, "SELECT Count(*) FROM T").toInt(), 2);
    EXPECT_EQ(db.transactionDepth(), 0);
}

// Regression: a statement with a NUL ran only the part before it.
TEST_F(JetDatabase, OnlyOneStatementAtATime)
{
    db.execute("CREATE TABLE T (A Long)");
    // The whole text is refused before its first half runs: the count of 1 at the end of the test
    // has no room for a row from this insert.
    EXPECT_THROW(db.execute("INSERT INTO T VALUES (1); DROP TABLE T"), DatabaseError);
    EXPECT_EQ(db.tableNames(), QStringList{"T"});
    // Nor one cut short by a NUL, which the engine would run up to it.
    db.execute("INSERT INTO T VALUES (1)");
    // Cut at the NUL the text would be a DELETE without its WHERE and would empty the table; in
    // full it would match no row.
    EXPECT_THROW(db.execute(QStringLiteral("DELETE FROM T ") + QChar(0) + QStringLiteral(" WHERE A=99")),
                 DatabaseError);
    EXPECT_EQ(scalar(db, "SELECT Count(*) FROM T").toInt(), 1);
}

TEST_F(JetDatabase, AddedCharColumnsCompareWithoutCaseAndRefuseLongTexts)
{
    db.execute("CREATE TABLE OPR (OPNO CHAR(3))");
    db.execute("INSERT INTO OPR VALUES ('101')");
    // Both the engine's form and Jet's, with a bracketed name and no COLUMN, have to give the new
    // column the same rules on case and length as one made by CREATE TABLE.
    for (const char* sql : {"ALTER TABLE OPR ADD COLUMN PSDHASH CHAR(4)", "alter table [OPR] add NA Text(4)"})
        db.execute(sql);
    db.execute("UPDATE OPR SET PSDHASH='abc', NA='工资'");
    EXPECT_EQ(scalar(db, "SELECT OPNO FROM OPR WHERE PSDHASH='ABC' AND NA='工资'").toString(), "101");
    EXPECT_THROW(db.execute("UPDATE OPR SET PSDHASH='abcde'"), DatabaseError);
    EXPECT_THROW(db.execute("UPDATE OPR SET NA='工资a'"), DatabaseError) << "5 GBK bytes in Text(4)";
    EXPECT_EQ(db.fields("OPR")[1].declaredType, "CHAR(4)");
}

TEST_F(JetDatabase, FaultHookFailsTheChosenWritingStatement)
{
    db.execute("CREATE TABLE T (A Long)");
    Statement insert = db.prepare("INSERT INTO T VALUES (?)");
    // Set after the insert is prepared, and counting runs rather than compilations: the third run
    // of the same statement is the one that fails.
    FaultHook::FailStatement(3, FaultHook::Runs::Writing);
    {
        Transaction trans(db); // transaction control and reading do not count
        EXPECT_EQ(scalar(db, "SELECT Count(*) FROM T").toInt(), 0);
        insert.bind(1, 1);
        insert.exec();
        // A statement that has run must be reset before new values can be bound to it.
        insert.reset();
        insert.bind(1, 2);
        insert.exec();
        insert.reset();
        insert.bind(1, 3);
        EXPECT_THROW(insert.exec(), DatabaseError);
        // The forced failure ends one statement and not the transaction, so committing still keeps
        // rows 1 and 2.
        trans.commit();
    }
    db.execute("INSERT INTO T VALUES (4)"); // the countdown has ended
    EXPECT_EQ(scalar(db, "SELECT group_concat(A) FROM T").toString(), "1,2,4");

    FaultHook::FailStatement(1, FaultHook::Runs::Writing);
    // Takes back a failure that is armed but has not yet happened; without it the next insert
    // would throw.
    FaultHook::Clear();
    db.execute("INSERT INTO T VALUES (5)");
    EXPECT_EQ(scalar(db, "SELECT Count(*) FROM T").toInt(), 4);
}

TEST_F(JetDatabase, GlobKeepsTheEnginesMeaningInLinearTime)
{
    // GLOB differs from Jet's Like above: case counts, a set is negated with ^ instead of !, and a
    // set that is never closed matches nothing. A closing bracket placed first in a set is a
    // member of it, and so is a ^ that is not first.
    struct Case
    {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"abc", "a*", true},       {"abc", "A*", false},   {"abc", "a?c", true},    {"abc", "a[a-c]c", true},
        {"abc", "a[^b]c", false},  {"a]c", "a[]]c", true}, {"a-c", "a[b-]c", true}, {"abc", "a[bc", false},
        {"工资表", "工*表", true}, {"x*y", "x[*]y", true}, {"", "*", true},         {"", "?", false},
        {"aab", "*a?", true},      {"ab", "*a", false},    {"a^c", "a[x^]c", true}, {"abc", "*[^a]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 GLOB %2").arg(c.text, c.pattern).toStdString());
        Statement stmt = db.prepare("SELECT ? GLOB ?");
        stmt.bind(1, QString::fromUtf8(c.text));
        stmt.bind(2, QString::fromUtf8(c.pattern));
        ASSERT_TRUE(stmt.step());
        EXPECT_EQ(stmt.longValue(0) != 0, c.match);
    }
    // Regression: the engine's own GLOB ran for minutes on this.
    EXPECT_EQ(
        scalar(db, "SELECT printf('%.112c','a') GLOB replace(printf('%.40c','x'),'x','*a')||'*b'").toInt(),
        0);
    // ESCAPE makes LIKE a call with a third argument, which the layer refuses rather than leave to
    // a matcher that knows other wildcards.
    EXPECT_THROW(scalar(db, "SELECT 'a' LIKE 'a' ESCAPE '!'"), DatabaseError) << "the engine's matcher";
}

// Texts go in and come out as they were, through the short and the long path,
// and a recordset's reused buffer leaves a copy taken from it alone.
TEST_F(JetDatabase, TextsKeepEveryCharacter)
{
    db.execute("CREATE TABLE T (N Long, S Memo)");
    // The texts are picked for where a conversion may go wrong: an empty one, ASCII alone and
    // mixed with Chinese, a NUL inside, a character of two UTF-16 units, one too long for a short
    // buffer, and a leading byte order mark, which a decoder might drop.
    const QString texts[] = {"",
                             "abc",
                             "工资 ",
                             QString("a") + QChar(0) + "b",
                             "A1工资",
                             QString("a") + QChar(0) + "工",
                             QString::fromUtf8("x\xf0\x9f\x98\x80y"),
                             QString(300, u'资'),
                             QString::fromUtf8("\xef\xbb\xbfx")};
    Statement insert = db.prepare("INSERT INTO T VALUES (?, ?)");
    for (int i = 0; i < int(std::size(texts)); ++i) {
        insert.bind(1, i);
        insert.bind(2, texts[i]);
        insert.exec();
        insert.reset();
    }
    // Row 3 is a, NUL, b. SQLite's length of a text stops at a NUL, so the cast to a blob is
    // needed to count all three bytes.
    EXPECT_EQ(scalar(db, "SELECT length(CAST(S AS BLOB)) FROM T WHERE N=3").toInt(), 3) << "the NUL is kept";
    Statement select = db.prepare("SELECT S FROM T ORDER BY N");
    QString text;
    QString kept;
    for (const QString& expected : texts) {
        ASSERT_TRUE(select.step());
        // Reads into the same string for each row. The copy kept at "abc" may share its buffer
        // with text, so a read that wrote into the buffer without detaching would change the copy
        // too.
        select.readText(0, text);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(select.textValue(0), expected);
        if (expected == "abc")
            kept = text;
    }
    EXPECT_EQ(kept, "abc");
}

// Another program's write keeps the file: a write here waits, then fails in
// the program's own words, with the engine's code for the caller.
TEST_F(JetDatabase, BusyFileIsReportedInChinese)
{
    db.execute("CREATE TABLE T (A Long)");
    Database other;
    other.open(db.path(), "pw");
    Transaction writing(other);
    other.execute("INSERT INTO T VALUES (1)");
    try {
        // The wait and the failure come in the constructor: a transaction claims the right to
        // write as it begins, so the caller learns of a busy file before doing any work.
        Transaction mine(db);
        ADD_FAILURE() << "began";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 5); // SQLITE_BUSY
        EXPECT_EQ(e.message(), "数据文件正忙，请稍后再试。");
    }
    writing.commit();
    // The failed attempt leaves no transaction open on db, so it can write as soon as the other
    // one has committed.
    db.execute("INSERT INTO T VALUES (2)");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM T").toInt(), 2);
}

// A page damaged after the first: the file still opens, the engine's check
// finds the page, and a statement that reads it fails in the program's words,
// naming the file.
TEST(Database, ADamagedPageIsFoundByTheCheckAndReportedInChineseWhenRead)
{
    TempDir dir;
    const QString path = dir.file("2024.gzd");
    int pageSize = 0, pages = 0;
    {
        Database db;
        db.create(path, "pw");
        db.execute("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT)");
        Transaction fill(db);
        // 2000 texts of 40 characters at three bytes each come to about 240 KB, enough to spread T
        // over many pages. A single transaction spares a commit for each row.
        for (int i = 0; i < 2000; ++i)
            db.execute("INSERT INTO T (B) VALUES (?)", {QString(40, QChar(u'甲' + i % 50))});
        fill.commit();
        EXPECT_EQ(db.checkIntegrity(true), QStringList());
        EXPECT_EQ(db.checkIntegrity(false), QStringList());
        // Size and count are read while the file is whole, and the connection is closed before the
        // damage is done, so no page kept in memory can hide it later.
        pageSize = scalar(db, "PRAGMA page_size").toInt();
        pages = scalar(db, "PRAGMA page_count").toInt();
    }
    DamagePage(path, pageSize, pages); // a leaf of T, written last

    Database db;
    db.open(path, "pw");
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "quick" : "full");
        const QStringList texts = IntegrityFindingTexts(db.checkIntegrity(quick));
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.first().startsWith("第") && texts.first().endsWith("页已损坏"))
            << texts.first().toStdString();
    }
    try {
        // Summing over the column has to visit each row, so the scan is bound to reach the damaged
        // leaf, whereas opening the file does not.
        scalar(db, "SELECT sum(length(B)) FROM T");
        ADD_FAILURE() << "read the damaged page";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 11); // SQLITE_CORRUPT
        EXPECT_EQ(e.message(), DamagedFileMessage(path));
        EXPECT_EQ(e.message(),
                  "数据文件“" + path +
                      "”已损坏！\n请用“数据恢复”从备份件恢复该文件，或用“数据关系检测”检查其中的数据。");
        // The engine's English wording is kept apart from the message shown to the user.
        EXPECT_TRUE(e.detail().contains("malformed")) << e.detail().toStdString();
    }
}

TEST(Database, LimitsBoundTheLengthOfValues)
{
    TempDir dir;
    Database db;
    db.create(dir.file("v.gzd"), "pw");
    // Makes 2500 letters and doubles them to 5000. The first string is within the 4000 bytes
    // allowed, so it is the result of replace that goes over; starting from 1500 the result is
    // 3000 and passes.
    const QString sql = "SELECT length(replace(printf('%.2500c', 'a'), 'a', 'aa'))";
    StatementLimits limits;
    limits.nMaxValueBytes = 4000;
    {
        LimitedStatements scope(db, limits);
        EXPECT_THROW(scalar(db, sql), DatabaseError);
        EXPECT_EQ(scalar(db, "SELECT length(replace(printf('%.1500c', 'a'), 'a', 'aa'))").toInt(), 3000);
    }
    EXPECT_EQ(scalar(db, sql).toInt(), 5000) << "the limit is lifted";
}
