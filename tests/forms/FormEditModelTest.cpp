/*
 * Exercises FormEditModel without a window. The model holds the caret, the selection and the undo
 * records, FormLayout holds the row and column counts, and RowsHost plays the document that owns
 * the cell texts. Tests call the model's methods as keys and menu commands would, the model reads
 * and writes through the host, and host.rows, the caret and layout.m_nRows are compared
 * afterwards. Caret positions count GBK bytes, so a Chinese character takes two. checkInvariants()
 * is asked along the way whether the model's state still holds together.
 */
#include "forms/FormEditModel.h"

#include "forms/FormCellHost.h"
#include "forms/FormSearch.h"

#include "support/QStringPrinter.h"

#include <QPoint>

#include <gtest/gtest.h>

namespace {
// Body rows in memory with one input type per column, one head line of two
// items and one foot line of one; records the changes reported.
class RowsHost : public FormCellHost
{
public:
    QList<QStringList> rows;
    QStringList types;
    QStringList head{"", ""};
    QStringList foot{""};
    QList<QPoint> locked; // (column, row) cells that may not be edited
    QStringList changes;

    void GetCell(int nRow, int nCol, const QString& strRegion, QString& strText, QString& strType,
                 int& nParam1, int& nParam2, bool) override
    {
        // Twenty digits and two decimals for every cell; the calculator test depends on both.
        nParam1 = 20;
        nParam2 = 2;
        strType = strRegion == "TEXT" ? types.value(nCol) : "STRING";
        // A row index below the last body row reads as empty, because cells() would index past the
        // end of rows.
        strText = strRegion == "TEXT" && nRow >= rows.size() ? QString() : cells(strRegion, nRow).value(nCol);
    }
    void SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText) override
    {
        if (strRegion == "TEXT" && nRow >= rows.size())
            return;
        QStringList& line = cells(strRegion, nRow);
        // Text for a column the line does not have is dropped silently, so a test sees it as
        // missing from rows.
        if (nCol < line.size())
            line[nCol] = strText;
    }
    bool CanEditCell(int nRow, int nCol, const QString&) override
    {
        // QPoint takes the column first, the reverse of the arguments here. The region is not
        // looked at, so a locked point also locks the same indexes in the head and foot lines.
        return !locked.contains(QPoint(nCol, nRow));
    }
    void OnCellChanged(const QString& strText, int nRow, int nCol, const QString& strRegion) override
    {
        // Gives for example "TEXT 0,1 x"; a cleared cell leaves the text part empty, so its entry
        // ends in a blank.
        changes << QString("%1 %2,%3 %4").arg(strRegion).arg(nRow).arg(nCol).arg(strText);
    }
    int AppendRows(int nCount) override
    {
        // A positive count appends rows of one empty text per column, a negative one takes rows
        // off the end; only one of the two loops runs. The new total is returned.
        for (int i = 0; i < nCount; ++i)
            rows.append(QStringList(types.size()));
        for (int i = 0; i < -nCount; ++i)
            rows.removeLast();
        return int(rows.size());
    }
    void MoveRows(int nRow, int nLastRow, int nCount) override
    {
        // Lifts the nCount rows that follow nLastRow to just above nRow: with rows a, b, c, d,
        // MoveRows(1, 2, 1) gives a, d, b, c. They are copied out first because removing them
        // shifts the indexes.
        const QList<QStringList> moved = rows.mid(nLastRow + 1, nCount);
        rows.remove(nLastRow + 1, nCount);
        for (int i = 0; i < nCount; ++i)
            rows.insert(nRow + i, moved[i]);
    }
    void OnEnterCell(int, int, const QString&) override {}
    void OnLeaveCell(int, int, const QString&) override {}
    bool CanAddRows() override { return true; }

private:
    QStringList& cells(const QString& strRegion, int nRow)
    {
        // Head and foot have one line each, so nRow counts only for the body, where it must be an
        // existing row. The reference returned lets SetCell write in place.
        if (strRegion == "HEAD")
            return head;
        if (strRegion == "FOOT")
            return foot;
        return rows[nRow];
    }
};

