#include "common/DatabaseEngineCheck.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <unistd.h>

// Regression: every program checked the engine on one file of a fixed name
// in the temporary folder, so programs started at once failed each other's
// check, and a file of that name left by a crash or owned by another user
// stopped every later start.
TEST(DatabaseEngineCheck, ProgramsStartedAtOnceAllPass)
{
    TempDir dir;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<std::unique_ptr<ChildProcess>> programs;
        for (int i = 0; i < 8; ++i)
            programs.push_back(std::make_unique<ChildProcess>([&] {
                ::close(gate[1]);
                char c;
                (void)!::read(gate[0], &c, 1); // all start when the gate closes
                return TestDatabaseEngine(dir.path()) == EngineCheck::Works;
            }));
        ::close(gate[0]);
        ::close(gate[1]);
        for (auto& program : programs)
            EXPECT_TRUE(program->ready());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST(DatabaseEngineCheck, AForeignCheckFileChangesNothing)
{
    TempDir dir;
    const QString foreign = dir.file("DaoJet.check");
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("another user's");
    }
    ASSERT_TRUE(QFile::setPermissions(foreign, QFileDevice::ReadOwner));
    ASSERT_TRUE(QDir(dir.path()).mkdir("DaoJet.check.lock"));
    EXPECT_EQ(TestDatabaseEngine(dir.path()), EngineCheck::Works);
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "another user's");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"DaoJet.check", "DaoJet.check.lock"}));
}
