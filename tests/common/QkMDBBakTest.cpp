/*
 * Tests the binary archive that CQkMDBBak writes from an open year file and reads back in
 * signature, header, restore and import mode. The first tests check the length-prefixed texts and
 * integers of BakWriter and BakReader on their own; the later ones run whole archives through
 * temporary folders. Most follow one path: fill a database, save it, change the database or the
 * archive, load, then compare rows, recorded messages and the files left in the folder. A
 * successful restore or import leaves the database closed, so a test has to open it again before
 * it queries. SealedArchiveTest repeats the round trip with passwords set.
 */
#include "common/BakStream.h"
#include "common/DbAccess.h"
#include "common/QkMDBBak.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include "platform/Gbk.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Product, year, unit, operator name and operator number. The last two come out of an archive as
// one text, the name followed by "(101)".
const QkBakIdentity kIdentity{13, 2024, QStringLiteral("××单位"), QStringLiteral("管理员"),
                              QStringLiteral("101")};
// An archive starts with a text whose length takes one byte, so these nine bytes are expected from
// offset 1 and not from offset 0.
const QByteArray kSignature("\x02\x03\x06\x04\x08\x1B\x15\x10\x07", 9);

// The tables every year file of these tests has, as the application creates
// them in a new file: the version row comes with SysCsTab.
void createTables(Database* pDb)
{
    pDb->execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),\t\tAN CHAR(10),PY LONG,MM LONG,JT CHAR(3),"
                 "T1 CHAR(8),T13 CHAR(8))");
    pDb->execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))");
    // This value differs on purpose from the one fillYearFile stores. A restore first gets this
    // row from the table creator, so the archived row has to take its place and not join it.
    pDb->execute("INSERT INTO SYSCSTAB(CS,CSN,CSNA,CSVAL) VALUES(9133,1,'0','7   22')");
    pDb->execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10),PSDHASH CHAR(100))");
    pDb->execute("CREATE TABLE GzVal(TT CHAR(2),KNO CHAR(20),COL Long,My Double,Sy CHAR(255))");
    pDb->execute("CREATE TABLE Alpha(Txt CHAR(30),N Long)");
}

// A year file with rows in every table: quotes, GBK texts, a 255-byte text,
// doubles that six decimals would spoil, the limits of a Long.
void fillYearFile(Database* pDb, const QString& idCode)
{
    pDb->execute("INSERT INTO SYSTAB(NA,KJ,AN,PY,MM,JT,T1,T13) VALUES(?,?,?,2024,3,'031','×××','')",
                 {QStringLiteral("泓岳丰'单位"), QStringLiteral("张三"), idCode});
    // The row from createTables goes first; otherwise there would be two version rows and the
    // comparison after a restore would mean something else.
    pDb->execute("DELETE FROM SYSCSTAB WHERE CS=9133");
    pDb->execute("INSERT INTO SYSCSTAB VALUES(9133,1,'0','7   21')");
    pDb->execute("INSERT INTO SYSCSTAB VALUES(4,1,'一月','20240101')");
    pDb->execute("INSERT INTO OPR VALUES('101','管理员','','')");
    // The doubled quote is SQL for a single one, and the C++ escape puts a real backspace
    // character into PSD, so a control character has to survive the archive too.
    pDb->execute("INSERT INTO OPR VALUES('102','O''Brien','\bx','h')");
    // The 255 characters fill Sy to its declared width. The smallest Long is written as a
    // subtraction because 2147483648 does not fit an int, so a plain minus sign before it would
    // give a wider type.
    const QVariantList rows[] = {
        {"01", "0001", 1, 0.1234567, QString(255, QLatin1Char('x'))},
        {"01", "0002", 2147483647, 1e20, QStringLiteral("它's \"引号\"")},
        {"02", "0003", -2147483647 - 1, 1234.5678901, QString("")},
        {"02", "0004", 0, -2e18, QStringLiteral("工资")},
    };
    for (const QVariantList& row : rows)
        pDb->execute("INSERT INTO GzVal VALUES(?,?,?,?,?)", row);
    pDb->execute("INSERT INTO Alpha VALUES('a',1)");
}

QList<QVariantList> rowsOf(Database* pDb, const QString& table)
{
    // Sorting by rowid makes the row order part of every comparison. The table name is joined into
    // the SQL unquoted, so only plain names work here.
    Statement stmt = pDb->prepare("SELECT * FROM " + table + " ORDER BY rowid");
    QList<QVariantList> rows;
    while (stmt.step()) {
        QVariantList row;
        for (int i = 0; i < stmt.columnCount(); ++i)
            row.append(stmt.value(i));
        rows.append(row);
    }
    return rows;
}

QMap<QString, QList<QVariantList>> contentOf(Database* pDb)
{
    // Keyed by table name, so two files compare equal whatever the order their tables were created
    // in, while a missing, extra or doubled row makes them differ.
    QMap<QString, QList<QVariantList>> all;
    for (const QString& table : pDb->tableNames())
        all[table] = rowsOf(pDb, table);
    return all;
}

// The archive primitives written out independently of the writer.
struct Bytes
{
    QByteArray data;
    // Lowest byte first: 13 becomes 0D 00 00 00. The cast to unsigned keeps the shift well defined
    // for negative values, so -2 becomes FE FF FF FF.
    Bytes& i32(qint32 v)
    {
        for (int i = 0; i < 4; ++i)
            data.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& f64(double d)
    {
        quint64 u;
        // Copies the bit pattern, since a converting cast would cut the fraction off; the eight
        // bytes then follow lowest first.
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i)
            data.append(char((u >> (8 * i)) & 0xFF));
        return *this;
    }
    // Holds for texts of up to 254 bytes. From 255 on, the byte FF introduces a longer length
    // form, which is not built here.
    Bytes& text(const QByteArray& gbk)
    {
        data.append(char(gbk.size())); // short texts only
        data.append(gbk);
        return *this;
    }
    // Converts before measuring, because the prefix counts GBK bytes and not characters: a text of
    // two Chinese characters gets the length 4.
    Bytes& text(const QString& s) { return text(ToGbk(s)); }
    // Without this overload a string literal would convert equally well to QByteArray and to
    // QString, and the call would be ambiguous.
    Bytes& text(const char* s) { return text(QByteArray(s)); }
};

