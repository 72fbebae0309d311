/*
 * Checks what a form view writes to a workbook or a text file, what it imports again, and how
 * export rights, failures and the log are handled. The tests give an ExportDoc its columns and
 * notes, call open to build the template and put in the rows, then attach to hang the document on
 * an ExportView. Columns and notes have to be set before open, which takes them over; rows and
 * column widths may still be replaced after attach, since the export reads them when it runs. The
 * written files are read back from the test directory.
 */
#include "FormsFixture.h"

#include "QkDocTestPeer.h"
#include "forms/QkDoc.h"
#include "forms/QkDocType.h"
#include "forms/ui/ForthView.h"
#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"

#include "support/FileSizeLimit.h"
#include "support/FileMode.h"
#include "support/XlsxReader.h"

#include "common/QkRegistry.h"
#include "forms/TextTable.h"
#include "platform/CommandIds.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

namespace {
// A document of the columns the test names, each 10 characters wide.
class ExportDoc : public CQkDoc
{
public:
    void InitTemplateHeader(CQkFormTemplate* t) override
    {
        // The name is used twice: as the title in cell A1 and as the file name that the save
        // dialog proposes.
        t->sFna = "往来明细";
        t->nTopNum = 1;
        t->nOpen = 1;
    }
    void CreateDefaultColumns(CQkFormTemplate* t) override
    {
        for (const auto& [text, less] : columns) {
            CQkFormColumn column;
            column.Set(100, 1010, less, 2, text);
            t->m_arrColumns.append(column);
        }
        CQkDoc::CreateDefaultColumns(t);
    }
    void CreateDefaultNotes(CQkFormTemplate* t) override { t->m_arrNotes = notes; }
    bool IsReadOnly() override { return false; }

    // The number beside the text is the count of decimals: 2 gives 金额 the format #,##0.00. 代码 is
    // declared as a number too, but its body cells are exported as text.
    QList<QPair<QString, int>> columns{{"编号/STRING/LEFT", 0},
                                       {"金额/NUMBER/RIGHT", 2},
                                       {"代码/NUMBER 1 13/RIGHT", 0},
                                       {"备注/STRING/LEFT", 0}};
    QList<CQkFormHeadNote> notes;
};

class ExportView : public CForthView
{
public:
    int nFoot = 1;
    void InitLayout() override
    {
        // Set before the base lays out the form, which works from it. With 1 the sheet has a
        // totals row, with 0 it has none.
        m_layout.m_nFormFootRows = nFoot;
        CForthView::InitLayout();
    }
};

// The operator's export right, as the test sets it.
class ExportApp : public CQkApp
{
public:
    bool bExport = true;
    bool CanExportDocuments() const override { return bExport; }
};

CQkFormHeadNote note(int bFoot, int nRow, int nPos, const QString& text)
{
    CQkFormHeadNote n;
    // The position is a percentage of the sheet's width. It is also part of the prompt, so notes
    // at different positions have different prompts.
    n.Set(bFoot, nRow, nPos, 1, 0, "注" + QString::number(nPos), text);
    return n;
}

CQkFormTopWord block(int nCol1, int nRow1, int nCol2, int nRow2, const QString& words)
{
    CQkFormTopWord b;
    b.Set(nCol1, nRow1, nCol2, nRow2, words);
    return b;
}
} // namespace

class FormExportTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        ASSERT_TRUE(CreateDatabase(&paramDb, dir.file("vodi.pst")));
        // The table is created but left without rows.
        paramDb.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        type.m_nModule = 6;
        type.AddEntry(0, "往来明细", "", false, "0601", 130, false);
    }

    void open(ExportDoc& doc, const QList<QStringList>& rows)
    {
        ASSERT_TRUE(doc.BeginOpen(&type, type.m_arrEntries[0], false, false, &db, &paramDb));
        doc.FillData();
        // Whatever FillData brought in is dropped, so that the document holds exactly the rows the
        // test names.
        CQkDocTestPeer::Rows(doc).clear();
        CQkDocTestPeer::RowMarks(doc).clear();
        for (const QStringList& row : rows) {
            CQkDocTestPeer::Rows(doc).append(row);
            // Rows and marks run in parallel: one string for each row, with one 0 for each shown
            // column.
            CQkDocTestPeer::RowMarks(doc).append(QString(doc.ShownCols(), u'0'));
        }
    }

    void attach(ExportView& view, ExportDoc& doc)
    {
        view.setDocument(&doc);
        view.resize(900, 600);
        view.InitMembers(&db);
    }

    Database paramDb;
    CQkDocType type{170, false};
};

