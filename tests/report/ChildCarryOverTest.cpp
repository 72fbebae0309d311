#include "ReportFile.h"
#include "ReportInvariants.h"

#include "formula/CaculateChild.h"
#include "platform/FaultHook.h"
#include "report/BbCatalogEntry.h"
#include "report/BbTableRefOps.h"
#include "report/QkbbDoc.h"
#include "report/ReportFileSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// A mother report of 10 rows and 5 columns with child tables, in the data
// file (report 5 "工资汇总") or in files beside and below M.QRX; each child
// cell reads "v r,c".
class ChildCarryOverTest : public ReportFileTest
{
protected:
    static CQkbbData childCells(int nRows, int nCols)
    {
        CQkbbData child;
        child.nRowNum = nRows;
        child.nColNum = nCols;
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c)
                child.arrCellText.append("v" + QByteArray::number(r) + ',' + QByteArray::number(c));
        return child;
    }

    void makeDatabaseReport()
    {
        CQkbbData mother = makeReport(10, 5, QStringLiteral("工资汇总"));
        ASSERT_TRUE(mother.SaveToDatabase(5, QString(), false, &db));
        for (const QString& sub : {QStringLiteral("3"), QStringLiteral("4")})
            childCells(10, 5).WriteBbInfo6(5, sub, true, &db);
        doc = std::make_unique<CQkbbDoc>();
        doc->SetSource(&db, 1, 5, QString(), false);
        ASSERT_TRUE(doc->onOpenDocument(QString()));
    }

    CQkbbData storedChild(const QString& sub)
    {
        CQkbbData child;
        EXPECT_TRUE(child.LoadFromDatabase(5, sub, true, &db));
        return child;
    }

    void makeFileReport(bool bBadChild)
    {
        CQkbbData mother = makeReport(10, 5);
        ASSERT_TRUE(mother.WriteFile(dir.file("M.QRX")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("M/sub")));
        for (const QString& name :
             {QStringLiteral("M.BSJ"), QStringLiteral("M/a.BSJ"), QStringLiteral("M/sub/b.BSJ")})
            ASSERT_TRUE(childCells(10, 5).WriteFile(dir.file(name)));
        if (bBadChild) {
            ASSERT_TRUE(childCells(12, 5).WriteFile(dir.file(QStringLiteral("M/sub/c.BSJ"))));
        }
        QFile::link(dir.file(QStringLiteral("M")), dir.file(QStringLiteral("M/sub/loop")));
        doc = std::make_unique<CQkbbDoc>();
        doc->SetSource(nullptr, 0, -1, QString(), false);
        ASSERT_TRUE(doc->onOpenDocument(dir.file("M.QRX")));
    }

    CQkbbData fileChild(const QString& name)
    {
        CQkbbData child;
        EXPECT_TRUE(child.ReadFile(dir.file(name), false));
        return child;
    }

    // A document of report 5 (or its child table sub) through second, as
    // another program would have it open.
    std::unique_ptr<CQkbbDoc> openDatabaseDoc(const QString& sub)
    {
        auto other = std::make_unique<CQkbbDoc>();
        other->SetSource(&second, 1, 5, sub, false);
        EXPECT_TRUE(other->onOpenDocument(QString()));
        return other;
    }

    static void typeInto(CQkbbDoc& target, int nCol, int nRow, const QByteArray& text)
    {
        SetLayerText(target, nCol, nRow, text);
        CQkbbDocTestAccess::NoteChange(target);
    }

    Database second;

    // A second document on M.QRX, or on one of its child files, as another
    // program would have it open.
    std::unique_ptr<CQkbbDoc> openFileDoc(const QString& name)
    {
        auto other = std::make_unique<CQkbbDoc>();
        other->SetSource(nullptr, 0, -1, QString(), false);
        EXPECT_TRUE(other->onOpenDocument(dir.file(name)));
        return other;
    }

    // The row counts of the mother and its three children.
    QList<int> setRows()
    {
        QList<int> rows;
        for (const char* name : {"M.QRX", "M.BSJ", "M/a.BSJ", "M/sub/b.BSJ"})
            rows.append(fileChild(QString::fromLatin1(name)).nRowNum);
        return rows;
    }

    // A save of the file report with two rows and columns more, stopped dead
    // after nSteps file operations; true when it got through.
    bool saveStructureStoppedAfter(int nSteps)
    {
        makeFileReport(false);
        doc->ChangeRowsCols(true, 0, 2, 0, 2);
        ReportFileSet::InterruptAfter(nSteps);
        const bool bSaved = doc->save();
        ReportFileSet::InterruptAfter(-1);
        return bSaved;
    }

    // Files a save leaves for itself: "<file>.new", the intent and its part.
    QStringList leftovers()
    {
        QStringList found;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            if (name.contains(QLatin1String(".QRX.")) || name.contains(QLatin1String(".BSJ.")))
                found.append(name);
        }
        return found;
    }

    std::unique_ptr<CQkbbDoc> doc;
};

