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