TEST_F(FormExportTest, ExcelSheetIsLaidOutLikeThePrintout)
{
    ExportDoc doc;
    // With four equal columns the last one starts at 75 per cent, so the notes at 80 and 86 go to
    // D8. Those at 0 and 10 share the cell merged from A8 to C8.
    doc.notes = {note(1, 0, 0, "甲"), note(1, 0, 10, "乙"), note(1, 0, 80, "制表："),
                 note(1, 0, 86, "员工甲")};
    open(doc, {{"0001", "1234.5", "12", "x"}, {"0002", "", "", ""}, {"0003", "0", "", ""}});
    CQkDocTestPeer::Template(doc).nTopNum = 2;
    // The title takes row 1, so header row 1 is sheet row 2 and the block from 1,1 to 3,2 becomes
    // A2:C3. The backslash inside its words does not reach the sheet, where A2 reads 合并.
    CQkDocTestPeer::Template(doc).m_arrTopWords = {block(1, 1, 3, 2, "合\\并"), block(4, 1, 4, 1, "单"),
                                                   block(4, 2, 4, 2, "格")};
    ExportView view;
    attach(view, doc);
    MessageRecorder messages;
    ASSERT_TRUE(view.SaveAsExcel(dir.file("a.xlsx")));
    EXPECT_TRUE(messages.texts().isEmpty());

    XlsxReader x(dir.file("a.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.text("A1"), "往来明细");
    // Header rows 2 and 3 (no head notes), body rows 4 to 6, totals row 7, foot row 8.
    EXPECT_EQ(x.text("A2"), "合并");
    EXPECT_EQ(x.text("D3"), "格");
    // Blocks of a single cell, such as 单 and 格, add no merge.
    EXPECT_EQ(x.merges(), (QStringList{"A1:D1", "A2:C3", "A8:C8"}));

    EXPECT_EQ(x.text("A4"), "0001");
    EXPECT_EQ(x.cell("A4").strKind, "s");
    EXPECT_EQ(x.style("A4").strNumberFormat, "@");
    EXPECT_EQ(x.cell("B4").strKind, "n");
    EXPECT_EQ(x.text("B4"), "1234.5");
    EXPECT_EQ(x.style("B4").strNumberFormat, "#,##0.00");
    EXPECT_EQ(x.style("B4").strHAlign, "right");
    // An empty kind means a cell without a value: an empty number is not written as zero.
    EXPECT_EQ(x.cell("B5").strKind, "");
    EXPECT_EQ(x.cell("B6").strKind, ""); // zero is left empty
    EXPECT_EQ(x.cell("C4").strKind, "s");
    EXPECT_EQ(x.style("C4").strNumberFormat, "@");

    EXPECT_EQ(x.text("A7"), "合计");
    EXPECT_EQ(x.cell("B7").strKind, "n");
    // The sum of 1234.5, an empty cell and 0. 代码 is not added up, so C7 below has a number format
    // but no value although C4 holds 12.
    EXPECT_EQ(x.text("B7"), "1234.5");
    EXPECT_EQ(x.style("B7").strNumberFormat, "#,##0.00");
    EXPECT_EQ(x.style("C7").strNumberFormat, "#,##0");
    EXPECT_EQ(x.cell("C7").strKind, "");

    // The table has a thick outline and thin inner lines. The totals row belongs to the table, so
    // the bottom edge is at D7 and not at the last body row.
    EXPECT_EQ(x.style("A2").strTop, "thick");
    EXPECT_EQ(x.style("A2").strLeft, "thick");
    EXPECT_EQ(x.style("B5").strLeft, "thin");
    EXPECT_EQ(x.style("D7").strRight, "thick");
    EXPECT_EQ(x.style("D7").strBottom, "thick");

    EXPECT_EQ(x.text("A8"), "甲    乙");
    EXPECT_EQ(x.style("A8").strHAlign, "left");
    EXPECT_EQ(x.text("D8"), "制表：员工甲");
    EXPECT_EQ(x.style("D8").strHAlign, "right");
}

TEST_F(FormExportTest, HeadNotesMoveTheHeaderAndWidthsStayInExcelsRange)
{
    ExportDoc doc;
    // Two rows of head notes take sheet rows 2 and 3, which moves the header to row 4 and the body
    // to row 5.
    doc.notes = {note(0, 0, 0, "单位：甲"), note(0, 1, 90, "第一期")};
    open(doc, {{"0001", "1", "", ""}});
    CQkDocTestPeer::Template(doc).m_arrTopWords = {block(1, 1, 1, 1, "编号"), block(2, 1, 2, 1, "金额")};
    ExportView view;
    view.nFoot = 0;
    attach(view, doc);
    // Two widths are out of range: 2 is raised to 4 and 150 cut to 99. The sum is then 123, and 90
    // per cent of it is 110.7, between the end of the second column at 103 and that of the third
    // at 113.
    view.m_pageSet.m_arrWidths = {2, 150, 10, 10};
    ASSERT_TRUE(view.SaveAsExcel(dir.file("b.xlsx")));

    XlsxReader x(dir.file("b.xlsx"));
    EXPECT_EQ(x.text("A2"), "单位：甲");
    // Widths 4, 99, 10, 10: 90 per cent falls in the third column, merged to the last.
    EXPECT_EQ(x.text("C3"), "第一期");
    EXPECT_EQ(x.style("C3").strHAlign, "left");
    EXPECT_EQ(x.text("A4"), "编号");
    EXPECT_EQ(x.text("A5"), "0001");
    EXPECT_EQ(x.lastRow(), 5); // no totals row
    EXPECT_EQ(x.merges(), (QStringList{"A1:D1", "A2:D2", "C3:D3"}));
    EXPECT_NEAR(x.columnWidth(0), 4, 1);
    EXPECT_NEAR(x.columnWidth(1), 99, 1);
}

TEST_F(FormExportTest, TextExportWritesRowsWithoutATrailingBreak)
{
    ExportView view;
    ExportDoc doc;
    const struct
    {
        const char* name;
        QList<QStringList> rows;
        QByteArray expected;
    } cases[] = {
        {"one row", {{"0001", "1", "", "甲"}}, "0001\t1\t\t\xbc\xd7"},
        {"no rows", {}, ""},
        {"two rows", {{"a", "1", "", ""}, {"b", "2", "", ""}}, "a\t1\t\t\r\nb\t2\t\t"},
    };
    open(doc, {});
    attach(view, doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The view stays attached while the rows change, and the same file is overwritten, so
        // nothing of a longer earlier export may remain.
        CQkDocTestPeer::Rows(doc) = c.rows;
        ASSERT_TRUE(view.SaveAsText(dir.file("t.txt")));
        QFile f(dir.file("t.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.expected);
    }
    // Regression: the text export was made 0644, every other export 0600.
    EXPECT_EQ(FileMode(dir.file("t.txt")), 0600);
}

TEST_F(FormExportTest, FailedExportShowsItAndKeepsTheOldFile)
{
    ExportDoc doc;
    open(doc, {{"a", "1", "", ""}});
    ExportView view;
    attach(view, doc);
    MessageRecorder messages;
    // The directory does not exist, so the file cannot be created.
    EXPECT_FALSE(view.SaveAsText(dir.file("missing/t.txt")));
    EXPECT_TRUE(messages.last().startsWith("文件“" + dir.file("missing/t.txt") + "”写入失败！"));

    // A full medium: the message gives the write's own reason, not that the
    // program cancelled it, and the old file stays.
    QFile oldText(dir.file("old.txt"));
    ASSERT_TRUE(oldText.open(QIODevice::WriteOnly));
    oldText.write("old");
    oldText.close();
    // 20 characters, three tabs and a break make 25 bytes, so 400 rows come to nearly 10000 bytes,
    // well over the limit of 4096 set below.
    CQkDocTestPeer::Rows(doc) = QList<QStringList>(400, QStringList{QString(20, u'x'), "", "", ""});
    {
        // The limit lasts for this block; the writes after it are not held back.
        FileSizeLimit full(4096);
        EXPECT_FALSE(view.SaveAsText(dir.file("old.txt")));
    }
    EXPECT_FALSE(messages.last().contains("cancel", Qt::CaseInsensitive)) << messages.last().toStdString();
    EXPECT_FALSE(messages.last().contains("取消")) << messages.last().toStdString();
    EXPECT_EQ(QFileInfo(dir.file("old.txt")).size(), 3);

    QFile old(dir.file("old.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // An Excel cell holds at most 32767 characters, so 40000 cannot be exported. The old file of 3
    // bytes must survive this failure too.
    CQkDocTestPeer::Rows(doc) = {{QString(40000, u'x'), "", "", ""}};
    EXPECT_FALSE(view.SaveAsExcel(dir.file("old.xlsx")));
    EXPECT_TRUE(messages.last().startsWith("文件“" + dir.file("old.xlsx") + "”写入失败！"));
    EXPECT_EQ(QFileInfo(dir.file("old.xlsx")).size(), 3);
}

TEST_F(FormExportTest, ImportFillsWhatFitsAndRoundTripsTheExport)
{
    ExportDoc doc;
    doc.columns = {{"数一/NUMBER/RIGHT", 0}, {"数二/NUMBER/RIGHT", 0}};
    open(doc, {});
    ExportView view;
    view.nFoot = 0;
    attach(view, doc);
    // Importing starts at the current cell, here the first one.
    view.SetCurrentCell(0, 0, 0, FormRegion::Text);
    // abc does not fit a number column, so that cell stays empty while the rest is taken over. The
    // break at the end adds no third row.
    ASSERT_TRUE(view.ImportTextRows(TextTable::Parse("1\tabc\n2\t3\n")));
    ASSERT_GE(doc.Rows().size(), 2);
    EXPECT_EQ(doc.Rows()[0].mid(0, 2), (QStringList{"1", ""}));
    EXPECT_EQ(doc.Rows()[1].mid(0, 2), (QStringList{"2", "3"}));
    EXPECT_TRUE(view.IsModified());
    // An empty text has no rows, and the import reports that nothing was filled in.
    EXPECT_FALSE(view.ImportTextRows(TextTable::Parse("")));

    ExportDoc again;
    again.columns = doc.columns;
    open(again, {});
    CQkDocTestPeer::Rows(doc) = {{"1", "2"}, {"3", "4"}, {"5", "6"}};
    ASSERT_TRUE(view.SaveAsText(dir.file("r.txt")));
    QFile f(dir.file("r.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ExportView other;
    other.nFoot = 0;
    attach(other, again);
    // Counted after attach, so that rows already there are included. The import adds its three
    // rows in front, which is why index 2 holds the third.
    const int nBefore = int(again.Rows().size());
    ASSERT_TRUE(other.ImportTextRows(TextTable::Parse(f.readAll())));
    EXPECT_EQ(int(again.Rows().size()), nBefore + 3);
    EXPECT_EQ(again.Rows()[2].mid(0, 2), (QStringList{"5", "6"}));
}

TEST_F(FormExportTest, SaveAsFollowsTheExportRightAndLogsACompleteExport)
{
    ExportDoc doc;
    open(doc, {{"a", "1", "", ""}});
    ExportView view;
    attach(view, doc);
    ExportApp exportApp;
    // The view asks this object for the export right, so the command's state follows bExport
    // without a new view.
    view.m_pApp = &exportApp;
    exportApp.bExport = false;
    EXPECT_FALSE(RouteUpdate({&view}, Cmd::FileSaveAs).enabled);
    exportApp.bExport = true;
    EXPECT_TRUE(RouteUpdate({&view}, Cmd::FileSaveAs).enabled);

    ASSERT_TRUE(CreateDatabase(exportApp.GetLogDatabase(), dir.file("2024_gzd.slg")));
    CQkLogTask::CreateLogTables(exportApp.GetLogDatabase());
    // Directory and type are read back as the dialog's defaults, so accepting it unchanged writes
    // 往来明细.xlsx into the test directory.
    CQkRegistry().WriteString(SettingsRoot::CurrentUser, exportApp.ProgramSettingsKey(), "SaveAsDir",
                              dir.path());
    CQkRegistry().WriteString(SettingsRoot::CurrentUser, exportApp.ProgramSettingsKey(), "SaveAsType", "1");
    // Queued before OnFileSaveAs, which blocks in the dialog until the timer accepts it.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->accept();
    });
    view.OnFileSaveAs();
    const QString path = dir.file("往来明细.xlsx");
    EXPECT_EQ(XlsxReader(path).text("A1"), "往来明细");
    Statement stmt = exportApp.GetLogDatabase()->prepare("Select nTaskID,RTrim(sNote) From QkLog");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.longValue(0), 29);
    EXPECT_EQ(stmt.textValue(1), "“往来明细”导出：“" + path + "”");

    // An export that fails is in the audit trail too.
    ASSERT_TRUE(QFile::remove(path));
    MessageRecorder messages;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->accept();
    });
    // The fault hits the rename, which puts the finished file under its own name. It is cleared
    // right after the call so that no later rename fails.
    FaultHook::FailNextRename();
    view.OnFileSaveAs();
    FaultHook::Clear();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(messages.texts().isEmpty()) << "the failure is told";
    // One entry from the export that succeeded and one from the one that failed.
    EXPECT_EQ(QueryScalarInt(exportApp.GetLogDatabase(), "Select Count(*) From QkLog Where nTaskID=29"), 2);
}

TEST_F(FormExportTest, FindProposesTheSelectedPartOfTheCurrentCell)
{
    ExportDoc doc;
    open(doc, {{QStringLiteral("甲乙丙"), "1", "", ""}});
    ExportView view;
    attach(view, doc);
    // Positions count GBK bytes, so 2 is just behind 甲. With nothing selected, the whole cell is
    // proposed.
    view.SetCurrentCell(0, 0, 2, FormRegion::Text);
    EXPECT_EQ(view.SelectedText(), QStringLiteral("甲乙丙"));
    // With Shift held, the move extends a selection from the old position, 2 to 6, instead of just
    // placing the cursor. Three characters of two bytes end at 6.
    view.m_edit.SetShiftHeld(true);
    view.SetCurrentCell(0, 0, 6, FormRegion::Text); // GBK bytes: from 乙 to the end
    view.m_edit.SetShiftHeld(false);
    EXPECT_EQ(view.SelectedText(), QStringLiteral("乙丙"));
}
