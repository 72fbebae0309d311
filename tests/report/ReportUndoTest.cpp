/*
 * Exercises the undo and redo lists of a report document that is stored as report 5 in a database
 * and opened from there. Several tests push a hand-made record, which has to hold the old content,
 * and then follow what UndoRedo(true) and UndoRedo(false) move between the document, the undo list
 * and the redo list. A step that succeeds leaves its counterpart on the other list, holding what
 * the document had just before. The change counts and isModified() are followed along with the
 * data, as is what a save does to later steps.
 */
#include "ReportFile.h"
#include "ReportInvariants.h"

#include "report/BbPageSetupRules.h"
#include "report/QkbbDoc.h"

#include <functional>
#include <memory>

class ReportUndoTest : public ReportFileTest
{
protected:
    // The report has 3 rows and 10 columns, and makeReport() writes "row,column" into the cells:
    // column 2 of row 1 reads "1,2". It goes through the database because open() loads report 5
    // from there.
    void SetUp() override
    {
        ReportFileTest::SetUp();
        CQkbbData data = makeReport(3, 10);
        ASSERT_TRUE(data.SaveToDatabase(5, QString(), false, &db));
        doc = open(false);
    }

    // The function returns a value, so gtest's ASSERT macros cannot be used here; after a failed
    // open the document is returned all the same.
    std::unique_ptr<CQkbbDoc> open(bool bReadOnly)
    {
        auto pDoc = std::make_unique<CQkbbDoc>();
        WatchInvariants(*pDoc);
        pDoc->SetSource(&db, 1, 5, QString(), bReadOnly);
        EXPECT_TRUE(pDoc->onOpenDocument(QString()));
        return pDoc;
    }

    // Types into (nCol, nRow) as the keyboard does: one typing record, then the cell changes.
    void type(int nCol, int nRow, const QByteArray& text)
    {
        {
            const TestEdit edit(*doc, {CQkbbChange::Selection, {}});
            edit.Data().nCurCol = nCol;
            edit.Data().nCurRow = nRow;
        }
        BbUndoRecord record;
        record.nType = UNDO_TYPING;
        // The old text has to go into the record before SetCellText() replaces it, as it is what
        // an undo puts back.
        record.strData = cell(nCol, nRow);
        CQkbbDocTestAccess::PushUndo(*doc, record, true);
        SetCellText(*doc, nCol, nRow, text);
    }

    // Returns a reference into the live data, so copy it to compare across an edit. The index runs
    // along the rows: column 2 of row 1 is 2 + 1 * 10 = 12.
    const QByteArray& cell(int nCol, int nRow) const
    {
        return doc->Data().arrCellText[nCol + nRow * doc->Data().nColNum];
    }

    std::unique_ptr<CQkbbDoc> doc;
};

TEST_F(ReportUndoTest, TheUndoListKeepsTwentyRecords)
{
    for (int i = 0; i < 21; ++i) {
        // The 21 edits go to 21 different cells, (0, 0) to (9, 1) and then (0, 2), and
        // CommitTyping() closes the record after each.
        type(i % 10, i / 10, "x");
        doc->CommitTyping();
    }
    EXPECT_EQ(doc->UndoStack().UndoRecords().size(), 20);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_FALSE(doc->CanUndo());
    // The 21st record pushed out the oldest, so after 20 undos the first edit stays in (0, 0)
    // while the second, in (1, 0), is taken back.
    EXPECT_EQ(cell(0, 0), "x");
    EXPECT_EQ(cell(1, 0), "0,1\x01\x01");
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->UndoStack().RedoRecords().size(), 20);
}