// Gives each test its own folder with a filled, open year file. save and load make a new CQkMDBBak
// per call, so nothing but the files and m_db carries over from one to the other.
class QkMDBBakTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on a database that could not be created.
        ASSERT_TRUE(CreateDatabase(&m_db, yearPath()));
        createTables(&m_db);
        fillYearFile(&m_db, "ID2024");
    }

    QString yearPath() const { return m_dir.file("2024.gzd"); }
    QString bakPath() const { return m_dir.file("2024.gzd.bak"); }

    bool save(Database* pDb, const QString& path, const QkBakIdentity& identity = kIdentity)
    {
        CQkMDBBak bak(pDb, identity);
        return bak.SaveArchive(path);
    }
    // Hands createTables over as the builder of the new file's tables. After a restore or import
    // that returns true, m_db is closed and the caller has to open it again.
    bool load(const QString& path, int nMode, const QkBakIdentity& identity = kIdentity)
    {
        CQkMDBBak bak(&m_db, identity, createTables);
        return bak.LoadArchive(path, nMode);
    }
    // The folder holds only what the test put there: no temporary or scratch file.
    QStringList folderEntries() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    // Declared before m_db and therefore destroyed after it: the database object is gone before
    // its folder is.
    TempDir m_dir;
    Database m_db;
};
} // namespace

