/*
 * Tests the data check dialog: its topics, their states, the variables behind the formulas and the
 * operator's rights. A topic is a number, a title and a formula; checking evaluates the formula
 * and marks the row passed, failed or in error. login() stores the topics and rights in the year
 * file before operator 102 opens it, so the dialog must be made after it. Tests then work on the
 * dialog's list and compare it with what storedNumbers() reads back from the file. Dialogs opened
 * from the list block, so their WhenModal steps are set up beforehand.
 */
#include "ShellUiFixture.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/QkEdit.h"
#include "common/ui/ResourceIcon.h"
#include "formula/QkVarList.h"
#include "formula/ui/VariableListCtrl.h"
#include "formula/ui/VariablesDlg.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "shell/CheckTopics.h"
#include "shell/ui/CheckTopicDlg.h"
#include "shell/ui/CheckTopicListCtrl.h"
#include "shell/ui/DataCheckDlg.h"
#include "support/DamagedPage.h"
#include "support/QStringPrinter.h"
#include "support/WritesDuringMessages.h"

#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {
using State = CCheckTopics::State;

// Ends with accept, which leaves the dialog open when the number is refused, so a step can call
// this again with another number.
void enterTopic(CCheckTopicDlg* pDlg, const QString& number, const QString& topic, const QString& formula)
{
    pDlg->numberEdit()->setText(number);
    pDlg->topicEdit()->setText(topic);
    pDlg->formulaEdit()->setText(formula);
    pDlg->accept();
}
} // namespace

// Every test starts with a new year file that nobody has logged into; login() both prepares that
// file and opens it, and calling it again needs the file closed first.
class DataCheckDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024)); }

    // Logs operator 102 in with the given rights and stores the topics 1 to
    // formulas.size(), named 主题<n>.
    void login(const QStringList& rights, const QStringList& formulas = {})
    {
        {
            // The inner block ends this separate connection before the application opens the same
            // file.
            Database db;
            ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
            // Clears the default rights, so the operator has exactly those given by the test.
            db.execute("DELETE FROM PWR");
            for (const QString& right : rights)
                db.execute("INSERT INTO PWR VALUES ('102', ?)", {right});
            // Store answers with an error text, empty on success. Numbers start at 1, so row i of
            // the list shows topic i + 1.
            for (int i = 0; i < formulas.size(); ++i)
                ASSERT_EQ(CCheckTopics::Store(&db, {i + 1, QString("主题%1").arg(i + 1), formulas[i]}, 0),
                          "");
        }
        ASSERT_TRUE(LoginWithRights(app, dir.file("2024.gzd"), "102"));
    }
    // Reads the file and not the list, so that a change shown but never stored is noticed.
    QList<int> storedNumbers()
    {
        QList<int> out;
        for (const CCheckTopic& topic : CCheckTopics::Load(app.YearFile().GetDatabase()))
            out.append(topic.m_nNumber);
        return out;
    }
    static QList<int> selectedRows(const CCheckTopicListCtrl* pList)
    {
        QList<int> out;
        for (int i = 0; i < pList->GetItemCount(); ++i)
            if (pList->IsItemSelected(i))
                out.append(i);
        return out;
    }
    // Sets every row one way or the other, so the former selection is replaced; an empty list
    // clears it.
    static void select(CCheckTopicListCtrl* pList, const QList<int>& rows)
    {
        for (int i = 0; i < pList->GetItemCount(); ++i)
            pList->SetItemSelected(i, rows.contains(i));
    }

    TempDir dir;
    TestApp app;
    MessageRecorder messages;
};

