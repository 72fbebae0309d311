/*
 * Checks the find and replace word lists and the whole-cell flag kept in SysCsTab: words are filed
 * under a list number and read back newest first.
 */
#include "FormsFixture.h"

#include "forms/FindWordHistory.h"

class FindWordHistoryTest : public FormsTest
{
};

TEST_F(FindWordHistoryTest, KeepsAtMost51WordsNewestFirst)
{
    using namespace FindWordHistory;
    for (int i = 1; i <= 52; ++i)
        Add(&db, CS_FIND, "w" + QString::number(i));
    // Of the 52 words the oldest, w1, has dropped out, so w2 ends the list.
    const QStringList words = Read(&db, CS_FIND);
    EXPECT_EQ(words.size(), 51);
    EXPECT_EQ(words.front(), "w52");
    EXPECT_EQ(words.back(), "w2");
    EXPECT_EQ(count("Select Count(*) From SysCsTab Where Cs=1000"), 51);

    Add(&db, CS_FIND, "W30"); // known, letter case aside: stays where it is
    Add(&db, CS_FIND, "");
    EXPECT_EQ(Read(&db, CS_FIND), words);
    EXPECT_TRUE(Read(&db, CS_REPLACE_FIND).isEmpty());
}

TEST_F(FindWordHistoryTest, LongWordsAreCutAndTheFlagIsStored)
{
    using namespace FindWordHistory;
    Add(&db, CS_REPLACE_WITH, QString(150, u'字'));
    EXPECT_EQ(Read(&db, CS_REPLACE_WITH), QStringList{QString(100, u'字')});
    EXPECT_FALSE(ReadWholeCell(&db));
    WriteWholeCell(&db, true);
    EXPECT_TRUE(ReadWholeCell(&db));
    WriteWholeCell(&db, false);
    EXPECT_FALSE(ReadWholeCell(&db));
    // Two writes leave one row: the second replaces the first.
    EXPECT_EQ(count("Select Count(*) From SysCsTab Where Cs=1003"), 1);
}
