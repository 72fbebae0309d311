#include "platform/Gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripAndLength)
{
    const QString text = QString::fromUtf8("工资abc");
    const QByteArray bytes = ToGbk(text);
    EXPECT_EQ(bytes.toHex(), QByteArray("b9a4d7ca616263"));
    EXPECT_EQ(FromGbk(bytes), text);
    EXPECT_EQ(GbkLength(text), 7);
    EXPECT_EQ(GbkLength(QString()), 0);
}

TEST(Gbk, UnmappableCharacterIsOneByte)
{
    EXPECT_EQ(GbkLength(QString::fromUtf8("😀")), 1);
}

// The counting in place must agree with the conversion, also where it gives
// way to it.
TEST(Gbk, LengthOfUtf8AgreesWithTheConversion)
{
    for (const char* text :
         {"", "0101", "工资表", "a工b", "龥", "（全角）", "ĀB", "😀x", "\xe5\xb7", "a\xff"}) {
        SCOPED_TRACE(text);
        const QByteArray utf8(text);
        EXPECT_EQ(GbkLengthOfUtf8(utf8.constData(), utf8.size()), GbkLength(QString::fromUtf8(utf8)));
    }
}
