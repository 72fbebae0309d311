/*
 * Drives the operation log's document, view and query dialog over a log database that starts with
 * two tasks, 7 and 8, holding one entry each. BeginOpen settles which task is meant, FillData then
 * reads that task's entries into rows, and a view set on the document resolves the head notes and
 * exports a workbook or a text file. The query dialog is built directly from a LogQuery and judged
 * by the tasks it lists and the commands it allows. The tests share the application's log database
 * and the document type, whose parameters take the chosen task number from an opening.
 */
#include "FormsFixture.h"

#include "forms/QkDocType.h"
#include "common/QkCommandIds.h"
#include "forms/ui/LogQueryDlg.h"
#include "forms/ui/LogTaskList.h"
#include "forms/ui/QkLogDoc.h"
#include "forms/ui/QkLogView.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/MessageRecorder.h"
#include "platform/Transaction.h"
#include "module/QkDataType.h"

#include "support/XlsxReader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace {
// The log document with the query answered by the test.
class AnsweredLogDoc : public CQkLogDoc
{
public:
    int nAnswer = 0;
    // Counts the queries, so that a test can show that BeginOpen gave up before asking.
    int nAsked = 0;
    bool RunQuery(CQkLogHost&) override
    {
        ++nAsked;
        SetTaskNumber(nAnswer);
        return nAnswer > 0;
    }
};
} // namespace

class QkLogDocTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // Has to come before the inserts below, which go through app.GetLogDatabase().
        openLog();
        ASSERT_TRUE(CreateDatabase(&paramDb, dir.file("vodi.pst")));
        paramDb.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        type.AddEntry(0, "操作日志", "操作日志查询", true, "0001", 130, false);
        type.SetContext(&app);
        // Task 7 has the same time in sT1 and sT2 and a negative thread number. The notes show
        // these as a start followed by " ?" and as 1234 without its sign. Task 8 has two different
        // times.
        app.GetLogDatabase()->execute(
            "Insert Into QkTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(?,?,?,?,?,?)",
            {7, -1234, "20240305081500", "20240305081500", "甲机", "u"});
        app.GetLogDatabase()->execute(
            "Insert Into QkTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(?,?,?,?,?,?)",
            {8, 5, "20240306090000", "20240306100000", "乙机", "u"});
        // The hundreds of an operation code give its module: 13 and 12 belong to module 0, while
        // 601 in a later test belongs to module 6.
        CQkLogTask::InsertEntry(7, "张三(1)", "20240305081600", 13, "工资表", app.GetLogDatabase());
        CQkLogTask::InsertEntry(8, "李四(2)", "20240306090100", 12, "汇总表", app.GetLogDatabase());
    }

    Database paramDb;
    CQkDocType type{990, true};
};

