/*
 * Drives the page setup dialog through its own controls and checks what reaches the SysCsTab table
 * of a temporary data file. The fixture creates the file with an empty table. A test may then
 * write settings with store(), bring the dialog up with open(), change controls and press
 * confirm(), and read the result back with stored(). Seeding, dialog and read-back each use a
 * Database of their own on the same file, so values are compared after a real round trip. Print id
 * 8 ties them together: settings saved under another id would not be the ones the dialog is meant
 * to show.
 */
#include "common/ui/ListPageSetupDlg.h"

#include "common/DbAccess.h"
#include "common/ui/QkEdit.h"
#include "platform/MessageRecorder.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {
class PageSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataFile = dir.file("y.gzd");
        Database db;
        ASSERT_TRUE(CreateDatabase(&db, dataFile));
        // The table has to exist before a dialog saves, and it starts empty, so a row count of 0
        // later proves that nothing was written.
        db.execute("Create Table SysCsTab (CS Long, CSN Long, CSNA Char(200), CSVAL Char(200))");
    }

    void store(const CListPrintSettings& settings)
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, dataFile));
        settings.Save(&db);
    }
    CListPrintSettings stored()
    {
        Database db;
        CListPrintSettings settings;
        settings.m_nPrintId = 8;
        // EXPECT, not ASSERT: a fatal assertion returns without a value and so cannot be used in a
        // function that returns the settings.
        EXPECT_TRUE(OpenDatabase(&db, dataFile));
        settings.Load(&db);
        return settings;
    }

    // Opens the dialog as the list's Page Setup command does.
    void open()
    {
        // Replaces the dialog of an earlier call, so a loop of cases gets fresh controls each
        // time.
        dlg = std::make_unique<CListPageSetupDlg>();
        dlg->m_settings.m_nPrintId = 8;
        // Only a default: it stays while nothing is stored and gives way to a stored title, even
        // an empty one.
        dlg->m_settings.m_strTitle = "职工名单";
        ASSERT_TRUE(OpenDatabase(&dlg->m_db, dataFile));
        dlg->show();
    }
    // Gives null when no child has both this object name and this type. The callers use the result
    // at once, so id and type must match the dialog.
    template <typename T> T* control(const char* id) { return dlg->findChild<T*>(QString::fromLatin1(id)); }
    QComboBox* paper() { return control<QComboBox>("1019"); }
    void setEdit(const char* id, const QString& text) { control<CQkEdit>(id)->setText(text); }
    void confirm() { control<QPushButton>("1027")->click(); }

    TempDir dir;
    QString dataFile;
    MessageRecorder messages;
    // Declared last and therefore destroyed first, while the directory holding its open database
    // and the message recorder still exist.
    std::unique_ptr<CListPageSetupDlg> dlg;
};
} // namespace

TEST_F(PageSetupTest, ShowsTheStoredSettingsWithThePortraitSheet)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 8;
    settings.m_nLandscape = 1;
    settings.m_strTitle = "工资表";
    settings.m_strHeader = "第一行\r\n第二行";
    settings.m_nMargins[CListPrintSettings::Bottom] = 150;
    store(settings);
    open();
    // No paper size was set above, so this is the default. It is listed the portrait way round
    // although landscape is stored.
    EXPECT_EQ(paper()->currentText(), "2100 x 2970 A4纸");
    EXPECT_EQ(paper()->count(), 8);
    EXPECT_TRUE(control<QRadioButton>("1035")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("1034")->isChecked());
    EXPECT_EQ(control<CQkEdit>("1015")->text(), "工资表");
    // Stored text separates lines with CR LF, the editor with LF alone.
    EXPECT_EQ(control<QPlainTextEdit>("1016")->toPlainText(), "第一行\n第二行");
    EXPECT_EQ(control<QPlainTextEdit>("1017")->toPlainText(), "   第 %0/%1 页");
    EXPECT_EQ(control<CQkEdit>("1021")->text(), "120");
    EXPECT_EQ(control<CQkEdit>("1025")->text(), "150");
}

TEST_F(PageSetupTest, UnlistedPaperIsShownAsCustom)
{
    CListPrintSettings settings;
    settings.m_nPrintId = 8;
    settings.m_nPaperWidth = 1900;
    settings.m_nPaperLength = 2500;
    store(settings);
    open();
    EXPECT_EQ(control<CQkEdit>("1015")->text(), ""); // the stored title replaces the default
    EXPECT_EQ(paper()->currentText(), "1900 x 2500 自定义");
}

