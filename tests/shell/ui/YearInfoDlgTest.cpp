/*
 * Exercises the year-information dialog on a real year file: which input accept() refuses, what it
 * stores, and how its edits treat long text. The fixture opens the parameter file, makes and opens
 * a 2024 year file and stores backup settings before each test builds its own dialog. accept() is
 * called directly, so no event loop runs, and the outcome is read back from the recorded messages,
 * the database and the settings.
 */
#include "ShellUiFixture.h"

#include "common/SysCsTabRow.h"
#include "common/ui/QkEdit.h"
#include "platform/MessageRecorder.h"
#include "shell/RoutineBackup.h"
#include "shell/ui/YearInfoDlg.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

class YearInfoDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", true, "gzd"));
        // The first 1 is the automatic mode: a new dialog then has automaticButton checked, and
        // choosing manual stores 0.
        CRoutineBackup(app.ProgramSettingsKey()).WriteSettings(1, 1, CRoutineBackup::DefaultFolder());
    }

    // Members are destroyed in reverse order, so app goes before dir removes the folder holding
    // its files.
    TempDir dir;
    TestApp app;
    MessageRecorder rec;
};

TEST_F(YearInfoDlgTest, NamesMustNotBeBlank)
{
    CYearInfoDlg dlg(app, &app.YearFile());
    EXPECT_EQ(dlg.unitEdit()->text(), "××单位");
    dlg.supervisorEdit()->setText("  ");
    dlg.accept();
    // A refused accept() leaves result() at its initial 0, which is also QDialog::Rejected.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(rec.last(), "业务主管名不能为空！");
    // The supervisor is still blank here, so the new message also shows that the unit name is
    // checked first.
    dlg.unitEdit()->setText("");
    dlg.accept();
    EXPECT_EQ(rec.last(), "主体名不能为空！");
}

TEST_F(YearInfoDlgTest, OkWritesUnitLogSwitchAndBackupSettings)
{
    CYearInfoDlg dlg(app, &app.YearFile());
    EXPECT_TRUE(dlg.logOnButton()->isChecked());
    EXPECT_TRUE(dlg.automaticButton()->isChecked());
    dlg.unitEdit()->setText("甲单位");
    dlg.supervisorEdit()->setText("李四");
    dlg.idCodeEdit()->setText("A01");
    dlg.logOffButton()->setChecked(true);
    dlg.manualButton()->setChecked(true);
    EXPECT_FALSE(dlg.frequencyList()->isEnabled()) << "a manual backup has no interval";
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);

    Database* db = app.YearFile().GetDatabase();
    EXPECT_EQ(QueryScalarString(db, "SELECT RTrim(NA)||'/'||RTrim(KJ)||'/'||RTrim(AN) FROM SYSTAB"),
              "甲单位/李四/A01");
    EXPECT_EQ(app.YearFile().GetUnitName(), "甲单位");
    EXPECT_EQ(app.YearFile().GetIdCode(), "A01");
    EXPECT_FALSE(app.IsLogOn());
    EXPECT_EQ(CSysCsTabRow(&app.ParamFile()).GetValue(CS_GENERAL, 0), "0");
    // Starting at -1 proves that the 0 expected below came from ReadSettings.
    int mode = -1, time = -1;
    QString place;
    CRoutineBackup(app.ProgramSettingsKey()).ReadSettings(&mode, &time, &place);
    EXPECT_EQ(mode, 0);
}

// The columns hold 40 and 8 GBK bytes: a text up to that passes, a longer
// paste is refused whole rather than cut.
TEST_F(YearInfoDlgTest, OverLongPasteIsRefusedWhole)
{
    CYearInfoDlg dlg(app, &app.YearFile());
    const struct
    {
        CQkEdit* edit;
        QString fits;
        // In GBK, 21 Chinese characters make 42 bytes against 40, and five make 10 against 8; the
        // id code goes from 10 to 11.
        QString tooLong;
    } cases[] = {
        {dlg.unitEdit(), QString(20, u'甲'), QString(21, u'乙')},
        {dlg.legalRepEdit(), "张三李四", "王五赵六钱"},
        {dlg.idCodeEdit(), "A123456789", "B1234567890"},
    };
    for (const auto& c : cases) {
        c.edit->selectAll();
        c.edit->insert(c.fits);
        EXPECT_EQ(c.edit->text(), c.fits);
        c.edit->selectAll();
        // The old text is selected, yet must survive the refused insert.
        c.edit->insert(c.tooLong);
        EXPECT_EQ(c.edit->text(), c.fits) << c.tooLong.toStdString();
    }
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(app.YearFile().GetUnitName(), QString(20, u'甲'));
}

// A backup place remembered longer than the edit takes (an earlier version
// cut paths at 260 characters, not bytes) is shown whole, not dropped.
TEST_F(YearInfoDlgTest, LongRememberedPlaceIsShownWhole)
{
    const QString place = dir.file(QString(140, u'备'));
    CRoutineBackup(app.ProgramSettingsKey()).WriteSettings(1, 1, place);
    CYearInfoDlg dlg(app, &app.YearFile());
    EXPECT_EQ(dlg.placeEdit()->text(), place);
}