TEST_F(QkLogDocTest, OpensTheChosenTaskWithItsNotes)
{
    AnsweredLogDoc doc;
    doc.nAnswer = 7;
    // Must precede FillData, because the query run in here sets the number of the task whose
    // entries are read.
    ASSERT_TRUE(doc.BeginOpen(&type, type.m_arrEntries[0], true, false, &db, &paramDb));
    doc.FillData();
    QStringList shown;
    // ShownIndex leads from the position of a shown column to its place in the template's columns,
    // so the captions come out in display order.
    for (int c = 0; c < doc.ShownCols(); ++c)
        shown << doc.Template().m_arrColumns[doc.ShownIndex()[c]].Caption();
    EXPECT_EQ(shown, (QStringList{"时分秒", "操作员", "操作模块", "操作内容"}));
    // One row only: the entry of task 8 stays out.
    ASSERT_EQ(doc.Rows().size(), 1);
    // The third cell is compared with itself, which leaves the module's text open. The other three
    // are fixed: the time 20240305081600 is cut down to 08:16:00.
    EXPECT_EQ(doc.Rows()[0].mid(0, 4), (QStringList{"08:16:00", "张三(1)", doc.Rows()[0][2], "工资表"}));
    // The fifth parameter takes the chosen task number as text. The test with the damaged log
    // fills the same list by hand, again with "7" in that place.
    EXPECT_EQ(type.m_arrParams.value(4), "7");
    QStringList used;
    for (const CQkFormHeadNote& note : doc.Template().m_arrNotes)
        if (note.bIsUse)
            used << note.sNote;
    // The comparison depends on order too, so moving a note within the template fails here.
    EXPECT_EQ(used, (QStringList{"任务号", "线程号", "机器名", "用户名", "页码", "套打页码", "操作时间",
                                 "主管名", "制表员前导", "操作员(制表)"}));

    CQkLogView view;
    view.setDocument(&doc);
    const struct
    {
        const char* note;
        const char* text;
    } cases[] = {
        {"线程号", "1234"}, {"任务号", "7"}, {"机器名", "甲机"}, {"操作时间", "2024年03月05日08:15:00至 ?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // A fresh note for each case, because ResolveNoteText writes its result into sWords of the
        // note it is given.
        CQkFormHeadNote note;
        note.Set(0, 0, 0, 1, 0, c.note, "系统生成");
        view.ResolveNoteText(note);
        EXPECT_EQ(note.sWords, c.text);
    }
}

// The log's two head lines come from its task, page numbers stay out, and
// with no totals rows the foot line follows the last entry. A statement
// logged over two lines stays one cell of the workbook.
TEST_F(QkLogDocTest, ExportsTheTasksEntriesUnderItsNotes)
{
    // One minute after the first entry, so it lands in the row below it. The line break and the
    // tab in the text are what the exports have to cope with.
    CQkLogTask::InsertEntry(7, "张三(1)", "20240305081700", 13, "select 1\nfrom\tgzVal",
                            app.GetLogDatabase());
    AnsweredLogDoc doc;
    doc.nAnswer = 7;
    ASSERT_TRUE(doc.BeginOpen(&type, type.m_arrEntries[0], true, false, &db, &paramDb));
    doc.FillData();
    CQkLogView view;
    view.setDocument(&doc);
    view.resize(900, 600);
    view.InitMembers(&db);
    ASSERT_TRUE(view.SaveAsExcel(dir.file("日志.xlsx")));
    XlsxReader x(dir.file("日志.xlsx"));
    ASSERT_TRUE(x.ok());
    const struct
    {
        const char* ref;
        const char* text;
    } cells[] = {{"A1", "操作日志"},
                 {"A2", "任务号：7"},
                 {"D2", "机器名：甲机"},
                 {"A3", "线程号：1234"},
                 {"C3", "2024年03月05日08:15:00至 ?"},
                 {"D3", "用户名：u"},
                 {"A4", "时分秒"},
                 {"D4", "操作内容"},
                 {"A5", "08:16:00"},
                 {"D5", "工资表"},
                 {"A6", "08:17:00"},
                 {"D6", "select 1\nfrom\tgzVal"}};
    for (const auto& c : cells)
        EXPECT_EQ(x.text(c.ref), QString::fromUtf8(c.text)) << c.ref;
    // "@" is the workbook's text format. It keeps a spreadsheet from turning 08:16:00 into a time
    // value.
    EXPECT_EQ(x.style("A5").strNumberFormat, "@");
    // One title line, two lines of notes, one line of captions, two entries and the foot line: 1 +
    // 2 + 1 + 2 + 1 = 7.
    EXPECT_EQ(x.lastRow(), 7);
    EXPECT_TRUE(x.text("D7").startsWith(QStringLiteral("主管："))) << x.text("D7").toStdString();
    for (int r = 1; r <= x.lastRow(); ++r)
        for (const QString& ref : x.row(r))
            EXPECT_FALSE(x.text(ref).contains(QStringLiteral("#pp")) ||
                         x.text(ref).contains(QStringLiteral("第 ")))
                << ref.toStdString();

    ASSERT_TRUE(view.SaveAsText(dir.file("日志.txt")));
    QFile text(dir.file("日志.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The text export begins straight with the first entry, without title, notes or captions.
    // Cells are parted by tabs, rows end in CR LF, and the bytes are GBK, hence the conversion
    // before comparing.
    EXPECT_TRUE(FromGbk(text.readAll())
                    .startsWith(QStringLiteral("08:16:00\t张三(1)\t") + doc.Rows()[0][2] +
                                QStringLiteral("\t工资表\r\n08:17:00\t")));
}

TEST_F(QkLogDocTest, NoDocumentWhileTheLogIsNotInUse)
{
    const QString told = "日志文件 “x_gzd.slg” 无法打开，本次注册期间不记录操作日志！";
    const struct
    {
        const char* name;
        bool bSwitch;
        QString unusable; // what the login said of the log
        QString text;
    } cases[] = {{"switch off", false, QString(), "日志开关未打开！"},
                 {"switch on, the log not opened at login", true, told, told}};
    // Both cases close the log database and differ in the switch and in the text kept from login.
    // With the switch off its own message is told; with it on, the login's text is repeated word
    // for word.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each pass, so the expected list holds the messages of this case alone.
        MessageRecorder messages;
        app.GetLogDatabase()->close();
        app.SetLogOn(c.bSwitch);
        app.SetLogUnusableText(c.unusable);
        AnsweredLogDoc doc;
        doc.nAnswer = 7;
        EXPECT_FALSE(doc.BeginOpen(&type, type.m_arrEntries[0], true, false, &db, &paramDb));
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        // The refusal comes before the query: nobody is asked to choose a task from a log that
        // cannot be read.
        EXPECT_EQ(doc.nAsked, 0);
    }
}

// Once the fault: a log found damaged while it was viewed sent the clerk to
// restore a backup or check the year file, neither of which holds the log.
TEST_F(QkLogDocTest, ADamagedLogIsReportedWithTheLogsOwnRemedy)
{
    Database* pLogDb = app.GetLogDatabase();
    // Fetched while the database is still open, since the path is needed after the close, for the
    // raw write and for opening the file again.
    const QString path = pLogDb->path();
    {
        Transaction trans(*pLogDb);
        // The bulk makes the file grow far beyond the task rows written in SetUp, so that its
        // middle falls among the entries. One transaction around the loop spares a commit for each
        // insert.
        for (int i = 0; i < 3000; ++i)
            CQkLogTask::InsertEntry(7, "张三(1)", "20240305081700", 13, QString(60, u'工'), pLogDb);
        trans.commit();
    }
    // Spoil the later half, as a crash while writing would; the tasks stay
    // readable, the entries do not.
    pLogDb->close();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 half = file.size() / 2;
        ASSERT_TRUE(file.seek(half));
        // Overwrites from the middle to the end and keeps the length: in a file of 1001 bytes,
        // half is 500 and 501 bytes are written.
        file.write(QByteArray(file.size() - half, 'x'));
    }
    // Opening still succeeds. The damage shows only when the entries are read, which is why the
    // cases below expect the error at different points.
    ASSERT_TRUE(OpenDatabase(pLogDb, path));
    const QString expected =
        "读取日志文件 “" + path + "” 失败！\n日志文件已损坏！可将它改名保存，下次注册时将建立新的日志文件。";

    {
        SCOPED_TRACE("reading the entries");
        AnsweredLogDoc doc;
        doc.nAnswer = 7;
        // Succeeds in spite of the damage, because the answered query reads no entries and the
        // task's own row is intact.
        ASSERT_TRUE(doc.BeginOpen(&type, type.m_arrEntries[0], true, false, &db, &paramDb));
        try {
            doc.FillData();
            ADD_FAILURE() << "the entries were read";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), expected);
        }
    }
    {
        SCOPED_TRACE("the query dialog's list of tasks with an operation chosen");
        MessageRecorder messages;
        // The fourth parameter is a chosen operation. To find the tasks that contain it the list
        // has to search the entries, and so it meets the spoiled half.
        type.m_arrParams = {"202403  ", "", "", "13 打开文档", "7"};
        // Should the dialog come up after all, it is closed unanswered; the
        // guard ends the timer with this block, so that it cannot close a
        // later test's dialog.
        QObject guard;
        QTimer::singleShot(0, &guard, [] {
            if (QWidget* pModal = QApplication::activeModalWidget())
                pModal->close();
        });
        // The real document, not the answered one, so that its own query runs. Here the error
        // arrives as a message and a false result, not as an exception.
        CQkLogDoc doc;
        EXPECT_FALSE(doc.BeginOpen(&type, type.m_arrEntries[0], true, false, &db, &paramDb));
        EXPECT_EQ(messages.texts(), QStringList{expected});
    }
}