TEST_F(ReportUndoTest, UndoingEverythingSinceTheSaveLeavesTheReportUnmodified)
{
    type(2, 1, "a");
    type(3, 1, "b");
    EXPECT_TRUE(doc->isModified());
    ASSERT_TRUE(doc->UndoRedo(true));
    ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(cell(2, 1), "1,2\x01\x01");

    // Redo starts with the edit undone last, the "a". The "b" is still waiting on the redo list,
    // so CanRedo() turning false further down shows that the new record emptied it.
    ASSERT_TRUE(doc->UndoRedo(false));
    EXPECT_EQ(cell(2, 1), "a");
    EXPECT_EQ(doc->UndoStack().UndoRecords().last().nType, UNDO_TYPING); // goes back as typing
    EXPECT_TRUE(doc->isModified());

    type(0, 0, "c"); // a new record clears the redo list
    EXPECT_FALSE(doc->CanRedo());
}

TEST_F(ReportUndoTest, AClosedTypingRecordUndoneKeepsTheReportModified)
{
    type(0, 0, "a");
    doc->CommitTyping();
    ASSERT_TRUE(doc->UndoRedo(true));
    // Undoing a closed record does not bring the counts back to zero. The -1 and the 1 would
    // cancel out in a sum, yet the report has to count as modified.
    EXPECT_EQ(doc->ChangeCounts()[1], -1);
    EXPECT_EQ(doc->ChangeCounts()[2], 1);
    EXPECT_EQ(doc->ChangeCounts()[0], 0);
    EXPECT_TRUE(doc->isModified());
}

// Once the fault: typing after an undo went into the still open typing
// record and left the redo list, whose redo then put the older text back.
TEST_F(ReportUndoTest, TypingAfterAnUndoEndsTheRedo)
{
    {
        const TestEdit edit(*doc, {CQkbbChange::Selection, {}});
        edit.Data().nCurCol = 0;
        edit.Data().nCurRow = 2;
    }
    ASSERT_TRUE(doc->TypeText("abc"));
    // Inserting a row and undoing it brings "abc" back to row 2 and its typing record back to the
    // top of the undo list, while the insertion waits on the redo list.
    doc->ChangeRowsCols(true, 0, 0, 0, 1);
    ASSERT_TRUE(doc->UndoRedo(true));
    ASSERT_FALSE(doc->UndoStack().RedoRecords().isEmpty());
    ASSERT_TRUE(doc->TypeText("d"));
    EXPECT_TRUE(doc->UndoStack().RedoRecords().isEmpty());
    // Only the start is compared, as the cell held "2,0" before the typing.
    EXPECT_TRUE(CQkbbData::GetCellPart(cell(0, 2), 0).startsWith("abcd"));
}

TEST_F(ReportUndoTest, ReadOnlyReportsNeitherUndoNorCount)
{
    // The new document is opened before the assignment destroys the old one. type() works on it as
    // usual; the record and the counts are what must not appear.
    doc = open(true);
    type(0, 0, "a");
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(doc->CanRedo());
    // The extra parentheses keep the comma in std::array<int, 10> from splitting the macro's
    // arguments.
    EXPECT_EQ(doc->ChangeCounts(), (std::array<int, 10>{}));
}

TEST_F(ReportUndoTest, SizesComeBackInOneStep)
{
    // A full copy from before the edit, since TakeSizes() finds the changed sizes by comparing two
    // states.
    const CQkbbData before(doc->Data());
    const QList<int> widths = before.arrColWidth;
    const QList<int> heights = before.arrRowHeight;
    {
        const TestEdit edit(*doc, {});
        edit.Data().arrRowHeight[0] = 0;
        edit.Data().arrRowHeight[1] = 120;
        edit.Data().arrColWidth[4] = 50;
    }
    BbUndoRecord record;
    ASSERT_TRUE(record.TakeSizes(before, doc->Data()));
    // An entry holds 0 for a column or 1 for a row, then the index and the old size: column 4 was
    // 200 wide, rows 0 and 1 were 60 high. Row 2 did not change and has no entry.
    EXPECT_EQ(record.layout, (QList<BbLayoutValue>{{0, 4, 200, 0}, {1, 0, 60, 0}, {1, 1, 60, 0}}));
    CQkbbDocTestAccess::PushUndo(*doc, record, true);
    EXPECT_EQ(doc->ChangeCounts()[4], 1);

    ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_EQ(doc->Data().arrRowHeight, heights);
    EXPECT_EQ(doc->Data().arrColWidth, widths);
    EXPECT_FALSE(doc->isModified());
    ASSERT_TRUE(doc->UndoRedo(false));
    EXPECT_EQ(doc->Data().arrRowHeight, QList<int>({0, 120, 60}));

    // Two equal states give false, which tells the caller that there is nothing to record.
    BbUndoRecord unchanged;
    EXPECT_FALSE(unchanged.TakeSizes(doc->Data(), doc->Data()));
}

