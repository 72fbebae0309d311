#include "common/DbAccess.h"
#include "common/DbPasswords.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QFile>

#include <gtest/gtest.h>

// Data files as SQLCipher 3, the engine of the program's earlier versions,
// wrote them (scripts/make-engine-fixtures.sh): keyed with the installation's
// passwords, or plain.
namespace {
QString copyFixture(const TempDir& dir, const QString& name)
{
    const QString path = dir.file(name);
    QFile::copy(QStringLiteral(VODI_FIXTURE_DIR "/") + name, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QByteArray head(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
}

QVariant scalar(Database& db, const QString& sql)
{
    Statement stmt = db.prepare(sql);
    return stmt.step() ? stmt.value(0) : QVariant();
}

// Adds nRows employees and a raise for everyone: new pages and changed ones.
void change(Database& db, int nFirst, int nRows)
{
    Transaction transaction(db);
    db.execute("UPDATE GZ SET JBGZ = JBGZ + 1");
    for (int i = nFirst; i < nFirst + nRows; ++i)
        db.execute("INSERT INTO GZ VALUES (?, ?, ?)",
                   {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), u"职工%1号"_qs.arg(i), 100.0});
    transaction.commit();
}
} // namespace

// Each opens, takes a change over many pages and reads it back, and keeps its
// salt and page size: the file stays one the earlier versions open.
TEST(OlderEngineFiles, OpenChangeAndReadBackInTheirOwnFormat)
{
    const struct
    {
        const char* name;
        bool bKeyed;
        int nPageSize;
    } cases[] = {{"standard-key.db", true, 1024}, {"older-key.db", true, 1024}, {"plain.db", false, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = copyFixture(dir, c.name);
        const QByteArray salt = head(path);
        {
            Database db;
            ASSERT_TRUE(OpenDatabase(&db, path));
            EXPECT_EQ(db.isEncrypted(), c.bKeyed);
            EXPECT_EQ(scalar(db, "SELECT NA FROM SYSTAB").toString(), u"泓岳丰测试单位"_qs);
            EXPECT_EQ(scalar(db, "SELECT XM FROM GZ WHERE ZGBH = '0007'").toString(), u"职工7号"_qs);
            EXPECT_EQ(scalar(db, "SELECT sum(JBGZ) FROM GZ").toDouble(), 181860.0);
            change(db, 61, 300);
        }
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, path));
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM GZ").toInt(), 360);
        EXPECT_EQ(scalar(db, "SELECT sum(JBGZ) FROM GZ").toDouble(), 181860.0 + 60 + 300 * 100.0);
        EXPECT_EQ(scalar(db, "SELECT XM FROM GZ WHERE ZGBH = '0360'").toString(), u"职工360号"_qs);
        EXPECT_EQ(db.checkIntegrity(false), QStringList());
        EXPECT_EQ(scalar(db, "PRAGMA page_size").toInt(), c.nPageSize);
        EXPECT_EQ(head(path), salt);
    }
}

// The login moves a file of the older password to the standard one; the
// file keeps its format and content.
TEST(OlderEngineFiles, OlderPasswordIsReplacedByTheStandardOne)
{
    TempDir dir;
    const QString path = copyFixture(dir, "older-key.db");
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, path));
    ASSERT_TRUE(RekeyDatabase(&db));
    db.close();
    db.open(path, GetStandardPassword());
    EXPECT_EQ(scalar(db, "SELECT sum(JBGZ) FROM GZ").toDouble(), 181860.0);
    EXPECT_EQ(scalar(db, "PRAGMA page_size").toInt(), 1024);
    EXPECT_THROW(db.open(path, "dw.KELPRAN.ui"), DatabaseError);
}
