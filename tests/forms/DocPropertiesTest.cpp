/*
 * Drives CDocProperties, which checks and stores the edits of a properties sheet, against a form
 * database and a separate parameter database. Tests open a PropsDoc so that a template is stored,
 * build a sheet whose m_tmplEdit starts equal to m_tmplOld, change m_tmplEdit directly and call
 * OnOK with the header row count as text. The outcome is read from the returned Result, the
 * recorded messages, the vetoes the document was asked and the stored rows. Comparing dump() from
 * before and after shows whether a refused or failed save left the tables as they were.
 */
#include "FormsFixture.h"

#include "common/SysCsTabRow.h"
#include "forms/DocProperties.h"
#include "forms/QkDoc.h"
#include "forms/QkDocType.h"
#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"

#include <climits>

namespace {
// A document of three shown columns, two header rows and six single-cell
// blocks by default; it records the vetoes it is asked and refuses the one
// named in refuse ("what index").
class PropsDoc : public CQkDoc
{
public:
    void InitTemplateHeader(CQkFormTemplate* t) override
    {
        t->sFna = "工资表";
        // Tests that start from this default template pass "2" to OnOK, which leaves the count
        // unchanged; those that start from storeTemplate pass "1".
        t->nTopNum = 2;
        t->nOpen = 1;
    }
    void CreateDefaultColumns(CQkFormTemplate* t) override
    {
        // Heading, input type and alignment are packed into one text with slashes; the third
        // column carries three parts more. Its heading 实发 is how the message about an overlong
        // column names it.
        for (const char* text :
             {"姓名/MDBSTRING/LEFT", "基本工资/NUMBER/RIGHT", "实发/NUMBER/RIGHT/12/0/#c2"}) {
            CQkFormColumn column;
            column.Set(100, 1010, 0, 2, text);
            t->m_arrColumns.append(column);
        }
    }
    void BuildDefaultTopWords(CQkFormTemplate* t) override
    {
        t->m_arrTopWords.clear();
        // Columns run in the outer loop, so the list is 块11, 块12, 块21 and so on: index 1 is column
        // 1, row 2, and index 2 is column 2, row 1. The header cell cases pick blocks by these
        // indexes.
        for (int nCol = 1; nCol <= 3; ++nCol)
            for (int nRow = 1; nRow <= 2; ++nRow) {
                CQkFormTopWord block;
                block.Set(nCol, nRow, nCol, nRow, QString("块%1%2").arg(nCol).arg(nRow));
                t->m_arrTopWords.append(block);
            }
    }
    void CreateDefaultNotes(CQkFormTemplate* t) override
    {
        CQkFormHeadNote note;
        note.Set(0, 0, 1010, 1, 1, "单位", "系统生成");
        t->m_arrNotes = {note};
    }
    bool CanChangeTemplate(int nPhase, int nWhat, int nIndex, CQkFormTemplate*, CQkFormTemplate*) override
    {
        const QString asked = QString("%1 %2").arg(nWhat).arg(nIndex);
        // Recorded before the decision, so the refused question is still in the list, as its last
        // entry.
        vetoes.append(asked);
        // A question of any phase but 1 is refused whatever refuse holds, so a save that asked in
        // another phase would not close the sheet.
        return nPhase == 1 && asked != refuse;
    }

    QStringList vetoes;
    QString refuse;
};
} // namespace