class FormEditTest : public ::testing::Test
{
protected:
    // A grid of the given rows, each column typed as listed.
    void make(const QList<QStringList>& data, const QStringList& types)
    {
        host.rows = data;
        host.types = types;
        // Host and layout each keep a row count. Both are set here, and tests that add or delete
        // rows check that the two still agree.
        layout.SetLayoutCounts(int(data.size()), 1, 1, 1, 1);
        layout.SetColumnWidths(QList<int>(types.size(), 10));
        layout.SetNoteLine("HEAD", 0, {{100, 4}, {500, 4}});
        layout.SetNoteLine("FOOT", 0, {{100, 4}});
        // Some tests call make() several times, so what the model holds about the former data has
        // to go as well.
        model.Clear();
        model.SetEditable(true);
        model.ResetEditState();
    }
    void at(int nRow, int nCol, int nPos = 0, const QString& strRegion = "TEXT")
    {
        model.SetCurrentCell(nRow, nCol, nPos, strRegion);
        ASSERT_TRUE(model.checkInvariants());
    }
    // Selects the block from (r1, c1) to (r2, c2) with Shift.
    void block(int r1, int c1, int r2, int c2)
    {
        at(r1, c1);
        // Shift is held only for the second move: the first sets the anchor at (r1, c1), the
        // second takes the caret to (r2, c2).
        model.SetShiftHeld(true);
        at(r2, c2);
        model.SetShiftHeld(false);
    }
    void type(const QString& strText)
    {
        model.TypeText(strText);
        ASSERT_TRUE(model.checkInvariants());
    }
    QString cell(int nRow, int nCol) const { return host.rows[nRow][nCol]; }

    RowsHost host;
    FormLayout layout;
    // Declared after layout and host because members are constructed in order of declaration and
    // the model is given both.
    FormEditModel model{layout, host};
};
} // namespace

