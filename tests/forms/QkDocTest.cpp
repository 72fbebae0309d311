/*
 * Drives form documents without a window, through opening, scaling, row editing, closing, head and
 * foot cells, and column formulas. A document subclass records its hooks and keeps its cells in a
 * small table, so a test sees both the order of calls and what reaches the database. Opening means
 * BeginOpen and, if that is accepted, FillData. The first open stores its default template in the
 * year file and later opens load it, so a test that needs other columns under the same key must
 * delete the stored one first.
 */
#include "FormsFixture.h"

#include "QkDocTestPeer.h"

#include "common/SysCsTabRow.h"
#include "forms/ColumnEvaluator.h"
#include "forms/FormTotals.h"
#include "forms/QkDoc.h"
#include "forms/QkDocType.h"
#include "platform/MessageRecorder.h"
#include "platform/Transaction.h"

#include <functional>

namespace {
// A document type for tests: its default columns are given as column texts
// (all shown); it records the hooks it is asked, and its data live in the
// table TestVal (row, column, text).
class TestDoc : public CQkDoc
{
public:
    // Rows set straight, as a document type's loading sets them.
    using CQkDoc::MutableRowMarks;
    using CQkDoc::MutableRows;

    void LoadParameters() override { calls.append("LoadParameters"); }
    bool AskOpenParameters(bool bOpen) override
    {
        calls.append(bOpen ? "AskOpenParameters(open)" : "AskOpenParameters(new)");
        // False ends BeginOpen before the template is touched, and no message is shown.
        return acceptParameters;
    }
    void InitTemplateHeader(CQkFormTemplate* t) override
    {
        calls.append("InitTemplateHeader");
        t->sFna = "测试";
        t->nTopNum = 1;
        t->nOpen = 1;
    }
    void CreateDefaultColumns(CQkFormTemplate* t) override
    {
        calls.append("CreateDefaultColumns");
        for (const QString& text : columns) {
            CQkFormColumn column;
            // 1010 packs a display width of 10 and an edit width of 10. The text holds name, type
            // and alignment; longer ones go on to a scale as the fifth part and a formula as the
            // sixth, as in "甲/NUMBER/RIGHT/02/0/#c2+1".
            column.Set(100, 1010, 0, text.contains("NUMBER") ? decimals : 0, text);
            t->m_arrColumns.append(column);
        }
        CQkDoc::CreateDefaultColumns(t);
    }
    void CreateDefaultNotes(CQkFormTemplate* t) override
    {
        calls.append("CreateDefaultNotes");
        t->m_arrNotes = notes;
    }
    void OnTemplateReady(CQkFormTemplate*) override { calls.append("OnTemplateReady"); }
    void OnTemplateLoaded(CQkFormTemplate*) override { calls.append("OnTemplateLoaded"); }
    bool IsReadOnly() override { return readOnly; }
    void InitNewData() override
    {
        calls.append("InitNewData");
        // Skipping the base leaves the document without rows, which shows whether opening supplies
        // one by itself.
        if (newDataMakesRows)
            CQkDoc::InitNewData();
    }
    void LoadData() override
    {
        calls.append("LoadData");
        Statement stmt = Db()->prepare("Select N,C,RTrim(V) From TestVal Order By N,C");
        while (stmt.step()) {
            // Grows the rows until the stored row number exists, since the assignment below would
            // otherwise index past the end. A gap in N becomes empty rows.
            while (Rows().size() <= stmt.longValue(0))
                AppendEmptyRow();
            MutableRows()[stmt.longValue(0)][stmt.longValue(1)] = stmt.textValue(2);
        }
    }
    void CalculateRows() override
    {
        calls.append("CalculateRows");
        CQkDoc::CalculateRows();
    }
    void ApplyColumnScale() override
    {
        calls.append("ApplyColumnScale");
        CQkDoc::ApplyColumnScale();
    }
    // Replaces the whole table within one transaction, so the delete and the inserts take effect
    // together. Only shown columns are written.
    bool SaveData(bool) override
    {
        calls.append("SaveData");
        Transaction trans(*Db());
        Db()->execute("Delete From TestVal");
        for (int r = 0; r < Rows().size(); ++r)
            for (int c = 0; c < ShownCols(); ++c)
                Db()->execute("Insert Into TestVal Values(?,?,?)", {r, c, Rows()[r][c]});
        trans.commit();
        // Only the answer varies: with saveSucceeds false the rows are already committed, but the
        // caller is told that the save failed.
        return saveSucceeds;
    }
    bool NeedSave(QString& strPrompt) override
    {
        // With an empty prompt the document asks its standard question, which the closing test
        // reads back.
        strPrompt.clear();
        return needSave;
    }

