/*
 * Exercises the dialog that exports reports to a file and imports them again, against a database
 * holding report 12 and its child table 3. Reports enter the list through AddReport() or by
 * opening a tree item, get a submission number by a label edit, and are written out on accept().
 * An import must first open the file through OnBrowse(), which fills the list, and then loads the
 * rows on accept(). Files are picked by replacing m_chooseFile, and message texts are read from
 * the fixture's messages, so the tests need nobody at the screen.
 */
#include "ReportFile.h"

#include "report/ui/BbExChangeTree.h"
#include "report/ui/BbExchangeDlg.h"
#include "report/ui/BbExchangeList.h"

#include "common/ui/ResourceIcon.h"
#include "platform/ui/MainFrame.h"
#include "support/PleaseWaitWatch.h"
#include "support/ShortcutKey.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Passed to the dialog as its createTables callback. It makes two tables by hand and leaves the
// report tables to CBbDataType, so their layout is not repeated here.
void CreateYearTables(Database* pDb)
{
    pDb->execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    pDb->execute(
        "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CBbDataType().CreateTables(pDb);
}
} // namespace

class BbExchangeDlgTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the saves below need its database.
        ReportFileTest::SetUp();
        CQkbbData report = makeReport(2, 2, QStringLiteral("收入表"));
        // The same content is saved twice, under 12 itself and under its child "3". The list shows
        // the child as 12\3, and both carry the same title.
        ASSERT_TRUE(report.SaveToDatabase(12, QString(), false, &db));
        ASSERT_TRUE(report.SaveToDatabase(12, QStringLiteral("3"), false, &db));
    }

    CBbExchangeDlg::Setup setup(bool bImport)
    {
        // The setup holds a pointer to the fixture's database. The dialogs are locals of the test
        // bodies, so they are gone before the fixture is.
        CBbExchangeDlg::Setup s;
        s.bImport = bImport;
        s.pDb = &db;
        s.identity = {13, 2024, QStringLiteral("单位"), QStringLiteral("管理员"), QStringLiteral("1")};
        s.createTables = CreateYearTables;
        s.operatorNo = [] { return QStringLiteral("001"); };
        s.strLoginUnit = QStringLiteral("登录单位");
        return s;
    }
};

TEST_F(BbExchangeDlgTest, ExportAddsEachReportOnceAndChecksTheSubmissionNumber)
{
    CBbExchangeDlg dlg(setup(false));
    EXPECT_EQ(dlg.windowTitle(), "导出报表");
    EXPECT_EQ(dlg.Unit(), "登录单位");
    // Three calls give two rows: the repeated 12\3 is dropped, while 12 without a child counts as
    // a different report. Rows keep the order in which they were added.
    dlg.AddReport(12, "3");
    dlg.AddReport(12, "3");
    dlg.AddReport(12, QString());
    CBbExchangeList* pList = dlg.List();
    ASSERT_EQ(pList->GetItemCount(), 2);
    EXPECT_EQ(pList->GetItemText(0, 1), "12\\3");
    EXPECT_EQ(pList->GetItemText(0, 2), "收入表");

    // A refused number leaves the cell as it was, here empty. The next edit shows that blanks and
    // tabs around a valid number are stripped: " 20\5\t" is stored as 20\5.
    pList->EndLabelEdit(0, "2a");
    EXPECT_EQ(messages.last(), "上报表号中有非法字符！");
    EXPECT_EQ(pList->GetItemText(0, 0), "");
    pList->EndLabelEdit(0, " 20\\5\t");
    EXPECT_EQ(pList->GetItemText(0, 0), "20\\5");

    // Cleared so that the message read next can only come from accept().
    messages.clear();
    dlg.accept();
    EXPECT_EQ(messages.last(), "未指定备份件！");
    EXPECT_TRUE(dlg.result() != QDialog::Accepted);
    const QString strFile = dir.file("out.bbdata");
    // The stub answers with a path just for saving, so an export that asked for a file to open
    // would get an empty name and fail the Path() check.
    dlg.m_chooseFile = [strFile](bool bOpen, const QString&) { return bOpen ? QString() : strFile; };
    dlg.OnBrowse();
    EXPECT_EQ(dlg.Path(), strFile);
    dlg.accept();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("已成功地将报表卸出到文件：")));
    EXPECT_TRUE(QFile::exists(strFile));

    CBbExchangeDlg import(setup(true));
    EXPECT_EQ(import.windowTitle(), "载入报表");
    import.accept();
    EXPECT_EQ(messages.last(), "未指定备份件！");
    import.m_chooseFile = [strFile](bool bOpen, const QString&) { return bOpen ? strFile : QString();
};
// The message stands over a dialog that already shows the file it names.
QString pathShown;
MessageHandler recorder;
// SetMessageHandler() returns the handler it replaces. The lambda captures recorder by reference,
// so it sees the value assigned here, notes the path at the moment of the message and passes the
// message on, which keeps messages filled.
recorder = SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
    pathShown = import.Path();
    return recorder(text, flags, caption);
});
import.OnBrowse();
// The lambda refers to locals of this test, so the former handler must be back before they go out
// of scope.
SetMessageHandler(recorder);
EXPECT_TRUE(messages.last().startsWith(QStringLiteral("已成功打开报表数据文件：")));
EXPECT_EQ(pathShown, strFile);
EXPECT_EQ(import.Unit(), "登录单位");
ASSERT_EQ(import.List()->GetItemCount(), 2);
// The number typed at export travels in the file and comes back as the first column of the import
// list.
EXPECT_EQ(import.List()->GetItemText(0, 0), "20\\5");
}

