/*
 * Checks form templates, from the slash-separated text of one column up to the rows a whole
 * template keeps in the database. The column tests work in memory: one parses the text into seven
 * values, the other builds the text from the same seven. The remaining tests run on the fixture's
 * database and check the outcome by plain SQL or by loading into a fresh object with the same key,
 * so that values left in the saved object do not pass for stored ones.
 */
#include "FormsFixture.h"

#include "forms/QkFormItems.h"

TEST(FormColumn, ColumnTextParses)
{
    // The fourth field holds two digits, totals and then kind, so 12 means totals 1 and kind 2. A
    // lone digit is just the kind, and totals then default to 1 on NUMBER. On STRING the totals
    // come out 0 even where the text says 1. Everything after the fifth slash is formula, which is
    // why #c1/#c2 stays whole.
    struct Case
    {
        const char* name;
        QString text;
        QString caption, type, align;
        int kind;
        QString formula;
        int scale, totals;
    } cases[] = {
        {"three fields", "金额/NUMBER/RIGHT", "金额", "NUMBER", "RIGHT", 0, "", 0, 1},
        {"salary item layout", "工资/NUMBER/RIGHT/0/0/", "工资", "NUMBER", "RIGHT", 0, "", 0, 1},
        {"formula keeps its slashes", "x/NUMBER/RIGHT/12/-2/#c1/#c2", "x", "NUMBER", "RIGHT", 2, "#c1/#c2",
         -2, 1},
        {"no totals on text", "x/STRING/RIGHT/12/-2/#c1", "x", "STRING", "RIGHT", 2, "#c1", -2, 0},
        {"empty fields keep defaults", "名称//", "名称", "MDBSTRING", "LEFT", 0, "", 0, 0},
        {"one-character kind", "a/NUMBER/MID/7", "a", "NUMBER", "MID", 7, "", 0, 1},
        {"two-digit field sets totals", "a/NUMBER/MID/01/x", "a", "NUMBER", "MID", 1, "", 0, 0},
        {"non-digit kind", "a/NUMBER/MID/1x", "a", "NUMBER", "MID", 0, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQkFormColumn column;
        column.sFormula = c.text;
        QString caption, type, align, formula;
        // No case expects -1, so an output that the parser leaves unwritten shows up as a failure.
        int kind = -1, scale = -1, totals = -1;
        column.ParseDefinition(caption, type, align, kind, formula, scale, totals);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(align, c.align);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(formula, c.formula);
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(totals, c.totals);
    }
}

TEST(FormColumn, BuildingWritesTheLayoutAndClearsTheKindCode)
{
    CQkFormColumn column;
    column.nType = 185;
    column.BuildDefinition("甲", "NUMBER", "RIGHT", 0, "", 1, 1);
    EXPECT_EQ(column.sFormula, "甲/NUMBER/RIGHT/10/1/");
    EXPECT_EQ(column.nType, 185) << "a fixed column keeps its data field";
    // An empty alignment is written out as LEFT. Totals 2 and kind 2 make the field 22, and the
    // formula goes last so that its own slash is not taken for a separator.
    column.BuildDefinition("乙", "NUMBER", "", 2, "#c1/#c2", -2, 2);
    EXPECT_EQ(column.sFormula, "乙/NUMBER/LEFT/22/-2/#c1/#c2");
    EXPECT_EQ(column.nType, 100) << "an operation column is bound to no field, still shown";
    // An empty type is written as STRING, whereas parsing an empty type field gives MDBSTRING, so
    // the two defaults are not interchangeable.
    column.BuildDefinition("丙", "", "MID", 7, "", 0, 1);
    EXPECT_EQ(column.sFormula, "丙/STRING/MID/00/0/") << "kind 7 is written as 0, totals only on NUMBER";
}

class FormTemplateTest : public FormsTest
{
};

TEST_F(FormTemplateTest, PerPageSumNameAndNoteOrderSurviveTheFile)
{
    CQkFormTemplate t;
    t.SetKey(&db, 170, 3);
    t.sFna = "工资表";
    // The flag travels as a TAB in front of the stored name; the load has to take the TAB off
    // again and set the flag from it.
    t.m_bPageSum = true;
    t.nOpen = 1;
    t.nTopNum = 2;
    CQkFormColumn a, b;
    a.Set(101, 1010, 0, 2, "金额/NUMBER/RIGHT");
    b.Set(2, 808, 0, 0, "姓名/STRING/LEFT");
    t.m_arrColumns = {a, b};
    CQkFormTopWord wide, left;
    wide.Set(2, 1, 3, 1, "合计");
    left.Set(1, 2, 1, 2, "左");
    // Blocks and notes are added out of their sorted order, so a load that merely kept the order
    // of insertion would fail below.
    t.m_arrTopWords = {wide, left};
    CQkFormHeadNote at50, at5, foot;
    // The 1050 carries an edit length on top of position 50, and only the 50 counts for the order.
    at50.Set(0, 0, 1050, 1, 1, "单位", "系统生成");
    at5.Set(0, 0, 5, 0, 0, "日期", "");
    foot.Set(1, 2, 0, 1, 0, "主管", "");
    // A note off the form's lines, as a hand-made file may hold: left out at
    // the load, where its line once made the form build lines up to it.
    CQkFormHeadNote wild = foot;
    // One below the largest 32-bit int, so the row after it would still be a valid number.
    wild.nRow = 2147483646;
    t.m_arrNotes = {foot, at50, at5, wild};
    ASSERT_TRUE(t.Save());
    EXPECT_EQ(QueryScalarString(&db, "Select sFna From QkFormList"), "\t工资表");

    CQkFormTemplate loaded;
    loaded.SetKey(&db, 170, 3);
    ASSERT_EQ(loaded.Load(), 1);
    EXPECT_EQ(loaded.sFna, "工资表");
    EXPECT_TRUE(loaded.m_bPageSum);
    ASSERT_EQ(loaded.m_arrNotes.size(), 3);
    EXPECT_EQ(loaded.m_arrNotes[0].sNote, "日期") << "position 5 before 50 (edit length left out)";
    EXPECT_EQ(loaded.m_arrNotes[1].sNote, "单位");
    EXPECT_EQ(loaded.m_arrNotes[2].sNote, "主管") << "foot notes after head notes";
    EXPECT_EQ(loaded.m_arrTopWords[0].sWords, "左") << "blocks by left column";
    // Columns, unlike blocks and notes, are expected back in the order given here, 101 before 2.
    EXPECT_EQ(loaded.m_arrColumns, t.m_arrColumns);
    // The answer is one past the last row taken by that group: the foot note on row 2 gives 3, the
    // head notes on row 0 give 1.
    EXPECT_EQ(loaded.GetNextNoteRow(1, true), 3);
    EXPECT_EQ(loaded.GetNextNoteRow(0, true), 1);
    loaded.m_arrNotes[0].bIsUse = loaded.m_arrNotes[1].bIsUse = 0;
    EXPECT_EQ(loaded.GetNextNoteRow(0, false), 0) << "no head note printed in overlay printing";

    // The loaded name has no TAB, so this save must add exactly one; if the load left it on, each
    // round would add another.
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(count("Select Count(*) From QkFormList"), 1) << "saving again replaces the header";
    EXPECT_EQ(QueryScalarString(&db, "Select sFna From QkFormList"), "\t工资表");

    CQkFormTemplate missing;
    missing.SetKey(&db, 170, 4);
    // Values set beforehand show that a header which is not found clears the fields instead of
    // leaving old ones behind.
    missing.sFna = "x";
    missing.nOpen = 5;
    EXPECT_EQ(missing.LoadHeader(), 0);
    EXPECT_EQ(missing.sFna, "");
    EXPECT_EQ(missing.nOpen, 0);
}

TEST_F(FormTemplateTest, EnsureOpenTemplateLeavesOneOpenTemplate)
{
    // No template of type 145 is stored yet, so the object itself is saved with its columns, as
    // form 0 and open, and its own number changes from 7 to 0.
    CQkFormTemplate t;
    t.SetKey(&db, 145, 7);
    t.sFna = "汇总";
    CQkFormColumn column;
    column.Set(100, 1010, 0, 0, "甲/STRING/LEFT");
    t.m_arrColumns = {column};
    ASSERT_TRUE(t.EnsureOpenTemplate());
    EXPECT_EQ(t.nForm, 0);
    EXPECT_EQ(count("Select Count(*) From QkFormList Where nFlag=145 And nForm=0 And nOpen=1"), 1);
    EXPECT_EQ(count("Select Count(*) From QkFormFormula Where nFlag=145 And nForm=0"), 1);

    // Two open forms compete here: form 2 stays open, form 5 is closed, and the object moves from
    // its key 9 to form 2.
    storeTemplate(146, 0, "零", 0);
    storeTemplate(146, 2, "二", 1);
    storeTemplate(146, 5, "五", 1);
    CQkFormTemplate other;
    other.SetKey(&db, 146, 9);
    ASSERT_TRUE(other.EnsureOpenTemplate());
    EXPECT_EQ(other.nForm, 2);
    EXPECT_EQ(count("Select Count(*) From QkFormList Where nFlag=146 And nOpen<>0"), 1);

    // With every form closed, form 0 is opened and loaded, although the object still points at
    // form 2 from the step before.
    db.execute("Update QkFormList Set nOpen=0 Where nFlag=146");
    EXPECT_EQ(other.EnsureAndLoadHeader(), 1);
    EXPECT_EQ(other.nForm, 0);
    EXPECT_EQ(other.sFna, "零");
    EXPECT_EQ(other.nOpen, 1);
}

TEST_F(FormTemplateTest, DeleteRemovesExactlyOneKeyFromSevenTables)
{
    // Form 10 would be caught by a delete that matched the key by its beginning, and type 171 by
    // one that ignored the type.
    storeTemplate(170, 1, "一");
    storeTemplate(170, 10, "十");
    storeTemplate(171, 1, "别的类型");
    db.execute("Insert Into FIELDWIDTH Values(170, '1  ', 3, 8)"); // a key stored with trailing blanks
    CQkFormTemplate::Delete(170, 1, &db);
    for (const char* table : {"QkFormList", "QkFormFormula", "QkFormTopWord", "QkFormHeadNote"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QString("Select Count(*) From %1 Where nFlag=170 And nForm=1").arg(table)), 0);
        EXPECT_EQ(count(QString("Select Count(*) From %1").arg(table)), 2);
    }
    EXPECT_EQ(count("Select Count(*) From QKPAGESET"), 2);
    // A page set has four fonts, so the two templates left over account for eight rows.
    EXPECT_EQ(count("Select Count(*) From QKFONT"), 8);
    EXPECT_EQ(count("Select Count(*) From FIELDWIDTH"), 2);
    EXPECT_EQ(count("Select Count(*) From FIELDWIDTH Where NFLAG=170 And SFIELDMODE='10'"), 1);
}

