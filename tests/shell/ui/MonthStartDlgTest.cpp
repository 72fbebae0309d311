/*
 * Checks the dialog that sets the first day of each business month, against the calendar rows
 * (Cs=4) of a real year file. The dialog examines these rows as it is constructed, so a test
 * damages the table or prepares an answer first and then builds a new dialog. Editing goes through
 * the list: a row is selected, unlocked with OnModifyItem, and written to both list and table by
 * OnConfirm. The last test prints the list to a PDF and reads the text back.
 */
#include "ShellUiFixture.h"

#include "common/ui/AppPrinter.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/PrintDialog.h"
#include "shell/ui/MonthStartDlg.h"
#include "shell/ui/MonthStartListCtrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/PdfText.h"

#include <gtest/gtest.h>

class MonthStartDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        // The tests change the file through a connection of their own, the same one they hand to
        // the dialog.
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    }
    // A whole calendar has 13 rows; this counts what is in the table, whatever the dialog shows.
    int rows() { return QueryScalarInt(&db, "SELECT Count(*) FROM SysCsTab WHERE Cs=4"); }

    TempDir dir;
    TestApp app;
    Database db;
    MessageRecorder rec;
};

TEST_F(MonthStartDlgTest, DamagedCalendarIsRepairedOnlyWhenAsked)
{
    {
        CMonthStartDlg dlg(app, &db, 2024);
        EXPECT_EQ(rec.texts(), QStringList()) << "a whole calendar asks nothing";
        EXPECT_EQ(dlg.windowTitle(), "设置业务月");
        EXPECT_EQ(dlg.list()->GetItemCount(), 13);
        EXPECT_EQ(dlg.captionLabel()->text(), "一月起始日");
        EXPECT_EQ(dlg.dateEdit()->text(), "20240101");
    }
    // Removes rows 6 to 13, so 5 of the 13 are left: damaged, but not empty.
    db.execute("DELETE FROM SysCsTab WHERE Cs=4 AND CsN>5");
    const QString question = "警告：\n\n\t月份参数已被破坏，是否恢复默认值?";
    // The answer is queued beforehand, because the question is asked in the dialog's constructor.
    rec.answer({Msg::IdNo});
    {
        CMonthStartDlg dlg(app, &db, 2024);
        EXPECT_EQ(rec.last(), question);
        // After No the dialog still opens and shows the five rows that are left.
        EXPECT_EQ(dlg.list()->GetItemCount(), 5);
    }
    rec.answer({Msg::IdYes});
    {
        CMonthStartDlg dlg(app, &db, 2024);
        EXPECT_EQ(dlg.list()->GetItemCount(), 13);
    }
    // No rows at all is a case of its own: there is nothing to lose, so the defaults are written
    // without a question.
    db.execute("DELETE FROM SysCsTab WHERE Cs=4");
    rec.clear();
    CMonthStartDlg dlg(app, &db, 2024);
    EXPECT_EQ(rec.texts(), QStringList()) << "an empty calendar is rebuilt without asking";
    EXPECT_EQ(rows(), 13);
}

TEST_F(MonthStartDlgTest, ConfirmStoresACheckedDate)
{
    CMonthStartDlg dlg(app, &db, 2024);
    // The date is locked until OnModifyItem, so selecting a row cannot change it by accident.
    EXPECT_FALSE(dlg.dateEdit()->isEnabled());
    dlg.list()->SelectItemByText("三月起始日", false);
    EXPECT_EQ(dlg.dateEdit()->text(), "20240301");
    dlg.list()->OnModifyItem();
    ASSERT_TRUE(dlg.dateEdit()->isEnabled());
    // The last two of the eight digits in "20240301".
    EXPECT_EQ(dlg.dateEdit()->selectedText(), "01") << "the day is ready to be typed over";

    // Seven digits, one short of the required eight, so OnConfirm must refuse it and leave the
    // edit open.
    dlg.dateEdit()->setText("2024031");
    dlg.OnDateEdited();
    dlg.OnConfirm();
    EXPECT_EQ(rec.last(), "设置无效,时期应为8位数字!");
    EXPECT_TRUE(dlg.confirmButton()->isEnabled()) << "the operator may correct the date";

    dlg.dateEdit()->setText("20240305");
    dlg.OnConfirm();
    EXPECT_FALSE(dlg.dateEdit()->isEnabled());
    // List rows count from 0 and CsN from 1: March is row 2 in the list and CsN=3 in the table.
    // Column 1 holds the date.
    EXPECT_EQ(dlg.list()->GetItemText(2, 1), "20240305");
    EXPECT_EQ(QueryScalarString(&db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=3"), "20240305");

    // A date typed but not confirmed goes with the row.
    dlg.list()->OnModifyItem();
    dlg.dateEdit()->setText("20240306");
    // Moving to another row drops the unconfirmed 20240306, locks the edit again and leaves
    // 20240305 in the table.
    dlg.list()->SelectItemByText("四月起始日", false);
    EXPECT_FALSE(dlg.dateEdit()->isEnabled());
    EXPECT_EQ(dlg.dateEdit()->text(), "20240401");
    EXPECT_EQ(QueryScalarString(&db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=3"), "20240305");
}

// A list of a dialog prints under the dialog's caption.
TEST_F(MonthStartDlgTest, CalendarPrintsUnderTheDialogsCaption)
{
    const QString pdfFile = dir.file("months.pdf");
    AppPrinter::Instance().SelectPdfFile(pdfFile);
    // The handler stands in for the print dialog and accepts at once, so the test does not wait
    // for a user.
    const PrintDialogHandler previous = SetPrintDialogHandler([](QPrinter&, PrintRange&) { return true; });
    CMonthStartDlg dlg(app, &db, 2024);
    EXPECT_TRUE(dlg.list()->IsCommandEnabled(Cmd::FilePrint));
    EXPECT_TRUE(dlg.list()->IsCommandEnabled(Cmd::FilePageSetup));
    dlg.list()->onCommand(Cmd::FilePrint);
    // The handler is global to the program, so the previous one is put back for the tests that
    // follow.
    SetPrintDialogHandler(previous);
    const QStringList pages = PdfPages(pdfFile);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("设置业务月"));
    EXPECT_TRUE(pages[0].contains("三月起始日"));
    EXPECT_TRUE(pages[0].contains("20240301"));
}