// Once the fault: a kill while the children were replaced one after another
// left mother and children with different row counts for good.
TEST_F(ChildCarryOverTest, AStructureSaveStoppedAtAnyStepLeavesOneWholeSet)
{
    makeFileReport(false);
    doc->ChangeRowsCols(true, 0, 2, 0, 2);
    FaultHook::FailNextRename();
    EXPECT_FALSE(doc->save());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("保存文档失败。")});
    EXPECT_EQ(setRows(), QList<int>({10, 10, 10, 10}));
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_TRUE(doc->isModified());

    int nOld = 0, nNew = 0;
    for (int nSteps = 0;; ++nSteps) {
        SCOPED_TRACE(nSteps);
        const bool bSaved = saveStructureStoppedAfter(nSteps);
        if (bSaved) {
            EXPECT_EQ(setRows(), QList<int>({12, 12, 12, 12}));
            break;
        }
        openFileDoc(QStringLiteral("M/a.BSJ"));
        const QList<int> rows = setRows();
        EXPECT_TRUE(rows == QList<int>({10, 10, 10, 10}) || rows == QList<int>({12, 12, 12, 12})) << rows[0];
        (rows[0] == 10 ? nOld : nNew) += 1;
        EXPECT_EQ(leftovers(), QStringList());
    }
    EXPECT_GT(nOld, 4);
    EXPECT_GT(nNew, 2);
}

