#include "shell/SqlScriptText.h"

#include "platform/Gbk.h"

#include <QStringDecoder>

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// Characters a Chinese script holds beyond ASCII. GBK text is often valid
// UTF-8 too ("职员" reads as a Hebrew and an Armenian letter), but its pairs
// then decode below U+0800, which no such character is.
bool isScriptCharacter(char32_t c)
{
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || c > 0xFFFF;
}

bool readsAsUtf8(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (c >= 0x80 && !isScriptCharacter(c))
            return false;
    return true;
}
} // namespace

QByteArray SqlScriptBytes(const QString& strText)
{
    QString text = strText;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FitsGbk(text) ? ToGbk(text) : kUtf8Mark + text.toUtf8();
}

QString SqlScriptText(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith(kUtf8Mark)) {
        text = QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError() || !readsAsUtf8(text))
            text = FromGbk(bytes);
    }
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
