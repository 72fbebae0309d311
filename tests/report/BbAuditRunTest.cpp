/*
 * Checks how an audit run evaluates the check formulas of a child table and collects rows of
 * results. Each test fills the fixture's document through open, binds a run to it together with
 * the reference text, and drives it with Run; rows, caption and finished state then show the
 * outcome. Apply, called after Run, takes cleaned formulas back into the document as one undoable
 * change.
 */
#include "ReportFormula.h"

#include "report/BbAuditRun.h"
#include "report/QkbbDoc.h"

// A month child table of report 3 kept in the data file, with audit formulas
// (part 2) and child texts (part 3) per cell.
class BbAuditRunTest : public ReportFormulaTest
{
protected:
    void open(int nRows, int nCols, const QStringList& formulas, const QStringList& values = {})
    {
        openChildTable(doc, EDIT_MODE_AUDIT_FORMULA, nRows, nCols, formulas, values);
    }

    QString ref() const { return BbCompute::ReferenceText(doc, db.path()); }

    CQkbbDoc doc;
};

TEST_F(BbAuditRunTest, ResultsNotesLabelsAndEmptyCells)
{
    // A1 is cut to 0 and counts as wrong. C1 reads the child text 3 of F1, so 3=3 holds, and its
    // braces become the note. B1 and D1 carry the label 1: and so give no row.
    open(1, 6,
         {QStringLiteral("0.5"), QStringLiteral("1:0"), QStringLiteral("{合计校验}get(F1)=3"),
          QStringLiteral("1:\"ab\""), QStringLiteral("  "), QString()},
         {QString(), QString(), QString(), QString(), QString(), QStringLiteral("3")});
    CBbAuditRun run(&doc, ref());
    ASSERT_TRUE(run.Bind());
    EXPECT_EQ(run.StartCaption(), QStringLiteral("&B.开始"));
    run.Run(true);
    EXPECT_TRUE(run.IsFinished()) << "a wrong check is no failure, an empty cell never pauses";
    const QList<BbAuditRow>& rows = run.Rows();
    ASSERT_EQ(rows.size(), 2) << "labelled ones give no row even when failing; empty ones none";
    EXPECT_EQ(rows[0].strCell, QStringLiteral("A1"));
    EXPECT_EQ(rows[0].strResult, QStringLiteral("错误!")) << "0.5 is cut to 0";
    EXPECT_EQ(rows[1].strCell, QStringLiteral("C1"));
    EXPECT_EQ(rows[1].strNote, QStringLiteral("合计校验"));
    EXPECT_EQ(rows[1].strResult, QStringLiteral("正确!"));
    EXPECT_EQ(rows[1].strFormula, QStringLiteral("{合计校验}get(F1)=3"));
    EXPECT_EQ(run.LastRow(), 1) << "the row placed last stays the list's current past cells placing none";
}

TEST_F(BbAuditRunTest, TextResultPausesAndContinuingReplacesItsRow)
{
    open(1, 3, {QStringLiteral("1"), QStringLiteral("\"ab\""), QStringLiteral("1")});
    CBbAuditRun run(&doc, ref());
    ASSERT_TRUE(run.Bind());
    run.Run(true);
    EXPECT_EQ(run.StartCaption(), QStringLiteral("&C.继续"));
    ASSERT_EQ(run.Rows().size(), 2);
    EXPECT_EQ(run.Rows()[1].strResult, QStringLiteral("公式错误：数据类型不匹配！"));
    // The run stands on B1, which fails again; its row is replaced, so there are still two and
    // LastRow stays 1.
    run.Run(true);
    EXPECT_FALSE(run.IsFinished()) << "the failed cell is audited again first";
    EXPECT_EQ(run.LastRow(), 1);
    // With false the run does not stop at B1 and goes on to C1.
    run.Run(false);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(run.Rows().size(), 3);
    EXPECT_EQ(run.Rows()[2].strCell, QStringLiteral("C1"));
}

TEST_F(BbAuditRunTest, ReferenceTextReachesTheFunctions)
{
    open(1, 1, {QStringLiteral("dirn()=11")});
    CBbAuditRun run(&doc, ref());
    ASSERT_TRUE(run.Bind());
    run.Run(false);
    ASSERT_EQ(run.Rows().size(), 1);
    EXPECT_EQ(run.Rows()[0].strResult, QStringLiteral("正确!"));
}

TEST_F(BbAuditRunTest, WriteBackRecordsOnlyWhenCodesWereRemoved)
{
    open(1, 2, {QStringLiteral("1"), QStringLiteral("1")});
    CBbAuditRun plain(&doc, ref());
    ASSERT_TRUE(plain.Bind());
    plain.Run(false);
    // With nothing to write back Apply returns false, yet it still switches the document to the
    // child text layer.
    EXPECT_FALSE(plain.Apply());
    EXPECT_TRUE(doc.UndoStack().UndoRecords().isEmpty());
    EXPECT_EQ(doc.EditMode(), EDIT_MODE_CHILD_TEXT);

    // The escape byte and its G are a code in front of the formula 1. Apply drops them from part
    // 2.
    open(1, 2, {QStringLiteral("\x1bG1"), QStringLiteral("1")});
    const CQkbbData before(doc.Data());
    CBbAuditRun run(&doc, ref());
    ASSERT_TRUE(run.Bind());
    run.Run(false);
    ASSERT_TRUE(run.Apply());
    EXPECT_EQ(CQkbbData::GetCellPart(doc.Data().arrCellText[0], 2), QByteArray("1"));
    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    EXPECT_EQ(doc.UndoStack().UndoRecords()[0].nType, UNDO_AUDIT);
    EXPECT_EQ(doc.ChangeCounts()[2], 1);
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().arrCellText, before.arrCellText);
}
