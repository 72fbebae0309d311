/*
 * Checks the calculation of fetch formulas, from choosing the areas to compute, through running,
 * pausing and correcting, to writing the values back. A test fills a document, binds a run to it
 * with the reference text, and calls Run or Step; the results stay in the run's Values until Apply
 * puts them into the cells. Later tests store a one-cell report and feed it sql formulas, to see
 * which queries are answered and that files, connection and cell layers stay intact.
 */
#include "ReportFormula.h"

#include "report/BbCalcRun.h"
#include "report/QkbbDoc.h"

#include "support/FormulaQueries.h"

#include <QFile>

// A month child table of report 3 open in a document, every cell of number
// format (2, 2), child texts given per cell (part 3) and fetch formulas (part 1).
class BbCalcRunTest : public ReportFormulaTest
{
protected:
    // A test may call this again to replace the table. Runs bound to the earlier table are not
    // used after that, as they were bound to its cells.
    void open(int nRows, int nCols, const QStringList& formulas, const QStringList& values = {})
    {
        openChildTable(doc, EDIT_MODE_FETCH_FORMULA, nRows, nCols, formulas, values);
    }

    QString child(int nCell) const
    {
        return CellBytesToText(CQkbbData::GetCellPart(doc.Data().arrCellText[nCell], 3));
    }

    // Another keyed data file with table T and what statements adds.
    static void makeOtherFile(const QString& strPath, const QStringList& statements = {})
    {
        Database made;
        // An ASSERT leaves only this helper, not the test that called it, and is allowed here
        // because the helper returns void.
        ASSERT_TRUE(CreateDatabase(&made, strPath));
        made.execute("CREATE TABLE T(A Long)");
        for (const QString& statement : statements)
            made.execute(statement);
    }

    // A one-cell report stored as number 5 and opened in report; its
    // reference text.
    QString openStoredReport(CQkbbDoc& report)
    {
        // The empty path passed to the save makes this a mother report and not a child table. The
        // checks below are EXPECTs because an ASSERT cannot be used in a function that returns a
        // value.
        CQkbbData stored = makeReport(1, 1);
        stored.varList.SetDefaults();
        EXPECT_TRUE(stored.SaveToDatabase(5, QString(), false, &db));
        report.SetSource(&db, 1, 5, QString(), false);
        EXPECT_TRUE(report.onOpenDocument(QString()));
        return BbCompute::ReferenceText(report, db.path());
    }

    CQkbbDoc doc;
};

TEST_F(BbCalcRunTest, AreasAndTheirDescriptions)
{
    open(20, 6, {});
    EXPECT_EQ(BbCompute::DescribeAreas(BbCompute::BuildAreas(doc), doc), QStringLiteral("全部：A1 至 F20"));
    {
        // The edit lives only in this block, so it has ended before BuildAreas reads the
        // selection.
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        // Rectangles are zero-based and give left, top, right, bottom, so the first is A1 to B2
        // and the second D4. The current selection below comes after them as the third area. It is
        // given right to left: columns 5 and 4 are put in order, so left is 4, and row 30 becomes
        // 19, the last of 20 rows.
        edit.Data().arrRanges = {BbRect{0, 0, 1, 1}, BbRect{3, 3, 3, 3}};
        edit.Data().rectSel = BbRect{5, 19, 4, 30}; // cut at the last row
    }
    const QList<BbCalcArea> areas = BbCompute::BuildAreas(doc);
    ASSERT_EQ(areas.size(), 3);
    EXPECT_EQ(areas[0].right, 1);
    EXPECT_EQ(areas[2].left, 4);
    EXPECT_EQ(areas[2].bottom, 19);
    EXPECT_EQ(BbCompute::DescribeAreas(areas, doc), QStringLiteral("多区域：共 3 个区域"));
    EXPECT_EQ(BbCompute::DescribeAreas({areas[1]}, doc), QStringLiteral("单元格：D4"));
    EXPECT_EQ(BbCompute::DescribeAreas({areas[0]}, doc), QStringLiteral("单区域：A1 至 B2"));
    // One cell is described as a cell even when it is the whole table.
    open(1, 1, {});
    EXPECT_EQ(BbCompute::DescribeAreas(BbCompute::BuildAreas(doc), doc), QStringLiteral("单元格：A1"));
}

