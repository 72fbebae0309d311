/*
 * Checks the dialog that carries data from an earlier year file into the open one, which is of
 * 2024. Test modules registered with app supply the items; the dialog lists them, and accepting it
 * calls TransferItem for the selected ones with the old and the new database. The outcome is read
 * from the messages in rec, the rows in db() and the operation log. Modules and the earlier year
 * file must be in place before InitDialog().
 */
#include "AdminDlgFixture.h"

#include "platform/FaultHook.h"
#include "shell/ui/TransferItemListCtrl.h"
#include "shell/ui/YearEndTransferDlg.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>

namespace {
// A module whose one item copies the rows of its table GZT.
class CopyModule : public TestModule
{
public:
    CopyModule() : TestModule(6) {}

    // The three lists run in parallel: the entries at one index are the code, name and table of
    // one item.
    void GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables) override
    {
        pCodes->append(0);
        pNames->append("工资信息");
        pTables->append("GZT");
    }
    // Copies row by row, reporting the table name before each insert. The succeed flag is read
    // after the loop, so a run that returns false has already written its rows to pDst.
    bool TransferItem(int nGroup, int nItem, Database* pSrc, Database* pDst,
                      const std::function<void(const QString&)>& pStatus) override
    {
        transferred.append(QString("%1/%2").arg(nGroup).arg(nItem));
        Statement rows = pSrc->prepare("SELECT N FROM GZT");
        while (rows.step()) {
            pStatus("GZT");
            pDst->execute("INSERT INTO GZT VALUES(?)", {rows.longValue(0)});
        }
        return succeed;
    }

    QStringList transferred;
    bool succeed = true;
};
} // namespace

TEST_F(AdminDlgTest, YearEndTransferNeedsAYearFileOfTheLastTenYears)
{
    // 2013 lies eleven years before 2024, just outside the ten. No callback is armed for the
    // dialog, so exec() has to return by itself.
    ASSERT_TRUE(app.makeYearFile(dir.file("2013.gzd"), 2013));
    CYearEndTransferDlg dlg(app, nullptr);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(rec.texts(), QStringList{"无最近十年内的年度数据文件，无法结转!"});
}

TEST_F(AdminDlgTest, YearEndTransferCarriesTheSelectedItemsFromTheNearestYear)
{
    CopyModule module;
    app.AddDataType(&module);
    ASSERT_TRUE(app.makeYearFile(dir.file("2022.gzd"), 2022));
    // 2023 is nearer than 2022 but cannot be opened as a database, so the dialog has to pass over
    // it and offer 2022.
    QFile broken(dir.file("2023.gzd"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a year file");
    broken.close();
    {
        Database previous;
        ASSERT_TRUE(OpenDatabase(&previous, dir.file("2022.gzd")));
        previous.execute("CREATE TABLE GZT(N Long)");
        previous.execute("INSERT INTO GZT VALUES(7)");
        previous.execute("INSERT INTO GZT VALUES(8)");
    }
    // CopyModule inserts without creating the table, so the open file needs GZT beforehand.
    db()->execute("CREATE TABLE GZT(N Long)");

    CYearEndTransferDlg dlg(app, nullptr);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.PreviousYear(), "2022");
    EXPECT_EQ(dlg.itemList()->GetItemText(0, 0), "工资信息");
    EXPECT_EQ(dlg.ItemIcons(), QList<int>{612});

    dlg.accept();
    EXPECT_EQ(rec.texts(), QStringList{"未选择结转项目！"});
    EXPECT_EQ(rec.flags(), QList<unsigned>{Msg::Ok});
    EXPECT_EQ(module.transferred, QStringList());

    // Double-clicking transfers the selected items.
    rec.clear();
    dlg.itemList()->SetItemSelected(0, true);
    dlg.itemList()->OnOpenItem();
    EXPECT_EQ(module.transferred, QStringList{"0/0"});
    EXPECT_EQ(rec.texts(), QStringList{"结转完毕！"});
    // 7 + 8 from the 2022 file.
    EXPECT_EQ(QueryScalarInt(db(), "SELECT Sum(N) FROM GZT"), 15);
    EXPECT_EQ(dlg.ItemIcons(), QList<int>{613});
    EXPECT_TRUE(dlg.okButton()->isEnabled());
    // The dialog is not shown in this test, so isVisible() would be false in any case;
    // isVisibleTo() tells whether the bar itself is hidden.
    EXPECT_FALSE(dlg.progressBar()->isVisibleTo(&dlg));
    EXPECT_EQ(logNotes(6), QStringList{"转账：2022到2024"});

    // A failed item is named; the transfer is neither announced nor logged as done.
    rec.clear();
    module.succeed = false;
    dlg.itemList()->SetItemSelected(0, true);
    dlg.accept();
    EXPECT_EQ(rec.texts(), QStringList{"下列项目未能结转：\n工资信息"});
    EXPECT_EQ(logNotes(6), QStringList{"转账：2022到2024"});
    EXPECT_TRUE(dlg.okButton()->isEnabled());

    // One the engine refused is named with the engine's reason.
    rec.clear();
    // Set back to true so that the failure can come from the database alone.
    module.succeed = true;
    FaultHook::FailStatement(1, FaultHook::Runs::Writing);
    dlg.itemList()->SetItemSelected(0, true);
    dlg.accept();
    // Cleared before the first ASSERT, which could leave the test with the fault still armed for
    // later statements.
    FaultHook::Clear();
    ASSERT_EQ(rec.texts().size(), 1);
    const QString failed = QStringLiteral("下列项目未能结转：\n工资信息：");
    // The engine's wording is not compared; some text must merely follow the colon.
    EXPECT_TRUE(rec.last().startsWith(failed) && rec.last().size() > failed.size())
        << rec.last().toStdString();
}

// Regression: when one item failed, the items carried with it were committed
// but the transfer went unlogged: the new year's data changed without a trace.
TEST_F(AdminDlgTest, YearEndTransferThatCarriedAnItemIsLoggedThoughAnotherFailed)
{
    CopyModule payroll;
    app.AddDataType(&payroll);
    // Offers one item and fails it without touching either database, so what reaches the new year
    // comes from payroll.
    class FailingModule : public TestModule
    {
    public:
        FailingModule() : TestModule(3) {}
        void GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables) override
        {
            pCodes->append(0);
            pNames->append("报表表样");
            pTables->append("bbInfo");
        }
        bool TransferItem(int, int, Database*, Database*, const std::function<void(const QString&)>&) override
        {
            return false;
        }
    } reports;
    app.AddDataType(&reports);
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.gzd"), 2023));
    {
        Database previous;
        ASSERT_TRUE(OpenDatabase(&previous, dir.file("2023.gzd")));
        previous.execute("CREATE TABLE GZT(N Long)");
        previous.execute("INSERT INTO GZT VALUES(7)");
    }
    db()->execute("CREATE TABLE GZT(N Long)");

    CYearEndTransferDlg dlg(app, nullptr);
    ASSERT_TRUE(dlg.InitDialog());
    ASSERT_EQ(dlg.itemList()->GetItemCount(), 2);
    dlg.itemList()->SetItemSelected(0, true);
    dlg.itemList()->SetItemSelected(1, true);
    dlg.accept();
    // The one row copied by payroll stays although the other item failed, which is why the log
    // must have its note.
    EXPECT_EQ(QueryScalarInt(db(), "SELECT Count(*) FROM GZT"), 1);
    EXPECT_EQ(rec.texts(), QStringList{"下列项目未能结转：\n报表表样"});
    EXPECT_EQ(logNotes(6), QStringList{"转账：2023到2024"});
}
