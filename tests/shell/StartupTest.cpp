/*
 * Checks how a command line is sorted into plain start, file to open or other, and what text the
 * updater is given.
 */
#include "ShellFixture.h"

#include "support/QStringPrinter.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Startup, CommandLine)
{
    struct Case
    {
        QStringList args;
        CQkApp::StartCommand command;
        const char* file;
    } cases[] = {
        {{}, CQkApp::StartCommand::Plain, ""},
        {{"/data/2024.gzd"}, CQkApp::StartCommand::OpenFile, "/data/2024.gzd"},
        {{"2024.gzd"}, CQkApp::StartCommand::OpenFile, "2024.gzd"},
        {{"-p", "/data/2024.gzd"}, CQkApp::StartCommand::Other, ""},
        {{"a.gzd", "b.gzd"}, CQkApp::StartCommand::Other, ""},
        {{"--print"}, CQkApp::StartCommand::Other, ""},
    };
    // A file name comes back for exactly one argument without a leading dash; the other cases must
    // leave it empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QString file;
        EXPECT_EQ(CQkApp::ParseCommandLine(c.args, &file), c.command);
        EXPECT_EQ(file, c.file);
    }
}

TEST(Startup, UpdaterParametersBeginWithANewline)
{
    TitledApp app;
    app.InitIdentity();
    app.SetUpdateNo(7);
    const QStringList parts = app.UpdaterParameters().split('\n');
    ASSERT_EQ(parts.size(), 9);
    // The leading newline makes split give an empty first part, so 9 parts are 1 empty, 1 folder
    // and the 7 values compared below.
    EXPECT_EQ(parts[0], "");
    EXPECT_EQ(parts[1], QFileInfo(GetExePath()).absolutePath());
    EXPECT_EQ(parts.mid(2), QStringList({"Vodi", "泓岳丰工资软件", "A", "4.6", "A4.6", "22", "7"}));
    EXPECT_FALSE(app.LaunchUpdater()) << "no updater beside the test program";
}