// Once the fault: a formula read report files without the set's lock, so
// right after a killed save it could read a mother of one size beside
// children of another. It now finishes or undoes that save first, as opening
// the report does.
// Regression: the report's folder stayed locked while a save's failure
// message waited for the clerk, so that a formula of another program
// reading the report waited five seconds and failed.
TEST_F(ChildCarryOverTest, NoLockIsHeldWhileASaveFailureIsOnScreen)
{
    const auto folderIsFree = [this] {
        const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool bFree = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return bFree;
    };
    const struct
    {
        const char* name;
        bool bBadChild;
        int nStopAfter;
    } cases[] = {{"a write that fails", false, 0}, {"a child of another shape", true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeFileReport(c.bBadChild);
        doc->ChangeRowsCols(true, 0, 2, 0, 2);
        QList<bool> free;
        const MessageHandler previous = SetMessageHandler([&](const QString&, unsigned, const QString&) {
            free.append(folderIsFree());
            return int(Msg::IdOk);
        });
        ReportFileSet::InterruptAfter(c.nStopAfter);
        EXPECT_FALSE(doc->save());
        ReportFileSet::InterruptAfter(-1);
        SetMessageHandler(previous);
        EXPECT_FALSE(free.isEmpty());
        EXPECT_FALSE(free.contains(false));
    }
}

TEST_F(ChildCarryOverTest, AFormulaReadsAWholeSetAfterAnInterruptedSave)
{
    InstallReportLoader();
    int nOld = 0, nNew = 0;
    for (int nSteps = 0;; ++nSteps) {
        SCOPED_TRACE(nSteps);
        const bool bSaved = saveStructureStoppedAfter(nSteps);
        if (bSaved)
            break;
        CCaculateChild eval;
        QList<int> rows;
        for (const char* name : {"M/sub/b.BSJ", "M/a.BSJ", "M.BSJ", "M.QRX"}) {
            QString text;
            int nType = 0;
            ASSERT_TRUE(
                eval.Evaluate(text, nType, "rownum(\"" + dir.file(QString::fromLatin1(name)) + "\")"));
            rows.append(text.toInt());
        }
        EXPECT_TRUE(rows == QList<int>({10, 10, 10, 10}) || rows == QList<int>({12, 12, 12, 12}))
            << rows[0] << ' ' << rows[1] << ' ' << rows[2] << ' ' << rows[3];
        (rows[0] == 10 ? nOld : nNew) += 1;
        EXPECT_EQ(leftovers(), QStringList());
    }
    EXPECT_GT(nOld, 4);
    EXPECT_GT(nNew, 2);
    CBbTableRef::SetLoader({});
}

// Once the fault: cells were written by position, so a save after another
// program's inserted rows landed one row off and overwrote its text.
TEST_F(ChildCarryOverTest, ASaveOverWhatAnotherProgramSavedInTheDataFileIsRefused)
{
    makeDatabaseReport();
    ASSERT_TRUE(OpenDatabase(&second, dir.file("2024.gzd")));
    auto other = openDatabaseDoc(QString());
    auto child = openDatabaseDoc(QStringLiteral("3"));
    auto childToo = openDatabaseDoc(QStringLiteral("4"));
    auto reshaped = openDatabaseDoc(QString());
    doc->ChangeRowsCols(true, 0, 2, 0, 1);
    typeInto(*doc, 1, 2, "A's row");
    ASSERT_TRUE(doc->save());
    reshaped->ChangeRowsCols(true, 0, 1, 0, 1);
    // The refusal waits for the write to end: standing within it, it would
    // keep every other program from the file.
    QList<int> depths;
    MessageHandler recorder;
    recorder = SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
        depths.append(second.transactionDepth());
        return recorder(text, flags, caption);
    });
    for (CQkbbDoc* late : {other.get(), child.get(), reshaped.get()}) {
        messages.clear();
        depths.clear();
        typeInto(*late, 1, 2, "B's cell");
        EXPECT_FALSE(late->save());
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("报表已被其他用户修改，请重新打开后再修改。")});
        EXPECT_EQ(depths, QList<int>{0});
        EXPECT_TRUE(late->isModified());
    }
    SetMessageHandler(recorder);
    CQkbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(5, QStringLiteral("3"), false, &db));
    EXPECT_EQ(stored.nRowNum, 11);
    EXPECT_EQ(CQkbbData::GetCellPart(stored.arrCellText[2 * 5 + 1], 0), "A's row");
    EXPECT_EQ(CQkbbData::GetCellPart(stored.arrCellText[3 * 5 + 1], 3), "v2,1");

    // A change to the mother's text alone leaves a child's values to be saved;
    // a mother loaded before it is refused.
    auto mother = openDatabaseDoc(QString());
    auto stale = openDatabaseDoc(QString());
    typeInto(*mother, 0, 0, "A's title");
    ASSERT_TRUE(mother->save());
    childToo = openDatabaseDoc(QStringLiteral("4"));
    typeInto(*childToo, 3, 2, "C's value");
    EXPECT_TRUE(childToo->save());
    typeInto(*stale, 3, 4, "B's text");
    EXPECT_FALSE(stale->save());
    ASSERT_TRUE(stored.LoadFromDatabase(5, QStringLiteral("4"), false, &db));
    EXPECT_EQ(CQkbbData::GetCellPart(stored.arrCellText[0], 0), "A's title");
    EXPECT_EQ(CQkbbData::GetCellPart(stored.arrCellText[2 * 5 + 3], 3), "C's value");
    EXPECT_EQ(CQkbbData::GetCellPart(stored.arrCellText[4 * 5 + 3], 0), "3,3");
}

