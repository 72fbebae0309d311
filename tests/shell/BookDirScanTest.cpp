/*
 * Checks the scan that gathers year files below a root folder into a tree, and the conversion
 * between a year file's path and the item texts that lead to it in that tree. The files are tiny
 * dummies in a temporary folder, since the names alone decide what is listed.
 */
#include "shell/BookDirScan.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// Creates missing parent folders first, so a test can name a nested file in one step.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x"); // nothing is opened: any content is listed
}

// Keeps the order of the nodes, so comparing the result also checks how they are sorted.
QStringList names(const QList<CBookDirNode>& nodes)
{
    QStringList out;
    for (const CBookDirNode& node : nodes)
        out.append(node.m_strName);
    return out;
}
} // namespace

TEST(BookDirScan, ListsAccountSetsWithYearFilesOnly)
{
    TempDir dir;
    touch(dir.file("A/2024.gzd"));
    touch(dir.file("A/2023.gzd"));
    touch(dir.file("A/2025.GZD"));
    touch(dir.file("A/2024.Gzd")); // the same year once, as the program opens either
    // This name and the next two don't count: two digits, a letter after the year, another
    // extension.
    touch(dir.file("A/24.gzd"));
    touch(dir.file("A/2024x.gzd"));
    touch(dir.file("A/2022.cwd"));
    QDir().mkpath(dir.file("B"));
    // C has no year file of its own and is listed for the one in its subfolder.
    touch(dir.file("C/深/2020.gzd"));
    touch(dir.file("C/notes.txt"));
    touch(dir.file("2019.gzd"));

    CBookDirNode root;
    EXPECT_TRUE(ScanBookDir(dir.path(), "gzd", &root));
    EXPECT_EQ(root.m_years, QStringList{"2019"});
    EXPECT_EQ(names(root.m_nodes), QStringList({"A", "C"})) << "B holds no year file";
    // Created out of order, the years come back ascending, and 2024 once for its two files.
    EXPECT_EQ(root.m_nodes[0].m_years, QStringList({"2023", "2024", "2025"}));
    EXPECT_EQ(names(root.m_nodes[1].m_nodes), QStringList{"深"});
    EXPECT_EQ(root.m_nodes[1].m_nodes[0].m_years, QStringList{"2020"});

    CBookDirNode empty;
    EXPECT_FALSE(ScanBookDir(dir.file("B"), "gzd", &empty));
}

TEST(BookDirScan, SelectPathAndItemPathGoBothWays)
{
    TempDir dir;
    touch(dir.file("甲单位/2024.gzd"));
    const QString root = dir.path();
    const QStringList texts = BookDirSelectPath(dir.file("甲单位/2024.gzd"), root, "gzd");
    EXPECT_EQ(texts, QStringList({root, "甲单位", "2024 年"}));
    EXPECT_EQ(BookDirItemPath(texts, "gzd"), dir.file("甲单位/2024.gzd"));
    // Without a year text at the end, the result is the folder's path.
    EXPECT_EQ(BookDirItemPath({root, "甲单位"}, "gzd"), dir.file("甲单位"));
    touch(dir.file("乙单位/2025.GZD"));
    EXPECT_EQ(BookDirItemPath({root, "乙单位", "2025 年"}, "gzd"), dir.file("乙单位/2025.GZD"))
        << "a file copied from Windows keeps its upper-case extension";

    // The expected texts also supply the root to pass in, except where the list is empty.
    struct Case
    {
        const char* name;
        QString file;
        QStringList texts;
    } cases[] = {
        {"root with a trailing separator", dir.file("甲单位/2024.gzd"), {root + "/", "甲单位", "2024 年"}},
        {"outside the root", "/elsewhere/2024.gzd", {}},
        {"a sibling that begins like the root", root + "x/2024.gzd", {}},
        {"a missing file stops the walk", dir.file("甲单位/2030.gzd"), {root, "甲单位"}},
        {"a file that is no year file", dir.file("甲单位/notes.gzd"), {root, "甲单位"}},
    };
    // Must exist when the loop runs, so that its name rules it out and not its absence.
    touch(dir.file("甲单位/notes.gzd"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the root as the case spells it, with its trailing separator in the first one.
        const QString rootGiven = c.texts.isEmpty() ? root : c.texts[0];
        EXPECT_EQ(BookDirSelectPath(c.file, rootGiven, "gzd"), c.texts);
    }
}