    QStringList columns{"金额/NUMBER/RIGHT"};
    QList<CQkFormHeadNote> notes;
    int decimals = 2;
    bool acceptParameters = true;
    // Read-only is the default here because only such a document shows scaled values; tests of
    // saving or closing switch it off.
    bool readOnly = true;
    bool newDataMakesRows = true;
    bool needSave = false;
    bool saveSucceeds = true;
    QStringList calls;
};

QStringList rowTexts(const CQkDoc& doc, int nCol)
{
    QStringList texts;
    // value() gives an empty text for a row too short to have the column, where indexing would run
    // past its end.
    for (const QStringList& row : doc.Rows())
        texts.append(row.value(nCol));
    return texts;
}
} // namespace

class QkDocTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        db.execute("Create Table TestVal(N Long, C Long, V Char(40))");
        ASSERT_TRUE(CreateDatabase(&paramDb, dir.file("vodi.pst")));
        paramDb.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        type.m_nModule = 6;
        // Type number 170 and entry 0 form the key under which the template is stored and later
        // looked up.
        type.AddEntry(0, "测试文档", "", false, "0601", 130, false);
    }

    // Opens entry 0 as a stored document (bOpen) or a new one. A refused BeginOpen returns before
    // FillData, so no rows are made.
    bool open(TestDoc& doc, bool bOpen)
    {
        if (!doc.BeginOpen(&type, type.m_arrEntries[0], bOpen, false, &db, &paramDb))
            return false;
        doc.FillData();
        return true;
    }

    // The list position gives N and C, so rows[2][0] is stored as row 2, column 0.
    void storeValues(const QList<QStringList>& rows)
    {
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                db.execute("Insert Into TestVal Values(?,?,?)", {r, c, rows[r][c]});
    }

    Database paramDb;
    // Documents are given the addresses of this type and of the databases. As fixture members
    // these outlive the documents, which are locals of a test.
    CQkDocType type{170, false};
    MessageRecorder messages;
};

TEST_F(QkDocTest, OpeningRunsTheHooksInOrder)
{
    TestDoc opened;
    ASSERT_TRUE(open(opened, true));
    // No template is stored yet, so the header, columns and notes are made between the parameter
    // question and OnTemplateReady. Calculation follows the data, and scaling comes last, so
    // formulas work on unscaled cells.
    EXPECT_EQ(opened.calls,
              QStringList({"LoadParameters", "AskOpenParameters(open)", "InitTemplateHeader",
                           "CreateDefaultColumns", "CreateDefaultNotes", "OnTemplateReady",
                           "OnTemplateLoaded", "LoadData", "CalculateRows", "ApplyColumnScale"}));
    EXPECT_EQ(opened.OpenLogCode(), 13);
    EXPECT_EQ(opened.OpenLogNote(), "打开文档：测试文档");
    EXPECT_EQ(count("Select Count(*) From QkFormList Where nFlag=170 And nForm=0"), 1) << "defaults stored";
    EXPECT_EQ(QueryScalarString(&db, "Select sWords From QkFormTopWord"), "金额") << "one block per column";

    TestDoc made;
    made.newDataMakesRows = false;
    ASSERT_TRUE(open(made, false));
    EXPECT_EQ(made.calls, QStringList({"LoadParameters", "AskOpenParameters(new)", "OnTemplateReady",
                                       "OnTemplateLoaded", "InitNewData"}))
        << "a stored template is loaded, not made";
    EXPECT_EQ(made.Rows(), QList<QStringList>({{""}})) << "one empty row though InitNewData made none";
    EXPECT_EQ(made.OpenLogNote(), "新建文档：测试文档");

    TestDoc refused;
    refused.acceptParameters = false;
    // The refusal has to come ahead of any template work, as the two recorded calls show.
    EXPECT_FALSE(refused.BeginOpen(&type, type.m_arrEntries[0], true, false, &db, &paramDb));
    EXPECT_EQ(refused.calls, QStringList({"LoadParameters", "AskOpenParameters(open)"}));
    EXPECT_TRUE(messages.texts().isEmpty());

    TestDoc properties;
    properties.acceptParameters = false;
    EXPECT_TRUE(properties.BeginOpen(&type, type.m_arrEntries[0], true, true, &db, &paramDb))
        << "the properties sheet asks for no parameters";
}

