#pragma once

#include <QFile>
#include <QString>

// A text file read and written line by line, either in GBK (the program's
// text files) or as UTF-16 little-endian beginning with the bytes FF FE. A
// file opened for reading in text mode is read as UTF-16 when it begins with
// FF FE, otherwise as GBK. Text mode writes every "\n" as "\r\n" and reads
// "\r\n" as "\n", so files match those made on Windows; binary mode leaves
// line ends alone.
//
// An existing file is found without regard to the case of its name.
class CQkTextFile
{
public:
    // Open flags; the values are those of the program's original file class.
    enum OpenFlags : unsigned
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,     // create, or empty an existing file
        modeNoTruncate = 0x2000, // with modeCreate: keep an existing file's contents
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    CQkTextFile() = default;
    virtual ~CQkTextFile() = default;
    CQkTextFile(const CQkTextFile&) = delete;
    CQkTextFile& operator=(const CQkTextFile&) = delete;

    // Opens strFileName; bUnicode makes the writing UTF-16 (binary mode, the
    // byte-order mark written at once into an empty file). False, with the
    // reason in *pError when given, when the file cannot be opened.
    bool Open(const QString& strFileName, unsigned nOpenFlags, bool bUnicode = false,
              QString* pError = nullptr);
    // Sets the UTF-16 reading for a file opened to read in text mode that
    // begins with FF FE, switching it to binary mode. Returns the flags.
    unsigned AdjustOpenFlags(const QString& strFileName, unsigned& nOpenFlags);
    void Close();

    // The next line without its line end; false at the end of the file. A
    // line of any length is read whole.
    bool ReadString(QString& strLine);
    // Every remaining line, each followed by "\n".
    QString ReadAll();
    // Writes strText. With bConvertLineBreaks, "\r\n" and a lone "\r" become
    // "\n" first (and in UTF-16 then "\r\n"). A UTF-16 file gets its
    // byte-order mark when written at position 0. False when not all was
    // written.
    bool WriteText(const QString& strText, bool bConvertLineBreaks);

private:
    QFile m_file;
    bool m_bUnicode = false;     // write as UTF-16
    bool m_bUnicodeRead = false; // the file being read is UTF-16
    unsigned m_nOpenFlags = 0;   // the flags actually used
};

// True when the file opens for reading and begins with FF FE.
bool IsUnicodeTextFile(const QString& strFileName);
