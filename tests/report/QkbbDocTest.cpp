#include "ReportFile.h"
#include "ReportInvariants.h"

#include "platform/Gbk.h"
#include "report/BbCatalogEntry.h"
#include "report/CellLayers.h"
#include "report/QkbbDoc.h"
#include "report/ReportFileSet.h"
#include "report/ReportPassword.h"
#include "report/ReportSaveCount.h"
#include "report/ReportTreeRules.h"

#include "support/StoredPassword.h"
#include "support/WritesDuringMessages.h"

#include <QFile>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QkbbDocTest : public ReportFileTest
{
protected:
    // A document of the data file whose prompts answer from the test's script.
    std::unique_ptr<CQkbbDoc> makeDoc(int nStorage, int nNo, const QString& sSubNo = {},
                                      bool bReadOnly = false)
    {
        auto doc = std::make_unique<CQkbbDoc>();
        WatchInvariants(*doc);
        doc->SetSource(&db, nStorage, nNo, sSubNo, bReadOnly);
        CQkbbDoc::Hosts hosts;
        hosts.askPassword = [this](const QString& strName, const QString& strStored) {
            asked.append(strName);
            return CheckReportPassword(strStored, typed.isEmpty() ? QString() : typed.takeFirst());
        };
        hosts.askNumber = [this](bool, CBbCatalogEntry& mother, CBbCatalogEntry&) {
            ++numberAsked;
            if (whileAsked)
                std::exchange(whileAsked, nullptr)();
            mother = CBbCatalogEntry(newNumber, QString(), QStringLiteral("新号"), QString());
            return newNumber >= 0;
        };
        hosts.askChildPath = [this](int nNo, const QString& strParent, CBbCatalogEntry& child) {
            return childPath && childPath(nNo, strParent, child);
        };
        hosts.askFileName = [this](const QString&) {
            ++fileAsked;
            return chosenFile;
        };
        doc->SetHosts(std::move(hosts));
        return doc;
    }

    // Report 8 in the data file, 2 x 2 without mother texts (child values go
    // to cells without one), with nMonths month child tables.
    CQkbbData storeMotherOfMonths(int nMonths)
    {
        CQkbbData mother = makeReport(2, 2);
        mother.arrCellText.fill(QByteArray());
        EXPECT_TRUE(mother.SaveToDatabase(8, QString(), false, &db));
        EXPECT_EQ(MakeChildTables(8, {}, nMonths, QStringLiteral("月"), &db), ChildTablesResult::Made);
        return mother;
    }
    // Child table sSubNo of report nNo open at its values, made or not.
    std::unique_ptr<CQkbbDoc> openChildTable(int nNo, const QString& sSubNo)
    {
        auto doc = makeDoc(1, nNo, sSubNo);
        EXPECT_TRUE(doc->onOpenDocument(QString()));
        doc->SetEditMode(EDIT_MODE_CHILD_TEXT);
        return doc;
    }
    // A value typed into a child table's cell, unsaved.
    static void typeValue(CQkbbDoc& doc, int nCol, int nRow, const QByteArray& value)
    {
        SetLayerText(doc, nCol, nRow, value);
        CQkbbDocTestAccess::NoteChange(doc);
    }

    void storeReport(int nNo, const QString& strWrite, const QString& strRead)
    {
        CQkbbData data = makeReport(2, 2);
        data.sWritePsd = QuickStoredPassword(strWrite);
        data.sReadPsd = QuickStoredPassword(strRead);
        ASSERT_TRUE(data.SaveToDatabase(nNo, QString(), false, &db));
    }

    QStringList typed;
    QStringList asked;
    int numberAsked = 0;
    int newNumber = -1;
    std::function<void()> whileAsked; // what another program does meanwhile, once
    int fileAsked = 0;
    QString chosenFile;
    CQkbbDoc::ChildPathPrompt childPath;
};