TEST_F(ChildCarryOverTest, ASaveOverWhatAnotherProgramSavedIsRefused)
{
    makeFileReport(false);
    auto other = openFileDoc(QStringLiteral("M.QRX"));
    auto child = openFileDoc(QStringLiteral("M/a.BSJ"));
    doc->ChangeRowsCols(true, 0, 2, 0, 2);
    ASSERT_TRUE(doc->save());
    for (CQkbbDoc* late : {other.get(), child.get()}) {
        messages.clear();
        SetLayerText(*late, 1, 3, "typed");
        CQkbbDocTestAccess::NoteChange(*late);
        EXPECT_FALSE(late->save());
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("报表已被其他用户修改，请重新打开后再修改。")});
        EXPECT_TRUE(late->isModified());
    }
    EXPECT_EQ(setRows(), QList<int>({12, 12, 12, 12}));
    EXPECT_EQ(fileChild(QStringLiteral("M/a.BSJ")).arrCellText[5 * 5 + 1], "v3,1");

    // Saved again after reopening, it goes through; every file is its owner's alone.
    auto reopened = openFileDoc(QStringLiteral("M/a.BSJ"));
    SetLayerText(*reopened, 1, 3, "typed");
    CQkbbDocTestAccess::NoteChange(*reopened);
    ASSERT_TRUE(reopened->save());
    EXPECT_EQ(fileChild(QStringLiteral("M/a.BSJ")).arrCellText[3 * 5 + 1], "typed");
    for (const char* name : {"M.QRX", "M/a.BSJ"}) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(dir.file(QString::fromLatin1(name))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(ChildCarryOverTest, InsertedRowsReachEveryChildInTheDataFile)
{
    makeDatabaseReport();
    doc->ChangeRowsCols(true, 0, 2, 0, 2);
    ASSERT_TRUE(doc->save());
    for (const QString& sub : {QStringLiteral("3"), QStringLiteral("4")}) {
        SCOPED_TRACE(sub.toStdString());
        const CQkbbData child = storedChild(sub);
        ASSERT_EQ(child.nRowNum, 12);
        EXPECT_EQ(child.arrCellText[1 + 2 * 5], QByteArray());
        EXPECT_EQ(child.arrCellText[1 + 3 * 5], QByteArray());
        EXPECT_EQ(child.arrCellText[1 + 4 * 5], "v2,1");
        EXPECT_EQ(child.arrCellText[4 + 11 * 5], "v9,4");
    }
    EXPECT_TRUE(doc->Children().Pending().isEmpty());
    EXPECT_FALSE(doc->isModified());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ChildCarryOverTest, AnUndoneInsertionAfterASaveIsRemovedFromTheChildren)
{
    makeDatabaseReport();
    doc->ChangeRowsCols(true, 0, 2, 0, 2);
    ASSERT_TRUE(doc->save());
    ASSERT_TRUE(doc->UndoRedo(true));
    ASSERT_EQ(doc->Children().Pending().size(), 1);
    ASSERT_TRUE(doc->save());
    const CQkbbData child = storedChild(QStringLiteral("3"));
    ASSERT_EQ(child.nRowNum, 10);
    EXPECT_EQ(child.arrCellText[1 + 2 * 5], "v2,1");
}

// Once the fault: the second undo took the first's reverse off the list, so
// the children kept the new row and column under the restored mother.
TEST_F(ChildCarryOverTest, TwoChangesUndoneAfterASaveAreBothRemovedFromTheChildren)
{
    makeDatabaseReport();
    const CQkbbData before = storedChild(QStringLiteral("3"));
    doc->ChangeRowsCols(true, 0, 6, 0, 1);
    doc->ChangeRowsCols(true, 2, 0, 1, 0);
    ASSERT_TRUE(doc->save());
    ASSERT_TRUE(doc->UndoRedo(true));
    ASSERT_TRUE(doc->UndoRedo(true));
    ASSERT_EQ(doc->Children().Pending().size(), 2);
    ASSERT_TRUE(doc->save());
    const CQkbbData child = storedChild(QStringLiteral("3"));
    ASSERT_EQ(child.nRowNum, 10);
    ASSERT_EQ(child.nColNum, 5);
    EXPECT_EQ(child.arrCellText, before.arrCellText);

    ASSERT_TRUE(doc->UndoRedo(false));
    ASSERT_TRUE(doc->UndoRedo(true));
    EXPECT_EQ(doc->Children().Pending().size(), 0) << "a redo undone again leaves nothing to carry";
}

// Once the faults: the mother opened without its catalogue row, so the
// header's save wrote its 上报表号 back empty; and a child's window wrote
// the child's own number into the mother's row.
TEST_F(ChildCarryOverTest, ASavedStructureChangeKeepsTheReportsNumberForReporting)
{
    makeDatabaseReport();
    db.execute("Update bbInfo7 Set srptNo='20' Where nNo=5 And sSubNo=''");
    db.execute("Update bbInfo7 Set srptNo='777' Where nNo=5 And sSubNo='3'");
    const auto number = [this](const char* sub) {
        return QueryScalarString(&db, "Select rtrim(srptNo) From bbInfo7 Where nNo=5 And sSubNo=?", {sub});
    };
    for (const QString& window : {QString(), QStringLiteral("3")}) {
        doc = std::make_unique<CQkbbDoc>();
        doc->SetSource(&db, 1, 5, window, false);
        ASSERT_TRUE(doc->onOpenDocument(QString()));
        doc->ChangeRowsCols(true, 0, 2, 0, 1);
        ASSERT_TRUE(doc->save()) << qPrintable(window);
        EXPECT_EQ(number(""), "20") << qPrintable(window);
        EXPECT_EQ(number("3"), "777") << qPrintable(window);
    }
}

// Once the fault: renaming and renumbering left the save counts alone, so
// a window's save went into whichever table took its number, or wrote its
// old name back over another program's rename.
TEST_F(ChildCarryOverTest, ATableRenamedOrRenumberedElsewhereIsNotSavedOver)
{
    makeDatabaseReport();
    CQkbbData other = makeReport(6, 3, QStringLiteral("其他"));
    ASSERT_TRUE(other.SaveToDatabase(6, QString(), false, &db));
    ASSERT_TRUE(OpenDatabase(&second, dir.file("2024.gzd")));
    const auto rename = [this](int nNo, const QString& sub, int nNewNo, const QString& newSub,
                               const QString& name) {
        CBbCatalogEntry old;
        ASSERT_TRUE(old.Load(nNo, sub, &db));
        ASSERT_TRUE(CBbCatalogEntry(nNewNo, newSub, name, old.srptNo).Save(old, &db));
    };
    const QString refused = QStringLiteral("报表已被其他用户修改，请重新打开后再修改。");
    struct Case
    {
        const char* name;
        QString sub; // the window's table
        std::function<void()> elsewhere;
    };
    const Case cases[] = {
        {"a child renumbered, another given its number", QStringLiteral("3"),
         [&] {
             rename(5, "3", 5, "13", "月");
             rename(5, "4", 5, "3", "月");
         }},
        {"a child renamed", QStringLiteral("13"), [&] { rename(5, "13", 5, "13", "改名"); }},
        {"the report renumbered, another given its number", QString(),
         [&] {
             rename(5, "", 9, "", "工资汇总");
             rename(6, "", 5, "", "其他");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = openDatabaseDoc(c.sub);
        c.elsewhere();
        CQkbbData before;
        ASSERT_TRUE(before.LoadFromDatabase(5, c.sub, false, &db));
        messages.clear();
        typeInto(*window, 1, 1, "typed");
        EXPECT_FALSE(window->save());
        EXPECT_EQ(messages.texts(), QStringList{refused});
        CQkbbData after;
        ASSERT_TRUE(after.LoadFromDatabase(5, c.sub, false, &db));
        EXPECT_EQ(after.arrCellText, before.arrCellText);
        EXPECT_EQ(after.sTableName, before.sTableName);
    }
}

TEST_F(ChildCarryOverTest, OpenTablesOfTheReportStopTheSave)
{
    makeDatabaseReport();
    CQkbbDoc openChild, openMother, otherReport;
    for (CQkbbDoc* p : {&openChild, &openMother, &otherReport}) {
        p->SetSource(&db, 1, 5, QString(), false);
        TestEdit(*p, {}).Data().sNa = QStringLiteral("工资汇总");
    }
    openChild.SetPlace(CQkbbPlace::InDataFile(5, QStringLiteral("3")));
    otherReport.SetPlace(CQkbbPlace::InDataFile(6));
    CQkbbDoc::Hosts hosts;
    hosts.otherDocuments = [&] { return QList<CQkbbDoc*>{&openChild, &openMother, &otherReport}; };
    doc->SetHosts(std::move(hosts));
    doc->ChangeRowsCols(true, 0, 2, 0, 2);
    EXPECT_FALSE(doc->save());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n"
                                         "\n    (5)工资汇总/3\n    (5)工资汇总")});
    EXPECT_EQ(storedChild(QStringLiteral("3")).nRowNum, 10);
    CQkbbData mother;
    ASSERT_TRUE(mother.LoadFromDatabase(5, QString(), true, &db));
    EXPECT_EQ(mother.nRowNum, 10) << "nothing written";
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->Children().Pending().size(), 1);
}