TEST_F(ReportUndoTest, BlocksAndNumberFormats)
{
    BbUndoRecord block;
    block.nType = UNDO_BLOCK_TEXT;
    block.nCol = 1;
    block.nRow = 1;
    // Tabs part the cells and a line feed ends the row; \x03 stands for a cell the undo leaves
    // alone. The block starts at (1, 1), so "old" lands there and (2, 1) keeps its text. The redo
    // record has the same form, with the replaced text and the mark.
    block.strData = "old\t\x03\n";
    CQkbbDocTestAccess::PushUndo(*doc, block, false);
    ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_EQ(cell(1, 1), "old");
    EXPECT_EQ(cell(2, 1), "1,2\x01\x01");
    EXPECT_EQ(doc->UndoStack().RedoRecords().last().strData, "1,1\x01\x01\t\x03\n");

    // Caught: a record whose pairs already hold must not reach the redo list.
    BbUndoRecord format;
    format.nType = UNDO_NUMBER_FORMAT;
    // Both cells already have the pair (2, 2), so the undo has nothing to change and returns
    // false. The push has emptied the redo list of the block record, and the failed undo must add
    // nothing to it.
    format.layout = {{0, 0, 2, 2}, {1, 0, 2, 2}};
    CQkbbDocTestAccess::PushUndo(*doc, format, true);
    EXPECT_FALSE(doc->UndoRedo(true));
    EXPECT_TRUE(doc->UndoStack().RedoRecords().isEmpty());

    // Here the pair differs: the undo writes (0, 4), and the redo record takes the (2, 2) it
    // replaced.
    format.layout = {{0, 0, 0, 4}};
    CQkbbDocTestAccess::PushUndo(*doc, format, true);
    ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_EQ(doc->Data().arrNumFormat[0], (BbPair{0, 4}));
    EXPECT_EQ(doc->UndoStack().RedoRecords().last().layout, (QList<BbLayoutValue>{{0, 0, 2, 2}}));
}

TEST_F(ReportUndoTest, StructureUndoAfterASaveQueuesTheReverseChange)
{
    doc->ChangeRowsCols(true, 0, 1, 0, 1);
    ASSERT_TRUE(doc->save()); // the changes are carried into the children
    EXPECT_EQ(doc->ChangeCounts(), (std::array<int, 10>{}));

    // The save has emptied the pending list, so the undo has no insertion to drop and queues one
    // with a row count of -1 instead. The redo queues another behind it rather than cancelling it,
    // hence 2.
    ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_EQ(doc->Data().nRowNum, 3);
    ASSERT_EQ(doc->Children().Pending().size(), 1);
    EXPECT_EQ(doc->Children().Pending()[0].nRowCount, -1);
    ASSERT_TRUE(doc->UndoRedo(false));
    EXPECT_EQ(doc->Data().nRowNum, 4);
    EXPECT_EQ(doc->Children().Pending().size(), 2);
    EXPECT_FALSE(doc->UndoRedo(false));
}

