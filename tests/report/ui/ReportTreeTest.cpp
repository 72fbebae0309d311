// Widget test of the report tree; belongs in tests/report/ui once that folder is built.
#include "ReportFile.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkEdit.h"
#include "common/ui/ResourceIcon.h"
#include "platform/CommandIds.h"
#include "report/BbCommandIds.h"
#include "report/ReportSaveCount.h"
#include "report/ui/QkbbTree.h"
#include "report/ui/ReportSaveDlg.h"
#include "module/ShellCommandIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

// Runs the report tree widget on a test database and checks the labels, messages, opened reports
// and catalogue rows that its commands leave. A test writes rows with addReport, has select point
// the tree at one of them and reread the database, then sends a command through onCommand. Opening
// a report goes to a hook that only records the request in opened, and the operator is read from
// strOperator. A command that shows a modal dialog does not return until it closes, so the
// dialog's answer is queued on a zero timer beforehand. Answers to message boxes are likewise
// queued in messages before the command.
class ReportTreeTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        tree = makeTree(&db);
    }

    // The hooks capture the fixture, so trees built here share opened and strOperator, whichever
    // database they show. The paste test needs that to put a second tree beside the first.
    std::unique_ptr<CQkbbTree> makeTree(Database* pDb)
    {
        CQkbbTree::Hooks hooks;
        // Read at each call, not copied, so a test may change strOperator on a living tree.
        hooks.operatorNo = [this] { return strOperator; };
        hooks.hasModuleRight = [](const QString&) { return true; };
        // Records number and child path joined by a bar, "6|2\1" for child 2\1 of report 6, and
        // returns no document.
        hooks.openReport = [this](int nNo, const QString& sSubNo) {
            opened.append(QString::number(nNo) + '|' + sSubNo);
            return nullptr;
        };
        auto pTree = std::make_unique<CQkbbTree>(hooks);
        pTree->CreateInBox(pDb);
        pTree->Refill();
        return pTree;
    }

    // The report itself is saved whole, but its children are bare catalogue rows named 子 without
    // cells. A child is given by its full path, so a grandchild needs its parent listed too: "2",
    // then "2\1". A failing ASSERT leaves only this function; the calling test goes on.
    static void addReport(Database& file, int nNo, const QString& name, const QStringList& children = {})
    {
        CQkbbData data = makeReport(1, 1, name);
        ASSERT_TRUE(data.SaveToDatabase(nNo, QString(), false, &file));
        for (const QString& child : children)
            file.execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,'子','')", {nNo, child});
    }

    // Every label below pParent, depth first, indented by level.
    static QStringList labels(const QTreeWidgetItem* pParent, const QString& indent = {})
    {
        QStringList list;
        for (int i = 0; i < pParent->childCount(); ++i) {
            list.append(indent + pParent->child(i)->text(0));
            // The parent itself is not listed. Its children stand without indent and each deeper
            // level gets one more space, so "2\1" below report 6 appears as "  (1)子".
            list += labels(pParent->child(i), indent + ' ');
        }
        return list;
    }

    // Empty when nothing is selected, so a lost selection fails the comparison instead of crashing
    // the test.
    QString selected() const { return tree->selectedItem() ? tree->selectedItem()->text(0) : QString(); }

    // The path holds one number per level: {"6", "2", "1"} is child "2\1" of report 6. Refill is
    // what makes rows added since SetUp visible, so call this after addReport.
    bool select(const QStringList& path)
    {
        tree->m_arrPath = path;
        tree->Refill();
        return true;
    }

    std::unique_ptr<CQkbbTree> tree;
    QString strOperator = "001";
    QStringList opened;
};

TEST_F(ReportTreeTest, EmptyCatalogueShowsTheRootAndNewOpensAnEmptyReport)
{
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "我的报表");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(selected(), "我的报表");
    // The root is selected here and is not a report, so there is nothing to open.
    EXPECT_FALSE(tree->IsCommandEnabled(QkCmd::OpenItem));
    tree->onCommand(QkCmd::NewItem);
    // A report that has no number yet is requested as -1 with an empty child path.
    EXPECT_EQ(opened, QStringList{"-1|"});
}

