#include "platform/ui/FontFromLogFont.h"

#include <QFontInfo>

#include <gtest/gtest.h>

// A stored Chinese face draws in the desktop's Chinese font from the first
// font made: a report opened before any salary table looked otherwise than
// after one, whose view used to set the faces up.
TEST(FontFromLogFont, StoredChineseFacesDrawInTheDesktopsChineseFont)
{
    QFont chinese(QStringLiteral("WenQuanYi Micro Hei"));
    chinese.setPixelSize(16);
    if (QFontInfo(chinese).family() != chinese.family())
        GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
    for (const char* face : {"宋体", "黑体", "仿宋_GB2312", "楷体_GB2312"}) {
        SCOPED_TRACE(face);
        LogFont lf;
        lf.lfFaceName = QString::fromUtf8(face);
        EXPECT_EQ(QFontInfo(FontFromLogFont(lf, 16)).family(), chinese.family());
    }
}