TEST_F(DataCheckDlgTest, OnlySelectedTopicsAreCheckedAndStatesFollowTheirTopics)
{
    // The formulas cover the outcomes: 0.05 and 1-1 pass, -0.1 fails, and the unfinished (1+ gives
    // an error.
    login({"0003"}, {"0.05", "-0.1", "(1+", "1-1", "0.05"});
    CDataCheckDlg dlg(app);
    CCheckTopicListCtrl* pList = dlg.list();
    ASSERT_EQ(pList->GetItemCount(), 5);
    EXPECT_EQ(pList->GetItemText(1, 0), "2");
    EXPECT_EQ(pList->GetItemText(1, 1), "主题2");
    EXPECT_EQ(pList->GetItemText(1, 2), "-0.1");
    EXPECT_EQ(pList->m_aStates, QList<State>(5, CCheckTopics::NotChecked));

    // Rows count from 0, so these are topics 2 and 5; the other three must stay unchecked.
    select(pList, {1, 4});
    dlg.checkButton()->click();
    EXPECT_EQ(pList->m_aStates,
              QList<State>({CCheckTopics::NotChecked, CCheckTopics::Failed, CCheckTopics::NotChecked,
                            CCheckTopics::NotChecked, CCheckTopics::Passed}));
    EXPECT_EQ(selectedRows(pList), QList<int>({1, 4})) << "the selection survives the reload";
    EXPECT_EQ(dlg.fileStateLabel()->text(), "文件检查：未发现损坏。");
    EXPECT_TRUE(dlg.isEnabled() && pList->isEnabled() && dlg.monthCombo()->isEnabled());

    // Checking row 2 alone must keep the results that rows 1 and 4 already have.
    select(pList, {2});
    pList->OnOpenItem(); // 检测 from the list
    EXPECT_EQ(pList->m_aStates,
              QList<State>({CCheckTopics::NotChecked, CCheckTopics::Failed, CCheckTopics::Error,
                            CCheckTopics::NotChecked, CCheckTopics::Passed}));
    EXPECT_EQ(messages.texts(), QStringList()) << "a formula that fails says nothing";

    // With nothing selected, all topics are checked.
    select(pList, {});
    dlg.checkButton()->click();
    EXPECT_EQ(pList->m_aStates, QList<State>({CCheckTopics::Passed, CCheckTopics::Failed, CCheckTopics::Error,
                                              CCheckTopics::Passed, CCheckTopics::Passed}));

    // A deleted topic takes its state along; the others keep theirs.
    CCheckTopics::Delete(app.YearFile().GetDatabase(), 2);
    // States are matched by topic number and not by row: topic 3 moves up from row 2 to row 1 and
    // is still in error.
    pList->Reload(false);
    EXPECT_EQ(pList->m_aNumbers, QList<int>({1, 3, 4, 5}));
    EXPECT_EQ(pList->m_aStates, QList<State>({CCheckTopics::Passed, CCheckTopics::Error, CCheckTopics::Passed,
                                              CCheckTopics::Passed}));
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << "检测 never ends the dialog";
}

// 检测 has the engine check the whole file first; a damaged one is told in
// Chinese and the topics are still checked.
TEST_F(DataCheckDlgTest, ADamagedFileIsToldByTheCheck)
{
    const QString file = dir.file("2024.gzd");
    const YearFilePages pages = FillFormFormulas(file);
    // The page count serves as the number of the last page, which holds only form formulas.
    // Damaging it therefore leaves the login and the topics readable.
    DamagePage(file, pages.nSize, pages.nCount);
    login({"0003"}, {"1-1"});
    CDataCheckDlg dlg(app);
    EXPECT_EQ(dlg.fileStateLabel()->text(), "");
    // Regression: the check's own report sent the clerk to the check, and
    // 变量表 stayed open to clicks while the report stood.
    QStringList texts;
    QList<bool> variablesEnabled;
    const MessageHandler previous = SetMessageHandler([&](const QString& text, unsigned, const QString&) {
        texts << text;
        // Taken while the report is up, which is when the button must be off.
        variablesEnabled << dlg.variablesButton()->isEnabled();
        return int(Msg::IdOk);
    });
    dlg.checkButton()->click();
    // The handler refers to locals and the dialog, so the former one goes back before they end.
    SetMessageHandler(previous);
    EXPECT_EQ(texts, QStringList{"数据文件“" + file +
                                 "”已损坏！\n请用“数据恢复”从备份件恢复该文件。\n\n"
                                 "检查发现：\n第" +
                                 QString::number(pages.nCount) + "页已损坏"});
    EXPECT_EQ(variablesEnabled, QList<bool>{false});
    EXPECT_TRUE(dlg.variablesButton()->isEnabled()) << "back after the check";
    EXPECT_EQ(dlg.fileStateLabel()->text(), "文件检查：数据文件已损坏！");
    // The formula 1-1 is still evaluated and passes, though the file is damaged.
    EXPECT_EQ(dlg.list()->m_aStates, QList<State>{CCheckTopics::Passed});
}