// Adds a parameter database and a document type 170 with two entries, form numbers 0 and 4.
// prepare() takes the entry's position, not its form number: prepare(doc, 1) opens form 4.
class DocPropertiesTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        ASSERT_TRUE(CreateDatabase(&paramDb, dir.file("vodi.pst")));
        // The parameters live in a database of their own, outside the form database's writes.
        // Dropping this table is how one test makes their move fail after the template is stored.
        paramDb.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        type.AddEntry(0, "工资表", "", false, "0601", 130, false);
        type.AddEntry(4, "工资表(四)", "", false, "0601", 130, true);
    }

    // Prepares the document of entry nEntry as for the properties sheet; its
    // template is stored then.
    void prepare(PropsDoc& doc, int nEntry = 0)
    {
        ASSERT_TRUE(doc.BeginOpen(&type, type.m_arrEntries[nEntry], true, true, &db, &paramDb));
    }

    // Every row of the template and page-settings tables.
    QStringList dump()
    {
        QStringList rows;
        for (const char* table : {"QkFormList", "QkFormFormula", "QkFormTopWord", "QkFormHeadNote",
                                  "QKPAGESET", "QKFONT", "FIELDWIDTH"}) {
            // Sorting by the first three columns lets two dumps be compared as lists, and the
            // table name in front of each row tells which table differs. The parameter table is in
            // the other database and is not covered.
            Statement stmt = db.prepare(QString("Select * From %1 Order By 1,2,3").arg(table));
            while (stmt.step()) {
                QStringList values{table};
                for (int i = 0; i < stmt.columnCount(); ++i)
                    values.append(stmt.textValue(i));
                rows.append(values.join('|'));
            }
        }
        return rows;
    }

    int pageRows(int nForm)
    {
        // Page settings are keyed by the document type and the form number written as text, spread
        // over three tables; the sum tells whether they followed a template to its new number.
        const QString key = QString::number(nForm);
        return count("Select Count(*) From QKPAGESET Where nFlag=170 And SFIELDMODE=?", {key}) +
               count("Select Count(*) From QKFONT Where nFlag=170 And SFIELDMODE=?", {key}) +
               count("Select Count(*) From FIELDWIDTH Where NFLAG=170 And SFIELDMODE=?", {key});
    }

    Database paramDb;
    CQkDocType type{170, true};
    MessageRecorder messages;
};

TEST_F(DocPropertiesTest, AnUnchangedSheetWritesNothing)
{
    PropsDoc doc;
    prepare(doc);
    // Taken after prepare(), because opening the document already stores its template and an
    // earlier dump would differ.
    const QStringList before = dump();
    CDocProperties props(&doc);
    EXPECT_EQ(props.m_tmplEdit, props.m_tmplOld);
    EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::Close);
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(doc.vetoes.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// One sheet goes through each refusal in turn and is then saved, so a refusal must leave the
// edited template usable for the next OnOK.
TEST_F(DocPropertiesTest, TitleAndHeaderRowsAreCheckedAndTheTitleLosesTrailingBlanks)
{
    PropsDoc doc;
    prepare(doc);
    const QStringList before = dump();
    CDocProperties props(&doc);
    props.m_tmplEdit.sFna = "   ";
    EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::StayTitle);
    EXPECT_EQ(messages.last(), "标题名称不能为空，返回修改。");
    props.m_tmplEdit.sFna = "月工资表  ";
    // The blocks use row 2: the header cannot lose it.
    EXPECT_EQ(props.MinTopNum(), 2);
    // The blocks reach row 2, so 1 is too few; 11 is too many, and the empty text gives no usable
    // count.
    for (const char* rows : {"1", "11", ""}) {
        EXPECT_EQ(props.OnOK(rows), CDocProperties::Result::StayTopNum) << rows;
        EXPECT_EQ(messages.last(), "栏头行数不合适，返回修改。");
    }
    EXPECT_EQ(dump(), before);

    EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::CloseRefresh);
    // Each entry reads "what index". The save asks -1 first and then one question for each kind of
    // change: 3 for the title here, 0 for columns, 2 for notes and 5 for the number in the other
    // tests.
    EXPECT_EQ(doc.vetoes, QStringList({"-1 0", "3 0"}));
    CQkFormTemplate stored;
    stored.SetKey(&db, 170, 0);
    ASSERT_EQ(stored.Load(), 1);
    EXPECT_EQ(stored.sFna, "月工资表");
    // The blocks were not edited, so the rewritten template must hold the same ones.
    EXPECT_EQ(stored.m_arrTopWords, props.m_tmplOld.m_arrTopWords);
}

