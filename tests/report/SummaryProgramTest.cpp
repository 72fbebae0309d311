/*
 * Runs summary programs, and the summing itself, over data files the fixture writes. RunProgram()
 * turns a program text into references made of a file path, a mother number and a child number,
 * parted by backslashes. Summarize() takes a list of such references, one per line, and adds the
 * numbers of their cells into a target table. A source that will not open raises a question, so a
 * test has to set its answer through messages before the call. Further tests cover the form in
 * which a program is stored together with its settings.
 */
#include "ReportFormula.h"

#include "common/DbAccess.h"
#include "platform/Gbk.h"
#include "report/BbSummaryRun.h"
#include "report/QkbbDoc.h"

#include <QDir>
#include <QFile>

// Two account-set folders A (years 2019 to 2021) and B (2020, and below it
// B/sub with 2020); every year file holds report 5 with the month children
// 5 and 6 (values given per year), the open report being child 5 of report 5
// in A/2021.gzd.
class SummaryProgramTest : public ReportFormulaTest
{
protected:
    void SetUp() override
    {
        ReportFormulaTest::SetUp();
        // The texts are cell A1 of child 5 and then of child 6, so 567 and 1 in the files of A. In
        // B and B/sub child 5 has 1000 and 1.
        for (const QString& year : {QStringLiteral("2019"), QStringLiteral("2020"), QStringLiteral("2021")})
            makeYear(QStringLiteral("A"), year, {QStringLiteral("567"), QStringLiteral("1")});
        makeYear(QStringLiteral("B"), QStringLiteral("2020"), {QStringLiteral("1000")});
        makeYear(QStringLiteral("B/sub"), QStringLiteral("2020"), {QStringLiteral("1")});
        // The document is not loaded from A/2021.gzd; it only gets its place there and a grid of
        // its own.
        doc.SetPlace(CQkbbPlace::InDataFile(5, QStringLiteral("5")));
        const TestEdit edit(doc, {});
        edit.Data() = makeReport(2, 2, QStringLiteral("月报"));
        // The parts of a cell are set apart by \x01. With all of them empty, the target has no
        // numbers of its own that would enter a sum.
        for (QByteArray& cell : edit.Data().arrCellText)
            cell = "\x01\x01\x01";
    }

    QString yearFile(const QString& folder, const QString& year) const
    {
        return dir.file(folder + u'/' + year + QStringLiteral(".gzd"));
    }

    // Report 5 of 2 x 2 cells; children 5 and 6 with cell A1 set to texts.
    void makeYear(const QString& folder, const QString& year, const QStringList& texts)
    {
        // mkpath() makes missing parent folders too and accepts a folder that exists. A failed
        // ASSERT in this helper leaves the helper, not the test that called it.
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        Database year_db;
        ASSERT_TRUE(CreateDatabase(&year_db, yearFile(folder, year)));
        year_db.execute(
            "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        CBbDataType().CreateTables(&year_db);
        CQkbbData mother = makeReport(2, 2, QStringLiteral("月报"));
        // The mother is stored under 5 with an empty child number; the children below use the same
        // 5 with their own numbers.
        ASSERT_TRUE(mother.SaveToDatabase(5, QString(), false, &year_db));
        for (const QString& sub : {QStringLiteral("5"), QStringLiteral("6")}) {
            CQkbbData child;
            child.nRowNum = child.nColNum = 2;
            // value() gives an empty text where the list is too short, as for child 6 in B.
            child.arrCellText = {ToGbk(texts.value(sub == QStringLiteral("5") ? 0 : 1)), "", "", ""};
            child.sTableName = sub;
            child.WriteBbInfo6(5, sub, true, &year_db);
        }
    }

    QStringList run(const QString& program, bool bOk = true)
    {
        // Each program gets a new runner with A/2021.gzd as the file of the open report.
        // RunProgram() must return bOk, so a test that expects an error passes false.
        CBbSummaryRun runner(doc, yearFile(QStringLiteral("A"), QStringLiteral("2021")),
                             QStringLiteral("gzd"));
        QStringList refs;
        EXPECT_EQ(runner.RunProgram(ToGbk(program), refs), bOk) << program.toStdString();
        return refs;
    }

    QString refOf(const QString& folder, const QString& year, const QString& sub) const
    {
        // With an empty sub the reference ends in a backslash and means the mother report itself.
        return yearFile(folder, year) + QStringLiteral("\\5\\") + sub;
    }

    CQkbbDoc doc;
};

TEST_F(SummaryProgramTest, ProgramErrorsNameTheirLine)
{
    struct Case
    {
        const char* name;
        const char16_t* pProgram;
        const char16_t* pMessage;
    };
    const Case cases[] = {
        {"years the wrong way", u"开始\n 年度 2021:2019\n结束", u"第2行错误：\n\n年度错误！"},
        {"an open year range", u"开始\n\n 年度 2021:\n结束", u"第3行错误：\n\n年度错误！"},
        {"two-digit years", u"开始 年度 19:21 结束", u"第1行错误：\n\n年度错误！"},
        {"an end without a begin", u"//note\n\n结束", u"第3行错误：\n\n“结束”无“开始”配对！"},
        {"a value before any keyword", u"开始\n  d:/x", u"第2行错误：\n\n无先导词！"},
        {"a begin inside a block", u"开始\n开始", u"第2行错误：\n\n“开始”无“结束”配对！"},
        {"a bad mother number", u"开始 母表号 9:x 结束", u"第1行错误：\n\n母表号错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        run(QString::fromUtf16(c.pProgram), false);
        // The whole list is compared, so a faulty program has to be reported exactly once.
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf16(c.pMessage)});
    }
}

