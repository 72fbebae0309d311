/*
 * Converts between QString and GBK bytes and measures texts in those bytes. Each direction shares
 * one converter, made on first use and reset after every call, and pure ASCII goes around the
 * encoder.
 */
#include "platform/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Opening an ICU converter is costly; one stateless converter each way serves
// every call (single thread).
QStringEncoder& encoder()
{
    static QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    return enc;
}

QStringDecoder& decoder()
{
    static QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    return dec;
}
} // namespace

bool IsAsciiText(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

int GbkLengthOfUtf8(const char* pUtf8, qsizetype nBytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pUtf8);
    int nLength = 0;
    for (qsizetype i = 0; i < nBytes;) {
        if (p[i] < 0x80) {
            ++nLength;
            ++i;
            continue;
        }
        // Anything but a whole three-byte sequence drops the count so far and measures the full
        // text by converting it. The bounds test stands before p[i + 1] and p[i + 2], so a cut-off
        // end is not read past.
        if ((p[i] & 0xF0) != 0xE0 || i + 2 >= nBytes || (p[i + 1] & 0xC0) != 0x80 ||
            (p[i + 2] & 0xC0) != 0x80)
            return GbkLength(QString::fromUtf8(pUtf8, nBytes));
        // Four, six and six bits make the character: E4 B8 AD gives 0x4E2D, so "a中" counts 1 + 2 =
        // 3.
        const char32_t c = char32_t(p[i] & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
        if (c < 0x4E00 || c > 0x9FA5)
            return GbkLength(QString::fromUtf8(pUtf8, nBytes));
        nLength += 2;
        i += 3;
    }
    return nLength;
}

bool FitsGbk(const QString& text)
{
    // A character GBK lacks comes back as another one, so the round trip differs.
    return IsAsciiText(text) || FromGbk(ToGbk(text)) == text;
}

QByteArray ToGbk(const QString& text)
{
    if (IsAsciiText(text))
        return text.toLatin1();
    QByteArray bytes = encoder().encode(text);
    encoder().resetState();
    return bytes;
}

QString FromGbk(const QByteArray& bytes)
{
    QString text = decoder().decode(bytes);
    decoder().resetState();
    return text;
}

int GbkLength(const QString& text)
{
    if (IsAsciiText(text))
        return int(text.size());
    return int(ToGbk(text).size());
}
