#include "common/Pbkdf2.h"

#include <gtest/gtest.h>

// Archive keys and stored operator hashes depend on these exact bytes: the
// standard's vector, and a Chinese password taken as its UTF-8 bytes.
TEST(Pbkdf2, DerivesTheStandardKeys)
{
    struct Case
    {
        QString password;
        QByteArray salt;
        int nRounds;
        QByteArray hexKey;
    };
    const Case cases[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {QStringLiteral("口令"), QByteArray::fromHex("00ff10"), 1000,
         "a80918b128822a296e860001afc05ddc60198329d5cf6eb789edee0638b8cbb7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(Pbkdf2Sha256(c.password, c.salt, c.nRounds, int(c.hexKey.size() / 2)).toHex(), c.hexKey);
    }
}