TEST_F(QkLogDocTest, QueryDialogOpensOneTaskAndSparesTheRunningOne)
{
    LogQuery query;
    query.m_strDate = "202403  ";
    // The second argument is the task selected at the start, the third the running task. Both are
    // 8 here, while a later test passes 7 and 8 and can delete 7.
    CLogQueryDlg dlg(query, 8, 8, app);
    ASSERT_EQ(dlg.list()->GetItemCount(), 2);
    EXPECT_EQ(dlg.SelectedTasks(), QList<int>{8});
    dlg.list()->SelectAll();
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted); // two selected

    MessageRecorder messages;
    // With both tasks selected, 7 is deleted and 8 refused with a single message. The refusal does
    // not stop the rest of the selection.
    dlg.DeleteSelected();
    EXPECT_EQ(messages.texts(), QStringList{"不能删除当前任务！"});
    ASSERT_EQ(dlg.list()->GetItemCount(), 1);
    dlg.list()->SetItemSelected(0, true);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Accepting hands the one selected task to the caller in m_nTask.
    EXPECT_EQ(dlg.m_nTask, 8);
}

// Regression: a remembered operator the log no longer held showed as a blank
// box and still filtered, so that the list of tasks stood empty.
TEST_F(QkLogDocTest, QueryDialogFiltersByWhatItsBoxesShow)
{
    LogQuery query;
    // Year and month with two blanks in place of the day, so both tasks of March 2024 pass the
    // date.
    query.m_strDate = "202403  ";
    query.m_strOperator = "×××(102)";
    query.m_strComputer = "另一台";
    CLogQueryDlg dlg(query, 8, 8, app);
    EXPECT_EQ(dlg.findChild<QComboBox*>("1068")->currentText(), "");
    // The constructor itself clears a remembered value that its box cannot show, so the filter and
    // the boxes agree from the first listing on.
    EXPECT_EQ(dlg.m_query.m_strOperator, "");
    EXPECT_EQ(dlg.m_query.m_strComputer, "");
    EXPECT_EQ(dlg.list()->GetItemCount(), 2);
}

