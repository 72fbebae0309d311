/*
 * Writes and reads text files in GBK or in UTF-16 with a byte-order mark and compares the raw
 * bytes as well as the lines. The third argument of Open chooses UTF-16 for writing, while reading
 * recognises it from the file. Text mode and the flag of WriteText decide what happens to line
 * ends. Files are closed before their bytes are examined, either by Close or by the end of a
 * block.
 */
#include "common/QkTextFile.h"

#include "platform/Gbk.h"
#include "support/FileBytes.h"
#include "support/FileMode.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// Copies the code units in the machine's own byte order, which agrees with the mark FF FE on
// little-endian machines only. size() counts units, so a character outside the basic plane takes
// four bytes.
QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QStringList readLines(const QString& path, unsigned flags)
{
    CQkTextFile file;
    QStringList lines;
    // The marker keeps a failed open from looking like an empty file.
    if (!file.Open(path, flags))
        return {"<not opened>"};
    QString line;
    // ReadString must also deliver a last line that has no line break, and return false only after
    // it.
    while (file.ReadString(line))
        lines.append(line);
    return lines;
}

const unsigned kReadText = CQkTextFile::modeRead | CQkTextFile::typeText;
const unsigned kWriteText = CQkTextFile::modeCreate | CQkTextFile::modeWrite | CQkTextFile::typeText;
} // namespace

TEST(QkTextFile, GbkTextModeWritesCrLfAndReadsLinesBack)
{
    TempDir dir;
    const QString path = dir.file("工资.txt");
    {
        CQkTextFile file;
        ASSERT_TRUE(file.Open(path, kWriteText));
        // The text holds one bare "\n" and one "\r\n". Both must become a single CR LF; converting
        // each "\n" blindly would turn the second into CR CR LF.
        EXPECT_TRUE(file.WriteText("工资表\n第二行\r\n", true));
    }
    EXPECT_EQ(ReadFileBytes(path), ToGbk("工资表\r\n第二行\r\n"));
    EXPECT_EQ(FileMode(path), 0600);
    EXPECT_FALSE(IsUnicodeTextFile(path));
    EXPECT_EQ(readLines(path, kReadText), (QStringList{"工资表", "第二行"}));

    CQkTextFile file;
    ASSERT_TRUE(file.Open(path, kReadText));
    // ReadAll in text mode gives the breaks back as plain "\n".
    EXPECT_EQ(file.ReadAll(), "工资表\n第二行\n");
}

TEST(QkTextFile, LineEndsOfGbkFiles)
{
    TempDir dir;
    const QString path = dir.file("ends.txt");
    WriteFileBytes(path, ToGbk("甲\r\n乙\n丙\r丁\r\r\n\n末"));
    // Lines end at "\n" only; a lone "\r" inside a line stays, one at the end
    // is dropped.
    EXPECT_EQ(readLines(path, kReadText), (QStringList{"甲", "乙", "丙\r丁", "", "末"}));
    // In binary mode only the "\r" that belongs to the line break goes, so "丁\r\r\n" keeps its
    // first one. Text mode drops both.
    EXPECT_EQ(readLines(path, CQkTextFile::modeRead | CQkTextFile::typeBinary),
              (QStringList{"甲", "乙", "丙\r丁\r", "", "末"}));
}

TEST(QkTextFile, Utf16FileIsReadWithoutMarkOrLineBreak)
{
    TempDir dir;
    const QString path = dir.file("unicode.txt");
    WriteFileBytes(path, QByteArray("\xFF\xFE", 2) + utf16("第一行\r\n€ and 😀\n\r\nlast"));
    EXPECT_TRUE(IsUnicodeTextFile(path));
    EXPECT_EQ(readLines(path, kReadText), (QStringList{"第一行", "€ and 😀", "", "last"}));
}

TEST(QkTextFile, Utf16WritingWithAndWithoutLineConversion)
{
    TempDir dir;
    const QString path = dir.file("out.txt");
    {
        CQkTextFile file;
        ASSERT_TRUE(file.Open(path, kWriteText, true));
        // With conversion on, a lone "\r", a lone "\n" and the pair each become one CR LF. The
        // next call passes false, so its "\r" is written as it is and does not end a line when
        // read back.
        EXPECT_TRUE(file.WriteText("a\rb\nc\r\n", true));
        EXPECT_TRUE(file.WriteText("x\ry", false));
    }
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\xFF\xFE", 2) + utf16("a\r\nb\r\nc\r\nx\ry"));
    EXPECT_TRUE(IsUnicodeTextFile(path));
    EXPECT_EQ(readLines(path, kReadText), (QStringList{"a", "b", "c", "x\ry"}));
}

TEST(QkTextFile, LongLinesAreReadWhole)
{
    TempDir dir;
    // The line takes 10003 bytes in GBK and 10006 in UTF-16, so a reader that stopped at a few
    // thousand bytes would return it in pieces.
    const QString line = QString(5000, u'长') + "end";
    const QString ansi = dir.file("ansi.txt");
    const QString unicode = dir.file("unicode.txt");
    WriteFileBytes(ansi, ToGbk(line + "\r\nnext"));
    WriteFileBytes(unicode, QByteArray("\xFF\xFE", 2) + utf16(line + "\r\nnext"));
    EXPECT_EQ(readLines(ansi, kReadText), (QStringList{line, "next"}));
    EXPECT_EQ(readLines(unicode, kReadText), (QStringList{line, "next"}));
}

TEST(QkTextFile, KeptFileKeepsItsFirstBytes)
{
    // Opening an existing file for UTF-16 writing without emptying it must not
    // put a byte-order mark over its first two bytes.
    TempDir dir;
    const QString path = dir.file("kept.txt");
    WriteFileBytes(path, "ABCD");
    CQkTextFile file;
    ASSERT_TRUE(file.Open(path, kWriteText | CQkTextFile::modeNoTruncate, true));
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), QByteArray("ABCD"));
}

TEST(QkTextFile, OpeningFindsTheNameWithoutCaseAndReportsFailures)
{
    TempDir dir;
    WriteFileBytes(dir.file("Param.TXT"), ToGbk("参数\r\n"));
    EXPECT_EQ(readLines(dir.file("param.txt"), kReadText), QStringList{"参数"});
    {
        CQkTextFile file;
        // Creating under another spelling must write into the existing "Param.TXT"; otherwise two
        // files differing only in case would stand side by side.
        ASSERT_TRUE(file.Open(dir.file("PARAM.txt"), kWriteText));
        file.WriteText("新\n", true);
    }
    EXPECT_EQ(ReadFileBytes(dir.file("Param.TXT")), ToGbk("新\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file("PARAM.txt")));

    CQkTextFile file;
    QString error;
    EXPECT_FALSE(file.Open(dir.file("missing.txt"), kReadText, false, &error));
    EXPECT_FALSE(error.isEmpty());
    // Without modeCreate, opening for writing fails on a missing file and does not make one.
    EXPECT_FALSE(file.Open(dir.file("missing.txt"), CQkTextFile::modeWrite));
    EXPECT_FALSE(QFile::exists(dir.file("missing.txt")));
    QString line = "stale";
    // No file is open after the failed calls. Reading then returns false and empties the line, and
    // writing returns false too.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, QString());
    EXPECT_FALSE(file.WriteText("x", false));
    EXPECT_FALSE(IsUnicodeTextFile(dir.file("missing.txt")));
}