// Regression: the rows showed no mark, so a check's result was invisible.
TEST_F(DataCheckDlgTest, EachRowShowsTheMarkOfItsState)
{
    login({"0003"}, {"0.05", "-0.1", "(1+", "1"});
    CDataCheckDlg dlg(app);
    CCheckTopicListCtrl* pList = dlg.list();
    // The last row is left out so that the fourth mark, not checked, is seen as well.
    select(pList, {0, 1, 2});
    dlg.checkButton()->click();
    const int marks[] = {700, 701, 702, 703}; // passed, failed, error, not checked
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage shown = pList->model()->item(i, 0)->icon().pixmap(16, 16).toImage();
        // Two missing icons would compare as equal, so an empty image is ruled out first.
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, ResourceIcon(marks[i]).pixmap(16, 16).toImage());
    }
}

TEST_F(DataCheckDlgTest, MonthsAndVariablesWhenOpened)
{
    login({"0003"}, {"0.05"});
    // Must come before the dialog is made, because making it is what puts the defaults back.
    app.YearFile().GetDatabase()->execute("DELETE FROM QkVar WHERE nSoft=0");
    CDataCheckDlg dlg(app);
    EXPECT_GE(QueryScalarInt(app.YearFile().GetDatabase(), "SELECT Count(*) FROM QkVar WHERE nSoft=0"), 1)
        << "a file without the checks' variables gets the defaults";

    QComboBox* pMonth = dlg.monthCombo();
    ASSERT_EQ(pMonth->count(), 12);
    EXPECT_EQ(pMonth->itemText(0), "1  月");
    EXPECT_EQ(pMonth->itemText(11), "12 月");
    // Months count from 1 and list rows from 0, so March, month 3, is row 2.
    EXPECT_EQ(pMonth->currentIndex(), QDate::currentDate().month() - 1);

    // Without a month the check must stop at the message and leave the topic unchecked.
    pMonth->setCurrentIndex(-1);
    dlg.checkButton()->click();
    EXPECT_EQ(messages.texts(), QStringList({"未选择月份！"}));
    EXPECT_EQ(dlg.list()->m_aStates, QList<State>({CCheckTopics::NotChecked}));
}

TEST_F(DataCheckDlgTest, EditedVariablesAreStoredOnlyAfterOk)
{
    login({"0003"});
    CDataCheckDlg dlg(app);
    Database* pDb = app.YearFile().GetDatabase();
    const int nStored = QueryScalarInt(pDb, "SELECT Count(*) FROM QkVar WHERE nSoft=0");
    ASSERT_GE(nStored, 1);
    ASSERT_TRUE(dlg.variablesButton()->isEnabled());

    // The step is armed before the click, because the click returns only after the variables
    // dialog has closed. The variable is removed from the dialog's own list, which Cancel must
    // throw away.
    WhenModal<CVariablesDlg>([](CVariablesDlg* pVars) {
        pVars->List()->m_varList.RemoveAt(0);
        pVars->reject();
    });
    dlg.variablesButton()->click();
    EXPECT_EQ(QueryScalarInt(pDb, "SELECT Count(*) FROM QkVar WHERE nSoft=0"), nStored)
        << "Cancel writes nothing";

    WhenModal<CVariablesDlg>([](CVariablesDlg* pVars) {
        pVars->List()->m_varList.RemoveAt(0);
        pVars->accept();
    });
    dlg.variablesButton()->click();
    // The same removal ended with OK takes exactly one variable out of the file.
    EXPECT_EQ(QueryScalarInt(pDb, "SELECT Count(*) FROM QkVar WHERE nSoft=0"), nStored - 1);
}

