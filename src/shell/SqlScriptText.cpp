#include "shell/SqlScriptText.h"

#include "platform/Gbk.h"

#include <QStringDecoder>

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF");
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
        if (utf8.hasError())
            text = FromGbk(bytes);
    }
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