TEST_F(BbExchangeDlgTest, ImportBeforeOpeningAFileIsRefused)
{
    CBbExchangeDlg dlg(setup(true));
    // A path typed by hand names a file but opens nothing. The refusal therefore differs from the
    // one for an empty path.
    dlg.findChild<QLineEdit*>("1045")->setText(dir.file("x.bbdata"));
    dlg.accept();
    EXPECT_EQ(messages.last(), "未打开指定备份件！");
}

TEST_F(BbExchangeDlgTest, OpeningATreeItemAddsItOnce)
{
    CBbExchangeDlg dlg(setup(false));
    // Takes the route from the tree through the dialog to the list, where the same check for
    // duplicates applies as for AddReport().
    dlg.Tree()->SelectKey("12\\3");
    ASSERT_EQ(dlg.Tree()->SelectedKey(), "12\\3");
    dlg.Tree()->OnOpenItem();
    dlg.Tree()->OnOpenItem();
    EXPECT_EQ(dlg.List()->GetItemCount(), 1) << "the same report is added only once";
    EXPECT_EQ(dlg.List()->GetItemText(0, 1), "12\\3");
}

// Regression: the rows were added behind the view's back, so the list looked
// empty and no submission number could be typed.
TEST_F(BbExchangeDlgTest, RowsShowInTheOpenDialogAndTheirNumberIsTyped)
{
    MainFrame main;
    main.show();
    CBbExchangeDlg dlg(setup(false), &main);
    dlg.show();
    dlg.AddReport(12, QString());
    dlg.AddReport(12, "3");
    auto* pView = qobject_cast<QTableView*>(dlg.List()->currentView());
    ASSERT_NE(pView, nullptr);
    // The header's count comes from the view and not from the list's own rows, so it shows whether
    // the view was told of the insertions. The lookup by position then proves that the second row
    // is laid out.
    EXPECT_EQ(pView->verticalHeader()->count(), 2);
    const QRect rect = pView->visualRect(dlg.List()->model()->index(1, 1));
    EXPECT_EQ(pView->indexAt(rect.center()).row(), 1);
    EXPECT_TRUE(pView->selectionModel()->isRowSelected(1, {}));

    pView->setFocus();
    // Ctrl+M carries the control character 0x0D as its text, as a real key press does, so the
    // shortcut must win over any handling of that text as a carriage return.
    QKeyEvent ctrlM(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\x0d"));
    QCoreApplication::sendEvent(pView, &ctrlM);
    // Item views create their editors as children of the viewport, so the search starts there.
    auto* pEditor = pView->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(pEditor, nullptr) << "编辑上报表号 opens an editor on the row";
    pEditor->setText(QStringLiteral("20\\5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(pEditor, &enter);
    QCoreApplication::processEvents(); // the view commits after the key
    EXPECT_EQ(dlg.List()->GetItemText(1, 0), "20\\5");
    // Both the shown text and the row data must have the number; a change in the view alone would
    // not be enough.
    EXPECT_EQ(dlg.List()->Rows().value(1).strTarget, "20\\5");
}

TEST_F(BbExchangeDlgTest, LabelsShowTheirMnemonicsAndAltLetterFocusesTheField)
{
    MainFrame main;
    main.show();
    CBbExchangeDlg dlg(setup(false), &main);
    dlg.show();
    dlg.activateWindow();
    QApplication::processEvents();
    // Shortcuts work in the active window, so without this check a failed activation would look
    // like a missing mnemonic.
    ASSERT_EQ(QApplication::activeWindow(), &dlg);
    const struct
    {
        Qt::Key key;
        const char* field;
    } cases[] = {{Qt::Key_R, "1046"}, {Qt::Key_K, "1045"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* pField = dlg.findChild<QWidget*>(c.field);
        ASSERT_NE(pField, nullptr);
        EXPECT_TRUE(PressShortcut(c.key, Qt::AltModifier));
        EXPECT_EQ(QApplication::focusWidget(), pField);
    }
}

// Regression: the rows that would not load showed the green tick of a check
// passed.
TEST_F(BbExchangeDlgTest, ImportRowsThatWillNotLoadShowACross)
{
    MainFrame main;
    main.show();
    const QString strFile = dir.file("out.bbdata");
    const PleaseWaitWatch watch;
    {
        // The block destroys the export dialog before the import dialog opens the same file.
        CBbExchangeDlg out(setup(false), &main);
        out.AddReport(12, QString());
        out.AddReport(12, "3");
        // Row 0 aims at report 12, which the database has. Row 1 aims at a child of report 40,
        // which it lacks, so the import should mark the two differently.
        out.List()->EndLabelEdit(0, "12");
        out.List()->EndLabelEdit(1, "40\\3"); // report 40 is not here
        out.m_chooseFile = [strFile](bool, const QString&) { return strFile; };
        out.OnBrowse();
        out.accept();
    }
    // The watch keeps a running total. It is noted after the export and again after opening, so
    // that each later comparison covers one operation.
    int nShown = watch.shown();
    EXPECT_GT(nShown, 0) << "the export under the please-wait box";
    CBbExchangeDlg dlg(setup(true), &main);
    dlg.show();
    dlg.m_chooseFile = [strFile](bool, const QString&) { return strFile; };
    dlg.OnBrowse();
    EXPECT_GT(watch.shown(), nShown) << "the file opened under the please-wait box";
    nShown = watch.shown();
    ASSERT_EQ(dlg.List()->GetItemCount(), 2);
    // QIcon has no equality operator, so the icons are compared as images drawn at 16 pixels.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    const QIcon valid = dlg.List()->model()->item(0, 0)->icon();
    const QIcon invalid = dlg.List()->model()->item(1, 0)->icon();
    EXPECT_EQ(picture(valid), picture(ResourceIcon(625)));
    EXPECT_EQ(picture(invalid), picture(ResourceIcon(701))) << "the cross of a check failed";
    EXPECT_NE(picture(invalid), picture(ResourceIcon(700)));

    dlg.accept();
    // One row that will not load does not stop the import: accept() still reaches its closing
    // message.
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("数据载入完毕！")));
    EXPECT_GT(watch.shown(), nShown) << "the import under the please-wait box";
}