TEST_F(DocPropertiesTest, ChangingAColumnRewritesTheTemplateAndKeepsItsPageSettings)
{
    PropsDoc doc;
    prepare(doc);
    CQkPageSet set;
    // Widths unlike the defaults are saved first, so reloading them at the end proves that the old
    // settings survived and were not merely created again.
    set.m_arrWidths = {8, 12, 10};
    ASSERT_TRUE(set.Save(&db, 170, "0"));
    const int nPageRows = pageRows(0);
    CDocProperties props(&doc);
    props.m_tmplEdit.m_arrColumns[1].nFact = 1212;
    // A changed column gives plain Close; a changed title or number gives CloseRefresh.
    EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::Close);
    // Index 1 is the position of the edited column.
    EXPECT_EQ(doc.vetoes, QStringList({"-1 0", "0 1"}));
    CQkFormTemplate stored;
    stored.SetKey(&db, 170, 0);
    stored.Load();
    EXPECT_EQ(stored.m_arrColumns[1].nFact, 1212);
    EXPECT_EQ(pageRows(0), nPageRows);
    CQkPageSet reloaded;
    reloaded.Load(&db, 170, "0", nullptr);
    EXPECT_EQ(reloaded.m_arrWidths, set.m_arrWidths);
}

TEST_F(DocPropertiesTest, RenumberingMovesPageSettingsAndParametersWithTheTemplate)
{
    storeTemplate(170, 4, "工资表(四)");
    const QStringList kept{"01", "0604"};
    // Parameters are filed under the form number too, so they have to move from 4 to 9 along with
    // the template and its page settings.
    CSysCsTabRow().ReplaceList(CS_DOC_PARAMS, 170, 4, &kept, &paramDb);
    PropsDoc doc;
    prepare(doc, 1);
    const int nPageRows = pageRows(4);
    // Without page rows at the start, the comparison after the move would pass as 0 equal to 0.
    ASSERT_GT(nPageRows, 0);
    CDocProperties props(&doc);
    props.m_tmplEdit.nForm = 9;
    EXPECT_EQ(props.OnOK("1"), CDocProperties::Result::CloseRefresh);
    EXPECT_EQ(doc.vetoes, QStringList({"-1 0", "5 0"}));
    EXPECT_FALSE(CQkFormTemplate::IsStored(&db, 170, 4));
    EXPECT_TRUE(CQkFormTemplate::IsStored(&db, 170, 9));
    // Together with the next check this tells a move from a copy: nothing stays under 4 and the
    // whole count arrives under 9.
    EXPECT_EQ(pageRows(4), 0);
    EXPECT_EQ(pageRows(9), nPageRows);
    QStringList params;
    CSysCsTabRow().ReadList(CS_DOC_PARAMS, 170, 9, &params, &paramDb);
    EXPECT_EQ(params, kept);
}

TEST_F(DocPropertiesTest, ANumberInUseIsRefused)
{
    storeTemplate(170, 4, "工资表(四)");
    storeTemplate(170, 6, "工资表(六)");
    PropsDoc doc;
    prepare(doc, 1);
    const QStringList before = dump();
    // 6 is stored; 0 is an entry whose template was never stored; 2 is one
    // the built-in entry's documents choose as they open (a salary format's).
    type.m_arrEntries[0].m_nForm = 7;
    type.m_nChosenForms = 3;
    // Three ways of being taken: 6 has a stored template, 7 is now the number of entry 0 with
    // nothing stored under it, and 2 is neither stored nor an entry but is claimed through
    // m_nChosenForms.
    for (int nTaken : {6, 7, 2}) {
        // A new sheet for each number starts again from the document's own template, so no earlier
        // attempt carries over.
        CDocProperties props(&doc);
        props.m_tmplEdit.nForm = nTaken;
        EXPECT_EQ(props.OnOK("1"), CDocProperties::Result::StayNumber) << nTaken;
        EXPECT_EQ(messages.last(), "文档模板的序号已被使用，返回修改！");
        EXPECT_EQ(messages.flags().last(), unsigned(Msg::IconError));
    }
    EXPECT_EQ(dump(), before);
}