TEST_F(ChildCarryOverTest, ChildFilesBesideAndBelowTheMotherFollowIt)
{
    makeFileReport(false);
    doc->ChangeRowsCols(true, 0, 2, 0, 2);
    ASSERT_TRUE(doc->save());
    for (const QString& name :
         {QStringLiteral("M.BSJ"), QStringLiteral("M/a.BSJ"), QStringLiteral("M/sub/b.BSJ")}) {
        SCOPED_TRACE(name.toStdString());
        const CQkbbData child = fileChild(name);
        ASSERT_EQ(child.nRowNum, 12);
        EXPECT_EQ(child.arrCellText[3 * 5], QByteArray());
        EXPECT_EQ(child.arrCellText[5 * 5 + 2], "v3,2");
    }
    EXPECT_EQ(fileChild(QStringLiteral("M.QRX")).nRowNum, 12);
    EXPECT_FALSE(doc->isModified());
}

// Once the fault: the bad child was skipped and the others and the mother
// written, so that it kept the old layout for good.
TEST_F(ChildCarryOverTest, AChildThatDoesNotFitStopsTheSaveWithNothingWritten)
{
    makeFileReport(true);
    doc->ChangeRowsCols(true, 0, 2, 0, 2);
    EXPECT_FALSE(doc->save());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].endsWith(
        QStringLiteral("c.BSJ\n\n该表和母表的栏、行数目不相等，修改失败！\n\n报表未存盘。")));
    for (const QString& name : {QStringLiteral("M.BSJ"), QStringLiteral("M/a.BSJ"),
                                QStringLiteral("M/sub/b.BSJ"), QStringLiteral("M.QRX")})
        EXPECT_EQ(fileChild(name).nRowNum, 10) << name.toStdString();
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->Children().Pending().size(), 1);
}