TEST_F(QkbbDocTest, PasswordsAtOpening)
{
    struct Case
    {
        const char* name;
        QString write, read;
        bool bReadOnly;
        QStringList typed;
        QList<int> answers;
        bool bOpens;
        bool bEndsReadOnly;
        int nAsked;
        QStringList messages;
    };
    const QString q = QStringLiteral("你想以只读方式打开此报表吗？");
    const Case cases[] = {
        {"right write password", "w1", "", false, {"w1"}, {}, true, false, 1, {}},
        {"refused, declines read-only", "w1", "r1", false, {"x"}, {Msg::IdNo}, false, false, 1, {q}},
        {"refused, read-only with read password",
         "w1",
         "r1",
         false,
         {"x", "r1"},
         {Msg::IdYes},
         true,
         true,
         2,
         {q}},
        {"refused, read-only, wrong read password",
         "w1",
         "r1",
         false,
         {"x", "y"},
         {Msg::IdYes},
         false,
         true,
         2,
         {q}},
        {"only a read password opens for editing", "", "r1", false, {}, {}, true, false, 0, {}},
        {"read-only from the start", "w1", "r1", true, {"r1"}, {}, true, true, 1, {}},
        {"case counts", "Ab", "", false, {"ab"}, {Msg::IdNo}, false, false, 1, {q}},
    };
    int nNo = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeReport(nNo, c.write, c.read);
        typed = c.typed;
        asked.clear();
        messages.clear();
        messages.answer(c.answers);
        auto doc = makeDoc(1, nNo++, {}, c.bReadOnly);
        EXPECT_EQ(doc->onOpenDocument(QString()), c.bOpens);
        EXPECT_EQ(asked.size(), c.nAsked);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(bool(doc->ReadOnly()), c.bEndsReadOnly);
        if (c.bOpens && c.bEndsReadOnly) {
            CQkbbDocTestAccess::NoteChange(*doc);
            EXPECT_FALSE(doc->isModified()); // a read-only document never counts as modified
        }
    }
}

TEST_F(QkbbDocTest, DataFileRoundTripWritesOnlyChangedTables)
{
    storeReport(3, {}, {});
    auto doc = makeDoc(1, 3);
    ASSERT_TRUE(doc->onOpenDocument(QString()));
    doc->setPathName(QString());
    EXPECT_EQ(doc->title(), "(3)资产负债表");
    EXPECT_FALSE(doc->isModified());

    SetLayerText(*doc, 1, 1, ToGbk(QStringLiteral("新值")));
    TestEdit(*doc, {}).Data().nScrFact = 150;
    CQkbbDocTestAccess::NoteChange(*doc);
    EXPECT_TRUE(doc->isModified());
    // A header row that a full write would replace shows whether it was written.
    db.execute("Update bbInfo Set sCopyRight='marker' Where nNo=3");
    ASSERT_TRUE(doc->save());
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=3 And sCopyRight='marker'"), 1);

    auto again = makeDoc(1, 3);
    ASSERT_TRUE(again->onOpenDocument(QString()));
    EXPECT_EQ(FromGbk(CellLayers::GetCellLayerText(again->Data(), 1, 1, 0)), "新值");
    EXPECT_EQ(again->Data().nScrFact, 150);
}

TEST_F(QkbbDocTest, SavePromptsAndNewNumbers)
{
    auto fresh = makeDoc(1, -1);
    ASSERT_TRUE(fresh->onNewDocument());
    TestEdit(*fresh, {}).Data() = makeReport(1, 1);
    EXPECT_EQ(fresh->savePrompt(), "新建报表存盘吗？");
    messages.answer({Msg::IdCancel});
    EXPECT_FALSE(fresh->saveModified()); // Cancel keeps the window

    storeReport(4, {}, {});
    auto doc = makeDoc(1, 4);
    ASSERT_TRUE(doc->onOpenDocument(QString()));
    doc->ChangeRowsCols(true, 0, 0, 0, 1);
    EXPECT_EQ(doc->savePrompt(), "当前报表：\n\n  (4)资产负债表\n\n    的行栏数已被改变，存盘吗？");
    ASSERT_TRUE(doc->UndoRedo(true));

    // Deleted elsewhere after opening: the save asks for a new number.
    CBbCatalogEntry::Delete(4, QString(), &db);
    CQkbbDocTestAccess::NoteChange(*doc);
    EXPECT_FALSE(doc->save()); // dialog cancelled
    EXPECT_EQ(numberAsked, 1);
    EXPECT_TRUE(doc->isModified());
    newNumber = 9;
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(doc->ReportNo(), 9);
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=9 And sNa='新号'"), 1);
    EXPECT_EQ(doc->title(), "(9)新号");
}