TEST_F(SummaryProgramTest, YearRangesFoldersAndCommentsAnywhere)
{
    const QString folderA = dir.file(QStringLiteral("A"));
    // Comments are taken out before the words are read, so one may stand inside a path or a
    // number. The line comment takes its line break with it: "2019:20" and the "21" on the next
    // line join to 2019:2021.
    const QStringList refs = run(QStringLiteral("开始 /* any */ 文件 gzd\r\n 账套位置 ") + folderA.left(4) +
                                 QStringLiteral("/*x*/") + folderA.mid(4) +
                                 QStringLiteral("\r\n\t年度 2019:20//to\n21 母表号 5 子表号 . 结束"));
    // The child pattern "." finds child 5, the number of the open report, and the files come in
    // the order of the years.
    EXPECT_EQ(refs, (QStringList{refOf(QStringLiteral("A"), QStringLiteral("2019"), QStringLiteral("5")),
                                 refOf(QStringLiteral("A"), QStringLiteral("2020"), QStringLiteral("5")),
                                 refOf(QStringLiteral("A"), QStringLiteral("2021"), QStringLiteral("5"))}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SummaryProgramTest, ChildPatternsAndFoldersBelowTheAccountSet)
{
    const QString folderB = dir.file(QStringLiteral("B"));
    // Folders below the given one are searched too, so B/sub follows B. The pattern #XH finds
    // child 5 in both.
    EXPECT_EQ(run(QStringLiteral("开始 账套位置 ") + folderB + QStringLiteral(" 年度 2020 子表号 #XH 结束")),
              (QStringList{refOf(QStringLiteral("B"), QStringLiteral("2020"), QStringLiteral("5")),
                           refOf(QStringLiteral("B/sub"), QStringLiteral("2020"), QStringLiteral("5"))}));
    // SUB finds B/sub in spite of the capitals, and the reference has the name as it is on disk.
    // The pattern * takes in the mother as well, as the empty child number that comes first.
    EXPECT_EQ(
        run(QStringLiteral("开始 账套位置 ") + folderB + QStringLiteral("/SUB 年度 2020 子表号 * 结束")),
        (QStringList{refOf(QStringLiteral("B/sub"), QStringLiteral("2020"), QString()),
                     refOf(QStringLiteral("B/sub"), QStringLiteral("2020"), QStringLiteral("5")),
                     refOf(QStringLiteral("B/sub"), QStringLiteral("2020"), QStringLiteral("6"))}));
    EXPECT_EQ(run(QStringLiteral("开始 结束")),
              QStringList{refOf(QStringLiteral("A"), QStringLiteral("2021"), QStringLiteral("5"))})
        << "the default program finds the report itself";
    // Once the fault: a wide range of mother numbers was looked up number by
    // number, and held the window for as long as the range was wide.
    EXPECT_EQ(run(QStringLiteral("开始 母表号 1:2000000000 子表号 6;5 结束")),
              (QStringList{refOf(QStringLiteral("A"), QStringLiteral("2021"), QStringLiteral("6")),
                           refOf(QStringLiteral("A"), QStringLiteral("2021"), QStringLiteral("5"))}));
}

TEST_F(SummaryProgramTest, AFolderLoopEndsAndAYearFileThatWillNotOpenIsSkipped)
{
    // The link leads from below B back to B, so a search that did not notice folders it had
    // already seen would list the same files again or not end.
    QFile::link(dir.file(QStringLiteral("B")), dir.file(QStringLiteral("B/sub/loop")));
    QFile bad(yearFile(QStringLiteral("B"), QStringLiteral("2021")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database at all, just some bytes");
    bad.close();
    const QStringList refs = run(QStringLiteral("开始 账套位置 ") + dir.file(QStringLiteral("B")) +
                                 QStringLiteral(" 年度 2020:2021 子表号 . 结束"));
    // These are 2020 in B and in B/sub. The absent 2021 of B/sub passes without a message, so the
    // only one is about the file that will not open.
    EXPECT_EQ(refs.size(), 2);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("打开数据库") +
                          yearFile(QStringLiteral("B"), QStringLiteral("2021")) + QStringLiteral("失败！")});
}

// Once the fault: a database without report tables in place of a year file
// ended the whole summary with the engine's bare message, and the search
// named no file.
TEST_F(SummaryProgramTest, AFileWithoutReportTablesIsSkippedLikeOneThatWillNotOpen)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("D")));
    {
        // The inner block closes the database before the program opens the same file.
        Database foreign;
        ASSERT_TRUE(CreateDatabase(&foreign, yearFile(QStringLiteral("D"), QStringLiteral("2020"))));
        foreign.execute("CREATE TABLE xLog(sText CHAR(10))");
    }
    // The program itself still succeeds; it only finds no references.
    EXPECT_TRUE(run(QStringLiteral("开始 账套位置 ") + dir.file(QStringLiteral("D")) +
                    QStringLiteral(" 年度 2020 结束"))
                    .isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("读取数据库") +
                                            yearFile(QStringLiteral("D"), QStringLiteral("2020")) +
                                            QStringLiteral("失败！\n表“bbInfo7”不存在！")});

    CBbSummaryRun runner(doc, yearFile(QStringLiteral("A"), QStringLiteral("2021")), QStringLiteral("gzd"));
    CBbTableRef target;
    const QString foreignRef = refOf(QStringLiteral("D"), QStringLiteral("2020"), QStringLiteral("5"));
    const QString list =
        foreignRef + u'\n' + refOf(QStringLiteral("A"), QStringLiteral("2019"), QStringLiteral("5"));
    messages.clear();
    // No ends the summary with false. Yes, further down, leaves this source out and goes on to the
    // next, whose A1 is 567.
    messages.answer({Msg::IdNo});
    EXPECT_FALSE(runner.Summarize(list, {}, target));
    EXPECT_EQ(messages.texts(), QStringList{foreignRef + QStringLiteral("\n无法打开此报表！继续吗？")});
    messages.answer({Msg::IdYes});
    ASSERT_TRUE(runner.Summarize(list, {}, target));
    EXPECT_EQ(target.m_aCell.value(0), QStringLiteral("567")) << "the next source is still added";
}

