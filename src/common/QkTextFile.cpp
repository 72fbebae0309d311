/*
 * Reads and writes line by line in GBK or UTF-16 little-endian. Open resolves the path, lets
 * AdjustOpenFlags look at the first bytes and only then opens the file; the flags and the two
 * encoding members set there steer each later read and write. QFile is not opened in its own text
 * mode, so line ends are converted here.
 */
#include "common/QkTextFile.h"

#include "platform/Gbk.h"
#include "platform/PathCase.h"
#include "platform/FileReplace.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const QByteArray kByteOrderMark("\xFF\xFE", 2);

// Text mode is the absence of typeBinary, so flags with neither type bit count as text.
bool isTextMode(unsigned nFlags)
{
    return !(nFlags & CQkTextFile::typeBinary);
}

bool isWriting(unsigned nFlags)
{
    return (nFlags & (CQkTextFile::modeWrite | CQkTextFile::modeReadWrite)) != 0;
}

QIODevice::OpenMode toOpenMode(unsigned nFlags)
{
    const bool bCreate = nFlags & CQkTextFile::modeCreate;
    if (!isWriting(nFlags) && !bCreate)
        return QIODevice::ReadOnly;
    // Write-only would truncate; an existing file is only emptied by modeCreate.
    QIODevice::OpenMode mode = QIODevice::ReadWrite;
    if (bCreate && !(nFlags & CQkTextFile::modeNoTruncate))
        mode |= QIODevice::Truncate;
    if (!bCreate)
        mode |= QIODevice::ExistingOnly;
    return mode;
}

// Drops "\r\n", or else a single "\r" or "\n", from the end.
void dropLineEnd(QString& line)
{
    // The pair is tested first; otherwise "\r\n" would lose only its "\n".
    if (line.endsWith(QStringLiteral("\r\n")))
        line.chop(2);
    else if (line.endsWith(u'\r') || line.endsWith(u'\n'))
        line.chop(1);
}
} // namespace

bool CQkTextFile::Open(const QString& strFileName, unsigned nOpenFlags, bool bUnicode, QString* pError)
{
    // Lets one object open several files in turn.
    Close();
    m_bUnicode = bUnicode;
    const QString strPath = ResolvePathCase(strFileName);
    AdjustOpenFlags(strPath, nOpenFlags);
    if (bUnicode && isWriting(nOpenFlags))
        m_nOpenFlags = (m_nOpenFlags & ~unsigned(typeText)) | typeBinary;
    m_file.setFileName(strPath);
    // A file it makes is its owner's alone, as every file of the program.
    if (!m_file.open(toOpenMode(m_nOpenFlags), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (pError)
            *pError = m_file.errorString();
        return false;
    }
    // Only into an empty file: a kept file's first bytes are not overwritten.
    if (bUnicode && isWriting(m_nOpenFlags) && m_file.size() == 0)
        m_file.write(kByteOrderMark);
    return true;
}

unsigned CQkTextFile::AdjustOpenFlags(const QString& strFileName, unsigned& nOpenFlags)
{
    m_bUnicodeRead = false;
    // The first bytes matter only for plain reading in text mode; writing, creating or binary
    // flags leave the UTF-16 reading off.
    if (isTextMode(nOpenFlags) && !isWriting(nOpenFlags) && !(nOpenFlags & modeCreate) &&
        IsUnicodeTextFile(strFileName)) {
        m_bUnicodeRead = true;
        nOpenFlags = (nOpenFlags & ~unsigned(typeText)) | typeBinary;
    }
    m_nOpenFlags = nOpenFlags;
    return nOpenFlags;
}

void CQkTextFile::Close()
{
    if (m_file.isOpen())
        m_file.close();
}

bool CQkTextFile::ReadString(QString& strLine)
{
    strLine.clear();
    if (!m_file.isOpen())
        return false;
    if (m_bUnicodeRead) {
        // Skips the byte-order mark, which would otherwise become the first character of the first
        // line.
        if (m_file.pos() == 0)
            m_file.read(2);
        QByteArray bytes;
        char unit[2];
        while (m_file.read(unit, 2) == 2) {
            bytes.append(unit, 2);
            // Compares both bytes, because 0A alone may be half of another character: "上" is
            // stored as 0A 4E.
            if (unit[0] == '\n' && unit[1] == 0)
                break;
        }
        // A blank line still brings its line end, so no bytes at all means the end of the file.
        if (bytes.isEmpty())
            return false;
        QStringDecoder decoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        strLine = decoder.decode(bytes);
    } else {
        QByteArray bytes = m_file.readLine();
        if (bytes.isEmpty())
            return false;
        if (isTextMode(m_nOpenFlags) && bytes.endsWith("\r\n"))
            bytes.remove(bytes.size() - 2, 1);
        strLine = FromGbk(bytes);
    }
    dropLineEnd(strLine);
    return true;
}

QString CQkTextFile::ReadAll()
{
    QString strText;
    QString strLine;
    // A last line without a line end gains one: "a\nb" comes back as "a\nb\n".
    while (ReadString(strLine))
        strText += strLine + u'\n';
    return strText;
}

bool CQkTextFile::WriteText(const QString& strText, bool bConvertLineBreaks)
{
    if (!m_file.isOpen())
        return false;
    QString text = strText;
    if (bConvertLineBreaks) {
        // The pairs go first, or the next step would make two breaks of each: "a\r\nb\rc" becomes
        // "a\nb\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        if (m_bUnicode)
            text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    }
    QByteArray bytes;
    if (m_bUnicode) {
        // After Open has marked an empty file the position is 2, so no second mark is added.
        if (m_file.pos() == 0)
            bytes = kByteOrderMark;
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        bytes += encoder.encode(text);
    } else {
        bytes = ToGbk(text);
        // Can work on the converted bytes because 0A is not a trail byte in GBK.
        if (isTextMode(m_nOpenFlags))
            bytes.replace("\n", "\r\n");
    }
    return WriteWhole(m_file, bytes);
}

bool IsUnicodeTextFile(const QString& strFileName)
{
    QFile file(ResolvePathCase(strFileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than two bytes compares unequal and counts as not UTF-16.
    return file.read(2) == kByteOrderMark;
}
