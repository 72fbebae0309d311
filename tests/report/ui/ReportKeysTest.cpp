/*
 * Fails when the report window has unread keys or yields too few.
 */
#include "ReportFormatViewFixture.h"

#include "platform/ui/UnreadKeys.h"

TEST_F(ReportFormatViewTest, EveryKeyOfTheReportWindowIsReadAsWritten)
{
    int nKeys = 0;
    EXPECT_EQ(UnreadKeys(main, nKeys), QStringList());
    EXPECT_GT(nKeys, 20);
}