// Two clerks editing the checks' variables at once: the second save took the
// first one's variables out of the file without a word.
TEST_F(DataCheckDlgTest, VariablesAnotherProgramSavedMeanwhileAreNotWrittenOver)
{
    login({"0003"});
    CDataCheckDlg dlg(app);
    Database* pDb = app.YearFile().GetDatabase();
    const QString path = dir.file("2024.gzd");
    // By the time this step runs, the dialog has already read the variables. The save through a
    // second connection therefore makes its list out of date before it is accepted.
    WhenModal<CVariablesDlg>([&](CVariablesDlg* pVars) {
        Database other;
        ASSERT_TRUE(OpenDatabase(&other, path));
        CQkVarList theirs;
        theirs.Load(&other);
        theirs.Add(CQkVar("#theirs", "2", CQkVar::TYPE_NUMBER, ""));
        ASSERT_TRUE(theirs.Save(&other));
        pVars->List()->m_varList.Add(CQkVar("#mine", "1", CQkVar::TYPE_NUMBER, ""));
        pVars->accept();
    });
    // Tries an insert from outside while the message is showing; "written" means that no lock on
    // the file was held at that moment.
    WritesDuringMessages writes(path, "Insert Into QkVar Values (0, 0, '#third', '3', '', 4)");
    dlg.variablesButton()->click();
    // Loaded afresh from the file, since the dialog's list still has the refused #mine.
    CQkVarList stored;
    stored.Load(pDb);
    EXPECT_GE(stored.IndexOf("#theirs"), 0) << "the other program's variable stays";
    EXPECT_LT(stored.IndexOf("#mine"), 0);
    EXPECT_EQ(messages.texts(), QStringList({"变量表已被其他用户修改，请重新打开后再修改。"}));
    EXPECT_EQ(writes.tries(), QStringList({"written"})) << "told once the write has ended";
}