TEST_F(FormEditTest, TypingChecksTheInputType)
{
    make({{"", "", ""}}, {"NUMBER", "STRING", "NUMBER"});
    struct Case
    {
        const char* name;
        int col;
        QString typed;
        QString result;
    } cases[] = {
        {"full stop in a number", 0, "1。5", "1.5"},
        {"full stop in a text", 1, "a。", "a。"},
        {"letter refused by a number", 2, "1x2", "12"},
        {"Chinese commit inserted whole", 1, "工资", "a。工资"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position 99 lies beyond any text here, so the caret lands at the end. The last case
        // therefore appends to the "a。" left by the second; other texts arrive one character at a
        // time, but 工资 comes as one piece.
        at(0, c.col, 99);
        for (const QString& piece :
             c.typed == "工资" ? QStringList{c.typed} : c.typed.split("", Qt::SkipEmptyParts))
            type(piece);
        EXPECT_EQ(cell(0, c.col), c.result);
    }
    // One byte for a and two for each of the three Chinese characters: 1 + 6 = 7.
    EXPECT_EQ(model.Current().nPos, 7) << "caret after the commit, in GBK bytes";
    EXPECT_TRUE(model.IsModified());
}

TEST_F(FormEditTest, DeletionRemovesWholeCharacters)
{
    make({{"a工b", ""}}, {"STRING", "STRING"});
    // 工 takes bytes 1 and 2, so position 3 stands between it and b. Backspace must take both bytes
    // and leave the caret at 1.
    at(0, 0, 3);
    model.Backspace();
    EXPECT_EQ(cell(0, 0), "ab");
    EXPECT_EQ(model.Current().nPos, 1);
    host.rows[0][0] = "a工b";
    at(0, 0, 2); // inside the character: moved to its end
    EXPECT_EQ(model.Current().nPos, 3);
    at(0, 0, 1);
    model.DeleteChar();
    EXPECT_EQ(cell(0, 0), "ab");
    at(0, 0, 2);
    model.DeleteChar(); // at the end: nothing
    model.Backspace();
    model.Backspace();
    model.Backspace(); // at the start: nothing
    EXPECT_EQ(cell(0, 0), "");
    ASSERT_TRUE(model.checkInvariants());
}

TEST_F(FormEditTest, ArrowsLeaveTheCellAtItsEnds)
{
    make({{"ab", "工"}}, {"STRING", "STRING"});
    at(0, 1, 0);
    // From the start of a cell the caret goes to the start of the cell before, not to its end,
    // hence the End() that follows.
    model.MoveLeft();
    EXPECT_EQ(model.Current().nCol, 0);
    EXPECT_EQ(model.Current().nPos, 0);
    model.End(false);
    EXPECT_EQ(model.Current().nPos, 2);
    model.MoveRight();
    EXPECT_EQ(model.Current().nCol, 1);
    EXPECT_EQ(model.Current().nPos, 0);
    model.MoveRight();
    EXPECT_EQ(model.Current().nPos, 2);
    model.MoveRight(); // last cell of the row: stays
    EXPECT_EQ(model.Current().nCol, 1);
    // From the first body row the caret goes up into the head line, which has two items, so column
    // 1 can be kept.
    model.MoveUp(0);
    EXPECT_EQ(model.Current().strRegion, "HEAD");
    EXPECT_EQ(model.Current().nCol, 1);
    model.MoveDown(0);
    model.MoveDown(0); // the row holds data: one appended
    EXPECT_EQ(model.Current().nRow, 1);
    model.MoveDown(0); // the new row is empty: to the foot line
    EXPECT_EQ(model.Current().strRegion, "FOOT");
    // The foot line has a single item, so the caret cannot keep column 1.
    EXPECT_EQ(model.Current().nCol, 0);
    EXPECT_EQ(host.rows.size(), 2);
}

// Enter on the last cell of the last row appends a row only if that row holds data; a number cell
// with the value zero does not count as data.
TEST_F(FormEditTest, EnterOnTheLastCellAppendsARowOnlyAfterData)
{
    struct Case
    {
        const char* name;
        QStringList lastRow;
        int rows;
    } cases[] = {
        {"a number", {"", "12"}, 2},
        {"a text", {"x", ""}, 2},
        {"empty", {"", ""}, 1},
        {"only a zero", {"", "0.00"}, 1},
        {"thousands separator counts as 0", {"", "1,000"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make({c.lastRow}, {"STRING", "NUMBER"});
        at(0, 1);
        model.EnterKey(0);
        EXPECT_EQ(host.rows.size(), c.rows);
        // The layout has to follow the host whether or not a row was added.
        EXPECT_EQ(layout.m_nRows, c.rows);
        if (c.rows == 2) {
            EXPECT_EQ(model.Current().nRow, 1);
            EXPECT_EQ(model.Current().nCol, 0);
        }
        ASSERT_TRUE(model.checkInvariants());
    }
}

TEST_F(FormEditTest, UndoAndRedoOneCharacterAtATime)
{
    make({{""}}, {"STRING"});
    for (const QString ch : {"a", "b", "c"})
        type(ch);
    // Undo(true) goes back, Undo(false) forward again. The text runs abc, ab, a, then ab with c
    // still to redo; typing x discards that and gives abx.
    model.Undo(true);
    EXPECT_EQ(cell(0, 0), "ab");
    model.Undo(true);
    EXPECT_EQ(cell(0, 0), "a");
    EXPECT_EQ(model.Current().nPos, 1);
    model.Undo(false);
    EXPECT_EQ(cell(0, 0), "ab");
    EXPECT_EQ(model.RedoCount(), 1);
    type("x");
    EXPECT_EQ(model.RedoCount(), 0);
    EXPECT_FALSE(model.CanRedo());
    EXPECT_EQ(cell(0, 0), "abx");
    // More calls than there are records: the surplus ones must do nothing.
    for (int i = 0; i < 5; ++i)
        model.Undo(true);
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_TRUE(model.checkInvariants());
}

// Regression: undo records keyed by row wrote into whatever row took the index.
TEST_F(FormEditTest, UndoAfterRowsMovedChangesNoRow)
{
    make({{"0", ""}, {"1", ""}, {"2", ""}, {"3", ""}}, {"STRING", "STRING"});
    at(3, 0, 1);
    type("x");
    // Deleting row 2 moves "3x" from index 3 to index 2. The record of typing x still names row 3,
    // so undoing it must change nothing.
    ASSERT_TRUE(model.SelectRowColumnAll(2, 0, "TEXTL"));
    model.DeleteSelection();
    const QList<QStringList> after = host.rows;
    EXPECT_EQ(after, QList<QStringList>({{"0", ""}, {"1", ""}, {"3x", ""}}));
    model.Undo(true);
    EXPECT_EQ(host.rows, after);

    at(0, 0, 1);
    type("y");
    // The pasted row goes in above the caret's row and pushes "0y" from index 0 to 1; undoing the
    // y by its old index would hit the pasted row.
    model.Paste("p\tq\n");
    model.Undo(true);
    EXPECT_EQ(host.rows, QList<QStringList>({{"p", "q"}, {"0y", ""}, {"1", ""}, {"3x", ""}}));
}

TEST_F(FormEditTest, DeletingBlocks)
{
    make({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, {"STRING", "STRING", "STRING"});
    // The block leaves out column 0, so its cells are emptied and the rows stay. The next block
    // spans all columns, and that removes whole rows.
    block(0, 1, 1, 2);
    model.DeleteSelection();
    EXPECT_EQ(host.rows, QList<QStringList>({{"a", "", ""}, {"d", "", ""}, {"g", "h", "i"}}));
    EXPECT_EQ(model.Current().nRow, 0);
    EXPECT_EQ(model.Current().nCol, 1);
    EXPECT_TRUE(model.SelectionEmpty());

    host.locked = {QPoint(0, 1)}; // row 1 keeps its locked cell
    // All three rows are covered, but row 1 has a locked cell: rows 0 and 2 go, while row 1 stays
    // and loses only what may be edited.
    block(0, 0, 2, 2);
    model.DeleteSelection();
    EXPECT_EQ(host.rows, QList<QStringList>({{"d", "", ""}}));
    EXPECT_EQ(layout.m_nRows, 1);

    // Once the fault: rows that keep their place were written back from
    // their shown text, which a salary table rounds to the column's decimals.
    make({{"01", "5"}, {"02", "0.004"}}, {"STRING", "NUMBER"});
    host.locked = {QPoint(0, 0), QPoint(0, 1)};
    host.changes.clear();
    block(0, 0, 0, 1);
    model.DeleteSelection();
    EXPECT_EQ(host.rows, QList<QStringList>({{"01", ""}, {"02", "0.004"}}));
    // Exactly one change may be reported: the 5 that was cleared. An entry for row 1 would mean
    // that a row outside the block was written.
    EXPECT_EQ(host.changes, QStringList{"TEXT 0,1 "});

    host.locked.clear();
    make({{"a", "b"}, {"c", "d"}}, {"STRING", "STRING"});
    block(0, 0, 1, 1);
    model.DeleteSelection();
    EXPECT_EQ(host.rows, QList<QStringList>({{"", ""}})) << "one row always stays";
    EXPECT_EQ(layout.m_nRows, 1);
    EXPECT_TRUE(model.checkInvariants());
}

TEST_F(FormEditTest, CopyGivesTabsAndLineFeeds)
{
    make({{"a", "b", "c"}, {"d", "e", "f"}}, {"STRING", "STRING", "STRING"});
    QString strText;
    EXPECT_FALSE(model.CopyText(strText));
    // Selected from the lower right corner to the upper left; the copy still runs from the top
    // left.
    block(1, 2, 0, 0);
    ASSERT_TRUE(model.CopyText(strText));
    EXPECT_EQ(strText, "a\tb\tc\nd\te\tf\n");
    host.rows[0][0] = "工资表";
    // Bytes 2 to 6 of 工资表 hold the second and third characters.
    at(0, 0, 2);
    model.SetShiftHeld(true);
    at(0, 0, 6);
    ASSERT_TRUE(model.CopyText(strText));
    EXPECT_EQ(strText, "资表");
}

TEST_F(FormEditTest, PastingRowsAndBlocks)
{
    struct Case
    {
        const char* name;
        QString text;
        int col;
        QList<QStringList> rows;
        int curRow;
    } cases[] = {
        {"rows from column 0", "x\ty\nz\tw\n", 0, {{"a", "b"}, {"x", "y"}, {"z", "w"}, {"c", "d"}}, 3},
        {"last line without a break", "x\ty\nz\tw", 0, {{"a", "b"}, {"x", "y"}, {"z", "w"}, {"c", "d"}}, 3},
        {"from column 1, cut at the last", "x\ty\nz\tw\n", 1, {{"a", "b"}, {"c", "x"}}, 1},
        {"one value inserted at the caret", "x\n", 1, {{"a", "b"}, {"c", "xd"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make({{"a", "b"}, {"c", "d"}}, {"STRING", "STRING"});
        // The caret stands at the start of a cell in row 1. Two lines pasted from column 0 become
        // new rows above it, and the caret moves to row 3 with its old row. From column 1 they
        // overwrite cells, and what passes the last column or row is dropped.
        at(1, c.col);
        model.Paste(c.text);
        EXPECT_EQ(host.rows, c.rows);
        EXPECT_EQ(layout.m_nRows, c.rows.size());
        EXPECT_EQ(model.Current().nRow, c.curRow);
        EXPECT_TRUE(model.checkInvariants());
    }
}

TEST_F(FormEditTest, PasteSkipsValuesTheTypeRefuses)
{
    make({{"", ""}}, {"STRING", "NUMBER"});
    at(0, 1);
    model.Paste("abc\n");
    EXPECT_EQ(cell(0, 1), "");
    at(0, 0);
    model.Paste("a\tb\n"); // fewer columns? no: two columns from column 0 append rows
    // The new row goes in above the caret's row; b is refused by the number column, which leaves
    // its cell empty while a is kept.
    EXPECT_EQ(host.rows, QList<QStringList>({{"a", ""}, {"", ""}}));
}

// Regression: a single value copied elsewhere ends in a line break; the fill
// put the break into the text cells and the number cells refused the value.
TEST_F(FormEditTest, FillTakesTheClipboardValueWithoutItsLineBreak)
{
    const struct
    {
        const char* name;
        const char* clip;
    } cases[] = {{"bare", "100"}, {"line feed", "100\n"}, {"CR LF", "100\r\n"}};
    for (const auto& [name, clip] : cases) {
        SCOPED_TRACE(name);
        make({{"", "", ""}, {"", "", "7"}}, {"NUMBER", "STRING", "NUMBER"});
        // Column 2 of row 1: its 7 must outlast the fill while the other five cells take the
        // value.
        host.locked = {QPoint(2, 1)};
        block(0, 0, 1, 2);
        EXPECT_TRUE(model.FillSelection(clip));
        EXPECT_EQ(host.rows, QList<QStringList>({{"100", "100", "100"}, {"100", "100", "7"}}));
    }
    make({{"a", "b"}}, {"STRING", "STRING"});
    block(0, 0, 0, 1);
    EXPECT_FALSE(model.FillSelection("x\ny\n")) << "two values fill nothing";
    EXPECT_EQ(host.rows, QList<QStringList>({{"a", "b"}}));
}

// Regression: a replacement holding a tab or a line feed went into the cells,
// and the next copy of them split each in two.
TEST_F(FormEditTest, ReplaceWritesNoTabOrLineBreakIntoACell)
{
    make({{"甲", "甲乙"}}, {"STRING", "STRING"});
    const FormSearchRange all{0, 0, 1, 0};
    for (const char* with : {"x\ty", "p\nq", "r\r"}) {
        SCOPED_TRACE(with);
        // The return value counts replacements; a refused text gives 0 and leaves both cells
        // alone.
        EXPECT_EQ(model.ReplaceAll(all, "甲", with, false), 0);
        EXPECT_EQ(host.rows, QList<QStringList>({{"甲", "甲乙"}}));
    }
    // The same call with a plain text changes both cells, which shows that the zeros above came
    // from the tab or line break.
    EXPECT_EQ(model.ReplaceAll(all, "甲", "丙", false), 2);
    EXPECT_EQ(host.rows, QList<QStringList>({{"丙", "丙乙"}}));
}

TEST_F(FormEditTest, CalculatorPresetJoinsTheNumbers)
{
    make({{"1,000", "+100"}, {"abc", "2"}}, {"NUMBER", "NUMBER"});
    EXPECT_EQ(model.CalculatorPreset(), "");
    block(0, 0, 1, 1);
    // The comma is taken out of 1,000, and both "+100" and "abc" are passed over, which leaves
    // 1000 and 2 to be joined with a plus sign.
    EXPECT_EQ(model.CalculatorPreset(), "1000+2") << "a remark \"+100\" is no number";
    at(1, 1);
    ASSERT_TRUE(model.CanSendCalculator());
    // The record taken before the calculation goes back in with the result; undoing then restores
    // the 2 it was taken from.
    const CFormUndoItem before = model.CurrentRecord();
    EXPECT_TRUE(model.ApplyCalculatorResult(before, "3"));
    EXPECT_EQ(cell(1, 1), "3");
    model.Undo(true);
    EXPECT_EQ(cell(1, 1), "2");

    // The cell holds what it shows: the result at the cell's two decimals,
    // and nothing wider than its twenty digits.
    EXPECT_TRUE(model.ApplyCalculatorResult(model.CurrentRecord(), "333.333333"));
    EXPECT_EQ(cell(1, 1), "333.33");
    EXPECT_FALSE(model.ApplyCalculatorResult(model.CurrentRecord(), "123456789012345678901"));
    EXPECT_EQ(cell(1, 1), "333.33");
}

TEST_F(FormEditTest, RowColumnAndAllSelections)
{
    make(QList<QStringList>(8, QStringList(3)), {"STRING", "STRING", "STRING"});
    ASSERT_TRUE(model.SelectRowColumnAll(5, 0, "TEXTL"));
    EXPECT_EQ(model.Current().nRow, 5);
    // Selecting a row puts the caret in its first column and the anchor in its last.
    EXPECT_EQ(model.Current().nCol, 0);
    EXPECT_EQ(model.Anchor().nCol, 2);
    model.SetShiftHeld(true);
    // With Shift the selection grows from row 5 up to row 2; top and bottom come out in order
    // though the caret is above the anchor.
    ASSERT_TRUE(model.SelectRowColumnAll(2, 0, "TEXTL"));
    model.SetShiftHeld(false);
    EXPECT_EQ(model.BlockTop(), 2);
    EXPECT_EQ(model.BlockBottom(), 5);
    EXPECT_TRUE(model.IsInSelection(3, 1, "TEXT"));
    // The region decides what is selected: TEXTL a row, FORMHEAD a column, FORMHEADL the whole
    // body. TEXTH selects nothing and returns false.
    ASSERT_TRUE(model.SelectRowColumnAll(0, 1, "FORMHEAD"));
    EXPECT_EQ(model.BlockTop(), 0);
    EXPECT_EQ(model.BlockBottom(), 7);
    EXPECT_EQ(model.BlockLeft(), 1);
    EXPECT_EQ(model.BlockRight(), 1);
    ASSERT_TRUE(model.SelectRowColumnAll(0, 0, "FORMHEADL"));
    EXPECT_EQ(model.Anchor().nRow, 7);
    EXPECT_EQ(model.Anchor().nCol, 2);
    EXPECT_FALSE(model.SelectRowColumnAll(0, 0, "TEXTH"));
    EXPECT_TRUE(model.checkInvariants());
}

TEST_F(FormEditTest, LeavingAChangedCellReportsIt)
{
    make({{"", ""}}, {"STRING", "STRING"});
    // No cell is set first: after make() the caret is in cell (0, 0).
    type("k");
    at(0, 1);
    // The cell left here was not changed, so leaving it adds no second entry.
    at(0, 1, 0, "HEAD");
    EXPECT_EQ(host.changes, QStringList({"TEXT 0,0 k"}));
}