TEST_F(ReportTreeTest, ReportsAndChildTablesInNumericOrder)
{
    // Added before report 5, so that the order of insertion cannot pass for the numeric order.
    addReport(db, 6, "资产表", {"2", "2\\1"});
    addReport(db, 5, "工资汇总");
    select({"5"});
    tree->onCommand(BbCmd::MonthChildren);
    EXPECT_TRUE(messages.texts().isEmpty());
    QStringList expected{"(5)工资汇总"};
    // Twelve children also tell numeric from text order, which would put 10 before 2.
    for (int i = 1; i <= 12; ++i)
        expected.append(QStringLiteral(" (%1)月").arg(i));
    expected += QStringList{"(6)资产表", " (2)子", "  (1)子"};
    EXPECT_EQ(labels(tree->topLevelItem(0)), expected);
    EXPECT_EQ(selected(), "(5)工资汇总");

    // The children from the first run are still there, so the second must refuse and report it
    // once.
    tree->onCommand(BbCmd::MonthChildren);
    EXPECT_EQ(messages.texts(), QStringList{"该表已有子表！"});
    EXPECT_EQ(messages.flags(), QList<unsigned>{Msg::IconError});

    select({"6", "2", "1"});
    EXPECT_EQ(selected(), "(1)子");
    tree->onCommand(QkCmd::OpenItem);
    // The levels below the report are joined again with a backslash.
    EXPECT_EQ(opened, QStringList{"6|2\\1"});
}

TEST_F(ReportTreeTest, TheSystemManagerCanOnlyRefreshAndCalculate)
{
    addReport(db, 5, "工资汇总");
    select({"5"});
    strOperator = "101";
    // The caller owns the menu. It is built after the operator changes, because the enabled states
    // are read from the finished actions.
    std::unique_ptr<QMenu> menu(tree->CreateContextMenu());
    QStringList enabled;
    for (const QAction* pAction : menu->actions())
        if (!pAction->isSeparator() && pAction->isEnabled())
            enabled.append(pAction->text());
    // 帮助 too, where there is a help file; here there is none.
    EXPECT_EQ(enabled, QStringList({"刷新", "计算器(&B)\tF12"}));

    strOperator = "001";
    menu.reset(tree->CreateContextMenu());
    for (const QAction* pAction : menu->actions()) {
        // Compared by their beginnings, as the full texts end in " ...".
        if (pAction->text().startsWith("导出报表") || pAction->text().startsWith("载入报表")) {
            EXPECT_FALSE(pAction->isEnabled())
                << "no exchange dialog behind " << pAction->text().toStdString();
        }
    }
    QStringList texts;
    for (const QAction* pAction : menu->actions())
        texts.append(pAction->isSeparator() ? "-" : pAction->text());
    // The whole menu is compared, separators and shortcuts included, so an entry added, moved or
    // renamed has to be changed here as well.
    EXPECT_EQ(texts, QStringList({"新增(&N)...\tCtrl+N",
                                  "打开(&O)...\tCtrl+O",
                                  "修改(&S)...\tCtrl+M",
                                  "删除(&R)\tDelete",
                                  "-",
                                  "产生当前报表的月子表",
                                  "产生当前报表的季子表",
                                  "-",
                                  "修改模块标签标题 ...",
                                  "-",
                                  "用文件对话框打开 ...",
                                  "-",
                                  "关闭文档模板框(&X)",
                                  "-",
                                  "复制(&C)\tCtrl+C",
                                  "粘贴子表结构 ...",
                                  "粘贴(&P)\tCtrl+V",
                                  "-",
                                  "刷新",
                                  "-",
                                  "导出报表 ...",
                                  "载入报表 ...",
                                  "-",
                                  "帮助(&H)\tF1",
                                  "计算器(&B)\tF12"}));
}

