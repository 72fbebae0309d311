/*
 * Checks CBbUtil in two groups: searches for report files, run against files created in a
 * temporary folder, and functions on texts and references, run from tables of cases; a last test
 * checks the default font. backslashed gives paths and references a second spelling that must lead
 * to the same result. Several of the functions return part of their result through arguments they
 * overwrite, so the tests set these anew before such calls.
 */
#include "common/BbUtil.h"

#include "platform/Gbk.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {
void touch(const TempDir& dir, const QString& name)
{
    // Folders on the way are made first, so a test can name a nested file at once. A failed ASSERT
    // ends only touch, not the calling test.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(dir.file(name)).path()));
    QFile file(dir.file(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QString backslashed(QString path)
{
    return path.replace('/', '\\');
}
} // namespace

TEST(BbUtil, FindMotherFileTriesEachLevelUp)
{
    TempDir dir;
    const QString child = dir.file("R/月报/子表.BSJ");
    CBbUtil util;
    EXPECT_EQ(util.FindMotherFile(child), "");
    // The child itself is not created; its path alone decides. The mothers are added from the
    // farthest to the nearest, and each new one has to win over those already there.
    touch(dir, "R.qrx");
    EXPECT_EQ(util.FindMotherFile(child), dir.file("R.qrx"));
    touch(dir, "R/月报.QRX");
    EXPECT_EQ(util.FindMotherFile(child), dir.file("R/月报.QRX"));
    touch(dir, "R/月报/子表.Qrx");
    EXPECT_EQ(util.FindMotherFile(child), dir.file("R/月报/子表.Qrx"));
    // Written with "\" and in other case, the same files are found.
    EXPECT_EQ(util.FindMotherFile(backslashed(dir.file("r/月报/子表.bsj"))), dir.file("R/月报/子表.Qrx"));
    EXPECT_EQ(util.FindMotherFile(""), "");
}

TEST(BbUtil, SearchFilesDepthFirst)
{
    TempDir dir;
    CBbUtil util;
    QString folder = dir.path();
    // A search without a hit leaves folder as it was; a hit replaces it with the file's path, so
    // it is set again before the next search.
    EXPECT_FALSE(util.SearchFiles("*.BSJ", folder));
    EXPECT_EQ(folder, dir.path());
    touch(dir, "A/B/deep.bsj");
    touch(dir, "Z/z.BSJ");
    folder = dir.path() + "/";
    ASSERT_TRUE(util.SearchFiles("*.BSJ", folder));
    EXPECT_EQ(folder, dir.file("A/B/deep.bsj"));
    // Files of a folder come before its subfolders.
    touch(dir, "top.bsj");
    folder = dir.path();
    ASSERT_TRUE(util.SearchFiles("*.BSJ", folder));
    EXPECT_EQ(folder, dir.file("top.bsj"));
    for (const char* pattern : {"* .BSJ", "#.BSJ", "%.BSJ", "a;b", "A/*.BSJ", "A\\*.BSJ"}) {
        SCOPED_TRACE(pattern);
        folder = dir.path();
        EXPECT_FALSE(util.SearchFiles(pattern, folder));
    }
    folder.clear();
    EXPECT_FALSE(util.SearchFiles("*.BSJ", folder));
}

TEST(BbUtil, FindChildFileLooksBesideTheMother)
{
    TempDir dir;
    CBbUtil util;
    touch(dir, "月报.QRX");
    // Children belong in the folder named like the mother, here 月报, and may lie in a folder below
    // it.
    EXPECT_EQ(util.FindChildFile(dir.file("月报.QRX")), 0);
    touch(dir, "月报/一/子表.bsj");
    EXPECT_EQ(util.FindChildFile(dir.file("月报.QRX")), 1);
    EXPECT_EQ(util.FindChildFile(backslashed(dir.file("月报.qrx"))), 1);
}

TEST(BbUtil, CutFormattedText)
{
    const QString esc(QChar(0x1B));
    const QString fs(QChar(0x1C));
    struct Case
    {
        const char* name;
        QString text;
        int limit;
        QString cut;
        int taken;
        int consumed;
    };
    // In GBK bytes: ESC G ab is 4, ESC H 2, ESC O 宋体 FS 7, cd 2 and ESC P12 FS 5, 20 in all. Only
    // the 4 bytes of abcd count as text.
    const QString codes = esc + "Gab" + esc + "H" + esc + "O宋体" + fs + "cd" + esc + "P12" + fs;
    // In the first case limit 3 falls inside 文, which is taken whole: 4 bytes of text, and 6
    // consumed with the 2 of ESC G. A code in front is consumed even at limit 0, but one that
    // follows the text at the limit is left over.
    const Case cases[] = {
        {"bold, two characters, colour; limit 3", esc + "G中文" + esc + "Q255" + fs, 3, "中文", 4, 6},
        {"limit of the whole length strips codes", codes, GbkLength(codes), "abcd", 4, GbkLength(codes)},
        {"plain text", "abcdef", 3, "abc", 3, 3},
        {"never half a character", "中文", 1, "中", 2, 2},
        {"ESC at the end", "ab" + esc, 5, "ab", 2, 3},
        {"limit 0 after a code", esc + "Gab", 0, "", 0, 2},
        {"ESC before another letter", esc + "Zab", 10, "Zab", 3, 4},
        {"value code without FS", esc + "Oab", 10, "Oab", 3, 4},
        {"stops at the limit before a code", "ab" + esc + "Gcd", 2, "ab", 2, 2},
    };
    CBbUtil util;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        int limit = c.limit;
        EXPECT_EQ(util.CutFormattedText(text, limit), c.consumed);
        EXPECT_EQ(text, c.cut);
        EXPECT_EQ(limit, c.taken);
    }
}

TEST(BbUtil, ParseReportRef)
{
    struct Case
    {
        const char* ref;
        int result;
        const char* path;
        int no;
        const char* child;
    };
    // The result is 1 for a reference with a number, with or without its year file, 2 for a .qrx,
    // 3 for a .bsj and -2 for the .txt. Paths and child names come back in capitals and with "/".
    const Case cases[] = {
        {"D:/A/2024.GZD/5/X/Y", 1, "D:/A/2024.GZD", 5, "X/Y"},
        {"d:/a/2024.gzd/5", 1, "D:/A/2024.GZD", 5, ""},
        {"/home/u/2024.gzd/12/x", 1, "/HOME/U/2024.GZD", 12, "X"},
        {"5/X", 1, "", 5, "X"},
        {"3", 1, "", 3, ""},
        {"d:/r/月报.qrx", 2, "D:/R/月报.QRX", 0, ""},
        {"r/月报/子表.Bsj", 3, "R/月报/子表.BSJ", 0, ""},
        {"a/b.txt", -2, "A/B.TXT", 0, ""},
    };
    CBbUtil util;
    for (const Case& c : cases) {
        for (const QString& ref : {QString::fromUtf8(c.ref), backslashed(QString::fromUtf8(c.ref))}) {
            SCOPED_TRACE(ref.toStdString());
            // Stale values show that each output is written, even when the reference has no such
            // part.
            QString path = "old";
            int no = -1;
            QString child = "old";
            EXPECT_EQ(util.ParseReportRef(ref, path, no, child), c.result);
            EXPECT_EQ(path, QString::fromUtf8(c.path));
            EXPECT_EQ(no, c.no);
            EXPECT_EQ(child, QString::fromUtf8(c.child));
        }
    }
}

TEST(BbUtil, ResolveReportRef)
{
    struct Case
    {
        const char* current;
        const char* ref;
        const char* resolved;
    };
    // A plain name replaces the last part of the current reference, a number everything from the
    // number on, and a reference with its own year file stands alone. Where current names no year
    // file, or ref is a .qrx, ref stays as written.
    const Case cases[] = {
        {"D:/2024.GZD/5/X/Y", "Z", "D:/2024.GZD/5/X/Z"},
        {"D:/2024.GZD/5", "3", "D:/2024.GZD/3"},
        {"D:/2024.GZD/5/X", "3/A", "D:/2024.GZD/3/A"},
        {"D:/2024.GZD/5", "e:/b/2023.gzd/7", "E:/B/2023.GZD/7"},
        {"D:/2024.GZD/5", "e:/b/2023.gzd/7/c", "E:/B/2023.GZD/7/C"},
        {"D:/2024.GZD/5", "x.qrx", "x.qrx"},
        {"D:/R/月报.QRX", "3", "3"},
        {"", "3", "3"},
    };
    CBbUtil util;
    for (const Case& c : cases) {
        for (bool bBackslash : {false, true}) {
            const QString current = QString::fromUtf8(c.current);
            QString ref = QString::fromUtf8(c.ref);
            SCOPED_TRACE((current + " | " + ref).toStdString());
            if (bBackslash)
                ref = backslashed(ref);
            util.ResolveReportRef(ref, bBackslash ? backslashed(current) : current);
            EXPECT_EQ(ref, QString::fromUtf8(c.resolved));
        }
    }
}

TEST(BbUtil, DefaultFont)
{
    LogFont font;
    // Set beforehand to see that the function clears it.
    font.lfItalic = 1;
    CBbUtil().GetDefaultFont(font);
    EXPECT_EQ(font.lfHeight, 14);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfCharSet, 134);
    EXPECT_EQ(font.lfPitchAndFamily, 0x20);
    EXPECT_EQ(font.lfFaceName, "宋体");
}