// Regression: undoing a row insertion put back the whole report as it stood
// before it, and the next save stored it without the name, the passwords or
// the page set up since.
TEST_F(ReportUndoTest, AStructureUndoKeepsTheSettingsNoUndoHolds)
{
    doc->ChangeRowsCols(true, 0, 1, 0, 2);
    doc->NameReport("名字表", "NO7");
    ASSERT_TRUE(doc->SetPasswords("r", "w"));
    doc->SetSumProgram("program");
    BbPageValues page = CBbPageSetupRules::FromReport(doc->Data());
    page.bLandscape = true;
    page.rectBound = {100, 110, 120, 130};
    page.nLpFact = 80;
    doc->ApplyPageSetup(page);
    // Copied after the settings are made, so that values the page rules derive, such as the paper
    // size, are compared with what the document really got.
    const CQkbbData expected = doc->Data();
    const auto expectPage = [&](const CQkbbData& d) {
        EXPECT_EQ(d.sSumProgram, "program");
        EXPECT_EQ(d.sizePaper, expected.sizePaper);
        EXPECT_EQ(d.rectBound, expected.rectBound);
        EXPECT_EQ(d.bIsRowFirst, expected.bIsRowFirst);
        EXPECT_EQ(d.nLpFact, 80);
    };
    const auto expectSettings = [&](const CQkbbData& d) {
        EXPECT_EQ(d.sTableName, "名字表");
        EXPECT_EQ(d.srptNo, "NO7");
        EXPECT_EQ(d.sReadPsd, "r");
        EXPECT_EQ(d.sWritePsd, "w");
        expectPage(d);
    };

    // One undo reaches the insertion although the settings came later, so they leave no undo
    // record. They have to survive undo, redo and undo again, with 3, 5 and 3 rows.
    ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_EQ(doc->Data().nRowNum, 3);
    expectSettings(doc->Data());
    ASSERT_TRUE(doc->UndoRedo(false));
    EXPECT_EQ(doc->Data().nRowNum, 5);
    expectSettings(doc->Data());
    ASSERT_TRUE(doc->UndoRedo(true));
    ASSERT_TRUE(doc->save());
    CQkbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(5, QString(), false, &db));
    EXPECT_EQ(stored.nRowNum, 3);
    EXPECT_FALSE(stored.sReadPsd.isEmpty());
    EXPECT_FALSE(stored.sWritePsd.isEmpty());
    expectPage(stored);
}

// Once the fault: a cell holding a tab or a line break (from a file, an
// import or a computed text) split the block record of an edit over it, and
// its undo put the pieces into the cells beside and below.
TEST_F(ReportUndoTest, ABlockUndoKeepsCellsHoldingTabsAndLineBreaksWhole)
{
    // These cells hold the characters a block record uses itself: line feed, tab and the mark
    // \x03, and also CR and \x10. The literal is split because a hex escape takes in every hex
    // digit after it, so "\x01f" would be one character.
    SetCellText(*doc, 1, 0,
                "a\nb\x01"
                "f\tg");
    SetCellText(*doc, 2, 0, "c\r\nd");
    SetCellText(*doc, 1, 1, "\x03");
    SetCellText(*doc, 2, 1, "\x10n\x10");
    CQkbbDocTestAccess::Loaded(*doc);
    const QList<QByteArray> before = doc->Data().arrCellText;
    // The block covers columns 0 to 3 of rows 0 and 1, so the four special cells lie inside it
    // among ordinary ones.
    const auto selectBlock = [this] {
        doc->Selection().PressCell(0, 0, true);
        doc->Selection().ExtendSelection(3, 1, true);
        doc->Selection().SelectCells();
    };
    const struct
    {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"deleting the block", [this] { ASSERT_TRUE(doc->DeleteSelection()); }},
        {"bold over the block",
         [this] {
             BbFontState font;
             font.nWeight = 700;
             ASSERT_TRUE(doc->ApplyFontToSelection(font, "\x1bG"));
         }},
    };
    // Both edits start from the same texts, since a round ends with an undo back to the first
    // state. An ASSERT inside an edit leaves just the lambda, so the comparisons below still run.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        selectBlock();
        e.edit();
        const QList<QByteArray> after = doc->Data().arrCellText;
        ASSERT_TRUE(doc->UndoRedo(true));
        EXPECT_EQ(doc->Data().arrCellText, before);
        ASSERT_TRUE(doc->UndoRedo(false));
        EXPECT_EQ(doc->Data().arrCellText, after);
        ASSERT_TRUE(doc->UndoRedo(true));
        EXPECT_EQ(doc->Data().arrCellText, before);
    }
}
