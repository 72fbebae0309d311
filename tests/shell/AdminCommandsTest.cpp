/*
 * Checks which administration commands an app enables for given rights, with and without open
 * documents, and what the interface export leaves on disk. RightsApp writes the rights into a
 * temporary year file, loads them through YearFile and closes it again, so the enabling checks run
 * on the loaded rights with no file open. loginAs must therefore come before the first check.
 */
#include "ShellFixture.h"

#include "platform/MessageRecorder.h"
#include "module/ShellCommandIds.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// An app whose operator and rights the test sets without a file.
class RightsApp : public TestApp
{
public:
    // Its ASSERTs end only this function, not the calling test, which would go on with whatever
    // rights the app then has.
    void loginAs(const QString& opno, const QStringList& rights)
    {
        TempDir dir;
        ASSERT_TRUE(makeYearFile(dir.file("2024.gzd"), 2024));
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
        // Clears the rights the new file came with, so that only those passed in count.
        db.execute("DELETE FROM PWR");
        for (const QString& right : rights)
            db.execute("INSERT INTO PWR VALUES (?, ?)", {opno, right});
        if (opno != "101" && opno != "102")
            db.execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES(?,'x','')", {opno});
        db.close();
        ASSERT_TRUE(YearFile().Open(dir.file("2024.gzd"), opno, false, "gzd"));
        // Must run between Open and Close, since the rights are read from the open file.
        YearFile().LoadRights();
        YearFile().Close();
    }
};
} // namespace

TEST(AdminCommands, EnablingFollowsRightsAndOpenDocuments)
{
    // Off for an operator with rights 0003 and 0006, on for one with 0001.
    const int managerOnly[] = {AdminCmd::YearInfo,   AdminCmd::NewYearFile,     AdminCmd::YearEndTransfer,
                               AdminCmd::MonthStart, AdminCmd::Operators,       AdminCmd::ViewLog,
                               AdminCmd::Restore,    AdminCmd::ExportInterface, AdminCmd::CompactData,
                               AdminCmd::CompactLog};
    RightsApp app;
    app.loginAs("102", {"0003", "0006"});
    EXPECT_EQ(app.IsAdminCommandEnabled(AdminCmd::DataCheck, false), true);
    EXPECT_EQ(app.IsAdminCommandEnabled(AdminCmd::Backup, false), true);
    EXPECT_EQ(app.IsAdminCommandEnabled(AdminCmd::Backup, true), false);
    EXPECT_EQ(app.IsAdminCommandEnabled(AdminCmd::SqlMaintenance, false), false);
    EXPECT_EQ(app.IsAdminCommandEnabled(AdminCmd::SpecialPrint, false), false);
    for (int id : managerOnly)
        EXPECT_EQ(app.IsAdminCommandEnabled(id, false), false) << id;
    // No value is a third answer beside on and off: the function does not decide this command.
    EXPECT_EQ(app.IsAdminCommandEnabled(AdminCmd::ChangePassword, true), std::nullopt);

    RightsApp manager;
    manager.loginAs("101", {"0001"});
    for (int id : managerOnly)
        EXPECT_EQ(manager.IsAdminCommandEnabled(id, false), true) << id;
    EXPECT_EQ(manager.IsAdminCommandEnabled(AdminCmd::YearInfo, true), true);
    EXPECT_EQ(manager.IsAdminCommandEnabled(AdminCmd::SpecialPrint, false), false) << "no blanket right";
    EXPECT_EQ(manager.IsAdminCommandEnabled(AdminCmd::SqlMaintenance, false), true);
    // These are off for the manager too while documents are open, whereas YearInfo above stays on.
    for (int id : {int(AdminCmd::Login), int(AdminCmd::Backup), int(AdminCmd::SqlMaintenance),
                   int(AdminCmd::Restore), int(AdminCmd::CompactData), int(AdminCmd::CompactLog)})
        EXPECT_EQ(manager.IsAdminCommandEnabled(id, true), false) << id;
    EXPECT_FALSE(manager.CanExportDocuments());
}

TEST(AdminCommands, InterfaceExportWritesAnEmptyFormatFile)
{
    TempDir dir;
    MessageRecorder rec;
    TestApp app;
    const QString current = QDir::currentPath();
    EXPECT_TRUE(app.ExportInterfaceData(dir.path() + "/"));
    EXPECT_TRUE(QFileInfo(dir.file("DOZE.TXT")).isFile());
    EXPECT_EQ(QFileInfo(dir.file("DOZE.TXT")).size(), 0);
    // The export must leave the program's current folder as it was.
    EXPECT_EQ(QDir::currentPath(), current);
    EXPECT_FALSE(app.ExportInterfaceData(dir.file("missing/folder")));
    // The whole list is compared, so the successful export before must have shown no message.
    EXPECT_EQ(rec.texts(), QStringList{"创建格式文件失败！"});
    EXPECT_FALSE(app.OpenLogView());
}