TEST_F(BbCalcRunTest, Enabling)
{
    open(2, 2, {});
    EXPECT_TRUE(BbCompute::IsEnabled(doc, false));
    EXPECT_FALSE(BbCompute::IsEnabled(doc, true)) << "audit not in the fetch-formula layer";
    doc.SetEditMode(EDIT_MODE_AUDIT_FORMULA);
    EXPECT_FALSE(BbCompute::IsEnabled(doc, false));
    EXPECT_TRUE(BbCompute::IsEnabled(doc, true));
    CQkbbPlace place = doc.Place();
    // A child table marked as kept in the data file needs its path. Once bSaveToDatabase is
    // cleared the empty path no longer matters, but a table that is not a child cannot be audited
    // at all.
    place.sSubNo.clear();
    doc.SetPlace(place);
    EXPECT_FALSE(BbCompute::IsEnabled(doc, true));
    place.bSaveToDatabase = 0;
    doc.SetPlace(place);
    EXPECT_TRUE(BbCompute::IsEnabled(doc, true));
    place.bIsChild = 0;
    doc.SetPlace(place);
    EXPECT_FALSE(BbCompute::IsEnabled(doc, true));
}

TEST_F(BbCalcRunTest, LabelledPassesSeeEarlierResults)
{
    // Formulas without a label run before labelled ones. B1 is computed first and gives 5, so A1
    // in the later pass gets 5*2 = 10 and not twice the stored 3.
    open(1, 2, {QStringLiteral("1:get(B1)*2"), QStringLiteral("5")}, {QString(), QStringLiteral("3")});
    CBbCalcRun run(&doc, BbCompute::ReferenceText(doc, db.path()));
    ASSERT_TRUE(run.Bind());
    EXPECT_EQ(run.StartCaption(), QStringLiteral("&B.开始"));
    run.Run(false);
    EXPECT_EQ(run.Values(), (QStringList{QStringLiteral("10.00"), QStringLiteral("5.00")}));
    EXPECT_EQ(run.StartCaption(), QStringLiteral("&S.确认"));

    // Without the label A1 comes first in cell order, while B1 still holds the stored 3, hence 6.
    open(1, 2, {QStringLiteral("get(B1)*2"), QStringLiteral("5")}, {QString(), QStringLiteral("3")});
    CBbCalcRun unlabelled(&doc, BbCompute::ReferenceText(doc, db.path()));
    ASSERT_TRUE(unlabelled.Bind());
    unlabelled.Run(false);
    EXPECT_EQ(unlabelled.Values()[0], QStringLiteral("6.00"));
}

TEST_F(BbCalcRunTest, ZeroEmptyTextUnformattedAndPlainChildLayer)
{
    // A zero result is written as empty text, so the old 7 in A1 disappears. A text result ignores
    // the number format, and C1, having no formula, keeps its text apart from the code in front.
    open(1, 3, {QStringLiteral("1-1"), QStringLiteral("\"ab\""), QString()},
         {QStringLiteral("7"), QString(), QStringLiteral("\x1bGbold")});
    CBbCalcRun run(&doc, BbCompute::ReferenceText(doc, db.path()));
    ASSERT_TRUE(run.Bind());
    run.Run(false);
    ASSERT_TRUE(run.Apply());
    EXPECT_EQ(doc.EditMode(), EDIT_MODE_CHILD_TEXT);
    EXPECT_EQ(child(0), QString());
    EXPECT_EQ(child(1), QStringLiteral("ab"));
    EXPECT_EQ(child(2), QStringLiteral("bold")) << "codes dropped outside the formulas too";
    EXPECT_TRUE(doc.isModified());
}

