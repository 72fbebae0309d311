/*
 * Checks ResolvePathCase against a real folder tree: names given in the wrong case must come back
 * as they are spelled on disk, with dot parts taken out and a relative path left relative.
 */
#include "platform/PathCase.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(PathCase, FindsEachLevelWithoutCase)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Account/年度"));
    QFile file(dir.file("Account/年度/Data.GZD"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case
    {
        const char* given;
        const char* found;
    } cases[] = {
        {"Account/年度/Data.GZD", "Account/年度/Data.GZD"},
        {"ACCOUNT/年度/data.gzd", "Account/年度/Data.GZD"},
        {"account/年度/", "Account/年度/"},
        // From the first level that matches nothing the rest stays as given.
        {"account/NEW/Data.gzd", "Account/NEW/Data.gzd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(ResolvePathCase(dir.path() + '/' + QString::fromUtf8(c.given)),
                  dir.path() + '/' + QString::fromUtf8(c.found));
    }
    // An empty path stays empty and does not turn into the current folder.
    EXPECT_EQ(ResolvePathCase(QString()), QString());
}

TEST(PathCase, RelativePathsStartInTheCurrentFolder)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Sub/Inner"));
    // The current folder belongs to the whole process, so the old one is kept and set again at the
    // end, before dir leaves scope.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_EQ(ResolvePathCase("sub/inner"), "Sub/Inner");
    // SUB and the .. after it cancel out, which leaves sub, found on disk as Sub.
    EXPECT_EQ(ResolvePathCase("./SUB/../sub"), "Sub");
    // Once the fault: last year's file, named from this year's as
    // "2025.gzd\..\2024.gzd", was looked for inside 2025.gzd.
    QFile("Sub/2025.gzd").open(QIODevice::WriteOnly);
    QFile("Sub/2024.gzd").open(QIODevice::WriteOnly);
    EXPECT_EQ(ResolvePathCase(dir.path() + "/SUB/2025.gzd/../2024.GZD"), dir.path() + "/Sub/2024.gzd");
    QDir::setCurrent(previous);
}