// Regression: below a child whose path left no room the new child's
// dialog opened with an empty number, and 确认 said only that it was empty.
TEST_F(ReportTreeTest, ANewChildWithoutRoomInItsPathIsRefusedAtOnce)
{
    // A new child takes the number after its highest sibling. Below 6 that is 79, a path of 14
    // characters. Below 7 the sibling 9 leads to 10, and below 78 the first child is 1; both paths
    // have 16 characters and are refused. The longest path stored here, ending in 7\9, has 15.
    addReport(db, 20, "表",
              {"1", "1\\2", "1\\2\\3", "1\\2\\3\\4", "1\\2\\3\\4\\5", "1\\2\\3\\4\\5\\6",
               "1\\2\\3\\4\\5\\6\\7", "1\\2\\3\\4\\5\\6\\7\\9", "1\\2\\3\\4\\5\\6\\78"});
    const struct
    {
        QStringList path;
        bool bRefused;
    } cases[] = {
        {{"20", "1", "2", "3", "4", "5", "6"}, false},      // "…\\6\\79" fits
        {{"20", "1", "2", "3", "4", "5", "6", "7"}, true},  // "…\\7\\10" does not
        {{"20", "1", "2", "3", "4", "5", "6", "78"}, true}, // "…\\78\\1" does not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.join('/').toStdString());
        // The messages are compared as a whole list, so those of the previous case must go.
        messages.clear();
        select(c.path);
        bool bShown = false;
        QTimer::singleShot(0, [&bShown] {
            if (auto* pDlg = qobject_cast<CReportSaveDlg*>(QApplication::activeModalWidget())) {
                bShown = true;
                pDlg->reject();
            }
        });
        tree->onCommand(QkCmd::NewItem);
        // When the command is refused no dialog loop runs the timer. It must fire here, while the
        // bShown it refers to still exists.
        QCoreApplication::processEvents();
        EXPECT_EQ(bShown, !c.bRefused);
        EXPECT_EQ(messages.texts(), c.bRefused ? QStringList{"该表子表的长度不够！"} : QStringList());
    }
}

TEST_F(ReportTreeTest, DeleteAsksAndSelectsTheNextReport)
{
    for (int n : {4, 5, 6})
        addReport(db, n, QStringLiteral("表%1").arg(n));
    select({"5"});
    // With No the row must stay, and the selection with it, since the next delete is sent without
    // selecting again.
    messages.answer({Msg::IdNo});
    tree->onCommand(QkCmd::DeleteItem);
    EXPECT_EQ(messages.texts(), QStringList{"真的要删除此表吗？"});
    EXPECT_EQ(messages.flags(), QList<unsigned>{Msg::IconQuestion | Msg::YesNo});
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=5"), 1);

    messages.answer({Msg::IdYes});
    tree->onCommand(QkCmd::DeleteItem);
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=5"), 0);
    // After the middle report the next one is selected. Deleting 6, the last, leaves no next one,
    // so the selection falls back to 4.
    EXPECT_EQ(selected(), "(6)表6");
    messages.answer({Msg::IdYes});
    tree->onCommand(QkCmd::DeleteItem);
    EXPECT_EQ(selected(), "(4)表4");
}

TEST_F(ReportTreeTest, RenumberingThroughModifyKeepsTheReportSelected)
{
    addReport(db, 5, "工资汇总");
    addReport(db, 9, "其他");
    select({"5"});
    QTimer::singleShot(0, [] {
        auto* pDlg = qobject_cast<CReportSaveDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        // The field 1045 holds the report number; 8 is free between 5 and 9.
        pDlg->findChild<CQkEdit*>("1045")->setText("8");
        pDlg->accept();
    });
    tree->onCommand(QkCmd::ModifyItem);
    // The path {"5"} leads nowhere after the renumbering, so the selection has to follow to the
    // new number.
    EXPECT_EQ(selected(), "(8)工资汇总");
}