TEST_F(QkDocTest, ScaleChangesOnlyWhatAReadOnlyDocumentShows)
{
    storeValues({{"1,500"}, {"0"}, {"abc"}, {"1.5"}});
    TestDoc down;
    down.columns = {"金额/NUMBER/RIGHT/10/-2/"};
    ASSERT_TRUE(open(down, true));
    // The scale -2 divides by 100: "1,500" becomes 15, and 1.5 becomes 0.015, rounded to 0.02 by
    // the two decimals. Zero and text that is no number are shown empty.
    EXPECT_EQ(rowTexts(down, 0), QStringList({"15", "", "", "0.02"}));

    // Without this the next open would load the stored column with scale -2 and ignore the new
    // default. TestVal still holds the original values, as nothing was saved.
    db.execute("Delete From QkFormList");
    TestDoc up;
    up.columns = {"金额/NUMBER/RIGHT/10/2/"};
    ASSERT_TRUE(open(up, true));
    EXPECT_EQ(rowTexts(up, 0), QStringList({"150000", "", "", "150"}));

    // Regression: an editable document saved its scaled and rounded cells, so
    // every open and save changed the stored amounts.
    db.execute("Delete From QkFormList");
    db.execute("Delete From TestVal");
    storeValues({{"1,234.56"}, {"7"}});
    // The second pass reads what the first one saved, so a change made by saving would show up in
    // its cells.
    for (int pass = 0; pass < 2; ++pass) {
        TestDoc editable;
        editable.readOnly = false;
        // Together with the scale -2 this would turn 1,234.56 into 12 if it were applied, so any
        // leak into the saved cells is plain to see.
        editable.decimals = 0;
        editable.columns = {"金额/NUMBER/RIGHT/10/-2/"};
        ASSERT_TRUE(open(editable, true));
        EXPECT_EQ(rowTexts(editable, 0), QStringList({"1,234.56", "7"}));
        ASSERT_TRUE(editable.save());
    }
    EXPECT_EQ(QueryScalarString(&db, "Select V From TestVal Where N=0"), "1,234.56");
}

