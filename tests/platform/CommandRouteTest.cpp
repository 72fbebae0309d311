/*
 * Checks how a command id travels along a list of targets, both to be carried out and to have its
 * state asked for. Handlers are registered on small targets, then RouteCommand or RouteUpdate is
 * called with the route in order; a log of what ran, or the returned state, shows which handler
 * was chosen.
 */
#include "platform/CommandTarget.h"

#include <gtest/gtest.h>

namespace {
class Target : public CommandTarget
{
public:
    using CommandTarget::addCommand;
    using CommandTarget::addCommandRange;
    using CommandTarget::addUpdate;
    using CommandTarget::addUpdateRange;
};
} // namespace

TEST(CommandRoute, FirstTargetWithAHandlerCarriesTheCommandOut)
{
    QStringList log;
    Target first, second;
    second.addCommand(10, [&] { log << "second"; });
    first.addCommandRange(20, 29, [&](int nId) { log << QString::number(nId); });
    second.addCommand(25, [&] { log << "second 25"; });

    // The null entry is passed over, and first has no handler for 10, so the command goes on to
    // second.
    EXPECT_TRUE(RouteCommand({nullptr, &first, &second}, 10));
    // The range 20 to 29 of first comes earlier on the route than the exact 25 of second, and
    // nothing runs after it.
    EXPECT_TRUE(RouteCommand({&first, &second}, 25));
    EXPECT_FALSE(RouteCommand({&first, &second}, 30));
    EXPECT_EQ(log, QStringList({"second", "25"}));
}

TEST(CommandRoute, LaterHandlerReplacesEarlierOneOfTheSameTarget)
{
    // A derived class registers after its base and so overrides it.
    QStringList log;
    Target target;
    target.addCommand(10, [&] { log << "base"; });
    target.addUpdate(10, [](CommandState& state) { state.enabled = false; });
    target.addCommand(10, [&] { log << "derived"; });
    target.addUpdate(10, [](CommandState& state) { state.checked = true; });

    EXPECT_TRUE(RouteCommand({&target}, 10));
    EXPECT_EQ(log, QStringList({"derived"}));
    // The replaced update handler does not run at all: had both run, enabled would be false here.
    const CommandState state = RouteUpdate({&target}, 10);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.checked, std::optional<bool>(true));
}

TEST(CommandRoute, UpdateStateFollowsHandlersAlongTheRoute)
{
    Target view, document;
    view.addCommand(1, [] {});                      // handled, no update handler
    document.addUpdate(1, [](CommandState& state) { // a later target's update still decides
        state.enabled = false;
    });
    view.addCommand(2, [] {});
    // Ids 3 and 4 have no command handler; the update handler alone leaves them enabled, unlike 5,
    // which has neither.
    document.addUpdateRange(3, 4, [](CommandState& state) {
        state.checked = state.id == 4;
        state.text = QStringLiteral("第%1项").arg(state.id);
    });

    struct Case
    {
        const char* name;
        int id;
        bool enabled;
        std::optional<bool> checked;
        std::optional<QString> text;
    } cases[] = {
        {"update handler further along wins over a plain handler", 1, false, {}, {}},
        {"handled without update handler is enabled", 2, true, {}, {}},
        {"range update unchecked", 3, true, false, QStringLiteral("第3项")},
        {"range update checked", 4, true, true, QStringLiteral("第4项")},
        {"nobody handles it: disabled", 5, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandState state = RouteUpdate({&view, &document}, c.id);
        EXPECT_EQ(state.id, c.id);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.checked, c.checked);
        EXPECT_EQ(state.text, c.text);
    }
}