// Once the fault: a line without a data file was read as a report of the
// open year file, and "\\5\\5" added the report into itself.
TEST_F(SummaryProgramTest, ASourceThatNamesNoDataFileWillNotOpen)
{
    Database year;
    ASSERT_TRUE(OpenDatabase(&year, yearFile(QStringLiteral("A"), QStringLiteral("2021"))));
    // Gives the document A/2021.gzd as its open database, the one a reference without a file name
    // could be taken to mean.
    doc.SetSource(&year, 1, 5, QStringLiteral("5"), false);
    CBbSummaryRun runner(doc, year.path(), QStringLiteral("gzd"));
    CBbTableRef target;
    // Plain words, a reference with nothing before its first backslash, and a folder in place of a
    // file.
    for (const QString& ref :
         {QStringLiteral("胡乱的文字"), QStringLiteral("\\5\\5"), dir.file(QStringLiteral("A"))}) {
        SCOPED_TRACE(ref.toStdString());
        messages.clear();
        messages.answer({Msg::IdNo});
        EXPECT_FALSE(runner.Summarize(ref, {}, target));
        EXPECT_EQ(messages.texts(), QStringList{ref + QStringLiteral("\n无法打开此报表！继续吗？")});
    }
    messages.clear();
    ASSERT_TRUE(
        runner.Summarize(refOf(QStringLiteral("A"), QStringLiteral("2021"), QStringLiteral("5")), {}, target))
        << "the open year file named by its path";
    EXPECT_EQ(target.m_aCell.value(0), QStringLiteral("567"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SummaryProgramTest, ScaledSumsIntoAFreshTarget)
{
    CBbSummaryRun runner(doc, yearFile(QStringLiteral("A"), QStringLiteral("2021")), QStringLiteral("gzd"));
    BbSummarySettings settings;
    settings.nScale = 3;
    CBbTableRef target;
    // The second reference repeats the first in capitals, behind a blank line and leading spaces.
    // Sources are compared without regard to case.
    const QString list = refOf(QStringLiteral("A"), QStringLiteral("2019"), QStringLiteral("5")) +
                         QStringLiteral("\r\n\r\n  ") +
                         refOf(QStringLiteral("A"), QStringLiteral("2019"), QStringLiteral("5")).toUpper();
    ASSERT_TRUE(runner.Summarize(list, settings, target));
    // Scale 3 divides by 1000, so 567 gives 0.567 and the cell shows 0.57; counted twice it would
    // be 1.134.
    EXPECT_EQ(target.m_aCell.value(0), QStringLiteral("0.57")) << "a repeated source counts once";
    EXPECT_EQ(target.m_aCell.value(1), QString());

    // Once the fault: the sources added before a No stayed in the target
    // and the next summary counted them twice.
    const QString twoSources = refOf(QStringLiteral("B"), QStringLiteral("2020"), QStringLiteral("5")) +
                               QStringLiteral("\n") + dir.file(QStringLiteral("none.QRX"));
    messages.answer({Msg::IdNo});
    EXPECT_FALSE(runner.Summarize(twoSources, settings, target));
    EXPECT_EQ(messages.last(),
              dir.file(QStringLiteral("none.QRX")) + QStringLiteral("\n无法打开此报表！继续吗？"));
    messages.answer({Msg::IdYes});
    ASSERT_TRUE(runner.Summarize(twoSources, settings, target));
    // 1000 / 1000 = 1. Anything kept from the run that ended with No would make it 2.
    EXPECT_EQ(target.m_aCell.value(0), QStringLiteral("1"));

    messages.clear();
    EXPECT_FALSE(runner.Summarize(QStringLiteral(" \r\n"), settings, target));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无可汇总的报表！")});
}

TEST_F(SummaryProgramTest, ASumOfZeroLeavesTheCellEmptyAndTextCellsStay)
{
    {
        const TestEdit edit(doc, {});
        // The number or text is in the fourth part of each cell. Literals are split where a hex
        // digit follows, since "\x01abc" would be read as one escape.
        edit.Data().arrCellText = {"\x01\x01\x01-1",
                                   "\x01\x01\x01"
                                   "abc",
                                   "\x01\x01\x01"
                                   "7",
                                   "\x01\x01\x01"};
        // The -1 makes the third cell a text cell, so its 7 is neither added to nor cleared.
        edit.Data().arrNumFormat[2] = BbPair{-1, 0};
    }
    CBbSummaryRun runner(doc, yearFile(QStringLiteral("A"), QStringLiteral("2021")), QStringLiteral("gzd"));
    BbSummarySettings settings;
    // Without clearing, the old -1 and the 1 from child 6 give 0, which is written as an empty
    // cell. With clearing, the -1 goes first and the sum is 1.
    settings.bClear = 0;
    CBbTableRef target;
    ASSERT_TRUE(runner.Summarize(refOf(QStringLiteral("A"), QStringLiteral("2021"), QStringLiteral("6")),
                                 settings, target));
    EXPECT_EQ(target.m_aCell,
              (QStringList{QString(), QStringLiteral("abc"), QStringLiteral("7"), QString()}));
    settings.bClear = 1;
    ASSERT_TRUE(runner.Summarize(refOf(QStringLiteral("A"), QStringLiteral("2021"), QStringLiteral("6")),
                                 settings, target));
    EXPECT_EQ(target.m_aCell,
              (QStringList{QStringLiteral("1"), QStringLiteral("abc"), QStringLiteral("7"), QString()}))
        << "clearing empties number texts only, and not in text cells";
}

TEST_F(SummaryProgramTest, OnlyAChildTableOfTheDataFileIsATarget)
{
    CQkbbPlace place = doc.Place();
    // Turns the report into a child kept in a file of its own: it has a path but no child number
    // in the data file.
    place.bSaveToDatabase = 0;
    place.sSubNo.clear();
    place.strChildPath = dir.file(QStringLiteral("x.BSJ"));
    doc.SetPlace(place);
    CBbSummaryRun runner(doc, yearFile(QStringLiteral("A"), QStringLiteral("2021")), QStringLiteral("gzd"));
    CBbTableRef target;
    // The target is checked before the sources, so "anything" draws no question of its own.
    EXPECT_FALSE(runner.Summarize(QStringLiteral("anything"), {}, target));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("目标表号有误！")});
    EXPECT_EQ(runner.TargetName(), doc.ChildPath());
    EXPECT_TRUE(BbSummary::IsEnabled(doc)) << "a child file may open the dialog";
    place.bIsChild = 0;
    doc.SetPlace(place);
    EXPECT_FALSE(BbSummary::IsEnabled(doc));
}