TEST_F(BbCalcRunTest, PauseCorrectContinueAndStep)
{
    open(1, 3, {QStringLiteral("nofunction()"), QStringLiteral("2"), QStringLiteral("3")});
    CBbCalcRun run(&doc, BbCompute::ReferenceText(doc, db.path()));
    ASSERT_TRUE(run.Bind());
    run.Run(true);
    EXPECT_EQ(run.StartCaption(), QStringLiteral("&C.继续"));
    EXPECT_EQ(run.CellName(), QStringLiteral("A1"));
    EXPECT_TRUE(run.m_strHint.contains(QStringLiteral("函数名出错！")));
    // This replaces the formula of the cell the run paused on. Continuing computes that same cell
    // again, so A1 becomes 4.00 before B1 and C1 follow.
    run.SetCurrentFormula(QStringLiteral("4"));
    run.Run(true);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(run.CellName(), QStringLiteral("C1")) << "the last cell, never one past the report";
    EXPECT_EQ(run.Values(),
              (QStringList{QStringLiteral("4.00"), QStringLiteral("2.00"), QStringLiteral("3.00")}));
    // Apply stores the corrected formula as well as the values, so part 1 of A1 is now 4.
    run.Apply();
    EXPECT_EQ(CQkbbData::GetCellPart(doc.Data().arrCellText[0], 1), QByteArray("4"));

    open(1, 2, {QStringLiteral("1"), QStringLiteral("2")});
    CBbCalcRun step(&doc, BbCompute::ReferenceText(doc, db.path()));
    ASSERT_TRUE(step.Bind());
    // Step passes over the cell the run stands on without computing it, which leaves the value of
    // A1 empty, and goes on with B1.
    step.Step();
    EXPECT_EQ(step.CellName(), QStringLiteral("B1"));
    EXPECT_EQ(step.Values(), (QStringList{QString(), QStringLiteral("2.00")})) << "the first cell skipped";
}

TEST_F(BbCalcRunTest, ReferenceTextReachesTheFunctions)
{
    // dirn() has no argument and the table holds no 11, so the number has to come from the
    // reference text given to the run. The cell's format turns it into 11.00.
    open(1, 1, {QStringLiteral("dirn()")});
    CBbCalcRun run(&doc, BbCompute::ReferenceText(doc, db.path()));
    ASSERT_TRUE(run.Bind());
    run.Run(false);
    EXPECT_EQ(run.Values()[0], QStringLiteral("11.00"));
}

TEST_F(BbCalcRunTest, OneUndoTakesTheWholeCalculationBack)
{
    // Cells are listed row by row, so the two formulas stand in A1 and B2, and B1 has a text
    // without a formula.
    open(2, 2, {QStringLiteral("1"), QString(), QString(), QStringLiteral("2")},
         {QString(), QStringLiteral("x"), QString(), QString()});
    const CQkbbData before(doc.Data());
    CBbCalcRun run(&doc, BbCompute::ReferenceText(doc, db.path()));
    ASSERT_TRUE(run.Bind());
    run.Run(false);
    ASSERT_TRUE(run.Apply());
    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    EXPECT_EQ(doc.UndoStack().UndoRecords()[0].nType, UNDO_CALCULATION);
    // The fetch formula and child text layers count one change each, although two cells received
    // values.
    EXPECT_EQ(doc.ChangeCounts()[1], 1);
    EXPECT_EQ(doc.ChangeCounts()[3], 1);
    // True undoes and false redoes. The undo must also clear the modified state, since the
    // document is back where it started.
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().arrCellText, before.arrCellText);
    EXPECT_FALSE(doc.isModified());
    ASSERT_TRUE(doc.UndoRedo(false));
    EXPECT_EQ(child(3), QStringLiteral("2.00"));

    // Nothing changed: no record.
    CBbCalcRun again(&doc, BbCompute::ReferenceText(doc, db.path()));
    // After the redo the cells already hold 1.00 and 2.00. Computing them again gives the same
    // texts, so Apply returns false and the stack keeps its single record.
    ASSERT_TRUE(again.Bind());
    again.Run(false);
    EXPECT_FALSE(again.Apply());
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);
}