// Another program saves a report under the number the clerk chose, between
// the choice and the write: the save refuses, the other report stays whole,
// and the next save asks for a number again.
TEST_F(QkbbDocTest, ANewReportDoesNotReplaceOneSavedMeanwhileUnderItsNumber)
{
    auto fresh = makeDoc(1, -1);
    ASSERT_TRUE(fresh->onNewDocument());
    TestEdit(*fresh, {}).Data() = makeReport(1, 1);
    newNumber = 7;
    whileAsked = [this] { storeReport(7, {}, {}); };
    EXPECT_FALSE(fresh->save());
    EXPECT_EQ(messages.texts(), QStringList{"该报表已存在！"});
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=7 And sNa='新号'"), 0);
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=7"), 1);
    newNumber = 8;
    ASSERT_TRUE(fresh->save());
    EXPECT_EQ(numberAsked, 2);
    EXPECT_EQ(fresh->ReportNo(), 8);

    // A child table whose report was deleted meanwhile is saved as a new
    // report with it: under a taken number it would replace that report.
    storeReport(9, {}, {});
    CQkbbData child = makeReport(1, 1);
    ASSERT_TRUE(child.SaveToDatabase(8, QStringLiteral("1"), false, &db));
    auto orphan = makeDoc(1, 8, QStringLiteral("1"));
    ASSERT_TRUE(orphan->onOpenDocument(QString()));
    CBbCatalogEntry::Delete(8, QString(), &db);
    newNumber = 9;
    messages.clear();
    EXPECT_FALSE(orphan->save());
    EXPECT_EQ(messages.texts(), QStringList{"该报表已存在！"});
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=9 And sNa='新号'"), 0);
}

// A save refused for a text too long for its column tells it once its write
// has ended: standing within it, the box kept every other program from the
// file, whose saves failed as busy.
TEST_F(QkbbDocTest, ARefusalOfTheSaveLetsOtherProgramsWriteWhileItStands)
{
    const QByteArray tooLong(251, 'x');
    for (const bool bRowAdded : {false, true}) {
        SCOPED_TRACE(bRowAdded ? "a row added" : "a cell typed");
        CBbCatalogEntry::Delete(4, {}, &db);
        storeReport(4, {}, {});
        auto doc = makeDoc(1, 4);
        ASSERT_TRUE(doc->onOpenDocument(QString()));
        if (bRowAdded)
            doc->ChangeRowsCols(true, 0, 0, 0, 1);
        SetLayerText(*doc, 1, 1, tooLong);
        CQkbbDocTestAccess::NoteChange(*doc);
        messages.clear();
        const WritesDuringMessages others(dir.file("2024.gzd"),
                                          "Insert Into QKVAR(nSoft,nNo,SVAR) Values (9,9,'他人')");
        EXPECT_FALSE(doc->save());
        EXPECT_EQ(messages.texts(), QStringList{"单元格B2的母表内容超长（最多250字节），不能存盘！"});
        EXPECT_EQ(others.tries(), QStringList{"written"});
        EXPECT_TRUE(doc->isModified());
        EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=4 And Abs(nRowNum)=2"), 1);
    }
}

