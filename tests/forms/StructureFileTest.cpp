#include "FormsFixture.h"

#include "common/QkMDBBak.h"
#include "common/SysCsTabRow.h"
#include "forms/QkDocType.h"
#include "forms/StructureFile.h"
#include "forms/TemplateListRules.h"
#include "platform/MessageRecorder.h"

#include <QDir>
#include <QFileInfo>

// A module with a type that takes stored templates (170: built-in entry 0,
// stored; added entry 3) and one that does not (171: entry 0, never stored),
// over the working year file of 2024, with a parameters file.
class StructureFileTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        openLog();
        ASSERT_TRUE(CreateDatabase(&params, dir.file("vodi.pst")));
        params.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        sheets.AddEntry(0, "工资表", "编辑工资表", false, "0601", 130, false);
        summary.AddEntry(0, "汇总表", "", true, "0602", 131, false);
        resetTemplates();
    }

    // Template 170-0 built in (stored with nOpen 0), 170-3 added, nothing else.
    void resetTemplates()
    {
        for (int nForm : {0, 1, 3, 4, 5, 10, 11})
            CQkFormTemplate::Delete(170, nForm, &db);
        storeTemplate(170, 0, "工资表", 0);
        storeTemplate(170, 3, "三月表", 1);
        rules.Refresh();
    }

    CStructureFile file(int nYear = 2024)
    {
        return CStructureFile(
            rules, &params, {13, nYear, "单位", "张三", "101"},
            [this](Database* pDb) { app.CreateSystemTables(pDb); }, "gzd");
    }

    // "key name nOpen" of every stored template of type 170.
    QStringList stored()
    {
        Statement rs = db.prepare("Select nForm,sFna,nOpen From QkFormList Where nFlag=170 Order By nForm");
        QStringList rows;
        while (rs.step())
            rows.append(QString("%1 %2 %3").arg(rs.longValue(0)).arg(rs.textValue(1)).arg(rs.longValue(2)));
        return rows;
    }

    QString remembered(int nCsN) { return CSysCsTabRow(&params).GetValue(CS_STRUCT_FOLDER, nCsN); }

    Database params;
    CQkDocType sheets{170, true};
    CQkDocType summary{171, false};
    CQkTemplateListRules rules{{&sheets, &summary}, &db, {}};
    MessageRecorder messages;
};

TEST_F(StructureFileTest, ExportingOnlyNeverStoredTemplatesWritesNoFile)
{
    const QString path = dir.file("单位文档结构.gzdtempl");
    EXPECT_FALSE(file().Export({2}, path));
    EXPECT_EQ(messages.texts(), QStringList{"没有卸出文档结构！"});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(remembered(CStructureFile::EXPORT_PATH), path) << "a chosen file is remembered all the same";
    EXPECT_EQ(file().ExportProposal("单位"), path);

    const QString tooLong = dir.file(QString(100, u'长') + ".gzdtempl");
    EXPECT_FALSE(file().Export({2}, tooLong));
    EXPECT_EQ(remembered(CStructureFile::EXPORT_PATH), path) << "over 200 bytes: not remembered";
    EXPECT_EQ(remembered(CStructureFile::IMPORT_PATH), "") << "the directions are kept apart";
}