TEST_F(ReportTreeTest, CopyAndPasteBetweenDataFiles)
{
    addReport(db, 5, "工资汇总", {"1"});
    Database other;
    ASSERT_TRUE(CreateDatabase(&other, dir.file("B.gzd")));
    other.execute(
        "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CBbDataType().CreateTables(&other);
    // With 5 and 7 taken the pasted report becomes 8: one past the highest number, not the gap at
    // 6.
    addReport(other, 5, "已有");
    addReport(other, 7, "七");
    std::unique_ptr<CQkbbTree> target = makeTree(&other);

    select({"5"});
    tree->onCommand(Cmd::EditCopy);
    target->m_arrPath = {"5"};
    target->Refill();
    EXPECT_TRUE(target->IsCommandEnabled(Cmd::EditPaste));
    target->onCommand(Cmd::EditPaste);
    EXPECT_EQ(target->selectedItem()->text(0), "(8)复件_工资汇总");
    EXPECT_EQ(target->selectedItem()->childCount(), 1);

    // The source cannot be opened once it is gone.
    db.close();
    ASSERT_TRUE(QFile::remove(dir.file("2024.gzd")));
    // The second paste fails although nothing new was copied: pasting reads the source from its
    // data file, not from a copy of its contents.
    target->onCommand(Cmd::EditPaste);
    EXPECT_EQ(messages.texts(), QStringList{"打开源数据库：" + dir.file("2024.gzd") + " 失败！"});
}

// Regression: a pasted structure renamed the children of a report with a
// write password without asking it, as the tree's modify does.
TEST_F(ReportTreeTest, APastedStructureAsksTheWritePassword)
{
    addReport(db, 5, "甲", {"1"});
    addReport(db, 6, "乙", {"1"});
    // Only the presence of a password matters, as the dialog is closed without typing one.
    db.execute("Update bbInfo Set sWritePsd='口令' Where nNo=6");
    // A name unlike the source's 子, so that a structure pasted regardless would show in the row.
    db.execute("Update bbInfo7 Set sNa='乙子' Where nNo=6 And sSubNo='1'");
    select({"5"});
    tree->onCommand(Cmd::EditCopy);
    select({"6"});
    QString strDialog;
    QTimer::singleShot(0, [&] {
        if (QWidget* pDlg = QApplication::activeModalWidget()) {
            strDialog = pDlg->metaObject()->className();
            pDlg->close();
        }
    });
    tree->onCommand(BbCmd::PasteChildStructure);
    // Lets the timer run while strDialog exists, should no dialog have opened.
    QCoreApplication::processEvents();
    EXPECT_EQ(strDialog, "CBbPasswordDlg");
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=6 And sSubNo='1' And sNa='乙子'"), 1);
}

// Regression: a copy the data file refused was followed by "源报表已不存在！",
// and one of a 56-byte name was refused for its "复件_".
TEST_F(ReportTreeTest, APastedCopyNamesOnlyTheRealReason)
{
    // Each 表 takes two bytes in GBK, 56 in all. The prefix 复件_ adds 5 and makes 61, so the copy
    // drops one whole character and ends at 59.
    addReport(db, 5, QString(28, u'表'));
    select({"5"});
    tree->onCommand(Cmd::EditCopy);
    tree->onCommand(Cmd::EditPaste);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(selected(), "(6)复件_" + QString(27, u'表'));

    // A file written before its columns were checked.
    db.execute("PRAGMA ignore_check_constraints=ON");
    // Twenty-one digits, one more than the column takes, so the row can only be written while the
    // checks are off. They are on again before the paste, which must meet them.
    db.execute("Update bbInfo7 Set srptNo=? Where nNo=5 And sSubNo=''", {QString(21, u'9')});
    db.execute("PRAGMA ignore_check_constraints=OFF");
    // Report 6 is selected by now, but the copied one is still 5, whose row was just changed.
    tree->onCommand(Cmd::EditPaste);
    EXPECT_EQ(messages.texts(), QStringList{"上报表号超长（最多20字节），不能存盘！"});
    // The report and its first copy; the refused paste leaves no third row.
    EXPECT_EQ(count("Select Count(*) From bbInfo"), 2);
}

TEST_F(ReportTreeTest, AnExpandedMotherReportShowsTheOpenImage)
{
    addReport(db, 1, "工资汇总", {"1", "2"});
    tree->Refill();
    tree->show();
    QTreeWidgetItem* pMother = tree->topLevelItem(0)->child(0);
    ASSERT_NE(pMother, nullptr);
    // QIcon has no comparison, so the icons are compared as drawn pixels.
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    pMother->setExpanded(false);
    EXPECT_EQ(image(pMother->icon(0)), image(ResourceIcon(600)));
    pMother->setExpanded(true);
    EXPECT_EQ(image(pMother->icon(0)), image(ResourceIcon(601)));
    // If both resources held the same picture, the two checks above would prove nothing.
    EXPECT_NE(image(ResourceIcon(600)), image(ResourceIcon(601)));
}

// Regression: a tree read before another program renumbered deleted the
// report that had since taken the listed number.
TEST_F(ReportTreeTest, AStaleTreeLeavesATableAnotherProgramChanged)
{
    enum Change
    {
        Renumber,    // 资产表 1 -> 9, then 利润表 2 -> 1
        RenameChild, // 资产表's child 3 子 -> 改名
        MoveChild,   // 资产表's child 3 -> 20, then its namesake 4 -> 3
        DeleteChild, // 资产表's child 3 deleted
    };
    struct Case
    {
        const char* name;
        QStringList path;
        int nCommand;
        Change change;
        bool bAtQuestion; // the other program changes while the question stands
        QString strNow;   // the label the refilled tree selects
        // 资产表, its two children and 利润表 make four; the case that deletes a child leaves three.
        // Month tables or a new child written by mistake would raise the count.
        int nRows = 4;    // catalogue rows left
    };
    // In the namesake cases number and name both still match what the tree shows, so comparing
    // these two is not enough to notice the change. The selection afterwards is whatever now
    // stands at the old path, or the next sibling where nothing does.
    const Case cases[] = {
        {"delete of a renumbered report", {"1"}, QkCmd::DeleteItem, Renumber, false, "(1)利润表"},
        {"delete while its question stood", {"1"}, QkCmd::DeleteItem, Renumber, true, "(1)利润表"},
        {"delete of a renamed child table", {"1", "3"}, QkCmd::DeleteItem, RenameChild, false, "(3)改名"},
        {"delete of a child table its namesake replaced",
         {"1", "3"},
         QkCmd::DeleteItem,
         MoveChild,
         false,
         "(3)子"},
        {"modify of a renumbered report", {"1"}, QkCmd::ModifyItem, Renumber, false, "(1)利润表"},
        {"modify of a child table its namesake replaced",
         {"1", "3"},
         QkCmd::ModifyItem,
         MoveChild,
         false,
         "(3)子"},
        {"open of a deleted child table", {"1", "3"}, QkCmd::OpenItem, DeleteChild, false, "(4)子", 3},
        {"month tables of a renumbered report", {"1"}, BbCmd::MonthChildren, Renumber, false, "(1)利润表"},
        {"new child of a renumbered report", {"1"}, QkCmd::NewItem, Renumber, false, "(1)利润表"},
    };
    // Filled with the name the tree showed before the change, not the one now stored.
    const QString refusal = "“%1”已被其他用户修改或删除，请重新选择！";
    // A second connection to the same data file plays the other program.
    Database second;
    ASSERT_TRUE(OpenDatabase(&second, dir.file("2024.gzd")));
    const auto change = [&](Change kind) {
        if (kind == RenameChild) {
            ASSERT_TRUE(CBbCatalogEntry(1, "3", "改名", {}).Save(CBbCatalogEntry(1, "3", "子", {}), &second));
            return;
        }
        if (kind == DeleteChild) {
            CBbCatalogEntry::Delete(1, "3", &second);
            return;
        }
        if (kind == MoveChild) {
            ASSERT_TRUE(CBbCatalogEntry(1, "20", "子", {}).Save(CBbCatalogEntry(1, "3", "子", {}), &second));
            ASSERT_TRUE(CBbCatalogEntry(1, "3", "子", {}).Save(CBbCatalogEntry(1, "4", "子", {}), &second));
            return;
        }
        // The order counts: 资产表 must leave number 1 before 利润表 can take it.
        ASSERT_TRUE(CBbCatalogEntry(9, {}, "资产表", {}).Save(CBbCatalogEntry(1, {}, "资产表", {}), &second));
        ASSERT_TRUE(CBbCatalogEntry(1, {}, "利润表", {}).Save(CBbCatalogEntry(2, {}, "利润表", {}), &second));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves renumbered, renamed or missing rows behind, so all tables are emptied
        // and filled afresh.
        for (const QString& table :
             {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"})
            db.execute("Delete From " + table);
        addReport(db, 1, "资产表", {"3", "4"});
        addReport(db, 2, "利润表");
        select(c.path);
        // Drops the number, "(1)资产表" becoming 资产表. It must be taken before the change, since the
        // tree is refilled afterwards.
        const QString shown = selected().mid(selected().indexOf(')') + 1);
        messages.clear();
        messages.answer({Msg::IdYes});
        bool bDialog = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* pDlg = QApplication::activeModalWidget()) {
                bDialog = true;
                pDlg->close();
            }
        });
        MessageHandler recorder;
        // Wraps the handler that records and answers. The lambda holds recorder by reference
        // because it receives the previous handler only when this call returns. The change is made
        // before the answer is passed on, so a confirmed delete already meets the altered table.
        recorder = SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
            if (c.bAtQuestion && (flags & Msg::IconQuestion))
                change(c.change);
            return recorder(text, flags, caption);
        });
        if (!c.bAtQuestion)
            change(c.change);
        tree->onCommand(c.nCommand);
        // The wrapper refers to variables of this loop pass, so it must be taken out before they
        // go.
        SetMessageHandler(recorder);
        QCoreApplication::processEvents(); // the timer fires here, not in a later test

        // Only the last message is compared, as a delete may have asked its question first.
        EXPECT_EQ(messages.last(), refusal.arg(shown));
        EXPECT_FALSE(bDialog);
        // The list is never cleared between cases, so a single report opened by an earlier one
        // would fail here too.
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(count("Select Count(*) From bbInfo7"), c.nRows) << "nothing deleted or added";
        EXPECT_EQ(selected(), c.strNow);
    }
}

