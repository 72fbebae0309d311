/*
 * Checks that a catalog built from several command tables takes each command from the first table
 * that lists it, and turns lists of ids into menu items, toolbar items and shortcuts. The two
 * describe overloads flatten these results to strings, so that one comparison covers id, text,
 * order and the checkable mark.
 */
#include "platform/CommandCatalog.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {
#define TEST_OWN_COMMANDS(X)                                                                                 \
    X(Layer, 43313, "母表正文编辑状态\tF2", "母表状态", "", "F2", true)                                      \
    X(Calc, 43319, "报表计算(&R)...\tF5", "", "", "F5")                                                      \
    X(Lines, 43339, "", "框粗")
#define TEST_SHOWN_COMMANDS(X) X(Copy, 57634, "复制(&C)\tCtrl+C", "复制", "", "Ctrl+C; Ctrl+Ins")
// Lists id 57634 again with a bare text and one key, so a lookup that wrongly reached this table
// would show in both the menu and the shortcuts.
#define TEST_LOWER_COMMANDS(X) X(Copy, 57634, "复制", "", "", "Ctrl+C")

constexpr CommandIdEntry kOwn[] = {TEST_OWN_COMMANDS(VODI_COMMAND_ENTRY)};
constexpr CommandIdEntry kShown[] = {TEST_SHOWN_COMMANDS(VODI_COMMAND_ENTRY)};
constexpr CommandIdEntry kLower[] = {TEST_LOWER_COMMANDS(VODI_COMMAND_ENTRY)};

QStringList describe(const QList<CommandItem>& items)
{
    QStringList lines;
    for (const CommandItem& item : items)
        lines.append(QStringLiteral("%1 %2%3").arg(item.id).arg(item.text, item.checkable ? "*" : ""));
    return lines;
}

QStringList describe(const QList<ShortcutItem>& items)
{
    QStringList lines;
    for (const ShortcutItem& item : items)
        lines.append(QStringLiteral("%1 %2").arg(item.keys).arg(item.id));
    return lines;
}
} // namespace

TEST(CommandCatalog, BuildsMenusBarsAndKeysFromTheFirstTableThatHasTheCommand)
{
    const CommandCatalog catalog{kShown, kOwn, kLower};
    EXPECT_EQ(describe(catalog.menu({43313, 0, 57634, 43319})),
              QStringList({"43313 母表正文编辑状态\tF2*", "0 ", "57634 复制(&C)\tCtrl+C",
                           "43319 报表计算(&R)...\tF5"}));
    EXPECT_EQ(describe(catalog.toolBar({43313, 43319, 0, 43339})),
              QStringList({"43313 母表状态*", "43319 报表计算(&R)...\tF5", "0 ", "43339 框粗"}))
        << "a tooltip where the table gives one, the menu text otherwise";
    // A key text is split at its semicolon into one shortcut per key, in the order of the ids
    // asked for; 43339 has no key and adds none.
    EXPECT_EQ(describe(catalog.shortcuts({57634, 43339, 43313})),
              QStringList({"Ctrl+C 57634", "Ctrl+Ins 57634", "F2 43313"}));
    EXPECT_EQ(QString::fromUtf8(CommandCatalog{kLower}.entry(57634).text), QStringLiteral("复制"));
}
