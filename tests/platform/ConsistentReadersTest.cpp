#include "platform/ConsistentReaders.h"
#include "platform/Database.h"
#include "platform/Statement.h"

#include "support/TempDir.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <exception>
#include <thread>

namespace {
int rows(Database& db)
{
    Statement stmt = db.prepare("SELECT count(*) FROM T");
    return stmt.step() ? int(stmt.longValue(0)) : -1;
}

// A file of one row, and another connection that has written a second one
// and not yet committed it.
struct Writing
{
    Writing()
    {
        db.create(dir.file("r.gzd"), "pw");
        db.execute("CREATE TABLE T (A Long)");
        db.execute("INSERT INTO T VALUES (1)");
        writer.open(db.path(), "pw");
        writer.beginTransaction();
        writer.execute("INSERT INTO T VALUES (2)");
    }
    ~Writing()
    {
        if (committing.joinable())
            committing.join();
    }

    // Commits on a thread of its own, which waits while any reader reads.
    void commitMeanwhile()
    {
        committing = std::thread([this] {
            try {
                writer.commit();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    }
    // The commit came through once the readers had gone.
    void expectCommitted()
    {
        committing.join();
        EXPECT_FALSE(failure);
        EXPECT_EQ(rows(db), 2);
    }

    TempDir dir;
    Database db, writer;
    std::thread committing;
    std::exception_ptr failure;
};
} // namespace

// Every reader reads the file as it was when the first began: a write not
// committed then stays unseen, and it commits once the readers have gone.
TEST(ConsistentReaders, AllReadTheFileOfOneMoment)
{
    Writing file;
    {
        ConsistentReaders readers(file.db, 3, StatementLimits{});
        readers.beginFirst();
        readers.beginOthers();
        ASSERT_EQ(readers.count(), 3);
        file.commitMeanwhile();
        for (int i = 0; i < readers.count(); ++i) {
            EXPECT_EQ(readers.reader(i).mode(), Database::Mode::ReadOnly);
            EXPECT_EQ(rows(readers.reader(i)), 1);
        }
    }
    file.expectCommitted();
}

// Once a commit waits for the first reader, the others cannot begin: they
// are left out at once rather than wait for a commit that waits for the
// first, and the first reads on alone.
TEST(ConsistentReaders, OthersAreLeftOutWhileACommitWaits)
{
    Writing file;
    Database probe;
    probe.openReader(file.db);
    {
        ConsistentReaders readers(file.db, 3, StatementLimits{});
        readers.beginFirst();
        file.commitMeanwhile();
        QElapsedTimer clock;
        clock.start();
        // The commit is waiting once a new read cannot begin.
        while (probe.beginRead(false) && clock.elapsed() < 10000)
            probe.commit();
        clock.restart();
        readers.beginOthers();
        EXPECT_LT(clock.elapsed(), 1000);
        ASSERT_EQ(readers.count(), 1);
        EXPECT_EQ(rows(readers.reader(0)), 1);
    }
    file.expectCommitted();
}