// Another program's save of values leaves the table where the tree shows it:
// opening it needs no fresh tree.
TEST_F(ReportTreeTest, ATableAnotherProgramSavedOpensFromTheTreeAsShown)
{
    addReport(db, 1, "资产表", {"3"});
    select({"1", "3"});
    Database second;
    ASSERT_TRUE(OpenDatabase(&second, dir.file("2024.gzd")));
    // Raises the save count of child 3 without touching its number or name, so the tree's entry
    // still holds.
    ReportSaveCount::Raise(&second, 1, "3");
    messages.clear();
    tree->onCommand(QkCmd::OpenItem);
    EXPECT_EQ(opened, QStringList{"1|3"});
    EXPECT_EQ(messages.texts(), QStringList());
}

// Regression: the rename typed into the modify dialog went to whatever report
// held the number when OK was pressed.
TEST_F(ReportTreeTest, AModifyDialogLeavesATableAnotherProgramRenumberedMeanwhile)
{
    addReport(db, 1, "资产表");
    addReport(db, 2, "利润表");
    select({"1"});
    Database second;
    ASSERT_TRUE(OpenDatabase(&second, dir.file("2024.gzd")));
    messages.clear();
    bool bClosed = false;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CReportSaveDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        ASSERT_TRUE(CBbCatalogEntry(9, {}, "资产表", {}).Save(CBbCatalogEntry(1, {}, "资产表", {}), &second));
        ASSERT_TRUE(CBbCatalogEntry(1, {}, "利润表", {}).Save(CBbCatalogEntry(2, {}, "利润表", {}), &second));
        pDlg->findChild<QLineEdit*>("1046")->setText("新名");
        // Pressed as a user would, after both renumberings and the new name are in place.
        pDlg->findChild<QPushButton*>("1")->click();
        // Noted here, inside the dialog's loop, because the dialog may be gone once the command
        // returns. If it is still open it has to be closed, or onCommand would not return.
        bClosed = !pDlg->isVisible();
        if (!bClosed)
            pDlg->close();
    });
    tree->onCommand(QkCmd::ModifyItem);

    EXPECT_EQ(messages.texts(), QStringList{"“资产表”已被其他用户修改或删除，请重新选择！"});
    EXPECT_TRUE(bClosed);
    // 新名 has reached neither report: not the one that now holds number 1, nor the one that moved
    // to 9.
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=1 And sNa='利润表'"), 1);
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=9 And sNa='资产表'"), 1);
    EXPECT_EQ(selected(), "(1)利润表");
}