// Regression: a window on a table that another program deleted saved into the
// table that took its place, its cells landing in a grid of other rows and
// columns: a month table never saved and the table made anew both counted
// nothing, and a new report took the count of the deleted one when that had
// been saved last, or when a year-end transfer had copied the counts.
TEST_F(QkbbDocTest, AWindowOnADeletedTableDoesNotSaveIntoTheOneMadeInItsPlace)
{
    const QString strMonth = QStringLiteral("月");
    const auto makeMonths = [&] {
        ASSERT_EQ(MakeChildTables(8, {}, 12, strMonth, &db), ChildTablesResult::Made);
    };
    for (const QString& sSubNo : {QStringLiteral("3"), QString()}) {
        SCOPED_TRACE(sSubNo.isEmpty() ? "the mother saved last" : "a month table never saved");
        CBbCatalogEntry::Delete(8, {}, &db);
        storeReport(8, {}, {});
        makeMonths();
        auto doc = makeDoc(1, 8, sSubNo);
        ASSERT_TRUE(doc->onOpenDocument(QString()));

        // As a year-end transfer leaves it: the counts copied, none marked.
        db.execute("Update bbSaveMark Set nMark=0");
        CBbCatalogEntry::Delete(8, {}, &db);
        ASSERT_TRUE(makeReport(5, 1, QStringLiteral("新表")).SaveToDatabase(8, QString(), false, &db));
        makeMonths();
        SetLayerText(*doc, 1, 1, "x");
        CQkbbDocTestAccess::NoteChange(*doc);
        messages.clear();
        EXPECT_FALSE(doc->save());
        EXPECT_EQ(messages.texts(), QStringList{"报表已被其他用户修改，请重新打开后再修改。"});
        EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=8"), 0);
        EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=8 And Abs(nRowNum)=5"), 1);
    }
}

