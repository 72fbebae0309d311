#include "platform/Pbkdf2.h"

#include <gtest/gtest.h>

// Archive keys, stored operator hashes and the database files' keys depend on
// these exact bytes: the standards' vectors, a password longer than a hash
// block, and a Chinese password taken as its UTF-8 bytes.
TEST(Pbkdf2, DerivesTheStandardKeys)
{
    struct Case
    {
        Pbkdf2Hash hash;
        QString password;
        QByteArray salt;
        int nRounds;
        QByteArray hexKey;
    };
    const Case cases[] = {
        {Pbkdf2Hash::Sha1, "password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {Pbkdf2Hash::Sha1, "password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
        {Pbkdf2Hash::Sha1, "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {Pbkdf2Hash::Sha512, "password", "salt", 1,
         "867f70cf1ade02cff3752599a3a53dc4af34c7a669815ae5d513554e1c8cf252"
         "c02d470a285a0501bad999bfe943c08f050235d7d68b1da55e63f73b60a57fce"},
        {Pbkdf2Hash::Sha512, QString(200, u'k'), "salt", 3,
         "35af7cebd2e1c297550a8cdeae79788b"}, // key beyond a block
        {Pbkdf2Hash::Sha256, "passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {Pbkdf2Hash::Sha256, QStringLiteral("口令"), QByteArray::fromHex("00ff10"), 1000,
         "a80918b128822a296e860001afc05ddc60198329d5cf6eb789edee0638b8cbb7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        const int nBytes = int(c.hexKey.size() / 2);
        EXPECT_EQ(Pbkdf2(c.hash, c.password.toUtf8(), c.salt, c.nRounds, nBytes).toHex(), c.hexKey);
        EXPECT_EQ(Pbkdf2Aside(c.hash, c.password.toUtf8(), c.salt, c.nRounds, nBytes).get().toHex(),
                  c.hexKey);
    }
}
