#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/ReadTransaction.h"
#include "platform/Statement.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {
// A file of two rows and a second connection that hardly waits for locks.
struct TwoConnections
{
    TwoConnections()
    {
        db.create(dir.file("r.gzd"), "pw");
        db.execute("CREATE TABLE T (A Long)");
        db.execute("INSERT INTO T VALUES (1)");
        db.execute("INSERT INTO T VALUES (2)");
        other.open(db.path(), "pw");
        other.execute("PRAGMA busy_timeout = 50");
    }
    // Whether the other connection could write now (it waits 50 ms at most).
    bool otherWrites()
    {
        try {
            other.execute("INSERT INTO T VALUES (3)");
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    TempDir dir;
    Database db, other;
};
} // namespace

// While the read lasts no other connection commits, so its statements read
// one state of the file; it ends with the scope.
TEST(ReadTransaction, KeepsOthersWritesOutUntilItEnds)
{
    TwoConnections c;
    {
        const ReadTransaction read(c.db);
        EXPECT_EQ(c.db.transactionDepth(), 1);
        EXPECT_FALSE(c.otherWrites());
    }
    EXPECT_EQ(c.db.transactionDepth(), 0);
    EXPECT_TRUE(c.otherWrites());
}

// Inside a transaction it adds nothing, and its end leaves that one open.
TEST(ReadTransaction, InsideATransactionAddsNothing)
{
    TwoConnections c;
    c.db.beginTransaction();
    c.db.execute("INSERT INTO T VALUES (4)");
    {
        const ReadTransaction read(c.db);
        EXPECT_EQ(c.db.transactionDepth(), 1);
    }
    EXPECT_EQ(c.db.transactionDepth(), 1);
    c.db.rollback();
    Statement count = c.db.prepare("SELECT count(*) FROM T");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.longValue(0), 2);
}

// A statement already reading on the connection goes on reading after the
// read ends.
TEST(ReadTransaction, EndingLeavesAnotherStatementReading)
{
    TwoConnections c;
    Statement rows = c.db.prepare("SELECT A FROM T ORDER BY A");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.longValue(0), 1);
    {
        const ReadTransaction read(c.db);
    }
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.longValue(0), 2);
}
