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
