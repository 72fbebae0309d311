#include "common/BbUtil.h"

#include "common/DefaultCellFont.h"
#include "common/QkField.h"
#include "common/QkPathName.h"
#include "common/QkString.h"
#include "common/ScanInts.h"
#include "platform/Gbk.h"
#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr char kEsc = 0x1B;
constexpr char kFs = 0x1C;

QString slashed(const QString& path)
{
    QString text = path;
    text.replace(u'\\', u'/');
    return text;
}

// path without the extension of its last part.
QString withoutExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') ? path.left(dot) : path;
}

// "number/child", or the number alone for an empty child.
QString numberAndChild(int nNo, const QString& strChild)
{
    const QString number = QString::number(nNo);
    return strChild.isEmpty() ? number : number + u'/' + strChild;
}

bool searchFolder(const QString& strPattern, const QString& strFolder, QString& strFound)
{
    const QDir dir(strFolder);
    const QStringList files = dir.entryList({strPattern}, QDir::Files | QDir::Hidden, QDir::Name);
    if (!files.isEmpty()) {
        strFound = dir.filePath(files.first());
        return true;
    }
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString& folder : folders)
        if (searchFolder(strPattern, dir.filePath(folder), strFound))
            return true;
    return false;
}

// Bytes of the code that starts at nPos (an ESC): ESC + a byte up to 'I' or of
// 0x80 or more; ESC + O, P or Q up to the first FS (the ESC alone without
// one); else the ESC alone.
int codeLength(const QByteArray& text, int nPos)
{
    if (nPos + 1 >= text.size())
        return 1;
    const unsigned char c = static_cast<unsigned char>(text.at(nPos + 1));
    if (c <= 'I' || c >= 0x80)
        return 2;
    if (c == 'O' || c == 'P' || c == 'Q') {
        const qsizetype fs = text.indexOf(kFs, nPos);
        return fs < 0 ? 1 : int(fs - nPos + 1);
    }
    return 1;
}
} // namespace

QString CBbUtil::FindMotherFile(const QString& strChild) const
{
    QString q = withoutExtension(slashed(strChild));
    for (;;) {
        const QString p = q.mid(q.lastIndexOf(u'/') + 1);
        if (p.isEmpty())
            return QString();
        q = GetPathFolder(q);
        if (q.isEmpty())
            return QString();
        const QString candidate = ResolvePathCase(q + u'/' + p + QStringLiteral(".QRX"));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
}

int CBbUtil::FindChildFile(const QString& strMother) const
{
    QString folder = withoutExtension(slashed(strMother));
    return SearchFiles(QStringLiteral("*.BSJ"), folder) ? 1 : 0;
}

bool CBbUtil::SearchFiles(const QString& strPattern, QString& strFolder) const
{
    if (strFolder.isEmpty())
        return false;
    for (QChar c : strPattern)
        if (QStringLiteral(" #%;/\\").contains(c))
            return false;
    QString folder = slashed(strFolder);
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    QString found;
    if (!searchFolder(strPattern, ResolvePathCase(folder), found))
        return false;
    strFolder = found;
    return true;
}

int CBbUtil::CutFormattedText(QString& strText, int& nLimit) const
{
    const QByteArray text = ToGbk(strText);
    const int n = nLimit;
    const int size = int(text.size());
    QByteArray out;
    int pos = 0;
    int taken = 0;
    while (pos < size) {
        if (text.at(pos) == kEsc) {
            pos += codeLength(text, pos);
            if (pos >= size)
                break;
        }
        if (n <= 0)
            break;
        qsizetype next = text.indexOf(kEsc, pos);
        if (next < 0)
            next = size;
        int run = int(next) - pos;
        if (taken + run > n) {
            run = n - taken;
            // A cut inside a two-byte character takes the whole character.
            int i = 0;
            while (i < run)
                i += static_cast<unsigned char>(text.at(pos + i)) >= 0x80 ? 2 : 1;
            run = qMin(i, int(next) - pos);
        }
        out += text.mid(pos, run);
        pos += run;
        taken += run;
        if (taken >= n)
            break;
    }
    nLimit = taken;
    strText = FromGbk(out);
    return pos;
}

void CBbUtil::GetDefaultFont(LogFont& font) const
{
    font = GetDefaultCellFont();
}

int CBbUtil::ParseReportRef(const QString& strRef, QString& strPath, int& nNo, QString& strChild) const
{
    strChild.clear();
    nNo = 0;
    strPath = slashed(strRef.toUpper());
    const QString ext = GetPathExt(strPath);
    if (ext == QLatin1String("QRX"))
        return 2;
    if (ext == QLatin1String("BSJ"))
        return 3;
    if (!ext.isEmpty())
        return -2;
    // Walk up from the end until the data file (a part with an extension) or
    // the start of a relative reference; the last part passed is the number.
    QString part;
    for (;;) {
        const QString title = GetPathTitle(strPath);
        if (title.isEmpty() || !GetPathExt(strPath).isEmpty())
            break;
        if (!strPath.contains(u'/') && strPath.size() > 8 && IsAllLetters(strPath.left(strPath.size() - 8)))
            break;
        strPath = GetPathFolder(strPath);
        strChild = strChild.isEmpty() ? part : part + u'/' + strChild;
        part = title;
    }
    ScanInts(part, &nNo, 1);
    return 1;
}

void CBbUtil::ResolveReportRef(QString& strRef, const QString& strCurrent) const
{
    strRef = slashed(strRef);
    QString currentPath;
    QString currentChild;
    int currentNo = 0;
    // Only a report kept in a data file can anchor a relative reference.
    if (ParseReportRef(strCurrent, currentPath, currentNo, currentChild) != 1 || currentPath.isEmpty())
        return;
    const QString relative = strRef;
    QString path;
    QString child;
    int nNo = 0;
    if (ParseReportRef(relative, path, nNo, child) != 1)
        return;
    strRef = path + u'/' + numberAndChild(nNo, child);
    if (!path.isEmpty())
        return;
    // As many trailing parts of the current report's place as the reference
    // has give way to it.
    QString place = numberAndChild(currentNo, currentChild);
    for (int i = CountFields(relative, u'/', u'"'); i > 0; --i)
        place = GetPathFolder(place);
    strRef = place.isEmpty() ? currentPath + u'/' + relative : currentPath + u'/' + place + u'/' + relative;
}
