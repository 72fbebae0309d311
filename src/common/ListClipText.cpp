/*
 * Writes the clipboard text for a list's keys and splits it again. Nothing is escaped, so a path
 * or key containing a line feed would not come back whole.
 */
#include "common/ListClipText.h"

#include "platform/Gbk.h"

namespace {
const QString kCopyHead = QStringLiteral("复制");
const QString kCutHead = QStringLiteral("剪切");
} // namespace

QString BuildListClipText(bool bCut, const QString& strSource, const QStringList& keys)
{
    QString text = (bCut ? kCutHead : kCopyHead) + strSource + u'\n';
    for (const QString& key : keys)
        text += key + u'\n';
    return text;
}

bool ParseListClipText(const QString& strText, ListClipContent& content)
{
    content = ListClipContent();
    bool bCut = false;
    if (strText.startsWith(kCutHead))
        bCut = true;
    else if (!strText.startsWith(kCopyHead))
        return false;

    // Both heads are two characters long, so the copy head's length serves for cut as well.
    const qsizetype nStart = kCopyHead.size();
    const qsizetype nEnd = strText.indexOf(u'\n', nStart);
    if (nEnd < 0)
        return false;
    const QString source = strText.mid(nStart, nEnd - nStart);
    if (GbkLength(source) < 2)
        return false;

    content.bCut = bCut;
    content.strSource = source;
    qsizetype nPos = nEnd + 1;
    // Only pieces closed by a line feed are taken: "a\nb\nc" yields a and b.
    for (qsizetype nNext; (nNext = strText.indexOf(u'\n', nPos)) >= 0; nPos = nNext + 1)
        content.keys.append(strText.mid(nPos, nNext - nPos));
    return true;
}
