/*
 * Checks the catalog of reports and child tables kept in a data file: renaming, renumbering,
 * deleting and copying entries, and splitting report keys. The fixture writes reports with child
 * tables straight into the database; a test then calls one catalog operation and reads the tables
 * back by SQL. A child is known by its report number and a path whose levels are parted by
 * backslashes, so an operation on a path must take its descendants along and leave similar looking
 * neighbours alone.
 */
#include "ReportFile.h"

#include "common/DbAccess.h"
#include "platform/DatabaseError.h"
#include "report/BbCatalogEntry.h"

#include <QRegularExpression>

class BbCatalog : public ReportFileTest
{
protected:
    static constexpr CBbCatalogEntry::CopyResult kCopied = CBbCatalogEntry::CopyResult::Copied;

    // Report nNo with a variable and the given child tables, each with one value.
    void makeReportWithChildren(Database& file, int nNo, const QStringList& children,
                                const QString& name = QStringLiteral("利润表"))
    {
        CQkbbData data = makeReport(1, 1, name);
        data.varList.Add(CQkVar("#a", "1", 4, ""));
        ASSERT_TRUE(data.SaveToDatabase(nNo, QString(), false, &file));
        // Each child gets a catalog row in bbInfo7 and a value in bbInfo6. The value is v plus the
        // original path, so after a move or copy it still tells which child it came from.
        for (const QString& path : children) {
            file.execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,?,'')",
                         {nNo, path, "表" + path});
            file.execute("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(?,?,1,1,?)",
                         {nNo, path, "v" + path});
        }
    }

    QStringList childPaths(int nNo)
    {
        // Paths sort as text, so 30 comes before 7. The mother report's own row has an empty path
        // and is left out.
        return column(db, "Select sSubNo From bbInfo7 Where nNo=? And sSubNo<>'' Order By sSubNo", {nNo});
    }
    QStringList valuePaths(int nNo)
    {
        return column(db, "Select sSubNo||'='||sValue From bbInfo6 Where nNo=? Order By sSubNo", {nNo});
    }
};