TEST_F(QkDocTest, TitleIsCutAtThirtyBytesOnACharacterBoundary)
{
    struct Case
    {
        const char* name;
        // 表 counts as two bytes. Past 30 bytes the text is cut to at most 28 and "..." is added:
        // after "a" a fourteenth 表 would end at byte 29, so 27 bytes stay, while "ab" and thirteen
        // fill 28 exactly.
        QString entry;
        QString title;
    } cases[] = {
        {"30 bytes stay", QString(15, u'表'), QString(15, u'表')},
        {"31 bytes", "a" + QString(15, u'表'), "a" + QString(13, u'表') + "..."},
        {"even cut", "ab" + QString(15, u'表'), "ab" + QString(13, u'表') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDoc doc;
        CQkDocEntry entry = type.m_arrEntries[0];
        entry.m_strName = c.entry;
        ASSERT_TRUE(doc.BeginOpen(&type, entry, false, true, &db, &paramDb));
        // The title comes from the entry's name, whatever text is passed in.
        doc.setTitle("ignored");
        EXPECT_EQ(doc.title(), c.title);
    }
}

TEST_F(QkDocTest, RowsAreInsertedRemovedAndMovedWithTheirMarks)
{
    TestDoc doc;
    ASSERT_TRUE(open(doc, false));
    // Each mark repeats its row's text, so a mark that parts from its row is noticed. Refilling
    // undoes the move before.
    const auto fill = [&doc] {
        doc.MutableRows().clear();
        doc.MutableRowMarks().clear();
        for (const char* text : {"A", "B", "C", "D", "E", "F"}) {
            doc.MutableRows().append({text});
            doc.MutableRowMarks().append(text);
        }
    };
    fill();
    doc.MoveRows(1, 3, 2);
    // B, C and D land two rows lower, over E and F, which are lost. The rows left behind are
    // emptied and get the mark "0", and the count stays at six.
    EXPECT_EQ(rowTexts(doc, 0), QStringList({"A", "", "", "B", "C", "D"}));
    EXPECT_EQ(doc.RowMarks(), QStringList({"A", "0", "0", "B", "C", "D"}));
    fill();
    doc.MoveRows(4, 0, -2);
    EXPECT_EQ(rowTexts(doc, 0), QStringList({"A", "", "C", "D", "E", "F"}));
    fill();
    doc.MoveRows(9, 9, 3);
    EXPECT_EQ(doc.Rows().size(), 6) << "positions beyond the rows change no count";

    doc.InsertRows(2);
    EXPECT_EQ(doc.Rows().size(), 8);
    // Asks to remove 13 of 8 rows. One empty row with its mark remains, rather than none.
    doc.InsertRows(-int(doc.Rows().size()) - 5);
    EXPECT_EQ(doc.Rows(), QList<QStringList>({{""}}));
    EXPECT_EQ(doc.RowMarks(), QStringList({"0"}));
}

TEST_F(QkDocTest, ClosingAsksOnlyAnEditableChangedDocumentAndKeepsTheParameters)
{
    TestDoc doc;
    doc.readOnly = false;
    ASSERT_TRUE(open(doc, false));
    doc.needSave = true;
    // The answers are used up in this order, one for each question asked by the calls to
    // saveModified below.
    messages.answer({Msg::IdCancel, Msg::IdNo, Msg::IdYes});
    EXPECT_FALSE(doc.saveModified()) << "Cancel keeps the document open";
    EXPECT_EQ(messages.last(), "当前文档已发生了变化，存盘吗？");
    // The low four bits hold the button set; the bits above them, such as the icon, are masked
    // out.
    EXPECT_EQ(messages.flags().last() & 0xF, unsigned(Msg::YesNoCancel));
    EXPECT_TRUE(doc.saveModified());
    EXPECT_FALSE(doc.calls.contains("SaveData"));
    EXPECT_TRUE(doc.saveModified());
    EXPECT_TRUE(doc.calls.contains("SaveData"));
    doc.saveSucceeds = false;
    messages.answer({Msg::IdYes});
    EXPECT_FALSE(doc.saveModified()) << "a failed save keeps it open";

    // needSave is still true, so it is the read-only state alone that suppresses the question.
    doc.readOnly = true;
    messages.clear();
    EXPECT_TRUE(doc.saveModified());
    EXPECT_TRUE(messages.texts().isEmpty());

    // A semicolon and a quote are included because they could be taken for a separator or the end
    // of an SQL text when the values are stored.
    type.m_arrParams = {"01", "101;102", "第'三"};
    doc.closeDocument();
    // Emptied so that the values found after the next open can only have come from storage.
    type.m_arrParams.clear();
    TestDoc next;
    ASSERT_TRUE(open(next, true));
    EXPECT_EQ(type.m_arrParams, QStringList({"01", "101;102", "第'三"}));
}

TEST_F(QkDocTest, SystemNotesBecomeHeadAndFootCells)
{
    TestDoc doc;
    doc.columns = {"部门/STRING/LEFT", "姓名/STRING/LEFT", "金额/NUMBER/RIGHT"};
    doc.notes.resize(4);
    doc.notes[0].Set(0, 1, 1220, 1, 1, "单位", "系统生成");
    doc.notes[1].Set(0, 1, 10, 1, 0, "说明", "文字");
    doc.notes[2].Set(1, 0, 830, 1, 1, "主管", "系统生成");
    doc.notes[3].Set(0, 0, 5, 1, 1, "日期", "系统生成");
    ASSERT_TRUE(open(doc, false));
    ASSERT_EQ(doc.HeadCells().size(), 2);
    EXPECT_EQ(doc.HeadCells()[0].size(), 1);
    EXPECT_EQ(doc.HeadCells()[1].size(), 1) << "only system notes get a cell";
    EXPECT_EQ(doc.HeadMarks(), QStringList({"0", "0"}));
    ASSERT_TRUE(doc.SetCell(1, 0, "HEAD", "红星厂"));
    QString text, type;
    int width = 0, decimals = -1;
    ASSERT_TRUE(doc.GetCell(1, 0, "HEAD", text, type, width, decimals));
    EXPECT_EQ(text, "红星厂");
    EXPECT_EQ(type, "STRING");
    EXPECT_EQ(width, 12);
    EXPECT_FALSE(doc.GetCell(2, 0, "HEAD", text, type, width, decimals));
    int cell = -1, line = -1;
    bool foot = false;
    ASSERT_TRUE(doc.FindNoteCell("主管", cell, line, foot));
    EXPECT_TRUE(foot);
    EXPECT_EQ(line, 0);
    ASSERT_TRUE(doc.GetCell(0, 0, "TAIL", text, type, width, decimals));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(doc.GetTotalLabelColumn(), 0) << "the first of equally wide text columns";
}

// Regression: a template another program or a structure file stored with
// a billion decimals, or widths and header rows past any form's, was taken
// as it stood: formatting a cell built a gigabyte of zeros, and the form's
// arithmetic ran past int.
TEST_F(QkDocTest, ColumnNumbersOffAFormAreBroughtIntoRangeWhereTheTemplateLoads)
{
    storeValues({{"1.5"}});
    {
        // This open stores a valid template, which the statements below then spoil behind the
        // program's back.
        TestDoc first;
        ASSERT_TRUE(open(first, true));
    }
    db.execute("Update QkFormFormula Set nMore=1000000000, nLess=1000000000, nFact=2147483647");
    db.execute("Update QkFormList Set nTopNum=2147483647");
    CQkFormTemplate stored;
    stored.SetKey(&db, 170, 0);
    ASSERT_EQ(stored.Load(), 1);
    EXPECT_EQ(stored.nTopNum, 10);
    ASSERT_EQ(stored.m_arrColumns.size(), 1);
    // 2147483647 splits into 21474836 and 47: the first part is capped at 99, the second is kept,
    // giving 9947.
    EXPECT_EQ(stored.m_arrColumns[0].nFact, 9947) << "display width 99, edit width 47";
    EXPECT_EQ(stored.m_arrColumns[0].nLess, 6);
    ASSERT_EQ(stored.m_arrColumns[0].nMore, 6);

    // Negative numbers have no digits worth keeping: -505 becomes 0 as a whole, not a display
    // width of 5.
    db.execute("Update QkFormFormula Set nMore=-3, nLess=-7, nFact=-505");
    ASSERT_EQ(stored.LoadColumns(), 1);
    EXPECT_EQ(stored.m_arrColumns[0].nFact, 0);
    EXPECT_EQ(stored.m_arrColumns[0].nLess, 0);
    EXPECT_EQ(stored.m_arrColumns[0].nMore, 0);

    db.execute("Update QkFormFormula Set nMore=1000000000, nLess=0, nFact=1234");
    TestDoc wild;
    ASSERT_TRUE(open(wild, true));
    EXPECT_EQ(rowTexts(wild, 0), QStringList({"1.5"}));
    // 1234 means display width 12, which is in range and passes through unchanged.
    EXPECT_EQ(wild.ShownWidths(), QList<int>({12})) << "widths within a form's stay as stored";
}

// The checks every announcement makes in a debug build: each broken state is
// named, an intact document passes.
TEST_F(QkDocTest, InvariantsNameWhatABrokenDocumentBreaks)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the document checks itself in debug builds only";
#endif
    const struct
    {
        const char* name;
        // Damages the open document directly, past the calls that keep rows, marks, columns and
        // notes in step.
        std::function<void(TestDoc&)> breakIt;
        QString strFound;
    } cases[] = {
        {"intact", [](TestDoc&) {}, ""},
        {"short row", [](TestDoc& d) { d.MutableRows().last().removeLast(); }, "row 1 of 2 cells, not 3"},
        {"row without mark", [](TestDoc& d) { d.MutableRowMarks().removeLast(); }, "1 row marks for 2 rows"},
        {"column added to the template only",
         [](TestDoc& d) { CQkDocTestPeer::Template(d).m_arrColumns.append(CQkFormColumn()); },
         "a column array of 3 for 4 template columns"},
        {"note moved to another line", [](TestDoc& d) { CQkDocTestPeer::Template(d).m_arrNotes[0].nRow = 0; },
         "head line 1 holds note 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case. The damage is done in memory and not saved, so the next
        // case loads an intact template.
        TestDoc doc;
        doc.columns = {"部门/STRING/LEFT", "姓名/STRING/LEFT", "金额/NUMBER/RIGHT"};
        doc.notes.resize(1);
        doc.notes[0].Set(0, 1, 1220, 1, 1, "单位", "系统生成");
        ASSERT_TRUE(open(doc, false));
        // Gives two rows of three cells, so the damaged last row is row 1 and one missing mark
        // leaves 1 for 2 rows.
        doc.InsertRows(1);
        c.breakIt(doc);
        EXPECT_EQ(doc.checkInvariants(), c.strFound);
    }
}

class ColumnFormulaTest : public QkDocTest
{
protected:
    // Opens a new document of the given columns and rows, then computes.
    void compute(TestDoc& doc, const QList<QStringList>& rows)
    {
        ASSERT_TRUE(open(doc, false));
        // The rows are put in after opening, so the calculation has to be run on them by hand.
        doc.MutableRows() = rows;
        doc.CalculateRows();
    }
};

TEST_F(ColumnFormulaTest, RangesExpandToSums)
{
    struct Case
    {
        const char* name;
        QString formula;
        QString expanded;
    } cases[] = {
        {"forwards", "#c2:4", "(#c2+#c3+#c4)"},
        {"backwards keeps the end", "#c4:2", "(#c2)"},
        {"two ranges", "#c1:2*#c3:4", "(#c1+#c2)*(#c3+#c4)"},
        {"no column before the colon", "1:#c2:3", "1:#c2:3"},
        {"nothing after it", "#c1:", "#c1:"},
        {"a colon in a text after a column", R"(#c1+"8:30")", R"(#c1+"8:30")"},
        {"a colon in a text before a range", R"(#c1+"时:"+#c2:3)", R"(#c1+"时:"+#c2:3)"},
        {"an end past the columns", "#c7:12", "(#c7+#c8+#c9)"},
        {"a mistyped end", "#c7:999999999", "(#c7+#c8+#c9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 8 passed, an end past the columns stops at #c9, so a mistyped 999999999 yields
        // three terms instead of hundreds of millions. An end before the start keeps just the end.
        // A colon inside quotes, or with no column before it, leaves the formula as written.
        EXPECT_EQ(CQkDoc::ExpandColumnRanges(c.formula, 8), c.expanded);
    }
}

TEST_F(ColumnFormulaTest, LabelsOrderTheColumnsAndReferencesAreResolved)
{
    TestDoc doc;
    // A number and colon in front set the order of calculation: 丁 (1) gives 1000*2 = 2000, then 丙
    // (2) 2000+1 = 2001, then 己 (3) 1000+2001+2000 = 5001. Taken from left to right, 丙 would read
    // 丁 while it is still empty.
    doc.columns = {"甲/NUMBER/RIGHT/02/0/#c2+1",    "乙/NUMBER/RIGHT",
                   "丙/NUMBER/RIGHT/02/0/2:#c4+1",  "丁/NUMBER/RIGHT/02/0/1:#c2*2",
                   "戊/NUMBER/RIGHT/02/0/@01*2@02", "己/NUMBER/RIGHT/02/0/3:#c2:4"};
    compute(doc, {{"", "1,000", "", "", "", ""}});
    // @01 is replaced by column 1's formula as text, without brackets, so the product binds first:
    // 1000+1*2 = 1002, not 2002.
    EXPECT_EQ(doc.Formulas()[4], "#c2+1*2") << "a reference to a column without a formula disappears";
    EXPECT_EQ(doc.Rows()[0], QStringList({"1001", "1,000", "2001", "2000", "1002", "5001"}));
}

TEST_F(ColumnFormulaTest, AColonInATextIsNoRange)
{
    TestDoc doc;
    // The 8 before the colon must be read neither as an order number nor as the start of a range;
    // + joins the two texts.
    doc.columns = {"名/STRING/LEFT", "班/STRING/LEFT/02/0/#c1+\" 8:30\""};
    compute(doc, {{"张三", ""}});
    EXPECT_EQ(doc.Rows()[0][1], "张三 8:30");
}

TEST_F(ColumnFormulaTest, CellTextsAreValuesNeverPartOfTheFormula)
{
    // Regression: a text cell was put into the expression in quotes, so a
    // quote in it broke the formula or reached the SQL functions.
    TestDoc doc;
    doc.columns = {"名/STRING/LEFT", "复/STRING/LEFT/02/0/#c1", "长/NUMBER/RIGHT/02/0/len(#c1)",
                   "数/NUMBER/RIGHT", "和/NUMBER/RIGHT/02/0/#c4+1"};
    const QString hostile = R"(a"+sql("select 1")+")";
    compute(doc, {{hostile, "", "", "sql(\"select 1\")", "9"}, {"名字", "", "", "2", ""}});
    EXPECT_EQ(doc.Rows()[0][1], hostile);
    // The text is all ASCII, so its QString size equals the length counted by len, which takes 名字
    // in the next row as 4, two for each character.
    EXPECT_EQ(doc.Rows()[0][2], QString::number(hostile.size()));
    // The old "9" is cleared as well, so a failed formula leaves no stale result. The second row
    // is still computed.
    EXPECT_EQ(doc.Rows()[0][4], "") << "a number cell that is no number fails its formula";
    EXPECT_EQ(doc.Rows()[1], QStringList({"名字", "名字", "4", "2", "3"}));
}

TEST_F(ColumnFormulaTest, AnUnpairedQuoteStopsEveryColumn)
{
    TestDoc doc;
    doc.columns = {"甲/NUMBER/RIGHT", "乙/NUMBER/RIGHT/02/0/#c1+1", "丙/STRING/LEFT/02/0/\"abc"};
    compute(doc, {{"1", "x", "y"}});
    EXPECT_EQ(messages.texts(), QStringList({"栏公式：“\"abc”出错！"}));
    // The formula of 乙 is sound and would give 2, but its "x" stays: one bad formula holds back
    // all of them, and the fault is told once.
    EXPECT_EQ(doc.Rows()[0], QStringList({"1", "x", "y"}));

    messages.clear();
    doc.MutableRows().clear();
    CColumnEvaluator eval;
    QList<int> positions;
    QStringList formulas;
    EXPECT_FALSE(doc.CompileColumnFormulas(&eval, positions, formulas, true));
    EXPECT_TRUE(messages.texts().isEmpty()) << "without rows nothing is compiled";

    // Once the fault: the totals row, drawn with every paint, told it again
    // from inside the paint, after every keystroke.
    doc.MutableRows() = {{"1", "x", "y"}};
    FormTotals::Row(doc, 0, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}