TEST(BakStream, TextLengthPrefixes)
{
    struct Case
    {
        const char* name;
        int length;
        // Given with an explicit size because some prefixes contain zero bytes, at which a plain
        // literal would end.
        QByteArray prefix;
    } cases[] = {
        {"empty", 0, QByteArray("\x00", 1)},
        {"254 bytes: one-byte length", 254, QByteArray("\xFE", 1)},
        {"255 bytes: FF and two bytes", 255, QByteArray("\xFF\xFF\x00", 3)},
        {"65533 bytes: last two-byte length", 65533, QByteArray("\xFF\xFD\xFF", 3)},
        {"65534 bytes: FF FFFF and four bytes", 65534, QByteArray("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {"70000 bytes", 70000, QByteArray("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    // 70000 is 0x11170, hence 70 11 01 00 behind the three FF bytes. 65534 would still fit two
    // bytes, but FF FE FF is the wide-character mark that the next test expects to be refused, so
    // the four-byte form starts there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text(c.length, 'g');
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        BakWriter writer(&buffer);
        writer.writeText(text);
        // The writer buffers its output; without the flush the QBuffer could still lack bytes when
        // it is inspected.
        writer.flush();
        EXPECT_EQ(buffer.data().left(c.prefix.size()).toHex(), c.prefix.toHex());
        EXPECT_EQ(buffer.data().size(), c.prefix.size() + c.length);
        buffer.seek(0);
        BakReader reader(&buffer);
        EXPECT_EQ(reader.readText(), text);
        // Nothing may be left over: a prefix read one byte too short or too long would shift every
        // item after it.
        EXPECT_EQ(reader.remaining(), 0);
    }
}

TEST(BakStream, DamagedLengthsAreErrors)
{
    struct Case
    {
        const char* name;
        // The literals are split after the last escape because a, b and c are hex digits and would
        // be swallowed by it. In the first case the prefix promises 5 bytes and 3 follow; in the
        // second, 00 01 means 256.
        QByteArray bytes;
    } cases[] = {
        {"length beyond the end", QByteArray("\x05"
                                             "abc",
                                             4)},
        {"two-byte length beyond the end", QByteArray("\xFF\x00\x01"
                                                      "abc",
                                                      6)},
        {"four-byte length of 4 GB", QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                                                "abc",
                                                10)},
        {"wide-character mark", QByteArray("\xFF\xFE\xFF\x01"
                                           "a",
                                           5)},
        {"cut inside the prefix", QByteArray("\xFF\x01", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        BakReader reader(&buffer);
        EXPECT_THROW(reader.readText(), BakFormatError);
    }
    // Three bytes where an integer needs four: the reader has to throw and not return a value made
    // of what is there.
    QBuffer shortInt;
    shortInt.setData(QByteArray("\x01\x02\x03", 3));
    shortInt.open(QIODevice::ReadOnly);
    BakReader reader(&shortInt);
    EXPECT_THROW(reader.readInt(), BakFormatError);
}

// Once the fault: an export named after the open year file renamed itself
// over it, and the program's changes went on into a file no name held.
TEST(QkMDBBak, AnArchiveIsNeverWrittenOverAnOpenFile)
{
    TempDir dir;
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
    createTables(&db);
    ASSERT_TRUE(ReopenDatabase(&db)); // opened as the program opens its year file
    // Taken after the reopening, so that the later comparison sees only what the refused save did
    // to the file.
    const QByteArray before = ReadFileBytes(db.path());
    MessageRecorder messages;
    EXPECT_FALSE(CQkMDBBak(&db, kIdentity).SaveArchive(db.path()));
    EXPECT_EQ(messages.texts(), QStringList{"“" + db.path() + "”正在使用，不能覆盖它！"});
    EXPECT_EQ(ReadFileBytes(db.path()), before);
    // The same open database saves well under another name in the same folder, so the refusal
    // above is about the target path and not about the database being in use.
    EXPECT_TRUE(CQkMDBBak(&db, kIdentity).SaveArchive(dir.file("2024.bbdata")));
}

// Once the fault: the last buffered write of a small archive failed on a full
// disk unseen, and an empty file replaced the good backup with success.
TEST(QkMDBBak, AnArchiveTheDiskCannotHoldKeepsTheOldOne)
{
    TempDir dir;
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
    createTables(&db);
    const QString target = dir.file("2024.bak");
    WriteFileBytes(target, "old backup");
    MessageRecorder messages;
    {
        // The limit lasts only for this block, so that reading the files back below is not
        // affected. Writes past a process's file size limit fail with EFBIG, which is why that
        // reason is expected in the message.
        FileSizeLimit full(64);
        EXPECT_FALSE(CQkMDBBak(&db, kIdentity).SaveArchive(target));
    }
    // The file and the system's reason follow the prompt, also when the
    // disk took part of a write: Qt tells such a write without a reason.
    EXPECT_EQ(messages.texts(), QStringList{"保存文档失败。\n" + target + "\n" + qt_error_string(EFBIG)});
    EXPECT_EQ(ReadFileBytes(target), "old backup");
    // Also shows that the failed attempt leaves no partly written file next to the old backup.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"2024.bak", "2024.gzd"}));
}

TEST(QkMDBBak, ArchiveIsByteExact)
{
    TempDir dir;
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, dir.file("small.gzd")));
    // The tables are created in an order unlike the archive's: the three system tables have to
    // come first in a fixed order, the others after them.
    db.execute("CREATE TABLE Zeta(Z CHAR(4))");
    db.execute("CREATE TABLE QKREPORTSQL(S CHAR(20),N Long)");
    db.execute("CREATE TABLE Alpha(T CHAR(10),D Double,L Long,I Integer)");
    db.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    db.execute("CREATE TABLE SYSTAB(NA CHAR(40),AN CHAR(10),PY LONG)");
    db.execute("INSERT INTO SYSTAB VALUES('单位','AB12',2024)");
    db.execute("INSERT INTO Alpha VALUES('它''s',0.1,-2,7)");

    CQkMDBBak bak(&db, kIdentity);
    // The code and the operator text are there as soon as the object is constructed, before
    // anything is saved.
    EXPECT_EQ(bak.m_strIdCode, "AB12");
    EXPECT_EQ(bak.m_strOperator, "管理员(101)");
    QStringList tables;
    bak.ListTables(tables);
    EXPECT_EQ(tables, QStringList({"SysTab", "SysCsTab", "QkReportSQL", "Alpha", "Zeta"}));
    ASSERT_TRUE(bak.SaveArchive(dir.file("small.bak")));

    Bytes expected;
    // The header in order: signature with "/" and the code as one text, source path, product,
    // year, unit, operator, time, number of tables. The time depends on the clock, so it is taken
    // from the object that saved.
    expected.text(kSignature + "/AB12")
        .text(db.path())
        .i32(13)
        .i32(2024)
        .text(QStringLiteral("××单位"))
        .text(QStringLiteral("管理员(101)"))
        .text(bak.m_strTime)
        .i32(5);
    // Five integers follow each table's column list: columns, integer columns, double columns,
    // text columns, rows. Here that is 3, 1, 0, 2 and 1.
    expected.text("SysTab(PY,NA,AN)").i32(3).i32(1).i32(0).i32(2).i32(1);
    expected.i32(2024).text(QStringLiteral("单位")).text("AB12");
    expected.text("SysCsTab(CS,CSN,CSNA,CSVAL)").i32(4).i32(2).i32(0).i32(2).i32(0);
    expected.text("QkReportSQL(N,S)").i32(2).i32(1).i32(0).i32(1).i32(0);
    expected.text("Alpha(L,I,D,T)").i32(4).i32(2).i32(1).i32(1).i32(1);
    expected.i32(-2).i32(7).f64(0.1).text(QStringLiteral("它's"));
    expected.text("Zeta(Z)").i32(1).i32(0).i32(0).i32(1).i32(0);
    const QByteArray archive = ReadFileBytes(dir.file("small.bak"));
    // Compared as spaced hex, so that a failure shows which byte differs.
    EXPECT_EQ(archive.toHex(' '), expected.data.toHex(' '));
    // Nine signature bytes, the slash and the four characters of "AB12" make 14.
    EXPECT_EQ(archive.at(0), char(14)) << "ten plus the length of the identification code";
    EXPECT_EQ(archive.mid(1, 9), kSignature);
    EXPECT_TRUE(bak.m_strTime.contains(QStringLiteral("年"))) << bak.m_strTime.toStdString();
}

TEST_F(QkMDBBakTest, SignatureMode)
{
    ASSERT_TRUE(save(&m_db, bakPath()));
    const QByteArray real = ReadFileBytes(bakPath());
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // The third case is accepted although nothing follows the signature, so this mode does not
        // ask for a complete header. The fourth has the signature one byte too late and is
        // refused.
        bool isArchive;
    } cases[] = {
        {"empty file", QByteArray(), false},
        {"eight bytes", kSignature.left(8), false},
        {"signature from the second byte", "\x0A" + kSignature, true},
        {"signature after a zero byte", QByteArray("\x0A\x00", 2) + kSignature, false},
        {"plain text", "this is no archive at all", false},
        {"a real archive", real, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.file("probe.bak");
        WriteFileBytes(path, c.bytes);
        MessageRecorder messages;
        EXPECT_EQ(load(path, BAK_MODE_SIGNATURE), c.isArchive);
        // No message in any case: a file that is not an archive is an ordinary answer in this
        // mode, not an error to report.
        EXPECT_EQ(messages.texts(), QStringList());
    }
}

// Once the fault: a link to a named pipe among a medium's archives was
// opened, and the program waited for a writer that never came.
TEST_F(QkMDBBakTest, APipeIsNoArchiveAndIsNotWaitedOn)
{
    const QString pipe = m_dir.file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = m_dir.file("x2024_gzd.bak");
    ASSERT_TRUE(QFile::link(pipe, link));
    // A reader that waits is let go after a while, so that the test ends.
    std::atomic<bool> done = false;
    std::atomic<bool> waited = false;
    std::thread rescue([&] {
        for (int i = 0; !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // For the first 200 rounds of 10 ms, about two seconds, the thread only sleeps; a load
            // that does not wait is done long before that.
            if (i < 200)
                continue;
            // A non-blocking open for writing fails while nobody has the pipe open for reading. If
            // it succeeds, a reader is there: the flag records it, and the open with the close
            // after it lets that reader go on.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                waited = true;
                ::close(fd);
            }
        }
    });
    MessageRecorder messages;
    // The checks in this loop must not be ASSERTs: leaving the test before the join would destroy
    // a running std::thread, which ends the whole program.
    for (int mode : {BAK_MODE_SIGNATURE, BAK_MODE_HEADER, BAK_MODE_RESTORE}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(load(link, mode));
    }
    // Has to be set before the join, as the thread's loop ends on nothing else.
    done = true;
    rescue.join();
    EXPECT_FALSE(waited);
    // The refusal comes before the year file is closed, so the program can go on working with it.
    EXPECT_TRUE(m_db.isOpen());
}