// Regression: a save deleted the stored rows and then failed on a text too
// long for its column, losing the template.
TEST_F(FormTemplateTest, ARefusedOrFailedSaveKeepsTheStoredTemplate)
{
    storeTemplate(170, 1, "原名");
    CQkFormTemplate t;
    t.SetKey(&db, 170, 1);
    t.Load();
    const CQkFormTemplate stored = t;

    t.sFna = QString(100, u'名'); // 200 GBK bytes
    EXPECT_EQ(t.CheckTexts(), "");
    // The TAB counts towards the name's 200 bytes, so merely switching the flag on can make a name
    // that fitted too long.
    t.m_bPageSum = true; // the TAB makes 201
    EXPECT_FALSE(t.CheckTexts().isEmpty());
    EXPECT_FALSE(t.Save());
    t.m_bPageSum = false;
    t.m_arrNotes[0].sNote = "一二三四五六七八九十一"; // 22 bytes
    EXPECT_EQ(t.CheckTexts(), "文档模板的文字“一二三四五六七八九十一”超过20个字节，不能保存！");
    EXPECT_FALSE(t.SaveNotes());
    // The note is made valid first, so that only the block's 51 characters, 102 GBK bytes, can
    // cause the next refusal.
    t.m_arrNotes[0].sNote = "短";
    t.m_arrTopWords[0].sWords = QString(51, u'字');
    EXPECT_FALSE(t.Save());

    // All texts fit again, so the save gets past its checks and fails in the database, which
    // throws where a refused text returns false.
    t.m_arrTopWords[0].sWords = "新";
    db.execute("Drop Table QkFormHeadNote"); // the last statements of the save fail
    EXPECT_THROW(t.Save(), DatabaseError);

    // The parts are loaded one by one because a full Load would also read the dropped note table.
    CQkFormTemplate after;
    after.SetKey(&db, 170, 1);
    after.LoadHeader();
    after.LoadColumns();
    after.LoadTopWords();
    EXPECT_EQ(after.sFna, "原名");
    EXPECT_EQ(after.m_arrTopWords, stored.m_arrTopWords);
    EXPECT_EQ(after.m_arrColumns, stored.m_arrColumns);
}