TEST_F(BbCalcRunTest, FormulaTestShowsResultOrMessageAndChangesNothing)
{
    open(1, 2, {}, {QStringLiteral("4"), QString()});
    // The temporary edit ends with this statement, before the copy below is taken. Columns count
    // from zero here, while col() counts from one and so answers 2.
    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().nCurCol = 1;
    const CQkbbData before(doc.Data());
    const QString ref = BbCompute::ReferenceText(doc, db.path());
    // tested is the expected return value and shown a text the output must contain. In the first
    // case the label and the trailing blanks are dropped and 4*2 gives 8.
    const struct
    {
        const char* name;
        QString formula;
        bool tested;
        QString shown;
    } cases[] = {
        {"labelled, unformatted", QStringLiteral("3:get(A1)*2 \n"), true, QStringLiteral("8")},
        {"current cell", QStringLiteral("col()"), true, QStringLiteral("2")},
        {"message", QStringLiteral("nofunction()"), true, QStringLiteral("函数名出错！")},
        {"blank", QStringLiteral("  \n"), false, QStringLiteral("kept")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so that a blank formula can be seen to leave the output as it
        // was.
        QString shown = QStringLiteral("kept");
        EXPECT_EQ(BbCompute::TestFormula(doc, ref, c.formula, shown), c.tested);
        EXPECT_TRUE(shown.contains(c.shown)) << shown.toStdString();
    }
    EXPECT_EQ(doc.Data().arrCellText, before.arrCellText);
}

// Once the fault: a formula sql("pragma rekey='x'") answered the query error,
// yet the year file was keyed with x from then on; other PRAGMAs stayed in
// force on the program's connection. A formula's statement, on the open file
// or another one, now never reaches that connection and runs only as a query.
TEST_F(BbCalcRunTest, AFormulasQueryChangesNeitherAFileNorTheProgramsConnection)
{
    const QString other = dir.file("2023.gzd");
    makeOtherFile(other);
    CQkbbDoc report;
    const QString ref = openStoredReport(report);
    // Taken before any formula runs, to be compared once all of them have been refused.
    const QStringList before = ConnectionSettings(db);
    for (const QString& query : HostileQueries(dir.path())) {
        // Each query is tried on the open data file, with no further arguments, and on the other
        // file, named as the third argument.
        for (const QString& file : {QString(), ",0,\"" + other + '"'}) {
            const QString formula = "sql(\"" + query + '"' + file + ')';
            SCOPED_TRACE(formula.toStdString());
            report.SetCurrentFormula(formula);
            CBbCalcRun run(&report, ref);
            ASSERT_TRUE(run.Bind());
            run.Run(true);
            EXPECT_FALSE(run.IsFinished());
            EXPECT_TRUE(run.m_strHint.contains(QStringLiteral("查询语句出错！")))
                << run.m_strHint.toStdString();
        }
    }
    EXPECT_EQ(ConnectionSettings(db), before);
    EXPECT_FALSE(TableExists(&db, "Taken"));
    EXPECT_FALSE(QFile::exists(dir.file("attached.gzd")));

    // Ordinary queries must still work on both files. bbInfo holds the one stored report, which
    // gives 1; T is empty, which gives 0+2; the sum is 3.
    report.SetCurrentFormula("sql(\"select count(*) from bbInfo\")+sql(\"select count(*)+2 from T\",0,\"" +
                             other + "\")");
    CBbCalcRun run(&report, ref);
    ASSERT_TRUE(run.Bind());
    run.Run(true);
    ASSERT_TRUE(run.IsFinished()) << run.m_strHint.toStdString();
    EXPECT_EQ(run.Values()[0], QStringLiteral("3.00"));
    ASSERT_TRUE(run.Apply());
    EXPECT_TRUE(report.save());
    EXPECT_EQ(messages.texts(), QStringList());
    // A changed key would show only on opening a file afresh, so both are reopened after the
    // report has been saved.
    for (const QString& path : {db.path(), other}) {
        Database reopened;
        EXPECT_TRUE(OpenDatabase(&reopened, path)) << "opens with its own key: " << path.toStdString();
    }
}

// Once the fault: sql("select length(rtreenode(2, x'0000ffff'))") froze the
// program inside the engine, other rtree and fts3 calls read heap bytes or
// code addresses into a cell. A query reaches only the functions a query
// needs, within low limits, and no file holding virtual tables.
TEST_F(BbCalcRunTest, AFormulasQueryReachesNoEngineFunctionBeyondAQuerys)
{
    const QString shaped = dir.file("shaped.gzd");
    // This file holds the plain table T and beside it a virtual table.
    makeOtherFile(shaped, {"CREATE VIRTUAL TABLE R USING rtree(id, x0, x1)"});
    CQkbbDoc report;
    const QString ref = openStoredReport(report);
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes(db.path());
    QStringList formulas;
    for (const QString& query : EngineFunctionQueries())
        formulas.append("sql(\"" + query + "\")");
    // The query reads only the plain T, so it is the virtual table R in the same file that makes
    // it fail.
    formulas.append("sql(\"select count(*) from T\",0,\"" + shaped + "\")");
    for (const QString& formula : formulas) {
        SCOPED_TRACE(formula.left(120).toStdString());
        report.SetCurrentFormula(formula);
        CBbCalcRun run(&report, ref);
        ASSERT_TRUE(run.Bind());
        run.Run(true);
        EXPECT_FALSE(run.IsFinished());
        EXPECT_TRUE(run.m_strHint.contains(QStringLiteral("查询语句出错！"))) << run.m_strHint.toStdString();
    }
    EXPECT_EQ(bytes(db.path()), before);

    // Common functions stay available: count is 1, hex of AB is 4142 with length 4, and abs(-1.4)
    // rounds to 1, together 6.
    report.SetCurrentFormula(
        "sql(\"select count(*)+length(hex(upper('ab')))+round(abs(-1.4)) from bbInfo\")");
    CBbCalcRun run(&report, ref);
    ASSERT_TRUE(run.Bind());
    run.Run(true);
    ASSERT_TRUE(run.IsFinished()) << run.m_strHint.toStdString();
    EXPECT_EQ(run.Values()[0], QStringLiteral("6.00"));
}

// Once the fault: a computed text holding the byte that parts a cell's
// layers (a query's text from any file) went into the value layer as it
// stood, and what followed it took the place of the cell's formulas.
TEST_F(BbCalcRunTest, AComputedTextCannotReachTheCellsOtherLayers)
{
    // The query gives x, the byte 1 and y. Byte 1 separates the parts of a cell, so it must be
    // dropped and xy written.
    const QString formula = "sql(\"select char(120,1,121)\",2,\"" + db.path() + "\")";
    for (const bool bChild : {false, true}) {
        SCOPED_TRACE(bChild ? "child table" : "mother report");
        open(1, 1, {formula});
        {
            // An audit formula in part 2 gives the cell a further layer that the computed text
            // could displace.
            const TestEdit edit(doc, {});
            CellLayers::SetLayerPart(edit.Data().arrCellText[0], "get(A1)=1", EDIT_MODE_AUDIT_FORMULA);
        }
        // The place decides which part takes the value: part 3 for a child table, part 0 for a
        // mother report.
        doc.SetPlace(bChild ? CQkbbPlace::InDataFile(3, QStringLiteral("11")) : CQkbbPlace::InDataFile(3));
        CBbCalcRun run(&doc, BbCompute::ReferenceText(doc, db.path()));
        ASSERT_TRUE(run.Bind());
        run.Run(false);
        ASSERT_TRUE(run.Apply());
        const QByteArray cell = doc.Data().arrCellText[0];
        EXPECT_EQ(CQkbbData::GetCellPart(cell, bChild ? 3 : 0), "xy");
        EXPECT_EQ(CQkbbData::GetCellPart(cell, 1), TextToCellBytes(formula));
        EXPECT_EQ(CQkbbData::GetCellPart(cell, 2), "get(A1)=1");
        // Four parts need exactly three separators; a fourth would mean that the byte from the
        // text got in.
        EXPECT_EQ(cell.count('\x01'), 3);
    }
}
