#include "platform/FileNameOfTitle.h"

#include <gtest/gtest.h>

// A unit's or document's name in a proposed file name: nothing of it leads
// outside the folder, hides the file, or reads as a list or a filter in the
// file dialog (a quoted name was saved under its quoted part alone).
TEST(FileNameOfTitle, TitlesAreMadeSafeForFileNames)
{
    struct Case
    {
        const char* title;
        const char* name;
    } cases[] = {{"××单位", "××单位"},
                 {"../../etc/x", "_.._etc_x"},
                 {"a/b\\c:d*e?f", "a_b_c_d_e_f"},
                 {"..", ""},
                 {".甲", "甲"},
                 {"A<B>|\"", "A_B___"},
                 {"工资\"月报\"", "工资_月报_"},
                 {"甲\t乙", "甲_乙"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(FileNameOfTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.name));
    }
}
