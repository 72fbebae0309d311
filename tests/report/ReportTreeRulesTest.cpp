/*
 * Checks which commands the report tree allows, how its labels and paths turn into report and sub
 * numbers, and how sets of child tables are made in the catalogue. The first two are plain
 * functions tested without a database. The ChildTables tests put rows in bbInfo7, call
 * MakeChildTables and look at the result code and the rows left, since a refused or failed call
 * must add none.
 */
#include "ReportFile.h"

#include "common/QkCommandIds.h"
#include "platform/CommandIds.h"
#include "report/BbCommandIds.h"
#include "platform/DatabaseError.h"
#include "report/BbCatalogEntry.h"
#include "report/ReportTreeRules.h"
#include "module/ShellCommandIds.h"

TEST(ReportTreeRules, EnablingByOperatorSelectionAndRights)
{
    // The first value is -1 with no item selected, 0 on the root and 1 on a report. The others
    // are, in order, the manager, a structure on the clipboard, right 03 for export and right 04
    // for import.
    const ReportTreeContext none{-1, false, false, false, false};
    const ReportTreeContext root{0, false, false, false, false};
    const ReportTreeContext report{1, false, true, true, false};
    // The manager has both rights set here and is still refused export, so the operator's role is
    // decided before the rights.
    const ReportTreeContext manager{2, true, true, true, true};
    struct Case
    {
        const char* name;
        int nId;
        ReportTreeContext context;
        bool bAllowed;
    } cases[] = {
        {"refresh for the manager", ShellCmd::RefreshTree, manager, true},
        {"calculator for the manager", QkCmd::Calculator, manager, true},
        {"help for the manager", Cmd::Help, manager, true},
        {"open refused to the manager", QkCmd::OpenItem, manager, false},
        {"export refused to the manager", BbCmd::ExportReports, manager, false},
        {"new on the root", QkCmd::NewItem, root, true},
        {"new without an item", QkCmd::NewItem, none, false},
        {"month tables need a report", BbCmd::MonthChildren, root, false},
        {"month tables on a report", BbCmd::MonthChildren, report, true},
        {"copy of the root", Cmd::EditCopy, root, false},
        {"delete a report", QkCmd::DeleteItem, report, true},
        {"cut never", Cmd::EditCut, report, false},
        {"child structure needs the clipboard",
         BbCmd::PasteChildStructure,
         {1, false, false, true, true},
         false},
        {"child structure on a report", BbCmd::PasteChildStructure, report, true},
        {"export with right 03", BbCmd::ExportReports, report, true},
        {"import without right 04", BbCmd::ImportReports, report, false},
        {"paste is the base's to decide", Cmd::EditPaste, root, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsReportTreeCommandAllowed(c.nId, c.context), c.bAllowed);
    }
}

// The key is the text between an opening bracket at the start and the first closing one, so
// "(12)月(旧)" gives 12. A path and the pair of number and sub number convert both ways; an empty
// path gives -1 and clears the old sub number.
TEST(ReportTreeRules, LabelKeysAndPaths)
{
    QString key;
    EXPECT_TRUE(ReportTreeLabelKey("(5)工资汇总", &key));
    EXPECT_EQ(key, "5");
    EXPECT_TRUE(ReportTreeLabelKey("(12)月(旧)", &key));
    EXPECT_EQ(key, "12");
    EXPECT_FALSE(ReportTreeLabelKey(")5", &key));
    EXPECT_FALSE(ReportTreeLabelKey("我的报表", &key));

    int nNo = 0;
    QString sSubNo = "x";
    ParseReportTreePath({}, &nNo, &sSubNo);
    EXPECT_EQ(nNo, -1);
    EXPECT_EQ(sSubNo, "");
    ParseReportTreePath({"5", "3", "2"}, &nNo, &sSubNo);
    EXPECT_EQ(nNo, 5);
    EXPECT_EQ(sSubNo, "3\\2");
    EXPECT_EQ(ReportTreePath(5, "3\\2"), QStringList({"5", "3", "2"}));
    EXPECT_EQ(ReportTreePath(-1, "3"), QStringList());
}

