/*
 * Checks that a database error thrown in a command or update handler becomes a message and does
 * not stop the program. A FailingTarget throws on demand, a CommandTable runs its handlers, and a
 * MessageRecorder collects the texts shown.
 */
#include "DocViewFixture.h"

#include "platform/DatabaseError.h"
#include "platform/ErrorBoundary.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/CommandTable.h"

#include "support/QStringPrinter.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {
constexpr int kThrows = 40101;
constexpr int kFine = 40102;

// A target whose handlers fail in the engine while failing is set.
class FailingTarget : public CommandTarget
{
public:
    FailingTarget()
    {
        // Counts before it throws, so a failed run is counted too: one kThrows and one kFine make
        // two.
        addCommand(kThrows, [this] {
            ++runs;
            throw DatabaseError(1, "no such table: GzVal");
        });
        addCommand(kFine, [this] { ++runs; });
        addUpdate(kFine, [this](CommandState&) {
            if (failing)
                throw DatabaseError(11, "database disk image is malformed");
        });
    }
    bool failing = false;
    int runs = 0;
};
} // namespace

TEST(ErrorBoundary, ACommandThatThrowsIsShownAndTheProgramGoesOn)
{
    MessageRecorder rec;
    FailingTarget target;
    CommandTable table([&] { return QList<CommandTarget*>{&target}; });
    int executed = 0;
    QObject::connect(&table, &CommandTable::commandExecuted, [&] { ++executed; });

    EXPECT_FALSE(table.execute(kThrows));
    EXPECT_EQ(rec.texts(), QStringList{"表“GzVal”不存在！"}) << "in the program's words, not the engine's";
    EXPECT_EQ(executed, 1) << "the bars still refresh after a failed command";
    EXPECT_TRUE(table.execute(kFine));
    EXPECT_EQ(target.runs, 2);
}

TEST(ErrorBoundary, AnUpdateThatThrowsDisablesItsCommandAndIsShownOnce)
{
    MessageRecorder rec;
    FailingTarget target;
    CommandTable table([&] { return QList<CommandTarget*>{&target}; });
    QAction* action = table.createAction({kFine, "好"}, &table);

    target.failing = true;
    // Three refreshes stand for an idle timer that keeps meeting the same failure; only the first
    // may show a message.
    for (int tick = 0; tick < 3; ++tick)
        table.updateActions({action});
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(
        rec.texts(),
        QStringList{"数据文件已损坏！\n请用“数据恢复”从备份件恢复该文件，或用“数据关系检测”检查其中的数据。"})
        << "the idle timer repeats no box";
    // The command's update handler still throws, so its own handler must not run and runs stays 0.
    EXPECT_FALSE(table.execute(kFine));
    EXPECT_EQ(target.runs, 0);

    target.failing = false;
    // An update that succeeds ends the silence, so the next failure counts as new and brings the
    // total to two.
    table.updateActions({action});
    EXPECT_TRUE(action->isEnabled());
    target.failing = true;
    table.updateActions({action});
    EXPECT_EQ(rec.texts().size(), 2) << "a new failure after a success is shown again";
}

TEST(ErrorBoundary, OnlyDatabaseErrorsStopAtTheBoundary)
{
    MessageRecorder rec;
    EXPECT_TRUE(RunAtBoundary([] {}));
    EXPECT_FALSE(RunAtBoundary([] { throw DatabaseError(1, "坏"); }, false));
    EXPECT_TRUE(rec.texts().isEmpty()) << "asked not to show";
    // Other exceptions pass through to the caller, so a programming error is not passed off as a
    // database message.
    EXPECT_THROW(RunAtBoundary([] { throw std::logic_error("a bug"); }), std::logic_error);
}