TEST_F(BbCatalog, RenamingAChildMovesItsDescendantsAndValues)
{
    // 30 begins with the same character as 3 but is not below it, so it has to stay while 3\1
    // becomes 7\1.
    makeReportWithChildren(db, 5, {"3", "3\\1", "30"});
    const CBbCatalogEntry renamed(5, "7", "七月", "R7");
    ASSERT_TRUE(renamed.Save(CBbCatalogEntry(5, "3", "", ""), &db));
    EXPECT_EQ(childPaths(5), (QStringList{"30", "7", "7\\1"}));
    EXPECT_EQ(valuePaths(5), (QStringList{"30=v30", "7=v3", "7\\1=v3\\1"}));
    CBbCatalogEntry entry;
    ASSERT_TRUE(entry.Load(5, "7", &db));
    EXPECT_EQ(entry.sNa, "七月");
    EXPECT_EQ(entry.srptNo, "R7");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(BbCatalog, RefusedRenamesChangeNothing)
{
    // The deep path is there for the length case. Its 10 characters would grow to 19 once the
    // leading 1 became 1234567890, so a rename has to measure the descendants and not just the new
    // path.
    makeReportWithChildren(db, 5, {"1", "1\\12\\12\\12", "3", "4"});
    struct Case
    {
        const char* name;
        CBbCatalogEntry entry, old;
        QStringList messages;
    } cases[] = {
        {"child exists", {5, "4", "x", ""}, {5, "3", "", ""}, {QStringLiteral("该子表已存在！")}},
        {"path too long",
         {5, "1234567890", "x", ""},
         {5, "1", "", ""},
         {QStringLiteral("修改成目标表号后表号超长！")}},
        {"child below itself",
         {5, "3\\5", "x", ""},
         {5, "3", "", ""},
         {QStringLiteral("子表不能移到它自己的下级！")}},
        {"child to another report", {6, "3", "x", ""}, {5, "3", "", ""}, {}},
        {"mother to child", {5, "3", "x", ""}, {5, "", "", ""}, {}},
    };
    const QStringList paths = childPaths(5), values = valuePaths(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        EXPECT_FALSE(c.entry.Save(c.old, &db));
        EXPECT_EQ(messages.texts(), c.messages);
        // Plain boxes, as "该报表已存在！" of a mother report is.
        EXPECT_EQ(messages.flags(), QList<unsigned>(c.messages.size(), Msg::Ok));
        EXPECT_EQ(childPaths(5), paths);
        EXPECT_EQ(valuePaths(5), values);
        EXPECT_EQ(column(db, "Select sNa From bbInfo7 Where sSubNo='3'"), QStringList{"表3"});
    }
}

// Once the fault: a copy after report 9999 became 10000, which the report
// dialogs' four-digit number field could not show.
TEST_F(BbCatalog, NewNumbersStayWithinFourDigits)
{
    makeReportWithChildren(db, 1, {});
    makeReportWithChildren(db, 2, {});
    // The next number is one past the highest while that fits in four digits, and otherwise the
    // lowest free one. After 9999 is stored the answer is therefore still 3, and deleting report 1
    // below makes it 1.
    EXPECT_EQ(CBbCatalogEntry::NextReportNo(&db), 3);
    makeReportWithChildren(db, 9999, {"1"});
    EXPECT_EQ(CBbCatalogEntry::NextReportNo(&db), 3);
    int nNewNo = 0;
    ASSERT_EQ(CBbCatalogEntry::CopyReport(9999, &nNewNo, &db, &db), kCopied);
    EXPECT_EQ(nNewNo, 3);
    EXPECT_EQ(childPaths(3), QStringList{"1"});
    CBbCatalogEntry::Delete(1, QString(), &db);
    EXPECT_EQ(CBbCatalogEntry::NextReportNo(&db), 1);
}

TEST_F(BbCatalog, RenumberingMovesEveryTableAndTheVariables)
{
    makeReportWithChildren(db, 5, {"1"});
    makeReportWithChildren(db, 6, {});
    // An empty path on both sides means the whole report is renumbered, so all the tables keyed by
    // nNo have to follow, and its variables too.
    ASSERT_TRUE(CBbCatalogEntry(9, "", "新名", "S9").Save(CBbCatalogEntry(5, "", "", ""), &db));
    for (const char* table : {"bbInfo", "bbInfo1", "bbInfo3", "bbInfo5", "bbInfo6", "bbInfo7"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From %1 Where nNo=5").arg(table)), 0);
        EXPECT_GT(count(QStringLiteral("Select Count(*) From %1 Where nNo=9").arg(table)), 0);
    }
    EXPECT_EQ(count("Select Count(*) From QKVAR Where nSoft=3 And nNo=9"), 1);
    EXPECT_EQ(column(db, "Select sNa||srptNo From bbInfo7 Where nNo=9 And sSubNo=''"), QStringList{"新名S9"});
    EXPECT_EQ(column(db, "Select sNa From bbInfo Where nNo=9"), QStringList{"新名"});

    // Number 9 is taken by now, so this is refused and report 9 must keep its single row and its
    // name.
    EXPECT_FALSE(CBbCatalogEntry(6, "", "x", "").Save(CBbCatalogEntry(9, "", "", ""), &db));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该报表已存在！")});
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=9"), 1);
    EXPECT_EQ(column(db, "Select sNa From bbInfo Where nNo=9"), QStringList{"新名"});
}

TEST_F(BbCatalog, FailureInsideARenameRollsEverythingBack)
{
    makeReportWithChildren(db, 5, {"3", "3\\1"});
    // The trigger makes the update of the values fail. Abort takes back only the failing
    // statement, so unchanged paths in bbInfo7 show that the whole rename was rolled back.
    db.execute("Create Trigger refuse Before Update On bbInfo6 Begin Select Raise(Abort,'refused'); End");
    EXPECT_THROW(CBbCatalogEntry(5, "8", "x", "").Save(CBbCatalogEntry(5, "3", "", ""), &db), DatabaseError);
    EXPECT_EQ(childPaths(5), (QStringList{"3", "3\\1"}));
}

TEST_F(BbCatalog, DeletingTakesDescendantsOnly)
{
    makeReportWithChildren(db, 5, {"3", "3\\1", "3\\1\\2", "30"});
    makeReportWithChildren(db, 6, {"3"});
    // Takes 3, 3\1 and 3\1\2 of report 5. The neighbour 30 and the child 3 of report 6 remain.
    CBbCatalogEntry::Delete(5, "3", &db);
    EXPECT_EQ(childPaths(5), QStringList{"30"});
    EXPECT_EQ(valuePaths(5), QStringList{"30=v30"});
    EXPECT_EQ(childPaths(6), QStringList{"3"});

    // An empty path deletes the report itself with its remaining children, values and variables.
    CBbCatalogEntry::Delete(5, "", &db);
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=5"), 0);
    EXPECT_EQ(count("Select Count(*) From bbInfo6 Where nNo=5"), 0);
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=5"), 0);
    EXPECT_EQ(count("Select Count(*) From QKVAR Where nNo=5"), 0);
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=6"), 1);
}

TEST_F(BbCatalog, CopyingAReportBetweenFiles)
{
    Database src;
    ASSERT_TRUE(CreateReportFile(&src, dir.file("src.gzd")));
    makeReportWithChildren(src, 5, {"1", "1\\2"});
    makeReportWithChildren(src, 6, {}, QStringLiteral("复件_旧"));

    int nNew = 0;
    // Number 5 is still free in the target, so the copy keeps both number and name.
    ASSERT_EQ(CBbCatalogEntry::CopyReport(5, &nNew, &db, &src), kCopied);
    EXPECT_EQ(nNew, 5);
    EXPECT_EQ(column(db, "Select sNa From bbInfo Where nNo=5"), QStringList{"利润表"});

    makeReportWithChildren(db, 11, {});
    // Now 5 is taken and 11 is the highest, so the copy becomes 12 and its name gets the prefix.
    // Children and their values come along.
    ASSERT_EQ(CBbCatalogEntry::CopyReport(5, &nNew, &db, &src), kCopied);
    EXPECT_EQ(nNew, 12);
    EXPECT_EQ(column(db, "Select sNa From bbInfo7 Where nNo=12 And sSubNo=''"), QStringList{"复件_利润表"});
    EXPECT_EQ(childPaths(12), (QStringList{"1", "1\\2"}));
    EXPECT_EQ(valuePaths(12), (QStringList{"1=v1", "1\\2=v1\\2"}));
    EXPECT_EQ(count("Select Count(*) From QKVAR Where nSoft=3 And nNo=12"), 1);

    // The source's name already begins with the prefix, which is not added a second time.
    makeReportWithChildren(db, 6, {});
    ASSERT_EQ(CBbCatalogEntry::CopyReport(6, &nNew, &db, &src), kCopied);
    EXPECT_EQ(column(db, "Select sNa From bbInfo Where nNo=?", {nNew}), QStringList{"复件_旧"});
    EXPECT_EQ(CBbCatalogEntry::CopyReport(99, &nNew, &db, &src), CBbCatalogEntry::CopyResult::NoSource);
}

// Regression: a copy the save refused told it while its write stood open,
// and every other program found the file busy until the box went.
TEST_F(BbCatalog, ACopysRefusalIsToldOnceItsWriteHasEnded)
{
    Database src;
    ASSERT_TRUE(CreateReportFile(&src, dir.file("src.gzd")));
    makeReportWithChildren(src, 7, {});
    // Written by SQL, past the checks a save makes, so that the report can be read from the source
    // but its copy is refused.
    for (int i = 0; i < 2; ++i)
        src.execute("Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(7,'0',1,1,?)", {QString(200, u'a')});
    QStringList othersWrites;
    MessageHandler told;
    // While the message is being told, a second connection tries to write to the target file. It
    // succeeds only if the copy's own write has ended. The earlier handler is still called
    // afterwards; it is captured by reference because told gets its value only when
    // SetMessageHandler returns.
    told = SetMessageHandler([&](const QString& text, unsigned nFlags, const QString& caption) {
        Database other;
        try {
            EXPECT_TRUE(OpenDatabase(&other, db.path()));
            other.execute("Create Table written(x)");
            othersWrites.append("written");
        } catch (const DatabaseError&) {
            othersWrites.append("refused");
        }
        return told(text, nFlags, caption);
    });
    int nNew = 0;
    EXPECT_EQ(CBbCatalogEntry::CopyReport(7, &nNew, &db, &src), CBbCatalogEntry::CopyResult::NotWritten);
    // The handler refers to local variables, so the earlier one must be back in place before the
    // test returns.
    SetMessageHandler(told);
    // A single entry also shows that the refusal was told exactly once.
    EXPECT_EQ(othersWrites, QStringList{"written"});
    EXPECT_EQ(count("Select Count(*) From bbInfo Where nNo=7"), 0);
}

// Regression: a report named with 56 to 60 bytes could not be copied, as
// "复件_" made the name too long.
TEST_F(BbCatalog, ACopysNameIsCutToFitAfterItsPrefix)
{
    struct Case
    {
        const char* name;
        QString source;
        // Lengths count two bytes for a Chinese character, with a limit of 60. The prefix takes 5,
        // so 28 characters would make 61 and the last one is dropped whole, leaving 59. In the
        // second case 5+1+54 is exactly 60, and in the third 5+54 fits uncut.
        QString copy;
    } cases[] = {
        {"a character that would be split goes", QString(28, u'表'), "复件_" + QString(27, u'表')},
        {"sixty bytes", "a" + QString(29, u'表') + "b", "复件_a" + QString(27, u'表')},
        {"a name that fits stays whole", QString(27, u'表'), "复件_" + QString(27, u'表')},
    };
    makeReportWithChildren(db, 1, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("Update bbInfo Set sNa=? Where nNo=1", {c.source});
        int nNew = 0;
        ASSERT_EQ(CBbCatalogEntry::CopyReport(1, &nNew, &db, &db), kCopied);
        EXPECT_EQ(column(db, "Select sNa From bbInfo Where nNo=?", {nNew}), QStringList{c.copy});
        // The cut name must stand in the catalog row as well as in the report itself.
        EXPECT_EQ(column(db, "Select sNa From bbInfo7 Where nNo=? And sSubNo=''", {nNew}),
                  QStringList{c.copy});
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(BbCatalog, CopyingAChildStructure)
{
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months.append(QString::number(m));
    makeReportWithChildren(db, 1, months);
    makeReportWithChildren(db, 2, {"4"});
    // Only the missing children are added: report 2 already has 4, which keeps its name and value,
    // and the other eleven arrive without values.
    ASSERT_TRUE(CBbCatalogEntry::CopyChildStructure(1, "", 2, "", &db, &db));
    EXPECT_EQ(childPaths(2).size(), 12);
    EXPECT_EQ(column(db, "Select sNa From bbInfo7 Where nNo=2 And sSubNo='4'"), QStringList{"表4"});
    EXPECT_EQ(valuePaths(2), QStringList{"4=v4"});

    // The twelve children go below path 4 this time, next to the twelve already there.
    ASSERT_TRUE(CBbCatalogEntry::CopyChildStructure(1, "", 2, "4", &db, &db));
    EXPECT_EQ(childPaths(2).size(), 24);
    EXPECT_TRUE(childPaths(2).contains("4\\12"));

    // Below a path: 4\1 .. 4\12 of report 2 go under 7 of report 1.
    ASSERT_TRUE(CBbCatalogEntry::CopyChildStructure(2, "4", 1, "7", &db, &db));
    // The pattern asks for the backslash after 7, so the table 7 itself is not counted.
    const QStringList under7 = childPaths(1).filter(QRegularExpression(R"(^7\\)"));
    EXPECT_EQ(under7.size(), 12);
    EXPECT_TRUE(under7.contains("7\\12"));
}

TEST_F(BbCatalog, ReportKeysAndChildValues)
{
    // The key is split at its first backslash. An empty key gives -1 and a number that cannot be
    // read gives 0.
    struct Case
    {
        const char* key;
        int nNo;
        const char* sub;
    } cases[] = {{"5\\3\\2", 5, "3\\2"}, {"5", 5, ""}, {"", -1, ""}, {"x\\1", 0, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Both outputs start with values no case expects, so one that was left unset would show.
        int nNo = 99;
        QString sub = "stale";
        SplitReportKey(QString::fromUtf8(c.key), &nNo, &sub);
        EXPECT_EQ(nNo, c.nNo);
        EXPECT_EQ(sub, c.sub);
    }
    makeReportWithChildren(db, 5, {"1"});
    makeReportWithChildren(db, 6, {});
    EXPECT_TRUE(HasChildValues(5, &db));
    // Report 6 was made without children and so has no row in bbInfo6.
    EXPECT_FALSE(HasChildValues(6, &db));
}
