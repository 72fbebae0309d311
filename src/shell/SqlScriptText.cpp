#include "shell/SqlScriptText.h"

#include "platform/Gbk.h"

#include <QStringDecoder>

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// GBK text is often valid UTF-8 too ("职员" reads as a Hebrew and an
// Armenian letter), but its pairs then read as characters below U+0800 only:
// bytes that give none from U+0800 up (where Chinese is) are taken for GBK.
bool readsAsUtf8(const QString& text)
{
    bool bBelow800 = false;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x800)
            return true;
        bBelow800 = bBelow800 || c >= 0x80;
    }
    return !bBelow800;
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