TEST_F(ChildCarryOverTest, TheChangesAreCheckedAgainstEachChild)
{
    CQkbbDoc mother;
    struct Case
    {
        const char* name;
        StructureChange change;
        int nMotherRows;
        int nMotherCols;
        const char16_t* pError;
    };
    const Case cases[] = {
        {"deletion at the far corner", {5, 10, -1, -1}, 10, 5, u"\n\n行、栏起始坐标不合理，修改失败！"},
        {"appending columns", {5, 0, 2, 0}, 10, 7, nullptr},
        {"deleting the last two columns", {3, 0, -2, 0}, 10, 3, nullptr},
        {"counts of both signs", {0, 0, 1, -1}, 10, 5, u"\n\n行栏增减数目不合理，修改失败！"},
        {"a start beyond the rows", {0, 11, 0, 1}, 11, 5, u"\n\n行、栏起始坐标不合理，修改失败！"},
        {"a deletion too large", {0, 8, 0, -3}, 7, 5, u"\n\n删除区域过大，修改失败！"},
        {"a child of another size", {0, 0, 0, 2}, 11, 5, u"\n\n该表和母表的栏、行数目不相等，修改失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CQkbbChildren changes(mother);
        changes.Add(c.change);
        TestEdit(mother, {}).Data() = makeReport(c.nMotherRows, c.nMotherCols);
        CQkbbData child = childCells(10, 5);
        EXPECT_EQ(changes.Apply(QStringLiteral("child"), child), c.pError == nullptr);
        if (c.pError) {
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("child") + QString::fromUtf16(c.pError) +
                                                    "\n\n报表未存盘。"});
        }
    }
    CQkbbChildren changes(mother);
    changes.Add({3, 0, -2, 0});
    TestEdit(mother, {}).Data() = makeReport(10, 3);
    CQkbbData child = childCells(10, 5);
    ASSERT_TRUE(changes.Apply(QStringLiteral("child"), child));
    EXPECT_EQ(child.arrCellText.mid(0, 4), (QList<QByteArray>{"v0,0", "v0,1", "v0,2", "v1,0"}));
}
