#include "platform/DatabaseError.h"
#include "platform/EngineError.h"
#include "support/ImmutableFolder.h"
#include "support/TempDir.h"

#include "support/QStringPrinter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
const QString kFile = QStringLiteral("/home/会计/账套/2024.gzd");

// Latin letters left once the file's name, the word SQL and the name the
// engine gave (a table, column or text) are taken out: the engine's English.
QString latinLeft(QString text, const QString& name = QString())
{
    text.remove(kFile).remove(QStringLiteral("SQL"));
    if (!name.isEmpty())
        text.remove(name);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    QStringList found;
    for (auto it = latin.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found.join(u' ');
}
} // namespace

// Each class of engine error the program can meet, with the engine's own
// words as they come: the clerk reads Chinese, naming the file where the
// trouble is the file's.
TEST(EngineError, EachEngineErrorClassHasItsChineseText)
{
    const struct
    {
        const char* name;
        int code;
        const char* detail;
        QString expected;
    } cases[] = {
        {"corrupt", 11, "database disk image is malformed",
         "数据文件“" + kFile +
             "”已损坏！\n请用“数据恢复”从备份件恢复该文件，或用“数据关系检测”检查其中的数据。"},
        {"not a database", 26, "file is encrypted or is not a database",
         "数据文件“" + kFile + "”无法读取：文件已损坏，或不是本系统的数据文件，或数据库口令不符！"},
        {"disk full", 13, "database or disk is full",
         "磁盘已满，数据文件“" + kFile + "”未能写入！\n请腾出磁盘空间后再试。"},
        {"read-only", 8, "attempt to write a readonly database",
         "数据文件“" + kFile + "”是只读的，不能写入！"},
        {"read-only, extended", 8 | (5 << 8), "attempt to write a readonly database",
         "数据文件“" + kFile + "”是只读的，不能写入！"},
        {"I/O error", 10, "disk I/O error", "读写数据文件“" + kFile + "”时出错！\n请检查磁盘后再试。"},
        {"short read", 10 | (2 << 8), "disk I/O error",
         "读写数据文件“" + kFile + "”时出错！\n请检查磁盘后再试。"},
        {"cannot open", 14, "unable to open database file", "无法打开数据文件“" + kFile + "”！"},
        {"permission", 3, "access permission denied", "没有访问数据文件“" + kFile + "”的权限！"},
        {"busy", 5, "database is locked", "数据文件正忙，请稍后再试。"},
        {"locked", 6, "database table is locked", "数据文件正忙，请稍后再试。"},
        {"out of memory", 7, "out of memory", "内存不足，操作未能完成！"},
        {"interrupted", 9, "interrupted", "语句执行超时，已停止！"},
        {"not authorised", 23, "not authorized", "不允许执行此语句！"},
        {"schema changed", 17, "database schema has changed", "数据库结构已被改变，请再试一次！"},
        {"no such table", 1, "no such table: GzVal", "表“GzVal”不存在！"},
        {"no such column", 1, "no such column: KNO2", "列“KNO2”不存在！"},
        {"syntax", 1, "near \"Selec\": syntax error", "SQL语句在“Selec”附近有语法错误！"},
        {"other statement fault", 1, "no tables specified", "SQL语句有误！"},
        {"unique", 19, "UNIQUE constraint failed: OPR.OPNO", "数据重复：表中已有相同的记录！"},
        {"check", 19, "CHECK constraint failed: OPR", "数据超出字段的长度或不合规定！"},
        {"the layer's own check", -1, "no transaction", "数据库操作失败！"},
        {"misuse", 21, "bad parameter or other API misuse", "数据库操作失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DatabaseError error(c.code, QString::fromUtf8(c.detail), kFile);
        EXPECT_EQ(error.message(), c.expected);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.detail(), QString::fromUtf8(c.detail)) << "the engine's words stay for developers";
    }
}

// Regression: a year file in a folder nothing can be written in was told as
// a file that could not be opened, which sent the clerk looking for damage.
TEST(EngineError, AFileInAFolderThatCannotBeWrittenBlamesTheFolder)
{
    TempDir dir;
    const QString file = dir.file("2025.gzd");
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const ImmutableFolder folder(dir.path());
    if (!folder.isSet())
        GTEST_SKIP() << "this file system or user cannot make a folder unwritable";
    EXPECT_EQ(EngineErrorText(14, "unable to open database file", file),
              QString("文件夹“%1”不能写入，数据文件“%2”不能修改！").arg(dir.path(), file));
}

// Whatever the code and whatever the engine says, no English reaches the
// clerk: every primary code and a few extended ones, with and without a file.
TEST(EngineError, NoEngineWordsReachTheClerk)
{
    const QString detail = QStringLiteral("something the engine says: t1.c2 near \"x\"");
    for (int code = -1; code <= 28; ++code) {
        for (const int extended : {0, 1, 3, 10}) {
            for (const QString& file : {kFile, QString()}) {
                const int full = code <= 0 ? code : code | (extended << 8);
                SCOPED_TRACE(full);
                const QString text = EngineErrorText(full, detail, file);
                EXPECT_FALSE(text.isEmpty());
                EXPECT_EQ(latinLeft(text, "x"), "") << text.toStdString();
            }
        }
    }
}

TEST(EngineError, IntegrityFindingsInTheClerksWords)
{
    const QStringList findings = {
        "*** in database main ***",
        "Page 9: btreeInitPage() returns error code 11",
        "On tree page 37 cell 2: Child page depth differs",
        "Page 5: unable to get the page. error code=1",
        "Page 9: free space corruption",
        "row 12 missing from index GzValIdx",
        "wrong # of entries in index GzValIdx",
        "NULL value in OPR.OPNO",
        "CHECK constraint failed in SysCsTab",
        "Page 44 is never used",
        "max rootpage (3) disagrees with header (4)",
    };
    EXPECT_EQ(IntegrityFindingTexts(findings),
              QStringList({"第9页已损坏", "第37页已损坏", "第5页已损坏", "索引“GzValIdx”与表中的数据不符",
                           "表“OPR”的“OPNO”列有空值", "表“SysCsTab”中有不合规定的数据", "第44页已损坏",
                           "文件结构有误"}));
    EXPECT_EQ(IntegrityFindingTexts({}), QStringList());
}
