/*
 * Checks that the clipboard helpers keep plain text and numbered private formats apart, and that a
 * colour gets a readable opposite. The clipboard steps share the system clipboard and build on one
 * another, so their order matters: a write replaces what the one before it left.
 */
#include "common/ui/QkClipboard.h"
#include "common/ui/QkColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

TEST(QkClipboard, TextAndPrivateFormats)
{
    const QString table = "姓名\t工资\r\n张三\t1,234.50\r\n";
    ASSERT_TRUE(SetClipboardText(table));
    // Starts filled, so a read that left its output untouched would show.
    QString text = "stale";
    EXPECT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, table);
    // Plain text is not a private list's data.
    EXPECT_FALSE(GetClipboardText(text, kClipPrivateFirst + 11));
    // A failed read empties the output instead of keeping the old text.
    EXPECT_EQ(text, QString());

    ASSERT_TRUE(SetClipboardText("#a\t1+2", kClipPrivateFirst + 11));
    EXPECT_TRUE(GetClipboardText(text, kClipPrivateFirst + 11));
    EXPECT_EQ(text, QString("#a\t1+2"));
    EXPECT_FALSE(GetClipboardText(text, kClipPrivateFirst + 12));
    EXPECT_TRUE(ClipboardHasFormat(kClipPrivateFirst + 11));
    EXPECT_FALSE(ClipboardHasFormat(kClipPrivateFirst + 12));
    EXPECT_FALSE(ClipboardHasFormat(kClipText));
    ASSERT_TRUE(SetClipboardText(table));
    EXPECT_TRUE(ClipboardHasFormat(kClipText));
    EXPECT_FALSE(ClipboardHasFormat(kClipPrivateFirst + 11));
}

TEST(QkColor, InverseColor)
{
    EXPECT_EQ(GetInverseColor(QColor(12, 34, 56), true), QColor(12, 34, 56));
    EXPECT_EQ(GetInverseColor(QColor(0, 0, 0), false), QColor(255, 255, 255));
    EXPECT_EQ(GetInverseColor(QColor(255, 255, 255), false), QColor(0, 0, 0));
    EXPECT_EQ(GetInverseColor(QColor(128, 0, 0), false), QColor(0, 255, 255));
    EXPECT_EQ(GetInverseColor(QColor(0, 255, 255), false), QColor(128, 0, 0));
    // Plain inversion would turn 128 into 127, almost the same grey, so the two greys are
    // exchanged instead.
    EXPECT_EQ(GetInverseColor(QColor(128, 128, 128), false), QColor(192, 192, 192));
    EXPECT_EQ(GetInverseColor(QColor(192, 192, 192), false), QColor(128, 128, 128));
    EXPECT_EQ(GetInverseColor(QColor(255, 255, 0), false), QColor(0, 0, 128));
    // A colour outside the fixed pairs gets the palette's text colour.
    EXPECT_EQ(GetInverseColor(QColor(12, 34, 56), false),
              QGuiApplication::palette().color(QPalette::WindowText));
}