class ChildTables : public ReportFileTest
{
protected:
    // Lists the child rows of a report in the order they were inserted, leaving out the report's
    // own row, whose sub number is empty.
    QStringList paths(int nNo)
    {
        QStringList list;
        Statement st =
            db.prepare("Select sSubNo From bbInfo7 Where sSubNo<>'' And nNo=" + QString::number(nNo) +
                       " Order By rowid");
        while (st.step())
            list.append(st.textValue(0));
        return list;
    }
    void catalogue(int nNo, const QString& sSubNo)
    {
        db.execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,'表','')", {nNo, sSubNo});
    }
};

// Children are numbered from 1 below the given path, so 12 below "3" run from "3\1" to "3\12", and
// below the report itself there is no leading backslash. A table that already has a child is
// refused, whatever the new set is called.
TEST_F(ChildTables, MonthsAndQuartersBelowAReportOrAChild)
{
    catalogue(5, "");
    catalogue(5, "3");
    catalogue(6, "");
    ASSERT_EQ(MakeChildTables(5, "3", 12, "月", &db), ChildTablesResult::Made);
    QStringList months;
    for (int i = 1; i <= 12; ++i)
        months.append("3\\" + QString::number(i));
    EXPECT_EQ(paths(5), QStringList{"3"} + months);
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=5 And sNa='月'"), 12);

    EXPECT_EQ(MakeChildTables(5, "", 12, "月", &db), ChildTablesResult::HasChildren);
    EXPECT_EQ(MakeChildTables(5, "3", 4, "季", &db), ChildTablesResult::HasChildren);
    ASSERT_EQ(MakeChildTables(6, "", 4, "季", &db), ChildTablesResult::Made);
    EXPECT_EQ(paths(6), QStringList({"1", "2", "3", "4"}));
}

// The longest new path decides for the whole set. Below 13 characters, "\12" would make 16 and is
// refused, while "\4" makes 15 and passes; below 12 characters "\12" just fits.
TEST_F(ChildTables, PathsThatWouldPassFifteenCharactersMakeNothing)
{
    const QString p12 = "1\\2\\3\\4\\5\\67";  // 12 characters
    const QString p13 = "1\\2\\3\\4\\5\\678"; // 13
    const QString p14 = p13 + "9";
    EXPECT_EQ(MakeChildTables(5, p13, 12, "月", &db), ChildTablesResult::PathTooLong);
    EXPECT_EQ(MakeChildTables(5, p14, 4, "季", &db), ChildTablesResult::PathTooLong);
    EXPECT_EQ(count("Select Count(*) From bbInfo7"), 0);
    EXPECT_EQ(MakeChildTables(5, p12, 12, "月", &db), ChildTablesResult::Made);
    EXPECT_EQ(MakeChildTables(6, p13, 4, "季", &db), ChildTablesResult::Made);
    EXPECT_EQ(count("Select Max(Length(sSubNo)) From bbInfo7"), 15);
}

// The table as a tree listed it is checked within the write: another program
// may rename or renumber while the command waits.
TEST_F(ChildTables, NothingIsMadeBelowATableThatNoLongerStandsAsListed)
{
    catalogue(5, "");
    // The entry matches the row that catalogue has inserted. After the rename the names differ, so
    // both calls refuse; with the new name in the entry the same call succeeds.
    CBbCatalogEntry listed(5, "", "表", "");
    db.execute("Update bbInfo7 Set sNa='另表' Where nNo=5");
    EXPECT_EQ(MakeChildTables(5, "", 12, "月", &db, &listed), ChildTablesResult::Changed);
    EXPECT_FALSE(CBbCatalogEntry::CopyChildStructure(5, "", 5, "", &db, &db, &listed));
    EXPECT_EQ(count("Select Count(*) From bbInfo7"), 1);
    listed.sNa = "另表";
    EXPECT_EQ(MakeChildTables(5, "", 12, "月", &db, &listed), ChildTablesResult::Made);
}

// Caught: the rows were inserted one by one, leaving half a set on a failure.
TEST_F(ChildTables, AFailedInsertLeavesNoHalfSet)
{
    // The trigger lets six rows in and refuses the seventh, so a count of 0 shows that those six
    // were taken back.
    db.execute("Create Trigger refuse7 Before Insert On bbInfo7 When NEW.sSubNo='7' "
               "Begin Select RAISE(ABORT,'refused'); End");
    EXPECT_THROW(MakeChildTables(5, "", 12, "月", &db), DatabaseError);
    EXPECT_EQ(count("Select Count(*) From bbInfo7"), 0);
}