TEST_F(DataCheckDlgTest, AddingProposesTheNextNumberAndRefusesATakenOne)
{
    login({"0003", "0004"}, {"1", "2", "3", "4", "5"});
    CDataCheckDlg dlg(app);
    CCheckTopicListCtrl* pList = dlg.list();
    QStringList proposed;
    WhenModal<CCheckTopicDlg>([&](CCheckTopicDlg* pDlg) {
        proposed.append(pDlg->numberEdit()->text());
        EXPECT_EQ(pDlg->windowTitle(), "新增数据关系检测主题");
        enterTopic(pDlg, "3", "重复", "0");
        EXPECT_TRUE(pDlg->isVisible()) << "a taken number keeps the dialog open";
        enterTopic(pDlg, "9", "应发合计", "gzz(1)-gzz(2)");
        // A stored topic is followed by a dialog for the next one. Its step can still be set here,
        // after the accept, because the first dialog has not yet returned to the list.
        WhenModal<CCheckTopicDlg>([&](CCheckTopicDlg* pNext) {
            proposed.append(pNext->numberEdit()->text());
            pNext->reject();
        });
    });
    pList->OnNewItem();
    // The proposal is the highest number plus one: 5 gives 6, and after 9 is stored it is 10, with
    // the gap from 6 to 8 left alone.
    EXPECT_EQ(proposed, QStringList({"6", "10"}));
    EXPECT_EQ(messages.texts(), QStringList({"此序号的主题已存在！"}));
    EXPECT_EQ(storedNumbers(), QList<int>({1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(pList->GetItemText(5, 1), "应发合计");
    EXPECT_EQ(pList->GetItemText(5, 2), "gzz(1)-gzz(2)");
    // The new topic is the sixth in order, row 5, and becomes the selection.
    EXPECT_EQ(selectedRows(pList), QList<int>({5}));
}

TEST_F(DataCheckDlgTest, ModifyingMovesATopicToANewNumber)
{
    login({"0004"}, {"1", "2", "3", "4", "5"});
    CDataCheckDlg dlg(app);
    // Regression: S.检测 stood enabled for an operator who may not check, and did nothing.
    EXPECT_FALSE(dlg.findChild<QPushButton*>("IDOK")->isEnabled());
    CCheckTopicListCtrl* pList = dlg.list();
    select(pList, {2});
    WhenModal<CCheckTopicDlg>([&](CCheckTopicDlg* pDlg) {
        EXPECT_EQ(pDlg->windowTitle(), "修改数据关系检测主题");
        EXPECT_EQ(pDlg->numberEdit()->text(), "3");
        EXPECT_EQ(pDlg->topicEdit()->text(), "主题3");
        EXPECT_EQ(pDlg->formulaEdit()->text(), "3");
        // Number 5 belongs to another topic, so this attempt is refused and the dialog stays for
        // the second, which uses the free 7.
        enterTopic(pDlg, "5", "主题3", "3");
        enterTopic(pDlg, "7", "主题七", "3+4");
    });
    pList->OnModifyItem();
    EXPECT_EQ(messages.texts(), QStringList({"此序号的主题已存在！"}));
    // Topic 3 has moved and was not copied: 3 is gone and 7 is there, still five topics in all.
    EXPECT_EQ(storedNumbers(), QList<int>({1, 2, 4, 5, 7}));
    EXPECT_EQ(pList->m_aNumbers, QList<int>({1, 2, 4, 5, 7}));
    EXPECT_EQ(pList->GetItemText(4, 1), "主题七");
    EXPECT_EQ(selectedRows(pList), QList<int>({4}));

    messages.clear();
    // No topic 42 exists, so exec must report that and return by itself; no step is set up to
    // close the dialog.
    CCheckTopicDlg gone(app.YearFile().GetDatabase(), nullptr, false, 42);
    EXPECT_EQ(gone.exec(), QDialog::Rejected);
    EXPECT_EQ(messages.texts(), QStringList({"无此主题！"}));
}

TEST_F(DataCheckDlgTest, DeletingSelectsTheRowAtTheSamePlace)
{
    login({"0004"}, {"1", "2", "3"});
    CDataCheckDlg dlg(app);
    CCheckTopicListCtrl* pList = dlg.list();
    select(pList, {1});
    // One answer for each of the three deletions below, used in order.
    messages.answer({Msg::IdNo, Msg::IdYes, Msg::IdYes});
    pList->OnDeleteItem();
    EXPECT_EQ(storedNumbers(), QList<int>({1, 2, 3})) << "No keeps the topic";
    pList->OnDeleteItem();
    EXPECT_EQ(storedNumbers(), QList<int>({1, 3}));
    // Row 1 now shows topic 3, which moved up into the deleted topic's place.
    EXPECT_EQ(selectedRows(pList), QList<int>({1}));
    pList->OnDeleteItem();
    EXPECT_EQ(storedNumbers(), QList<int>({1}));
    EXPECT_EQ(selectedRows(pList), QList<int>({0})) << "after the last row, the one before it";
    EXPECT_EQ(messages.texts(), QStringList(3, "真的以删除此主题吗？"));
}

TEST_F(DataCheckDlgTest, CopiedTopicsPasteUnderTheNextFreeNumbers)
{
    login({"0003", "0004"}, {"1", "2", "3", "4", "5"});
    CDataCheckDlg dlg(app);
    CCheckTopicListCtrl* pList = dlg.list();
    EXPECT_EQ(pList->m_nClipFormat, 537);
    select(pList, {1, 4});
    ASSERT_TRUE(pList->IsCommandEnabled(Cmd::EditCopy));
    pList->onCommand(Cmd::EditCopy);
    QString text;
    ASSERT_TRUE(GetClipboardText(text, 537));
    // Each topic gives two lines, title and formula. Its number is not copied, so pasting has to
    // assign new ones.
    EXPECT_EQ(text, "主题2\n2\n主题5\n5\n");

    ASSERT_TRUE(pList->IsCommandEnabled(Cmd::EditPaste));
    pList->onCommand(Cmd::EditPaste);
    // The highest number was 5, so the two pasted topics become 6 and 7, in the order copied.
    EXPECT_EQ(storedNumbers(), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(pList->GetItemText(5, 1), "主题2");
    EXPECT_EQ(pList->GetItemText(6, 2), "5");
    EXPECT_EQ(selectedRows(pList), QList<int>({5, 6}));
}

// Regression: a refused paste added nothing and said nothing.
TEST_F(DataCheckDlgTest, PasteOfATooLongTopicIsRefusedAloud)
{
    login({"0003", "0004"}, {"1"});
    CDataCheckDlg dlg(app);
    CCheckTopicListCtrl* pList = dlg.list();
    // The first topic is fine and the second has 201 one-byte characters, one over the limit.
    // Neither may be stored, so a paste goes in whole or not at all.
    ASSERT_TRUE(SetClipboardText("短\n2\n" + QString(201, 'x') + "\n3\n", 537));
    pList->onCommand(Cmd::EditPaste);
    EXPECT_EQ(storedNumbers(), QList<int>({1}));
    EXPECT_EQ(messages.texts(), QStringList({"主题不能超过200个字节！"}));
    EXPECT_EQ(pList->GetItemCount(), 1);
}

TEST_F(DataCheckDlgTest, RightsDecideWhatTheOperatorMayDo)
{
    struct Case
    {
        const char* name;
        QStringList rights;
        bool bEdit;
        bool bCheck;
    };
    const Case cases[] = {
        {"check only", {"0003"}, false, true},
        {"edit only", {"0004"}, true, false},
    };
    // A topic is on the clipboard for all cases, so whether paste is enabled depends on the
    // rights.
    SetClipboardText("主题\n0\n", 537);
    // Only stores the two topics; the logins in the loop replace the rights and leave the topics
    // alone.
    login({}, {"0.05", "1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous login still has the file open, and the new rights take effect with a new
        // login.
        app.YearFile().Close();
        login(c.rights);
        CDataCheckDlg dlg(app);
        CCheckTopicListCtrl* pList = dlg.list();
        select(pList, {0});
        EXPECT_EQ(pList->IsCommandEnabled(QkCmd::NewItem), c.bEdit);
        EXPECT_EQ(pList->IsCommandEnabled(QkCmd::ModifyItem), c.bEdit);
        EXPECT_EQ(pList->IsCommandEnabled(QkCmd::DeleteItem), c.bEdit);
        EXPECT_EQ(pList->IsCommandEnabled(Cmd::EditPaste), c.bEdit);
        EXPECT_EQ(pList->IsCommandEnabled(QkCmd::OpenItem), c.bCheck);
        EXPECT_FALSE(pList->IsCommandEnabled(Cmd::EditCut));
        EXPECT_TRUE(pList->IsCommandEnabled(Cmd::EditCopy));

        // A click on a disabled button does nothing, so without the right to check the state stays
        // as it was.
        dlg.checkButton()->click();
        EXPECT_EQ(pList->m_aStates, QList<State>({c.bCheck ? CCheckTopics::Passed : CCheckTopics::NotChecked,
                                                  CCheckTopics::NotChecked}));

        // Two rows are too many for modifying and deleting, whatever the rights.
        select(pList, {0, 1});
        EXPECT_FALSE(pList->IsCommandEnabled(QkCmd::ModifyItem)) << "modify needs exactly one row";
        EXPECT_FALSE(pList->IsCommandEnabled(QkCmd::DeleteItem));
    }
}

TEST_F(DataCheckDlgTest, ContextMenuHasNoCutAndOpenChecks)
{
    login({"0003"}, {"1"});
    CDataCheckDlg dlg(app);
    // The menu is released by this pointer, which is declared after the dialog and so goes before
    // it.
    std::unique_ptr<QMenu> pMenu(dlg.list()->CreateContextMenu());
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        texts.append(pAction->text());
    // Searching the joined text finds the word inside a longer entry too, such as one with a
    // shortcut; the list itself is searched only for whole entries.
    EXPECT_FALSE(texts.join('|').contains("剪切"));
    EXPECT_TRUE(texts.contains("检测"));
    EXPECT_FALSE(texts.join('|').contains("打开"));
}