TEST_F(QkMDBBakTest, HeaderModeChecksProductAndYearSilently)
{
    ASSERT_TRUE(save(&m_db, bakPath()));
    struct Case
    {
        const char* name;
        int product;
        int year;
        bool accepted;
    } cases[] = {
        {"same product and year", 13, 2024, true},
        {"another product", 3, 2024, false},
        {"another year", 13, 2023, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The archive was saved under kIdentity; here the running program's identity is varied
        // instead, one field per case.
        QkBakIdentity running = kIdentity;
        running.nProduct = c.product;
        running.nYear = c.year;
        MessageRecorder messages;
        CQkMDBBak bak(&m_db, running);
        EXPECT_EQ(bak.LoadArchive(bakPath(), BAK_MODE_HEADER), c.accepted);
        EXPECT_EQ(messages.texts(), QStringList());
        if (c.accepted) {
            // After an accepted header these members describe the archive, which is what a list of
            // backups can show without restoring any of them.
            EXPECT_EQ(bak.m_strSourcePath, yearPath());
            EXPECT_EQ(bak.m_strUnit, "××单位");
            EXPECT_EQ(bak.m_strOperator, "管理员(101)");
            EXPECT_EQ(bak.m_strArchiveIdCode, "ID2024");
        }
    }
}

// Once the fault: a code holding "/" was read only up to it, and the
// restore of the file's own backup asked whether to replace another's.
TEST_F(QkMDBBakTest, IdentificationCodeWithASlashIsReadWhole)
{
    // The archive stores the code behind the signature and a slash in one text, so the code is
    // everything after that first slash, further slashes included.
    m_db.execute("UPDATE SYSTAB SET AN='A/01/2'");
    ASSERT_TRUE(save(&m_db, bakPath()));
    CQkMDBBak header(&m_db, kIdentity);
    ASSERT_TRUE(header.LoadArchive(bakPath(), BAK_MODE_HEADER));
    EXPECT_EQ(header.m_strArchiveIdCode, "A/01/2");
    MessageRecorder messages;
    // The code in the file and the one in the archive are equal, so the restore must not ask about
    // replacing it.
    EXPECT_TRUE(load(bakPath(), BAK_MODE_RESTORE));
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(QkMDBBakTest, RestoreGivesBackExactlyTheSameRows)
{
    const auto before = contentOf(&m_db);
    ASSERT_TRUE(save(&m_db, bakPath()));
    // One change removes a row and the other alters every operator, so the comparison fails if the
    // restore merely adds what is missing.
    m_db.execute("DELETE FROM GzVal WHERE KNO='0001'");
    m_db.execute("UPDATE OPR SET NA='x'");

    MessageRecorder messages;
    ASSERT_TRUE(load(bakPath(), BAK_MODE_RESTORE));
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_FALSE(m_db.isOpen()) << "the caller opens the new file";
    ASSERT_TRUE(OpenDatabase(&m_db, yearPath()));
    EXPECT_EQ(contentOf(&m_db), before) << "the archived version row stands, once";
    // Exact equality is intended: doubles travel as their eight raw bytes, so no rounding through
    // decimal text is allowed.
    EXPECT_EQ(QueryScalarDouble(&m_db, "SELECT My FROM GzVal WHERE KNO='0001'"), 0.1234567);
    EXPECT_EQ(QueryScalarDouble(&m_db, "SELECT My FROM GzVal WHERE KNO='0002'"), 1e20);
    // After a successful restore and reopening, a lock file is expected beside the year file; the
    // tests of failed backups and refused archives expect none.
    EXPECT_EQ(folderEntries(), QStringList({"2024.gzd", "2024.gzd.bak", "2024.gzd.lock"}));
}

TEST_F(QkMDBBakTest, ImportAcceptsAnotherProductAndYear)
{
    QkBakIdentity other = kIdentity;
    other.nProduct = 3;
    other.nYear = 2019;
    // Saved as if by product 3 in the year 2019, while load runs as product 13 in 2024.
    ASSERT_TRUE(save(&m_db, bakPath(), other));
    const auto before = contentOf(&m_db);
    m_db.execute("DELETE FROM Alpha");
    MessageRecorder messages;
    // Restore turns the foreign archive down without a message and leaves the database open; only
    // then is the same archive imported.
    EXPECT_FALSE(load(bakPath(), BAK_MODE_RESTORE));
    EXPECT_TRUE(m_db.isOpen());
    EXPECT_TRUE(load(bakPath(), BAK_MODE_IMPORT));
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_TRUE(OpenDatabase(&m_db, yearPath()));
    EXPECT_EQ(contentOf(&m_db), before);
}

TEST_F(QkMDBBakTest, DeclinedQuestionsLeaveTheFileAsItWas)
{
    ASSERT_TRUE(save(&m_db, bakPath()));
    m_db.execute("UPDATE SYSTAB SET AN='OTHER'");
    const auto current = contentOf(&m_db);
    {
        MessageRecorder messages;
        // Queues the reply the recorder gives to the next question.
        messages.answer({Msg::IdNo});
        EXPECT_FALSE(load(bakPath(), BAK_MODE_RESTORE));
        EXPECT_EQ(messages.texts(),
                  QStringList({"当前数据文件的标识码为：“OTHER”，\n备份件的标识码为：“ID2024”，\n"
                               "两者不一致！\n用备份件替换当前数据文件吗？"}));
        // The second button of a Yes/No box is No, so pressing Enter by habit does not replace the
        // file.
        EXPECT_EQ(messages.flags().value(0), unsigned(Msg::YesNo | Msg::IconQuestion | Msg::DefButton2));
    }
    // Puts the code back so that only the table count differs now, and the second question is
    // tested alone.
    m_db.execute("UPDATE SYSTAB SET AN='ID2024'");
    m_db.execute("CREATE TABLE Extra(A Long)");
    {
        MessageRecorder messages;
        messages.answer({Msg::IdNo});
        EXPECT_FALSE(load(bakPath(), BAK_MODE_RESTORE));
        EXPECT_EQ(messages.texts(),
                  QStringList({"备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？"}));
        messages.clear();
        EXPECT_TRUE(load(bakPath(), BAK_MODE_IMPORT)) << "import does not count tables";
        EXPECT_EQ(messages.texts(), QStringList());
    }
    ASSERT_TRUE(OpenDatabase(&m_db, yearPath()));
    EXPECT_FALSE(TableExists(&m_db, "Extra"));
    // The import brought back the archived code. Setting it to the earlier value again makes the
    // file comparable with the snapshot taken at the start.
    m_db.execute("UPDATE SYSTAB SET AN='OTHER'");
    EXPECT_EQ(contentOf(&m_db), current);
}

TEST_F(QkMDBBakTest, RowTheTargetRefusesAsksWhetherToGoOn)
{
    ASSERT_TRUE(save(&m_db, bakPath()));
    m_db.execute("DELETE FROM Alpha");
    // The new file's GzVal.Sy holds fewer bytes than the archived one.
    const BakCreateTables narrow = [](Database* pDb) {
        // Builds the usual tables and then exchanges GzVal, so of the four archived rows only the
        // one with 255 characters is too long for Sy.
        createTables(pDb);
        pDb->execute("DROP TABLE GzVal");
        pDb->execute("CREATE TABLE GzVal(TT CHAR(2),KNO CHAR(20),COL Long,My Double,Sy CHAR(20))");
    };
    // The statement in the question names the columns in archive order, COL, My, then the texts,
    // and not in the order the table declares them.
    const QString refused =
        "执行下列语句出错：\nInsert Into GzVal(COL,My,TT,KNO,Sy)Values(1,0.1234567,'01','0001','" +
        QString(255, QLatin1Char('x')) + "')\n\t继续吗？";
    {
        MessageRecorder messages;
        messages.answer({Msg::IdNo});
        CQkMDBBak bak(&m_db, kIdentity, narrow);
        EXPECT_FALSE(bak.LoadArchive(bakPath(), BAK_MODE_RESTORE));
        EXPECT_EQ(messages.texts(), QStringList({refused}));
        // Alpha was emptied after the backup. Still zero rows means that the No left the year file
        // alone, although the restore had already begun filling a new one.
        EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Alpha"), 0) << "untouched";
    }
    {
        MessageRecorder messages;
        messages.answer({Msg::IdYes});
        CQkMDBBak bak(&m_db, kIdentity, narrow);
        EXPECT_TRUE(bak.LoadArchive(bakPath(), BAK_MODE_RESTORE));
        EXPECT_EQ(messages.texts(), QStringList({refused}));
    }
    ASSERT_TRUE(OpenDatabase(&m_db, yearPath()));
    // Four rows were archived and the refused one was passed over after the Yes; the other three
    // are in.
    EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM GzVal"), 3);
    {
        // A damaged archive is refused before any row is tried.
        WriteFileBytes(m_dir.file("cut.bak"), ReadFileBytes(bakPath()).chopped(1));
        MessageRecorder messages;
        CQkMDBBak bak(&m_db, kIdentity, narrow);
        EXPECT_FALSE(bak.LoadArchive(m_dir.file("cut.bak"), BAK_MODE_RESTORE));
        EXPECT_EQ(messages.texts(), QStringList({"打开文档失败。"}));
    }
    // This row came with the restore answered Yes; the cut archive has not disturbed it.
    EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Alpha"), 1);
}

TEST_F(QkMDBBakTest, FailedBackupLeavesNoFile)
{
    MessageRecorder messages;
    EXPECT_FALSE(save(&m_db, m_dir.file("no-such-folder/x.bak")));
    ASSERT_EQ(messages.texts().size(), 1);
    // The text after this head is the system's reason and varies, so the test compares the
    // beginning and then only checks that something follows.
    const QString strHead = "无效的文件名。\n" + m_dir.file("no-such-folder/x.bak") + "\n";
    EXPECT_TRUE(messages.last().startsWith(strHead)) << messages.last().toStdString();
    EXPECT_GT(messages.last().size(), strHead.size()) << "the reason";

    ASSERT_TRUE(save(&m_db, bakPath()));
    const QByteArray good = ReadFileBytes(bakPath());
    struct Case
    {
        const char* name;
        const char* statement;
        // 4294967296 is two to the 32nd, while an archived integer has 32 bits with a sign. In the
        // comma case, the column list in the archive separates names by commas, so one such name
        // would read as two columns.
        QString message;
    } cases[] = {
        {"a Date column", "CREATE TABLE Dated(D Date)", "Dated表中有无效的栏，备份失败！"},
        {"a value beyond a Long", "INSERT INTO Alpha VALUES('big',4294967296)",
         "Alpha表中有无效的栏，备份失败！"},
        // Once the fault: written as a success, and then the whole archive
        // was refused as damaged at the restore.
        {"a comma in a column name", "CREATE TABLE Odd(\"金额,元\" Double)", "Odd表中有无效的栏，备份失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.execute(c.statement);
        messages.clear();
        EXPECT_FALSE(save(&m_db, bakPath()));
        EXPECT_EQ(messages.texts(), QStringList({c.message}));
        EXPECT_EQ(ReadFileBytes(bakPath()), good) << "the earlier archive stays whole";
        EXPECT_EQ(folderEntries(), QStringList({"2024.gzd", "2024.gzd.bak"}));
        // Undoes all three cases after each one, so that the next save fails for its own reason
        // and not for one left behind.
        m_db.execute("DROP TABLE IF EXISTS Dated");
        m_db.execute("DROP TABLE IF EXISTS Odd");
        m_db.execute("DELETE FROM Alpha WHERE Txt='big'");
    }
}

// Regression: a backup asked for the write lock, so that it failed, without a
// reason, while another program was in the middle of a write.
TEST_F(QkMDBBakTest, ABackupReadsWhileAnotherProgramWrites)
{
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, yearPath()));
    const int nBefore = QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Alpha");
    // The transaction stays open across the save, so the backup meets a database with an
    // unfinished write by a second connection.
    other.beginTransaction();
    other.execute("INSERT INTO Alpha VALUES('uncommitted',1)");
    MessageRecorder messages;
    EXPECT_TRUE(save(&m_db, bakPath())) << messages.texts().join('|').toStdString();
    // The second connection is rolled back and closed before the restore, which puts a new file
    // under the same path.
    other.rollback();
    other.close();
    ASSERT_TRUE(load(bakPath(), BAK_MODE_RESTORE));
    ASSERT_TRUE(OpenDatabase(&m_db, yearPath()));
    EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Alpha"), nBefore) << "the committed state";
}

// Regression: a cut or hostile archive must give an error, never a crash, a
// huge allocation or a half-restored file.
TEST_F(QkMDBBakTest, DamagedArchivesAreErrors)
{
    ASSERT_TRUE(save(&m_db, bakPath()));
    const QByteArray good = ReadFileBytes(bakPath());
    const auto before = contentOf(&m_db);
    const QString damaged = m_dir.file("damaged.bak");

    QList<QByteArray> variants;
    // Cuts at each length from 1 to 80, which covers the start of the header closely, then at
    // every 97th byte: 177, 274 and so on.
    for (qsizetype cut = 1; cut < good.size(); cut += cut < 80 ? 1 : 97)
        variants.append(good.left(cut));
    // Counts past what the file holds: tables, columns, rows, and a text
    // length of 4 GB.
    const qsizetype sysTabHead = good.indexOf("SysTab(") - 1;
    // If the name were not found, the position would be -2 and the replacements below would hit
    // the wrong bytes. It also makes sure that the four bytes before the prefix exist.
    ASSERT_GT(sysTabHead, 4);
    QByteArray hostile = good;
    // The four bytes before the first table's length prefix are the number of tables, here set to
    // the largest positive 32-bit integer.
    hostile.replace(sysTabHead - 4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    variants.append(hostile);
    // Skips the prefix byte and the column list it measures, landing on the first of the table's
    // five integers.
    const qsizetype afterHead = sysTabHead + 1 + good.at(sysTabHead);
    for (int field = 0; field < 5; ++field) {
        QByteArray bad = good;
        // Each of the five integers is tried twice, first as 0x40000000, far more than the file
        // can hold, and then as -1.
        bad.replace(afterHead + 4 * field, 4, QByteArray("\x00\x00\x00\x40", 4));
        variants.append(bad);
        bad.replace(afterHead + 4 * field, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
        variants.append(bad);
    }
    QByteArray longText = good;
    // One prefix byte is replaced by seven, the four-byte length form with its largest value,
    // 4294967295.
    longText.replace(sysTabHead, 1, QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7));
    variants.append(longText);
    QByteArray noParen = good;
    // The prefix is at offset 0 and the six letters of the name at 1 to 6, so offset 7 is the
    // opening parenthesis.
    noParen[sysTabHead + 7] = 'X';
    variants.append(noParen);

    for (int i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFileBytes(damaged, variants[i]);
        MessageRecorder messages;
        EXPECT_FALSE(load(damaged, BAK_MODE_RESTORE));
        EXPECT_EQ(messages.texts(), QStringList({"打开文档失败。"}));
        // Fatal on purpose: the remaining variants and the comparison after the loop need the open
        // database.
        ASSERT_TRUE(m_db.isOpen());
    }
    EXPECT_EQ(contentOf(&m_db), before);
    EXPECT_EQ(folderEntries(), QStringList({"2024.gzd", "2024.gzd.bak", "damaged.bak"}));
}

namespace {
// Saving seals with the first entry; loading tries the entries it is given until one fits.
const QStringList kPasswords{"standard-pw", "older-pw"};

// A table of 3,000 rows spread over many reader chunks and writer batches:
// texts of every length up to 250 bytes, some of them Chinese.
void fillBigTable(Database* pDb)
{
    pDb->execute("CREATE TABLE Big(T CHAR(255),N Long,D Double)");
    Transaction trans(*pDb);
    Statement insert = pDb->prepare("INSERT INTO Big VALUES(?,?,?)");
    for (int i = 0; i < 3000; ++i) {
        // 37 and 251 have no common factor, so every length from 0 to 250 turns up once in each
        // run of 251 rows.
        const int length = i * 37 % 251;
        // Every seventh row has Chinese text. Each such character takes two bytes in GBK, so half
        // as many characters keep it within the same byte length.
        insert.bindValues(
            {i % 7 == 0 ? QString(length / 2, QChar(u'薪')) : QString(length, QLatin1Char('a' + i % 26)), i,
             i * 0.25});
        insert.exec();
        // The same prepared statement serves all the rows and is reset after each run, before new
        // values are bound.
        insert.reset();
    }
    trans.commit();
}

// Every table of the fixture as the target creates it, less those named.
BakCreateTables createTablesWithout(const QStringList& dropped, const QString& bigDeclaration = {})
{
    // Captures by value because the returned function is called during a later restore, when the
    // arguments may be gone.
    return [=](Database* pDb) {
        createTables(pDb);
        // Big is created only when a declaration is given, since most tests have no such table in
        // their archive.
        if (!bigDeclaration.isEmpty())
            pDb->execute("CREATE TABLE Big(" + bigDeclaration + ")");
        for (const QString& table : dropped)
            pDb->execute("DROP TABLE " + table);
    };
}
} // namespace

// Adds passwords to saving and loading, and leaves the year file open after a load, so its tests
// can query at once.
class SealedArchiveTest : public QkMDBBakTest
{
protected:
    bool saveSealed(const QString& path, const QStringList& passwords = kPasswords)
    {
        CQkMDBBak bak(&m_db, kIdentity);
        bak.SetPasswords(passwords);
        return bak.SaveArchive(path);
    }
    bool loadSealed(const QString& path, const QStringList& passwords,
                    const BakCreateTables& create = createTables)
    {
        CQkMDBBak bak(&m_db, kIdentity, create);
        bak.SetPasswords(passwords);
        const bool loaded = bak.LoadArchive(path, BAK_MODE_RESTORE);
        // Copied out because the archive object ends with this call.
        m_notRestored = bak.m_notRestored;
        // A successful restore closes the database and a refused one does not; this puts both
        // outcomes in the same state for the caller.
        if (!m_db.isOpen())
            OpenDatabase(&m_db, yearPath());
        return loaded;
    }
    // Tables named by the latest loadSealed as not fully restored; each call overwrites the list.
    QStringList m_notRestored;
};

TEST_F(SealedArchiveTest, BackupHoldsNoOperatorOrRowBytesAndRestoresWithTheFirstFittingPassword)
{
    // Plants a recognisable value in the operator table, whose parts are searched for in the
    // archive below.
    m_db.execute("UPDATE OPR SET PSDHASH='pbkdf2-sha256$600000$c2FsdA$aGFzaGhhc2g' WHERE OPNO='101'");
    const auto before = contentOf(&m_db);
    ASSERT_TRUE(saveSealed(bakPath()));
    const QByteArray archive = ReadFileBytes(bakPath());
    // Covers an operator name, parts of the stored hash, the unit text of a row, a table name and
    // the version value; table names must not be readable either.
    for (const QByteArray& secret :
         {QByteArray("O'Brien"), QByteArray("pbkdf2-sha256"), QByteArray("aGFzaGhhc2g"), ToGbk("泓岳丰"),
          QByteArray("GzVal"), QByteArray("7   21")}) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_EQ(archive.indexOf(secret), -1);
    }
    EXPECT_EQ(archive.count(ToGbk("管理员")), 1) << "only as the header's operator, who made the backup";
    {
        // What the restore dialog lists stays readable without a key.
        CQkMDBBak header(&m_db, kIdentity);
        ASSERT_TRUE(header.LoadArchive(bakPath(), BAK_MODE_HEADER));
        EXPECT_EQ(header.m_strUnit, "××单位");
        EXPECT_EQ(header.m_strOperator, "管理员(101)");
    }
    ASSERT_TRUE(saveSealed(m_dir.file("again.bak")));
    // Only the last 64 bytes are compared, because the headers may differ by their time alone,
    // which would prove nothing about the sealed part.
    EXPECT_NE(ReadFileBytes(m_dir.file("again.bak")).right(64), archive.right(64))
        << "a fresh salt and nonce";

    m_db.execute("DELETE FROM GzVal");
    MessageRecorder messages;
    // The archive was sealed with "standard-pw". The second of the saving passwords does not open
    // it, and the message is the same as for a damaged file.
    EXPECT_FALSE(loadSealed(bakPath(), {"older-pw", "wrong"}));
    EXPECT_EQ(messages.texts(), QStringList({"打开文档失败。"}));
    EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM GzVal"), 0) << "untouched";
    messages.clear();
    // The wrong password stands first here, so the load has to go on to the next one without
    // reporting the failed try.
    ASSERT_TRUE(loadSealed(bakPath(), {"wrong", "standard-pw"}));
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(contentOf(&m_db), before);
}

TEST_F(SealedArchiveTest, PlainArchiveStillRestoresWherePasswordsAreSet)
{
    const auto before = contentOf(&m_db);
    ASSERT_TRUE(save(&m_db, bakPath()));
    // The empty first password decides: the archive is written plain although a usable second
    // password is in the list.
    ASSERT_TRUE(saveSealed(m_dir.file("empty-password.bak"), {"", "older-pw"}));
    // Sizes are compared and not contents, because the two headers may carry different times.
    EXPECT_EQ(ReadFileBytes(m_dir.file("empty-password.bak")).size(), ReadFileBytes(bakPath()).size())
        << "no password, no seal";
    m_db.execute("DELETE FROM OPR");
    MessageRecorder messages;
    ASSERT_TRUE(loadSealed(bakPath(), kPasswords));
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(contentOf(&m_db), before);
}

// Regression: every byte of the sealed part and the header it authenticates
// is covered; a cut archive is refused too, and the year file stays.
TEST_F(SealedArchiveTest, ChangedOrCutArchiveIsRefusedAndTheFileStays)
{
    ASSERT_TRUE(saveSealed(bakPath()));
    const QByteArray good = ReadFileBytes(bakPath());
    m_db.execute("DELETE FROM Alpha");
    const auto current = contentOf(&m_db);
    const QString changed = m_dir.file("changed.bak");
    const qsizetype unit = good.indexOf(ToGbk("××单位"));
    CQkMDBBak header(&m_db, kIdentity);
    ASSERT_TRUE(header.LoadArchive(bakPath(), BAK_MODE_HEADER));
    const QByteArray time = ToGbk(header.m_strTime);
    // The time is the last item of the readable header, so the sealed part begins right behind it.
    const qsizetype sealedItems = good.indexOf(time) + time.size();
    ASSERT_GT(unit, 0);
    QList<QByteArray> variants;
    // The step grows with the distance, giving offsets 0, 1, 2, 3, 5, 7, 10, 14 and so on: dense
    // at the start of the sealed part, sparse further on.
    for (qsizetype at = sealedItems; at < good.size(); at += 1 + (at - sealedItems) / 3) {
        QByteArray flipped = good;
        flipped[at] = char(flipped.at(at) ^ 0x01);
        variants.append(flipped);
    }
    QByteArray lastByte = good;
    // Changed separately because the growing steps may pass over the last byte.
    lastByte[good.size() - 1] = char(lastByte.at(good.size() - 1) ^ 0x80);
    QByteArray unitChanged = good;
    // This byte lies in the readable header. The archive must be refused all the same, as the
    // header is authenticated together with the sealed part.
    unitChanged[unit + 1] = char(unitChanged.at(unit + 1) ^ 0x01);
    // Besides the changed bytes: one byte missing, sixteen missing, a cut 30 bytes into the sealed
    // part, and one byte too many at the end.
    variants << lastByte << unitChanged << good.chopped(1) << good.chopped(16) << good.left(sealedItems + 30)
             << good + QByteArray("x");
    for (int i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFileBytes(changed, variants[i]);
        MessageRecorder messages;
        EXPECT_FALSE(loadSealed(changed, kPasswords));
        EXPECT_EQ(messages.texts(), QStringList({"打开文档失败。"}));
    }
    EXPECT_EQ(contentOf(&m_db), current);
    EXPECT_EQ(folderEntries(), QStringList({"2024.gzd", "2024.gzd.bak", "changed.bak"}));
}

// Regression: a table the target lacks asked once per row and was then
// reported as restored.
TEST_F(SealedArchiveTest, RowsTheTargetRefusesAskOncePerTableWhichIsNamed)
{
    fillBigTable(&m_db);
    // With a second row in Alpha, asking per row would give two questions and asking per table
    // only one.
    m_db.execute("INSERT INTO Alpha VALUES('b',2)");
    // gbklen counts bytes as the column width does, so this is the number of rows that a CHAR(200)
    // column accepts.
    const int fitting = QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Big WHERE gbklen(T)<=200");
    // The two bounds make sure that the target takes many rows and refuses some; otherwise the
    // test would show little.
    ASSERT_GT(fitting, 1000);
    ASSERT_LT(fitting, 3000);
    ASSERT_TRUE(save(&m_db, m_dir.file("plain.bak")));
    ASSERT_TRUE(saveSealed(m_dir.file("sealed.bak")));
    // Big.T holds 200 bytes in the target, and Alpha is missing.
    const BakCreateTables narrow = createTablesWithout({"Alpha"}, "T CHAR(200),N Long,D Double");
    for (const char* name : {"plain.bak", "sealed.bak"}) {
        SCOPED_TRACE(name);
        MessageRecorder messages;
        // The first archive needs two answers, one for each table with refused rows. The second
        // needs three, as the question about the table count comes before them.
        messages.answer({Msg::IdYes, Msg::IdYes, Msg::IdYes});
        ASSERT_TRUE(loadSealed(m_dir.file(name), kPasswords, narrow));
        // After the first case the year file lacks Alpha: its table count is asked about.
        const QStringList asked = messages.texts().filter("执行下列语句出错");
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0], "执行下列语句出错：\nInsert Into Alpha(N,Txt)Values(1,'a')\n\t继续吗？");
        EXPECT_TRUE(asked[1].startsWith("执行下列语句出错：\nInsert Into Big(N,D,T)Values("));
        // Big is named although most of its rows went in: one refused row is enough to be listed.
        EXPECT_EQ(m_notRestored, QStringList({"Alpha", "Big"}));
        EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Big"), fitting);
        EXPECT_FALSE(TableExists(&m_db, "Alpha"));
    }
    // The rows that fit came back whole, in order, across every chunk.
    const auto restored = rowsOf(&m_db, "Big");
    MessageRecorder messages;
    // The year file still lacks Alpha from the last load, so the one expected question is about
    // the table count.
    messages.answer({Msg::IdYes});
    ASSERT_TRUE(loadSealed(m_dir.file("sealed.bak"), kPasswords,
                           createTablesWithout({}, "T CHAR(255),N Long,D Double")));
    EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Big"), 3000);
    // Big is complete now, so the rows that fit can be selected from it and set against what the
    // narrow target had kept.
    Statement fit = m_db.prepare("SELECT * FROM Big WHERE gbklen(T)<=200 ORDER BY rowid");
    QList<QVariantList> expected;
    while (fit.step())
        expected.append({fit.value(0), fit.value(1), fit.value(2)});
    EXPECT_EQ(restored, expected);
}
