/*
 * Listens to the document's changed signal and compares what it sends with what each operation
 * did. An edit is a TestEdit object: its changes are announced when it is destroyed, and edits
 * opened inside another are merged into the outer one's single announcement. The received changes
 * collect in one list, which tests clear after their preparations so that only the operation under
 * test is counted.
 */
#include "ReportFormatFixture.h"

// Each operation says what it changed, so that the panes repaint without
// being told by whoever called it.
class ReportChangeTest : public ReportFormatTest
{
protected:
    void SetUp() override
    {
        ReportFormatTest::SetUp();
        open(4, 5);
        caret(1, 2);
        // Connected after the report is open and the caret set, so the list is still empty when a
        // test begins.
        QObject::connect(&doc, &CQkbbDoc::changed, &doc,
                         [this](const CQkbbChange& change) { heard.append(change); });
    }

    QList<CQkbbChange::Kind> kinds() const
    {
        QList<CQkbbChange::Kind> list;
        for (const CQkbbChange& c : heard)
            list.append(c.kind);
        return list;
    }

    QList<CQkbbChange> heard;
};

TEST_F(ReportChangeTest, EachOperationAnnouncesItsKindOfChange)
{
    using K = CQkbbChange::Kind;
    const struct
    {
        const char* name;
        std::function<void(CQkbbDoc&)> run;
        QList<K> expected;
    } cases[] = {
        {"a new layer", [](CQkbbDoc& d) { d.SetEditMode(EDIT_MODE_FETCH_FORMULA); }, {K::Layer}},
        {"the layer already edited", [](CQkbbDoc& d) { d.SetEditMode(d.EditMode()); }, {}},
        {"printing by rows", [](CQkbbDoc& d) { d.TogglePrintByRow(); }, {K::PrintMode}},
        {"printing by columns", [](CQkbbDoc& d) { d.TogglePrintByCol(); }, {K::PrintMode}},
        {"rows inserted", [](CQkbbDoc& d) { d.ChangeRowsCols(true, 0, 1, 0, 2); }, {K::RowsCols}},
        {"a new zoom", [](CQkbbDoc& d) { d.SetZoom(150); }, {K::Layout}},
        {"the caret moved",
         [](CQkbbDoc& d) {
             // The temporary edit ends with this statement, which is when the change is sent.
             TestEdit(d, {K::Selection, {}}).Data().nCurCol = 3;
         },
         {K::Selection}},
        {"a selection edit that moved nothing",
         [](CQkbbDoc& d) {
             TestEdit(d, {K::Selection, {}});
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(4, 5);
        caret(1, 2);
        // Opening the report and placing the caret must not count towards the case.
        heard.clear();
        c.run(doc);
        EXPECT_EQ(kinds(), c.expected);
    }
    // Four cases after the one for columns reopen the report, so these checks also need the print
    // mode to outlast open.
    EXPECT_FALSE(doc.PrintByRow()) << "turned off by printing by columns";
    EXPECT_TRUE(doc.PrintByCol());
}

TEST_F(ReportChangeTest, EditsNameTheCellsTheyChanged)
{
    ASSERT_TRUE(doc.TypeText(QStringLiteral("中")));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].kind, CQkbbChange::Cells);
    EXPECT_EQ(heard[0].range, (BbRect{1, 2, 1, 2}));

    // The block covers columns 0 to 3 and rows 1 to 3, the extra range the cell (4, 0). The box
    // around both is columns 0 to 4, rows 0 to 3.
    block(3, 3, 0, 1, {BbRect{4, 0, 4, 0}});
    heard.clear();
    doc.ApplyNumFormat(0, 0);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].range, (BbRect{0, 0, 4, 3})) << "one box over every range";

    heard.clear();
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(kinds(), QList<CQkbbChange::Kind>{CQkbbChange::Layout});
}

TEST_F(ReportChangeTest, EditsWithinAnEditAreAnnouncedOnceWhenItEnds)
{
    using K = CQkbbChange::Kind;
    {
        const TestEdit outer(doc, {K::Cells, BbRect{1, 1, 1, 1}});
        // This inner edit ends at once but stays silent while the outer one lives. Joined, (1, 1)
        // and (3, 0) give columns 1 to 3, rows 0 to 1.
        TestEdit(doc, {K::Cells, BbRect{3, 0, 3, 0}});
        EXPECT_TRUE(heard.isEmpty());
    }
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].range, (BbRect{1, 0, 3, 1})) << "the cells of both";

    heard.clear();
    {
        const TestEdit outer(doc, {K::Cells, BbRect{1, 1, 1, 1}});
        TestEdit(doc, {K::Selection, {}}).Data().nCurCol = 3;
    }
    EXPECT_EQ(kinds(), QList<K>{K::Layout}) << "two kinds: the whole report";

    heard.clear();
    {
        const TestEdit outer(doc, {K::Selection, {}});
        // The outer edit changes no selection, so its own kind drops out and PrintMode is not
        // widened to Layout.
        doc.TogglePrintByRow();
    }
    EXPECT_EQ(kinds(), QList<K>{K::PrintMode})
        << "an outer edit that moved nothing still sends the inner one";
}

// Debug builds check the report against its grid after every edit: one that
// leaves the current cell outside the grid stops the program there. The
// stopped child never removes its temporary files: they go into a folder of
// this test's.
TEST_F(ReportChangeTest, AnEditThatBreaksTheReportStopsADebugBuild)
{
    const TempDir childFiles;
    const QByteArray tmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", childFiles.path().toUtf8());
    // In this style the child runs the test program anew and inherits the environment, so TMPDIR
    // must be set before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Column 9 is beyond the last column, 4, and row 2 comes from SetUp. With NDEBUG the statement
    // simply runs and no death is expected.
    EXPECT_DEBUG_DEATH(TestEdit(doc, {CQkbbChange::Selection, {}}).Data().nCurCol = 9,
                       "current cell \\(9, 2\\) outside the grid");
    // An unset variable reads as empty, so it is unset again instead of being left as an empty
    // value.
    if (tmpDir.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpDir);
}