// The save counts found at one report say nothing of another.
TEST_F(QkbbDocTest, AReportMovedToAnotherNumberForgetsTheCountsItFound)
{
    storeReport(3, {}, {});
    storeReport(5, {}, {});
    ReportSaveCount::Raise(&db, 5, QString());
    auto doc = makeDoc(1, 3);
    ASSERT_TRUE(doc->onOpenDocument(QString()));
    doc->SetPlace(CQkbbPlace::InDataFile(5));
    SetLayerText(*doc, 0, 0, "x");
    CQkbbDocTestAccess::NoteChange(*doc);
    EXPECT_TRUE(doc->save());
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(QkbbDocTest, TitlesLongerThanThirtyBytesAreCut)
{
    CQkbbDoc doc;
    doc.setTitle(QString(31, u'a'));
    EXPECT_EQ(doc.title(), QString(28, u'a') + "...");
    doc.setTitle(QString(27, u'a') + QStringLiteral("表表"));
    EXPECT_EQ(doc.title(), QString(27, u'a') + "...");
}

TEST_F(QkbbDocTest, FilesRoundTripAndChecks)
{
    const QString qrx = dir.file("new.QRX");
    auto doc = makeDoc(0, -1);
    ASSERT_TRUE(doc->onOpenDocument(qrx));
    EXPECT_FALSE(doc->isModified()); // an empty new report
    TestEdit(*doc, {}).Data() = makeReport(2, 3);
    CQkbbDocTestAccess::NoteChange(*doc);
    chosenFile = qrx;
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(fileAsked, 1); // no such file yet: asks a name

    auto again = makeDoc(0, -1);
    ASSERT_TRUE(again->onOpenDocument(qrx));
    EXPECT_EQ(CellLayers::GetCellLayerText(again->Data(), 2, 1, 0), "1,2");

    messages.clear();
    auto bad = makeDoc(0, -1);
    EXPECT_FALSE(bad->onOpenDocument(dir.file("x.txt")));
    EXPECT_EQ(messages.last(), dir.file("x.txt") + "\n\n该文件名无效!");
    EXPECT_FALSE(bad->onOpenDocument(dir.file("orphan/a.BSJ")));
    EXPECT_EQ(messages.last(), dir.file("orphan/a.BSJ") + "\n\n无母表文件!");
}

TEST_F(QkbbDocTest, ChildFilesFillTheCommonCellsAndKeepTheMother)
{
    const QString qrx = dir.file("m.QRX");
    const QString bsj = dir.file("m.BSJ");
    CQkbbData mother = makeReport(3, 2);
    mother.arrCellText.fill(QByteArray(), 6);
    ASSERT_TRUE(mother.WriteFile(qrx));
    CQkbbData child;
    child.nColNum = 2;
    child.nRowNum = 1;
    child.arrCellText = {"c0", "c1"};
    ASSERT_TRUE(child.WriteFile(bsj));

    messages.answer({Msg::IdYes});
    auto doc = makeDoc(0, -1);
    ASSERT_TRUE(doc->onOpenDocument(bsj));
    EXPECT_EQ(messages.last(), qrx + ":2栏,3行\n" + bsj + ":2栏,1行\n\n该表和母表的栏、行数目不相等,打开吗?");
    EXPECT_EQ(CellLayers::GetCellLayerText(doc->Data(), 1, 0, 3), "c1");
    EXPECT_EQ(CellLayers::GetCellLayerText(doc->Data(), 1, 1, 3), "");

    // Only the child changed: the mother file is left alone.
    SetLayerText(*doc, 0, 2, "c4");
    CQkbbDocTestAccess::NoteChange(*doc);
    CQkbbData other = mother;
    other.arrCellText[0] = "saved meanwhile";
    ASSERT_TRUE(other.WriteFile(qrx));
    ASSERT_TRUE(doc->save());
    CQkbbData reread;
    ASSERT_TRUE(reread.ReadFile(qrx, false));
    EXPECT_EQ(reread.arrCellText[0], "saved meanwhile");
    ASSERT_TRUE(reread.ReadFile(bsj, false));
    EXPECT_EQ(reread.nRowNum, 3);
    EXPECT_EQ(reread.arrCellText[4], "c4");

    // A child file replaced meanwhile is not overwritten; one deleted goes
    // only over the mother the window read, which has changed here.
    ASSERT_TRUE(child.WriteFile(bsj));
    SetLayerText(*doc, 1, 2, "c6");
    CQkbbDocTestAccess::NoteChange(*doc);
    messages.clear();
    EXPECT_FALSE(doc->save());
    EXPECT_EQ(messages.texts(), QStringList{"报表已被其他用户修改，请重新打开后再修改。"});
    ASSERT_TRUE(QFile::remove(bsj));
    messages.clear();
    EXPECT_FALSE(doc->save());
    EXPECT_EQ(messages.texts(), QStringList{"报表已被其他用户修改，请重新打开后再修改。"});
    EXPECT_FALSE(QFile::exists(bsj));
}

// Regression: a child window whose cursor had moved wrote the mother file as
// well, so that another program's save of any table of the report refused
// it for good; and a mother file deleted meanwhile refused it for good too.
TEST_F(QkbbDocTest, AChildFileIsSavedBesideAnotherProgramsSavesAndOverADeletedMother)
{
    const QString qrx = dir.file("m.QRX");
    const QString bsj = dir.file("m.BSJ");
    CQkbbData mother = makeReport(2, 2);
    mother.arrCellText.fill(QByteArray());
    ASSERT_TRUE(mother.WriteFile(qrx));
    auto doc = makeDoc(0, -1);
    ASSERT_TRUE(doc->onOpenDocument(bsj));

    CQkbbData other = mother; // another program's child save, its cursor elsewhere
    other.nCurCol = 1;
    other.nCurRow = 1;
    ASSERT_TRUE(other.WriteFile(qrx));
    const QByteArray theirs = ReportFileSet::FileDigest(qrx);
    {
        TestEdit edit(*doc, {CQkbbChange::Layout, {}});
        edit.Data().nCurRow = 1;
    }
    SetLayerText(*doc, 1, 0, "7");
    CQkbbDocTestAccess::NoteChange(*doc);
    EXPECT_TRUE(doc->save()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(ReportFileSet::FileDigest(qrx), theirs) << "the mother file is theirs still";

    ASSERT_TRUE(QFile::remove(qrx));
    SetLayerText(*doc, 1, 1, "9");
    CQkbbDocTestAccess::NoteChange(*doc);
    EXPECT_TRUE(doc->save()) << messages.texts().join('|').toStdString();
    CQkbbData reread;
    ASSERT_TRUE(reread.ReadFile(qrx, false));
    EXPECT_EQ(reread.nRowNum, 2);
    ASSERT_TRUE(reread.ReadFile(bsj, false));
    EXPECT_EQ(reread.arrCellText[1], "7");
    EXPECT_EQ(reread.arrCellText[3], "9");

    // A child file deleted meanwhile is written anew over the mother it read.
    ASSERT_TRUE(QFile::remove(bsj));
    SetLayerText(*doc, 0, 1, "5");
    CQkbbDocTestAccess::NoteChange(*doc);
    EXPECT_TRUE(doc->save()) << messages.texts().join('|').toStdString();
    ASSERT_TRUE(reread.ReadFile(bsj, false));
    EXPECT_EQ(reread.arrCellText[2], "5");
    EXPECT_EQ(reread.arrCellText[3], "9");
}

// Regression: a child file not made yet was saved over a mother another
// program had given other rows of the same count (one deleted, one
// inserted), its values beside other rows' labels.
TEST_F(QkbbDocTest, ANewChildFileGoesOnlyOverTheMotherItWasReadFrom)
{
    const QString qrx = dir.file("m.QRX");
    CQkbbData mother = makeReport(3, 2);
    mother.arrCellText = {"r1", {}, "r2", {}, "r3", {}};
    ASSERT_TRUE(mother.WriteFile(qrx));
    auto doc = makeDoc(0, -1);
    ASSERT_TRUE(doc->onOpenDocument(dir.file("m.BSJ")));
    SetLayerText(*doc, 1, 1, "88");
    CQkbbDocTestAccess::NoteChange(*doc);
    CQkbbData other = mother;
    other.arrCellText = {"n0", {}, "r1", {}, "r3", {}}; // r2 deleted, n0 inserted
    ASSERT_TRUE(other.WriteFile(qrx));
    EXPECT_FALSE(doc->save());
    EXPECT_EQ(messages.texts(), QStringList{"报表已被其他用户修改，请重新打开后再修改。"});
    EXPECT_FALSE(QFile::exists(dir.file("m.BSJ")));
}

// A child table not saved yet opens for editing even when read-only was
// asked, but not past a write password the operator does not know.
TEST_F(QkbbDocTest, MissingChildFileOpensWritableBehindTheWritePassword)
{
    struct Case
    {
        const char* name;
        QString write, read;
        bool bReadOnly;
        QStringList typed;
        bool bEndsReadOnly;
        int nAsked;
    };
    const Case cases[] = {
        {"asked read-only, no passwords", "", "", true, {}, false, 0},
        {"read password, then the right write password", "w1", "r1", true, {"r1", "w1"}, false, 2},
        {"read password, write password refused", "w1", "r1", true, {"r1", "x"}, true, 2},
        {"no read password, write password refused", "w1", "", true, {"x"}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString qrx = dir.file(QStringLiteral("%1.QRX").arg(c.name));
        CQkbbData mother = makeReport(1, 1);
        mother.sWritePsd = QuickStoredPassword(c.write);
        mother.sReadPsd = QuickStoredPassword(c.read);
        ASSERT_TRUE(mother.WriteFile(qrx));
        typed = c.typed;
        asked.clear();
        auto doc = makeDoc(0, -1, {}, c.bReadOnly);
        ASSERT_TRUE(doc->onOpenDocument(dir.file(QStringLiteral("%1.BSJ").arg(c.name))));
        EXPECT_EQ(bool(doc->ReadOnly()), c.bEndsReadOnly);
        EXPECT_EQ(doc->isReadOnly(), c.bEndsReadOnly);
        EXPECT_EQ(asked.size(), c.nAsked);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

TEST_F(QkbbDocTest, FailedFileWriteKeepsTheDocumentModified)
{
    auto doc = makeDoc(0, -1);
    ASSERT_TRUE(doc->onOpenDocument(dir.file("gone/x.QRX")));
    TestEdit(*doc, {}).Data() = makeReport(1, 1);
    CQkbbDocTestAccess::NoteChange(*doc);
    chosenFile = dir.file("gone/x.QRX"); // its folder does not exist
    EXPECT_FALSE(doc->save());
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->ChangeCounts()[8], 1);
}

// Regression: a new child table open while another program inserted a row
// into its mother was saved one row off, and the window, having taken the
// mother's new count, then wrote its older mother (row heights) over it.
TEST_F(QkbbDocTest, AChildTableIsNotSavedOverAMotherOfOtherRowsNorItsOlderMotherAfter)
{
    const CQkbbData mother = storeMotherOfMonths(1);
    auto fresh = openChildTable(8, QStringLiteral("13"));
    auto made = openChildTable(8, QStringLiteral("1"));
    typeValue(*fresh, 1, 1, "444");

    // The other program: a mother text, then a row more.
    CQkbbData other = mother;
    other.arrCellText[0] = "title";
    ASSERT_TRUE(other.SaveChangedToDatabase(&mother, true, 8, QString(), &db));
    typeValue(*made, 1, 1, "jan");
    messages.clear();
    EXPECT_TRUE(made->save()) << "a mother changed in its texts takes a child's save";
    TestEdit(*made, {CQkbbChange::Layout, {}}).Data().arrRowHeight[0] += 10;
    CQkbbDocTestAccess::NoteChange(*made);
    EXPECT_FALSE(made->save()) << "the window's mother is older than the stored one";

    other = makeReport(3, 2);
    other.arrCellText.fill(QByteArray());
    ASSERT_TRUE(other.SaveToDatabase(8, QString(), false, &db));
    messages.clear();
    EXPECT_FALSE(fresh->save());
    EXPECT_EQ(messages.texts(), QStringList{"报表已被其他用户修改，请重新打开后再修改。"});
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=8 And sSubNo='13'"), 0);
}

// Regression: a window open on a report without passwords took an imported
// report's write password and stayed writable, so its passwords could be
// changed by someone who never gave them.
TEST_F(QkbbDocTest, AnImportedWritePasswordIsAskedOfAWindowOpenOnTheReport)
{
    for (const bool bGiven : {false, true}) {
        SCOPED_TRACE(bGiven ? "given" : "refused");
        storeReport(8, QString(), QString());
        auto doc = makeDoc(1, 8);
        ASSERT_TRUE(doc->onOpenDocument(QString()));
        ASSERT_FALSE(doc->isReadOnly());
        storeReport(8, QStringLiteral("w1"), QString()); // as the import writes it
        ReportSaveCount::RaiseAll(&db, 8);
        asked.clear();
        typed = {bGiven ? QStringLiteral("w1") : QStringLiteral("x")};
        doc->TakeImport(QStringLiteral("载入报表"));
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(doc->isReadOnly(), !bGiven);
        asked.clear();
        doc->TakeImport(QStringLiteral("载入报表"));
        EXPECT_TRUE(asked.isEmpty()) << "nothing imported since";
    }
}

// Regression: a child table's save found a dead end when another program had
// deleted the table, or had saved a new child table at the path this window
// was given too: each save said to reopen a table that was gone or not this
// one, and the typed values could go nowhere.
TEST_F(QkbbDocTest, AChildTableDeletedOrTakenMeanwhileIsSavedAfterAll)
{
    const CQkbbData mother = storeMotherOfMonths(2);
    auto deleted = openChildTable(8, QStringLiteral("1"));
    typeValue(*deleted, 1, 1, "jan");
    CBbCatalogEntry::Delete(8, QStringLiteral("1"), &db);
    EXPECT_TRUE(deleted->save()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=8 And sSubNo='1'"), 1) << "written anew";
    EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=8 And sSubNo='1' And sValue='jan'"), 1);

    // Both windows were offered path 3; the other saved first.
    auto made = openChildTable(8, QStringLiteral("3"));
    typeValue(*made, 0, 0, "mine");
    CQkbbData other = mother;
    other.arrCellText[0] = "\x01\x01\x01his";
    other.WriteBbInfo6(8, QStringLiteral("3"), false, &db); // the child table alone, as its save writes it
    messages.clear();
    EXPECT_FALSE(made->save());
    EXPECT_EQ(messages.texts(), QStringList{"该子表已存在！"});
    EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=8 And sSubNo='3' And sValue='his'"), 1);
    QStringList parents;
    childPath = [&parents](int, const QString& strParent, CBbCatalogEntry& child) {
        parents.append(strParent);
        child = CBbCatalogEntry(8, QStringLiteral("4"), QStringLiteral("四月"), QString());
        return true;
    };
    EXPECT_TRUE(made->save());
    EXPECT_EQ(parents, QStringList{QString()});
    EXPECT_EQ(made->SubNo(), "4");
    EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=8 And sSubNo='4' And sValue='mine'"), 1);
    EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=8 And sSubNo='3' And sValue='his'"), 1);
}

// Regression: the year-end transfer brought a deleted report back with the
// save counts of the year before, which may be the very counts a window on
// the deleted report kept: its save then wrote its older grid over the
// transferred report, and its child values into a table of other rows.
TEST_F(QkbbDocTest, AWindowOnADeletedReportDoesNotSaveOverTheOneTheTransferBroughtBack)
{
    storeMotherOfMonths(1);
    auto mother = makeDoc(1, 8);
    ASSERT_TRUE(mother->onOpenDocument(QString()));
    auto child = openChildTable(8, QStringLiteral("1"));

    // The year before holds report 8 of three rows, its history as this year's.
    Database prev;
    ASSERT_TRUE(CreateReportFile(&prev, dir.file("2023.gzd")));
    ASSERT_TRUE(makeReport(3, 2, QStringLiteral("上年")).SaveToDatabase(8, QString(), false, &prev));
    ASSERT_EQ(MakeChildTables(8, {}, 1, QStringLiteral("月"), &prev), ChildTablesResult::Made);
    CBbCatalogEntry::Delete(8, {}, &db);
    CBbDataType::TransferReports(&prev, &db, {});

    SetLayerText(*mother, 1, 1, "mine");
    CQkbbDocTestAccess::NoteChange(*mother);
    typeValue(*child, 1, 1, "jan");
    for (CQkbbDoc* doc : {mother.get(), child.get()}) {
        messages.clear();
        EXPECT_FALSE(doc->save());
        EXPECT_EQ(messages.texts(), QStringList{"报表已被其他用户修改，请重新打开后再修改。"});
        EXPECT_TRUE(doc->isModified()) << "the typing stays";
    }
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=8 And Abs(nRowNum)=3 And rtrim(sNa)='上年'"), 1);
    EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=8"), 0);
}

// Regression: a child table whose upper table another program deleted, or
// moved with it to another path, was written anew at its old path without
// a word: no table above it held it, so the tree never showed the values.
TEST_F(QkbbDocTest, AChildTableWhoseUpperTableWentIsSavedWhereTheTreeShowsIt)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"deleted", [&] { CBbCatalogEntry::Delete(8, QStringLiteral("3"), &db); }},
        {"moved",
         [&] {
             CBbCatalogEntry listed;
             ASSERT_TRUE(listed.Load(8, QStringLiteral("3"), &db));
             CBbCatalogEntry moved = listed;
             moved.sSubNo = QStringLiteral("20");
             ASSERT_TRUE(moved.Save(listed, &db));
         }},
    };
    for (const auto& [what, otherProgram] : cases) {
        SCOPED_TRACE(what);
        CBbCatalogEntry::Delete(8, {}, &db);
        storeMotherOfMonths(3);
        ASSERT_EQ(MakeChildTables(8, QStringLiteral("3"), 1, QStringLiteral("日"), &db),
                  ChildTablesResult::Made);
        auto doc = openChildTable(8, QStringLiteral("3\\1"));
        typeValue(*doc, 1, 1, "mine");
        otherProgram();

        messages.clear();
        EXPECT_FALSE(doc->save());
        EXPECT_EQ(messages.texts(), QStringList{"上级子表已被其他用户修改或删除！"});
        EXPECT_TRUE(doc->isModified());
        EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=8 And sSubNo='3\\1'"), 0);

        QStringList parents;
        childPath = [&parents](int, const QString& strParent, CBbCatalogEntry& child) {
            parents.append(strParent);
            child = CBbCatalogEntry(8, QStringLiteral("5"), QStringLiteral("五月"), QString());
            return true;
        };
        messages.clear();
        EXPECT_TRUE(doc->save()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(parents, QStringList{QString()}) << "asked under the table that stands";
        EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=8 And sSubNo='5' And sValue='mine'"), 1);
        childPath = nullptr;
    }
}