// Regression: "甲/乙公司" proposed 乙公司文档结构 in a folder 甲 that does not exist.
TEST_F(StructureFileTest, TheUnitNameIsTheProposedTitleWhole)
{
    const struct
    {
        const char* name;
        QString unit;
        QString title;
    } cases[] = {
        {"slash", "甲/乙公司", "甲_乙公司文档结构.gzdtempl"},
        {"leading slash", "/乙", "_乙文档结构.gzdtempl"},
        {"backslash", "甲\\乙", "甲_乙文档结构.gzdtempl"},
        {"nul", QString("甲") + QChar(0) + "乙", "甲_乙文档结构.gzdtempl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file().ImportProposal(c.unit), QDir(QDir::homePath()).filePath(c.title));
        EXPECT_EQ(file().ExportProposal(c.unit), QDir(QDir::homePath()).filePath(c.title));
    }
    ASSERT_TRUE(file().Export({0}, dir.file("s.gzdtempl")));
    EXPECT_EQ(file().ExportProposal("甲/乙公司"), dir.file("甲_乙公司文档结构.gzdtempl"))
        << "in the folder of the last export";
}

TEST_F(StructureFileTest, ImportAnswersDecideEachStructure)
{
    // The file's templates have other names and the other nOpen, so that a
    // replacement shows and its nOpen comes from the entry it replaces.
    db.execute("Update QkFormList Set sFna='新'||nForm, nOpen=1-nOpen Where nFlag=170");
    const QString path = dir.file("s.gzdtempl");
    ASSERT_TRUE(file().Export({0, 1, 2}, path));
    EXPECT_EQ(messages.texts(), QStringList{"已成功地将文档结构卸出到文件：" + path + "！"});

    const struct
    {
        const char* name;
        QList<int> answers; // for 170-0, then 170-3
        QStringList stored;
        int nWidthsOf4; // page-setting rows stored under the new key 4
    } cases[] = {
        {"yes keeps each entry's kind", {Msg::IdYes, Msg::IdYes}, {"0 新0 0", "3 新3 1"}, 0},
        {"no twice gives two new numbers",
         {Msg::IdNo, Msg::IdNo},
         {"0 工资表 0", "3 三月表 1", "4 新0 1", "5 新3 1"},
         1},
        {"cancel skips only its own", {Msg::IdCancel, Msg::IdYes}, {"0 工资表 0", "3 新3 1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetTemplates();
        messages.clear();
        messages.answer(c.answers);
        EXPECT_TRUE(file().Import(path));
        EXPECT_EQ(messages.texts(),
                  QStringList({"工资表\n\n　　已存在，覆盖吗？", "三月表\n\n　　已存在，覆盖吗？",
                               "已成功地从文件：" + path + "中载入文档结构！"}));
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(count("Select Count(*) From FIELDWIDTH Where NFLAG=170 And SFIELDMODE='4'"), c.nWidthsOf4);
        EXPECT_EQ(rules.GetRowCount(), int(c.stored.size()) + 1) << "the list shows the new entries";
    }
    EXPECT_EQ(file().ImportProposal("单位"), path);
}

// A copy of a type whose documents choose their template would be opened by
// none of them (once it took a salary format's number and was shown in its
// place): such a type makes none.
TEST_F(StructureFileTest, ATypeWithChosenTemplatesMakesNoCopies)
{
    const QString path = dir.file("s.gzdtempl");
    ASSERT_TRUE(file().Export({0, 1}, path));
    sheets.m_nChosenForms = 9;
    const struct
    {
        const char* name;
        bool bAddedStored; // 170-3, an added template under a chosen number
        QStringList stored;
    } cases[] = {
        {"no makes no copy", true, {"0 工资表 0", "1 格式 0", "3 三月表 1"}},
        {"an added one under a chosen number is refused", false, {"0 工资表 0", "1 格式 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetTemplates();
        storeTemplate(170, 1, "格式", 0);
        if (!c.bAddedStored) {
            CQkFormTemplate::Delete(170, 3, &db);
            rules.Refresh();
        }
        messages.clear();
        messages.answer({Msg::IdNo, Msg::IdOk, Msg::IdNo});
        EXPECT_FALSE(file().Import(path));
        EXPECT_EQ(stored(), c.stored);
        EXPECT_TRUE(messages.last().endsWith(QStringLiteral("系统不能产生该种文档模扳的复件！")))
            << messages.texts().join('|').toStdString();
    }
}

TEST_F(StructureFileTest, AFileOfAnotherYearIsNotImported)
{
    const QString path = dir.file("2023.gzdtempl");
    ASSERT_TRUE(file(2023).Export({0}, path));
    db.execute("Update QkFormList Set sFna='改' Where nFlag=170 And nForm=0");
    messages.clear();
    EXPECT_FALSE(file().Import(path));
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(stored(), QStringList({"0 改 0", "3 三月表 1"}));
}

// A file made by another program: a formula too long for the working file
// and one key written twice.
TEST_F(StructureFileTest, AStructureThatDoesNotFitIsRefusedByName)
{
    Database source;
    ASSERT_TRUE(makeYearFile(&source, dir.file("source.gzd")));
    for (const char* table : {"QkFormList", "QkFormFormula"})
        source.execute(QString("DROP TABLE ") + table);
    source.execute("CREATE TABLE QkFormList(nFlag LONG,nForm LONG,sFna TEXT,nOpen LONG,nTopNum LONG)");
    source.execute("CREATE TABLE QkFormFormula(nFlag LONG,nForm LONG,nCol LONG,nType LONG,nFact LONG,"
                   "nLess LONG,nMore LONG,sFormula TEXT)");
    const QString formula(201, u'x');
    source.execute("Insert Into QkFormList Values(170,7,'长',1,1),(170,8,'短',1,1),(170,8,'短',1,1)");
    source.execute("Insert Into QkFormFormula Values(170,7,0,101,1010,0,2,?)", {formula});
    const QString path = dir.file("foreign.gzdtempl");
    ASSERT_TRUE(CQkMDBBak(&source, {13, 2024, "单位", "张三", "101"}).SaveArchive(path));

    EXPECT_TRUE(file().Import(path));
    EXPECT_EQ(messages.texts(),
              QStringList({"长(170-7)\n\n　　文档模板的文字“" + formula + "”超过200个字节，不能保存！",
                           "已成功地从文件：" + path + "中载入文档结构！"}));
    EXPECT_EQ(stored(), QStringList({"0 工资表 0", "3 三月表 1", "8 短 1"}));
}
