#include "FormsFixture.h"

#include "common/QkCommandIds.h"
#include "common/SysCsTabRow.h"
#include "forms/FormCommandIds.h"
#include "forms/FormListStyle.h"
#include "forms/QkDocType.h"
#include "forms/TemplateListRules.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"

// A module with a type that takes stored templates (170, built-in entry 0)
// and one that does not (171), over the working year file.
class TemplateListTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        openLog();
        sheets.AddEntry(0, "工资表", "编辑工资表", false, "0601", 130, false);
        summary.AddEntry(0, "汇总表", "", true, "0602", 131, false);
        storeTemplate(170, 0, "工资表");
        storeTemplate(171, 0, "汇总表");
        rules.Refresh();
    }

    QStringList names() const
    {
        QStringList list;
        for (int row = 0; row < rules.GetRowCount(); ++row) {
            CQkDocEntry entry;
            rules.GetEntry(row, &entry);
            list.append(
                QString("%1 %2%3").arg(rules.GetKey(row), entry.m_strName, entry.m_bStored ? "*" : ""));
        }
        return list;
    }

    CQkDocType sheets{170, true};
    CQkDocType summary{171, false};
    QStringList rights{"0601"};
    CQkTemplateListRules rules{
        {&sheets, &summary}, &db, [this](const QString& code) { return rights.contains(code); }};
    MessageRecorder messages;
};

TEST_F(TemplateListTest, RowsFollowTheTypesAndCommandsTheSelection)
{
    db.execute("Insert Into QkFormList Values(170, 4, '\t月表', 1, 1)");
    db.execute("Insert Into QkFormList Values(170, 3, '隐藏', 0, 1)");
    db.execute("Update QkFormList Set sFna='改名' Where nFlag=170 And nForm=0");
    rules.Refresh();
    EXPECT_EQ(names(), QStringList({"170 0 改名", "170 4 月表*", "171 0 汇总表"}))
        << "a built-in entry takes its stored name and stays built in";
    CQkDocEntry added;
    rules.GetEntry(1, &added);
    EXPECT_EQ(added.m_strRight, "0601") << "an added entry copies the type's last entry";
    EXPECT_TRUE(added.m_bEnabled);
    EXPECT_EQ(rules.GetEntryPosition(171, 0), 2);

    struct Case
    {
        const char* name;
        int id;
        QList<int> rows;
        bool allowed;
    } cases[] = {
        {"new on a built-in", QkCmd::NewItem, {0}, true},
        {"new on two rows", QkCmd::NewItem, {0, 1}, false},
        {"new on an open-only entry", QkCmd::NewItem, {2}, false},
        {"open without the right", QkCmd::OpenItem, {2}, false},
        {"copy", Cmd::EditCopy, {0, 2}, true},
        {"delete a built-in", QkCmd::DeleteItem, {0}, false},
        {"delete an added one", QkCmd::DeleteItem, {1}, true},
        {"delete a mixed selection", QkCmd::DeleteItem, {0, 2}, true},
        {"add to a type with stored templates", FormCmd::AddTemplate, {0}, true},
        {"add to a type without", FormCmd::AddTemplate, {2}, false},
        {"export needs a row", FormCmd::ExportStructure, {}, false},
        {"cut never", Cmd::EditCut, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules.IsCommandAllowed(c.id, c.rows), c.allowed);
    }
}

// Once the fault: a list read again while another program held the file lost
// its stored entries, and the rows shown opened their neighbours' templates.
TEST_F(TemplateListTest, AListTheFileCannotGiveKeepsItsEntries)
{
    db.execute("Insert Into QkFormList Values(170, 4, '月表', 1, 1)");
    rules.Refresh();
    const QStringList before = names();
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, dir.file("2024.gzd")));
    other.execute("Begin Exclusive");
    EXPECT_THROW(rules.Refresh(), DatabaseError);
    other.execute("Rollback");
    EXPECT_EQ(names(), before);
    EXPECT_EQ(rules.GetEntryPosition(171, 0), 2);
}

TEST_F(TemplateListTest, AddingCopiesTheLastEntryWithOnePrefix)
{
    db.execute("Insert Into QkFormList Values(170, 1, '未列出', 0, 1)"); // stored, not listed
    EXPECT_EQ(rules.AddTemplate(0), 1);
    EXPECT_EQ(rules.AddTemplate(0), 2);
    EXPECT_EQ(names(),
              QStringList({"170 0 工资表", "170 2 复件_工资表*", "170 3 复件_工资表*", "171 0 汇总表"}));
    EXPECT_EQ(count("Select Count(*) From QkFormList Where nFlag=170 And nForm=1"), 1)
        << "the number of a stored template is not taken twice";
    EXPECT_EQ(count("Select Count(*) From QkFormFormula Where nFlag=170 And nForm=3"), 1);
    EXPECT_EQ(count("Select Count(*) From FIELDWIDTH Where NFLAG=170 And SFIELDMODE='3'"), 1);
    EXPECT_EQ(logEntries(), QStringList({"14 增加文档模板：复件_工资表", "14 增加文档模板：复件_工资表"}));
}