TEST(SummaryStoredFormTest, SettingsPrefixAndTheDefaultProgram)
{
    MessageRecorder messages;
    const QByteArray program = ToGbk(QStringLiteral("开始 年度 2020 结束"));
    BbSummarySettings settings{3, 0, 0};
    // Scale, decimals and clearing are written as three digits and an ESC in front of the program:
    // 3, 0, 0 gives "300". Default settings get no prefix, which is why a text without one reads
    // back as the defaults.
    EXPECT_EQ(BbSummary::WithSettings(program, settings), "300\x1B" + program);
    EXPECT_EQ(BbSummary::WithSettings(program, {}), program);

    QByteArray read;
    BbSummarySettings back;
    BbSummary::ReadStored("300\x1B" + program, read, back);
    EXPECT_EQ(read, program);
    EXPECT_EQ(back.nScale, 3);
    EXPECT_EQ(back.nDecimals, 0);
    EXPECT_EQ(back.bClear, 0);
    // The assignment inside the call resets back first, so the values read above cannot linger in
    // the result.
    BbSummary::ReadStored(program, read, back = {});
    EXPECT_TRUE(back.IsDefault());

    CQkbbDoc doc;
    TestEdit(doc, {}).Data() = CQkbbData();
    const QByteArray defaultProgram = BbSummary::DefaultProgram(QStringLiteral("gzd"));
    // Spaces and line breaks around the program are cut off before it is stored, and the change is
    // counted at index 9.
    EXPECT_TRUE(BbSummary::StoreProgram(doc, "  \r\n" + program + "\r\n", defaultProgram, false,
                                        QStringLiteral("gzd")));
    EXPECT_EQ(doc.Data().sSumProgram, program);
    EXPECT_EQ(doc.ChangeCounts()[9], 1);
    // The default program is recognised in small letters too.
    EXPECT_TRUE(
        BbSummary::StoreProgram(doc, defaultProgram.toLower(), program, false, QStringLiteral("gzd")));
    EXPECT_EQ(doc.Data().sSumProgram, QByteArray()) << "the default program is stored empty";
    // The two texts passed in are compared with each other, not with the stored program, which is
    // empty by now.
    EXPECT_FALSE(BbSummary::StoreProgram(doc, program, program, true, QStringLiteral("gzd"))) << "unchanged";
    // With the fourth argument true, a changed program needs the user's consent, and No makes the
    // call return false. None of the calls above has asked, so this is the only message.
    messages.answer({Msg::IdNo});
    EXPECT_FALSE(BbSummary::StoreProgram(doc, "x", program, true, QStringLiteral("gzd")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("汇总程序被改变，认可吗？")});
}

