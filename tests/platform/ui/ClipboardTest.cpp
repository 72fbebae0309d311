/*
 * Checks the clipboard in two forms: tables, which travel as plain text with tabs and line feeds,
 * and private data under a MIME type made from a kind number. Both use the one system clipboard,
 * so each test sets the content it asks about, and setting one form replaces the other.
 */
#include "platform/ClipboardText.h"
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(Clipboard, TablesTravelAsTabsAndLineFeeds)
{
    const QList<QStringList> rows = {{"编号", "姓名", ""}, {"001", "张三", "1500"}};
    // Each row ends in a line feed, the last one too, and an empty last cell still gets its tab.
    EXPECT_EQ(JoinTableText(rows), QStringLiteral("编号\t姓名\t\n001\t张三\t1500\n"));

    struct Case
    {
        const char* name;
        QString text;
        QList<QStringList> rows;
    } cases[] = {
        {"written by us", QStringLiteral("a\tb\nc\td\n"), {{"a", "b"}, {"c", "d"}}},
        {"no final line feed", QStringLiteral("a\tb"), {{"a", "b"}}},
        {"CR LF, LF CR and CR", QStringLiteral("a\r\nb\n\rc\rd"), {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"empty line in between", QStringLiteral("a\n\nb\n"), {{"a"}, {""}, {"b"}}},
        {"nothing", QString(), {}},
    };
    // CR LF and LF CR count as one line end, not two. A final line end adds no row, an empty line
    // gives a row of one empty cell, and empty text gives no rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitTableText(c.text), c.rows);
    }
}

TEST(Clipboard, PrivateKindsKeepApartFromTextAndEachOther)
{
    SetClipboardTable({{"甲", "乙"}});
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(ClipboardTable(), QList<QStringList>({{"甲", "乙"}}));
    EXPECT_FALSE(ClipboardHasPrivate("534"));

    SetClipboardPrivate("534", QStringLiteral("复制\n/tmp/2024.dat\n001\n").toUtf8());
    EXPECT_TRUE(ClipboardHasPrivate("534"));
    EXPECT_FALSE(ClipboardHasPrivate("533"));
    EXPECT_EQ(QString::fromUtf8(ClipboardPrivate("534")), QStringLiteral("复制\n/tmp/2024.dat\n001\n"));
    // Asking for a kind that is not there gives empty bytes, not those of the other kind.
    EXPECT_TRUE(ClipboardPrivate("533").isEmpty());
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_EQ(PrivateClipboardType("534"), QStringLiteral("application/x-vodi-clip-534"));
}

// Whether the clipboard holds text is asked of the window system only when
// it may have changed: every change, ours or another program's, is seen.
TEST(Clipboard, HasTextFollowsEveryChange)
{
    QClipboard* pBoard = QGuiApplication::clipboard();
    pBoard->clear();
    EXPECT_FALSE(ClipboardHasText());
    pBoard->setText(QStringLiteral("别处复制"));
    EXPECT_TRUE(ClipboardHasText());
    // Asked again with no change in between, so a remembered answer must hold as well.
    EXPECT_TRUE(ClipboardHasText());
    SetClipboardPrivate("534", "x");
    EXPECT_FALSE(ClipboardHasText());
    SetClipboardTable({{"甲"}});
    EXPECT_TRUE(ClipboardHasText());
    pBoard->clear();
    EXPECT_FALSE(ClipboardHasText());

    // A private kind is asked as seldom, and follows the same changes.
    EXPECT_FALSE(ClipboardHasPrivate("534"));
    SetClipboardPrivate("534", "x");
    EXPECT_TRUE(ClipboardHasPrivate("534"));
    EXPECT_FALSE(ClipboardHasPrivate("533"));
    pBoard->setText(QStringLiteral("别处复制"));
    // Text set directly through QClipboard, past our own functions, must also end the remembered
    // private kind.
    EXPECT_FALSE(ClipboardHasPrivate("534"));
}