TEST_F(TemplateListTest, ATooLongCopyIsRefusedAndNothingIsStored)
{
    db.execute("Update QkFormList Set sFna=? Where nFlag=170", {QString(98, u'长')});
    EXPECT_EQ(rules.AddTemplate(0), -1);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().contains("超过200个字节"));
    EXPECT_EQ(count("Select Count(*) From QkFormList Where nFlag=170"), 1);
    EXPECT_EQ(count("Select Count(*) From QKPAGESET Where nFlag=170"), 1);
}

TEST_F(TemplateListTest, DeletingAMixedSelectionDeletesOnlyAddedEntries)
{
    storeTemplate(170, 1, "一");
    storeTemplate(170, 2, "二");
    rules.Refresh();
    messages.answer({Msg::IdNo});
    EXPECT_EQ(rules.DeleteTemplates({0, 1, 2, 3}), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(messages.last(), "真的要删除文档模扳吗？");
    EXPECT_EQ(count("Select Count(*) From QkFormList"), 4);

    messages.answer({Msg::IdYes});
    EXPECT_EQ(rules.DeleteTemplates({0, 1, 3}), QList<int>({0, 2}));
    EXPECT_EQ(names(), QStringList({"170 0 工资表", "170 2 二*", "171 0 汇总表"})) << "nothing renumbered";
    EXPECT_EQ(count("Select Count(*) From QKPAGESET Where nFlag=170 And sFieldMode='1'"), 0);
    EXPECT_EQ(logEntries(), QStringList({"14 删除文档模板：一"}));
}

TEST_F(TemplateListTest, PastingWithinTheFileMakesANewNumber)
{
    EXPECT_EQ(rules.Paste({"170 0", "171 0", "170 9"}, db.path()), QList<int>({1}));
    EXPECT_EQ(names(), QStringList({"170 0 工资表", "170 1 复件_工资表*", "171 0 汇总表"}));
    EXPECT_EQ(messages.texts(), QStringList({"系统不能产生该种文档模扳(171-0)的复件！",
                                             "源文档模板(170-9)尚未存在盘，无法粘帖！"}));
    EXPECT_EQ(logEntries(), QStringList({"14 从" + db.path() + "粘贴文档模板：复件_工资表"}));
}

TEST_F(TemplateListTest, PastingFromAnotherFileKeepsTheNumberAndAsksBeforeReplacing)
{
    Database other;
    ASSERT_TRUE(makeYearFile(&other, dir.file("2023.gzd")));
    storeTemplate(170, 0, "旧工资表", 0, &other);
    storeTemplate(170, 5, "五号", 0, &other);
    storeTemplate(170, 6, "六号", 0, &other);
    db.execute("Insert Into QkFormList Values(170, 6, '未列出', 0, 1)");

    messages.answer({Msg::IdNo, Msg::IdYes});
    EXPECT_EQ(rules.Paste({"170 0", "170 5", "170 6"}, other.path()), QList<int>({1, 2}));
    EXPECT_EQ(messages.texts(), QStringList({"〔工资表〕已存在，覆盖吗？", "〔未列出〕已存在，覆盖吗？"}))
        << "a stored header without an entry is asked about like an entry";
    EXPECT_EQ(names(), QStringList({"170 0 工资表", "170 5 五号*", "170 6 六号*", "171 0 汇总表"}));
    EXPECT_EQ(count("Select Count(*) From QkFormList Where nFlag=170 And nForm=6"), 1) << "never two headers";
    EXPECT_EQ(count("Select Count(*) From QkFormList Where nFlag=170 And nOpen=1"), 3);

    messages.clear();
    EXPECT_TRUE(rules.Paste({"170 0"}, dir.file("missing.gzd")).isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList({"打开数据文件“" + dir.file("missing.gzd") + "”失败，无法粘帖！"}));
}

TEST_F(TemplateListTest, ListStyleComesBack)
{
    Database params;
    ASSERT_TRUE(CreateDatabase(&params, dir.file("vodi.pst")));
    params.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    EXPECT_EQ(LoadListStyle(&params, 6), -1);
    SaveListStyle(&params, 6, 1);
    SaveListStyle(&params, 6, 3);
    EXPECT_EQ(LoadListStyle(&params, 6), 3);
    EXPECT_EQ(QueryScalarInt(&params, "Select Count(*) From SysCsTab Where Cs=1201"), 1);
}