namespace {
void addBlock(QList<CQkFormTopWord>& blocks, int nCol1, int nRow1, int nCol2, int nRow2)
{
    CQkFormTopWord block;
    block.Set(nCol1, nRow1, nCol2, nRow2, "块");
    blocks.append(block);
}
} // namespace

// CheckHeaderCells returns true when the blocks cover each header cell exactly once; otherwise it
// returns false and puts the question for the user into msg.
TEST_F(DocPropertiesTest, HeaderCellsMustCoverTheHeaderOnce)
{
    PropsDoc doc;
    prepare(doc);
    CDocProperties props(&doc);
    QString msg;
    EXPECT_TRUE(props.CheckHeaderCells(msg));

    struct Case
    {
        const char* name;
        std::function<void(QList<CQkFormTopWord>&)> change;
        const char* message;
    };
    // Stretching b[0] to column 2 makes it share cell (2,1) with b[2]. Raising nRow1 of b[1] to 3
    // puts its upper left corner (1,3) below its lower right corner (1,2). The two added blocks
    // lie outside the header of three columns and two rows, so they overlap none of the six, and
    // the answer is still that the header is incomplete.
    const Case cases[] = {
        {"missing cell", [](auto& b) { b.removeLast(); }, "警告：栏头单元块未定义完备！ 存盘吗？"},
        {"overlap", [](auto& b) { b[0].nCol2 = 2; }, "警告：栏头单元格定义存在重复矩形块！！ 存盘吗？"},
        {"inverted", [](auto& b) { b[1].nRow1 = 3; },
         "警告：栏头单元格定义存在不合适的矩形块\n左上角(1,3)，右下角(1,2)！！\n存盘吗？"},
        // Pasted or loaded blocks of any size answer at once.
        {"a block of billions of cells", [](auto& b) { addBlock(b, 1, 3, INT_MAX, INT_MAX); },
         "警告：栏头单元块未定义完备！ 存盘吗？"},
        {"a block at the last column", [](auto& b) { addBlock(b, INT_MAX, 1, INT_MAX, 1); },
         "警告：栏头单元块未定义完备！ 存盘吗？"},
        {"one block over all",
         [](auto& b) {
             // One block from (1,1) to (3,2) covers all six cells alone; the null message marks
             // the case as accepted.
             b = {b[0]};
             b[0].Set(1, 1, 3, 2, "全部");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDocProperties changed(&doc);
        c.change(changed.m_tmplEdit.m_arrTopWords);
        EXPECT_EQ(changed.CheckHeaderCells(msg), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(msg, QString(c.message));
        }
    }

    // No keeps the sheet open and writes nothing; Yes stores anyway.
    const QStringList before = dump();
    // Leaves five of six blocks. The edit stays in the sheet after No, so the second OnOK puts the
    // same question again and Yes stores the five.
    props.m_tmplEdit.m_arrTopWords.removeLast();
    messages.answer({Msg::IdNo});
    EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::Stay);
    EXPECT_EQ(dump(), before);
    messages.answer({Msg::IdYes});
    EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::Close);
    CQkFormTemplate stored;
    stored.SetKey(&db, 170, 0);
    EXPECT_EQ(stored.LoadTopWords(), 5);
}