// Regression: task numbers of four digits showed as "2…".
TEST_F(QkLogDocTest, TheTaskNumberColumnHoldsFiveDigitsBesideTheIcon)
{
    CLogTaskList list;
    auto* pTable = qobject_cast<QTableView*>(list.currentView());
    ASSERT_NE(pTable, nullptr);
    // A lower bound: the width of five digits plus one small icon. Margins may make the column
    // wider.
    EXPECT_GE(pTable->columnWidth(0), list.fontMetrics().horizontalAdvance(QStringLiteral("99999")) +
                                          list.style()->pixelMetric(QStyle::PM_SmallIconSize));
}

namespace {
// A registered module with operations of its own.
class LoggingModule : public CQkDataType
{
public:
    LoggingModule()
    {
        // The type number is the module's number in the log. It is shown as "6 工资", and its
        // operations start at 6 * 100.
        m_nType = 6;
        m_strLabel = "工资";
    }
    // Codes and names are parallel lists. Code 1 of module 6 becomes operation 601.
    void GetLogOperations(QList<int>* pCodes, QStringList* pNames) override
    {
        *pCodes += QList<int>{0, 1};
        *pNames += QStringList{"工资项目", "部门职员"};
    }
};

QStringList comboItems(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}
} // namespace

TEST_F(QkLogDocTest, QueryDialogOffersTheModulesAndTheListsCommands)
{
    LoggingModule module;
    app.AddDataType(&module);
    // The application holds a pointer to the local module. Declared after it, the guard runs first
    // at the end of the scope, and also when an ASSERT leaves the test early.
    const auto forget = qScopeGuard([this] { app.ClearDataTypes(); });
    CQkLogTask::InsertEntry(7, "张三(1)", "20240305081700", 601, "部门", app.GetLogDatabase());
    LogQuery query;
    query.m_strDate = "202403";
    // Only task 7 has an entry with code 13; that of task 8 is 12. The dialog therefore starts
    // with one task.
    query.m_strOperation = "13 打开文档";
    CLogQueryDlg dlg(query, 7, 8, app);
    auto* modules = dlg.findChild<QComboBox*>("1070");
    auto* operations = dlg.findChild<QComboBox*>("1069");
    ASSERT_TRUE(modules && operations);
    EXPECT_EQ(comboItems(modules), QStringList({"0 公共事务", "6 工资"}));
    EXPECT_EQ(dlg.list()->GetItemCount(), 1);

    modules->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, so setCurrentIndex alone would
    // not reach the dialog's handler.
    emit modules->activated(1);
    EXPECT_EQ(comboItems(operations), QStringList({"", "600 工资项目", "601 部门职员"}));
    EXPECT_EQ(dlg.m_query.m_strOperation, "") << "an operation of module 0 is cleared";
    ASSERT_EQ(dlg.list()->GetItemCount(), 1);
    EXPECT_EQ(dlg.list()->GetItemText(0, 0), "7") << "only task 7 has entries 600 to 699";

    std::unique_ptr<QMenu> menu(dlg.list()->CreateContextMenu());
    QMap<QString, bool> state;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            state[action->text()] = action->isEnabled();
    // These commands have to be absent from the menu altogether; being disabled would not do.
    for (const char* gone : {"新增(&N)...\tCtrl+N", "修改(&S)...\tCtrl+M", "剪切(&T)\tCtrl+X",
                             "复制(&C)\tCtrl+C", "粘贴(&P)\tCtrl+V"})
        EXPECT_FALSE(state.contains(gone)) << gone;
    EXPECT_TRUE(state.value("打开(&O)...\tCtrl+O")) << "one task selected";
    EXPECT_TRUE(state.value("删除(&R)\tDelete"));

    ASSERT_TRUE(dlg.list()->onCommand(QkCmd::OpenItem));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_nTask, 7);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key goes straight to the view, past any focus. Task 7 is not the running one and is
    // deleted, and task 8 stays hidden by the choice of module 6, so the list ends up empty.
    QApplication::sendEvent(dlg.list()->currentView(), &del);
    EXPECT_EQ(dlg.list()->GetItemCount(), 0);
    EXPECT_EQ(logEntries().filter("11 "), QStringList{"11 清除任务：7"}) << "the Delete key deletes";
    EXPECT_FALSE(dlg.list()->IsCommandEnabled(QkCmd::DeleteItem)) << "an empty list";
}