TEST(SummaryStoredFormTest, TextPreparationKeepsDoubleByteCharacters)
{
    // In GBK the second byte of a character can have the value of an ASCII letter, so capitals
    // have to be made character by character. A tab becomes a space; CR LF and a single CR become
    // LF.
    const QByteArray gbk = ToGbk(QStringLiteral("ab年\tc\r\nd\re"));
    EXPECT_EQ(BbSummary::PrepareText(gbk), ToGbk(QStringLiteral("AB年 C\nD\nE")));
    EXPECT_EQ(BbSummary::ScaleName(3), QStringLiteral("一千倍"));
    // Lines are trimmed and empty ones dropped. The A repeats the a in another case, so the first
    // spelling stays.
    EXPECT_EQ(BbSummary::SplitSources(QStringLiteral("  a\r\n\tb \t\n\nA\r")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(SummaryProgramTest, AReportFileSourceAddsTheNumbersOfItsMotherTexts)
{
    CQkbbData file = makeReport(2, 2);
    // A font code in front must not hide the number: the bold 25 counts as 25, and scale 1 divides
    // it by 10, giving 2.5.
    file.arrCellText[0] = "\x1B"
                          "G25\x01\x01";
    ASSERT_TRUE(file.WriteFile(dir.file(QStringLiteral("src.QRX"))));
    CBbSummaryRun runner(doc, yearFile(QStringLiteral("A"), QStringLiteral("2021")), QStringLiteral("gzd"));
    BbSummarySettings settings;
    settings.nScale = 1;
    CBbTableRef target;
    ASSERT_TRUE(runner.Summarize(dir.file(QStringLiteral("src.QRX")), settings, target));
    // The other cells of the file hold "0,1", "1,0" and "1,1", which do not count as numbers and
    // leave the target empty.
    EXPECT_EQ(target.m_aCell, (QStringList{QStringLiteral("2.5"), QString(), QString(), QString()}));
}