TEST_F(PageSetupTest, ConfirmSavesWhatWasEntered)
{
    open();
    EXPECT_EQ(control<CQkEdit>("1015")->text(), "职工名单");
    control<QPlainTextEdit>("1017")->setPlainText("页脚\n%0/%1");
    // The index counts from 0, so this is the seventh of the eight papers.
    paper()->setCurrentIndex(6); // 1840 x 2600 16开
    setEdit("1021", "80");
    setEdit("1023", "150");
    control<QRadioButton>("1035")->setChecked(true);
    confirm();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    const CListPrintSettings s = stored();
    EXPECT_EQ(s.m_strTitle, "职工名单");
    EXPECT_EQ(s.m_strFooter, "页脚\r\n%0/%1");
    EXPECT_EQ(s.m_nLandscape, 1);
    EXPECT_EQ(s.m_nPaperWidth, 2600); // a landscape setting loads as the printed page
    EXPECT_EQ(s.m_nPaperLength, 1840);
    EXPECT_EQ(s.m_nRowHeights[CListPrintSettings::Title], 80);
    EXPECT_EQ(s.m_nMargins[CListPrintSettings::Left], 150);
}

TEST_F(PageSetupTest, TypedWidthAloneKeepsTheLength)
{
    open();
    // Leading blanks and a dangling "x" are accepted; the missing length stays at the 2970 shown
    // before.
    paper()->setEditText("  1900 x");
    confirm();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(stored().m_nPaperWidth, 1900);
    EXPECT_EQ(stored().m_nPaperLength, 2970);
}

TEST_F(PageSetupTest, UnsuitableEntriesAreRefusedAndNothingIsSaved)
{
    // The paper text is always typed; a null pszEdit means that no other field is changed. The
    // limits show in the near misses: a length of 499 is too short, while 600 passes that test and
    // fails only once a 500 margin is entered.
    const struct
    {
        const char* name;
        QString strPaper;
        const char* pszEdit;
        QString strValue;
        QString strMessage;
        const char* pszFocus;
    } cases[] = {
        {"paper begins with a letter", "A4纸", nullptr, "", "未录入有效的纸张宽度！", "1019"},
        {"leading zero", "02100 x 2970", nullptr, "", "未录入有效的纸张宽度！", "1019"},
        // Once the fault: the full-width length was dropped and the old one kept.
        {"full-width length", "2100 x ２９７０", nullptr, "", "未录入有效的纸张宽度！", "1019"},
        {"too narrow", "400 x 2970", nullptr, "", "纸张太小！", "1019"},
        {"too short", "2100 x 499", nullptr, "", "纸张太小！", "1019"},
        {"margins wider than the sheet", "1000 x 2100", "1023", "999", "纸张宽度无法与纸边距匹配！", "1023"},
        {"margins longer than the sheet", "1480 x 600", "1024", "500", "纸张长度无法与纸边距匹配！", "1024"},
        {"body row of no height", "2100 x 2970", "1032", "0", "正文行高太小！", "1032"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        open();
        dlg->activateWindow();
        paper()->setEditText(c.strPaper);
        if (c.pszEdit)
            setEdit(c.pszEdit, c.strValue);
        confirm();
        // Comparing the whole list also proves that a refusal gives one message and not a series.
        EXPECT_EQ(messages.texts(), QStringList{c.strMessage});
        EXPECT_NE(dlg->result(), QDialog::Accepted);
        EXPECT_TRUE(dlg->isVisible());
        // The file is shared by all cases, so a row saved by any earlier one would show here too.
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, dataFile));
        EXPECT_EQ(QueryScalarInt(&db, "Select Count(*) From SysCsTab"), 0);
    }
}

TEST_F(PageSetupTest, CancelSavesNothing)
{
    open();
    setEdit("1015", "改了");
    control<QPushButton>("2")->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, dataFile));
    EXPECT_EQ(QueryScalarInt(&db, "Select Count(*) From SysCsTab"), 0);
}

TEST_F(PageSetupTest, HeaderKeepsToWhatAStoredValueHolds)
{
    open();
    auto* pHeader = control<QPlainTextEdit>("1016");
    // Each 页 takes 2 bytes and the line break is stored as CR LF: 99 * 2 + 2 = 200, just what
    // CSVAL Char(200) holds. The editor counts the break as one character, hence 100 below.
    pHeader->setPlainText(QString(99, QChar(u'页')) + "\n"); // 198 + 2 bytes
    EXPECT_EQ(pHeader->toPlainText().size(), 100);
    // This would be byte 201, so the editor must not keep it.
    pHeader->insertPlainText("x");
    EXPECT_EQ(pHeader->toPlainText().size(), 100);
    confirm();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(stored().m_strHeader, QString(99, QChar(u'页')) + "\r\n");
}
