/*
 * Writes and reads the text that carries employees over the clipboard, and holds small helpers for
 * item texts, log notes, employee codes and paths. The employee text has two head lines and then
 * three lines per employee; its builder and its parser must keep the same line order, as nothing
 * in the text names the fields. No function here keeps state between calls.
 */
#include "payroll/GzSettingsTexts.h"

#include "common/ListClipText.h"

#include <QDir>
#include <QFileInfo>

QString CodesNote(const QString& strHead, const QStringList& codes, QChar sep)
{
    QString note = strHead;
    for (const QString& code : codes)
        note += code + sep;
    return note;
}

QString BuildItemClipText(const QString& strSource, const QString& strFormat, const QStringList& codes)
{
    return BuildListClipText(false, strSource, QStringList{strFormat} + codes);
}

QString BuildEmployeeClipText(const QString& strSource, const QString& strMonth,
                              const QList<GzMenRecord>& people)
{
    QString text = strSource + u'\n' + strMonth + u'\n';
    for (const GzMenRecord& r : people)
        text += r.strCode + u'\n' + r.strName + u'\n' + r.strBank + u'\n';
    return text;
}

bool ParseEmployeeClipText(const QString& strText, GzEmployeeClip& clip)
{
    clip = GzEmployeeClip();
    QStringList lines = strText.split(u'\n');
    // Even an empty text splits into one piece, so there is one to remove.
    lines.removeLast(); // the rest after the last line feed
    if (lines.size() < 2)
        return false;
    clip.strSource = lines[0];
    clip.strMonth = lines[1];
    const qsizetype nRest = lines.size() - 2;
    // Eight lines leave six after the head, two employees; seven leave five, so the loop is
    // skipped and people stays empty although the answer is true.
    clip.bComplete = nRest % 3 == 0;
    for (qsizetype i = 2; clip.bComplete && i < lines.size(); i += 3) {
        GzMenRecord r;
        r.strCode = lines[i];
        r.strName = lines[i + 1];
        r.strBank = lines[i + 2];
        clip.people.append(r);
    }
    return true;
}

QString FitEmployeeCode(const QString& strCode, int nLength)
{
    // With nLength 4, "12" becomes "0012" and "123456" becomes "3456".
    if (strCode.size() < nLength)
        return QString(nLength - strCode.size(), u'0') + strCode;
    return strCode.right(nLength);
}

namespace {
QString canonical(const QString& strPath)
{
    const QFileInfo info(strPath);
    const QString path = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist; the cleaned absolute path then
    // stands in for it.
    return path.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : path;
}
} // namespace

bool IsSameDataFile(const QString& strPath1, const QString& strPath2)
{
    return canonical(strPath1) == canonical(strPath2);
}