// Regression: an overlong text once left the template deleted and half
// rewritten.
TEST_F(DocPropertiesTest, TextsTooLongForTheirColumnsAreRefusedBeforeAnythingIsWritten)
{
    PropsDoc doc;
    prepare(doc);
    const QStringList before = dump();
    struct Case
    {
        const char* name;
        std::function<void(CQkFormTemplate&)> change;
        const char* message;
    };
    // Lengths count bytes, two for a Chinese character: the prompt of 11 characters makes 22
    // against a limit of 20, and the text of 101 makes 202 against 200. The 200 letters of the
    // name would just fit; the page-sum mark takes them over.
    const Case cases[] = {
        {"name with the page-sum TAB",
         [](auto& t) {
             t.sFna = QString(200, 'A');
             t.m_bPageSum = true;
         },
         "标题名称（含单页求和标记）超过200个字节，返回修改。"},
        {"column text", [](auto& t) { t.m_arrColumns[2].sFormula += QString(190, 'x'); },
         "第3栏“实发”的栏定义超过200个字节，返回修改。"},
        {"block caption", [](auto& t) { t.m_arrTopWords[0].sWords = QString(51, u'栏'); }, nullptr},
        {"note prompt", [](auto& t) { t.m_arrNotes[0].sNote = "单位名称及其所属部门名"; },
         "字域提示“单位名称及其所属部门名”超过20个字节，返回修改。"},
        {"note text", [](auto& t) { t.m_arrNotes[0].sWords = QString(101, u'字'); },
         "字域“单位”的显示内容超过200个字节，返回修改。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDocProperties props(&doc);
        c.change(props.m_tmplEdit);
        // Asks for a new number as well, so a refusal that came only after writing had begun would
        // show as moved rows in dump().
        props.m_tmplEdit.nForm = 3;
        EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::Stay);
        if (c.message) {
            EXPECT_EQ(messages.last(), QString(c.message));
        } else {
            EXPECT_TRUE(messages.last().startsWith("栏头单元块“")) << messages.last().toStdString();
        }
        EXPECT_EQ(dump(), before);
        // The list is never cleared between cases, so its being empty proves that lengths are
        // checked before the document is asked.
        EXPECT_TRUE(doc.vetoes.isEmpty());
    }
}

TEST_F(DocPropertiesTest, AFailingWriteLeavesTemplateAndPageSettingsAsTheyWere)
{
    storeTemplate(170, 4, "工资表(四)");
    PropsDoc doc;
    prepare(doc, 1);
    const QStringList before = dump();
    // Each run fails one statement later: the renumbering, the deletion, the
    // inserts and the page settings all roll back.
    for (int nAfter = 0; nAfter < 12; ++nAfter) {
        SCOPED_TRACE(nAfter);
        CDocProperties props(&doc);
        props.m_tmplEdit.nForm = 9;
        props.m_tmplEdit.m_arrColumns[0].nFact = 2020;
        messages.clear();
        FaultHook::FailStatement(nAfter + 1, FaultHook::Runs::Writing);
        EXPECT_EQ(props.OnOK("1"), CDocProperties::Result::Stay);
        // Removed at once, so that a fault not yet spent cannot hit later statements.
        FaultHook::Clear();
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(DocPropertiesTest, AParametersFileThatCannotFollowIsReportedAfterTheTemplateIsStored)
{
    storeTemplate(170, 4, "工资表(四)");
    PropsDoc doc;
    prepare(doc, 1);
    // Dropped only after prepare(), which hands the same database to BeginOpen.
    paramDb.execute("Drop Table SYSCSTAB");
    CDocProperties props(&doc);
    props.m_tmplEdit.nForm = 9;
    // The template is already stored by then, so the sheet closes as after a full success and the
    // failed move is only reported.
    EXPECT_EQ(props.OnOK("1"), CDocProperties::Result::CloseRefresh);
    EXPECT_TRUE(messages.last().startsWith("文档模板已保存，但文档参数未能移到新的序号："))
        << messages.last().toStdString();
    EXPECT_TRUE(CQkFormTemplate::IsStored(&db, 170, 9));
}

TEST_F(DocPropertiesTest, AVetoKeepsTheSheetOpenAndWritesNothing)
{
    PropsDoc doc;
    prepare(doc);
    const QStringList before = dump();
    // In the order they are asked: the save itself, the number of columns (index -1, as no single
    // column is meant), and note 0. Both edits are made in each run, so refusing one question must
    // also hold back the change already allowed.
    for (const char* refuse : {"-1 0", "0 -1", "2 0"}) {
        SCOPED_TRACE(refuse);
        doc.vetoes.clear();
        doc.refuse = refuse;
        CDocProperties props(&doc);
        props.m_tmplEdit.m_arrColumns.removeLast();
        props.m_tmplEdit.m_arrNotes[0].nRow = 1;
        EXPECT_EQ(props.OnOK("2"), CDocProperties::Result::Stay);
        EXPECT_EQ(doc.vetoes.last(), QString(refuse));
        EXPECT_EQ(dump(), before);
    }
}
