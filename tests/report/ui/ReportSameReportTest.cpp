// Windows of one program on the same report in the main window: a mother
// report with its month tables, or a report file opened twice. A save in one
// reaches the others; another program's save is still refused.
#include "ReportFormatViewFixture.h"

#include "platform/CommandIds.h"
#include "report/BbCommandIds.h"

#include <QFile>
#include <QKeyEvent>

// Drives several document windows of one program through real key presses and the save command,
// then compares the cell layers each window holds with what a fresh read of storage returns. A
// window is opened either on report 5 of the data file (storage 1, empty path) or on a path
// (storage 0, number -1). Windows opened through pTemplate are expected to learn of each other's
// saves. A CQkbbDoc built directly in a test stands for another program, so its save makes the
// later saves of the windows fail.
class ReportSameReportTest : public ReportFormatViewTest
{
protected:
    // The windows are closed before the base fixture is torn down, while the objects it provides
    // are still there for them.
    void TearDown() override
    {
        for (CQkbbDoc* p : std::as_const(windows))
            p->closeDocument();
        ReportFormatViewTest::TearDown();
    }

    // The new window joins the list that TearDown closes. A document returned a second time is not
    // added again, so none is closed twice.
    CQkbbDoc* openWindow(const QString& strPath, int nStorage, int nNo, const QString& sSubNo)
    {
        CQkbbDoc* p = pTemplate->OpenReportDocument({strPath, nStorage, nNo, sSubNo, false, true});
        QCoreApplication::processEvents();
        EXPECT_NE(p, nullptr);
        if (p && !windows.contains(p))
            windows.append(p);
        return p;
    }

    // Letters typed at the start of a cell's layer, chosen as the clerk does.
    void typeInto(CQkbbDoc* p, int nLayerCommand, int nCol, int nRow, const QString& letters)
    {
        // The keys go straight to the first pane of the document's first frame, so this window
        // need not be the one in front.
        CQkbbView* pPane = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(p).value(0))->Panes().value(0);
        pPane->onCommand(nLayerCommand);
        p->Selection().PressCell(nCol, nRow, true);
        // With the caret at 0 the letters land before the text already there: "x" typed in a cell
        // holding "1,1" gives "x1,1".
        p->Selection().SetCaret(0);
        for (const QChar c : letters) {
            // Qt's key codes for letters are those of the capitals, so the code comes from the
            // upper-case letter while the event's text keeps the letter as given.
            QKeyEvent event(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(pPane, &event);
        }
    }

    // 保存 with p's window in front; true when the report was saved.
    bool saveWindow(CQkbbDoc* p)
    {
        // The save command acts on the active document, so p's frame must be in front and the
        // activation processed before the command runs.
        pTemplate->frames(p).value(0)->activateFrame();
        QCoreApplication::processEvents();
        EXPECT_EQ(main.activeDocument(), p);
        EXPECT_TRUE(main.executeCommand(Cmd::FileSave));
        // The command counts as executed even when the save is refused, so success is read from
        // the modified flag instead.
        return !p->isModified();
    }

    // Cells are stored row by row, and makeReport(4, 3) makes 4 rows of 3 columns: column 0, row 1
    // is index 0 + 1 * 3 = 3. A cell's layers are separated by \x01, so "m1,0\x01\x01q" has "m1,0"
    // as layer 0, nothing as layer 1 and the formula "q" as layer 2.
    static QByteArray layer(const CQkbbData& d, int nCol, int nRow, int nLayer)
    {
        return CQkbbData::GetCellPart(d.arrCellText.value(nCol + nRow * d.nColNum), nLayer);
    }

    // Loads report 5 anew from the data file, so a check sees what was written and not what a
    // window holds. An empty sSubNo means the mother.
    CQkbbData storedReport(const QString& sSubNo)
    {
        CQkbbData stored;
        EXPECT_TRUE(stored.LoadFromDatabase(5, sSubNo, false, &db));
        return stored;
    }

    static const inline QString kOtherUser = QStringLiteral("报表已被其他用户修改，请重新打开后再修改。");
    QList<CQkbbDoc*> windows;
};

// Once the fault: the mother's save after the child's was refused as if
// another user had changed the report, and its edits could only be thrown away.
TEST_F(ReportSameReportTest, AMotherAndItsMonthTablesInTheDataFileSaveOneAfterTheOther)
{
    ASSERT_TRUE(makeReport(4, 3, QStringLiteral("工资汇总")).SaveToDatabase(5, QString(), false, &db));
    CQkbbDoc* pMother = openWindow({}, 1, 5, {});
    CQkbbDoc* pChild = openWindow({}, 1, 5, QStringLiteral("1"));
    CQkbbDoc* pOtherChild = openWindow({}, 1, 5, QStringLiteral("2"));
    ASSERT_EQ(pTemplate->documents().size(), 3);

    typeInto(pChild, BbCmd::AuditFormula, 0, 0, QStringLiteral("abc"));
    ASSERT_TRUE(saveWindow(pChild));
    // The mother's window was opened before the child's save and is not reopened, so this save
    // succeeds only if the window has followed the child's.
    typeInto(pMother, BbCmd::MotherText, 1, 1, QStringLiteral("x"));
    EXPECT_TRUE(saveWindow(pMother));
    EXPECT_EQ(layer(pMother->Data(), 0, 0, 2), "abc") << "the mother's window shows the child's formula";

    typeInto(pMother, BbCmd::MotherText, 2, 2, QStringLiteral("y"));
    ASSERT_TRUE(saveWindow(pMother));
    typeInto(pChild, BbCmd::AuditFormula, 1, 2, QStringLiteral("d"));
    EXPECT_TRUE(saveWindow(pChild));
    // This window saves for the first time here, after four saves made in the other two.
    typeInto(pOtherChild, BbCmd::AuditFormula, 2, 0, QStringLiteral("e"));
    EXPECT_TRUE(saveWindow(pOtherChild));
    EXPECT_EQ(messages.texts(), QStringList());

    // Texts and formulas belong to the whole report: whichever number it is loaded under, it must
    // show the edits of all three windows.
    for (const QString& sub : {QString(), QStringLiteral("1"), QStringLiteral("2")}) {
        SCOPED_TRACE(sub.toStdString());
        const CQkbbData stored = storedReport(sub);
        EXPECT_EQ(layer(stored, 1, 1, 0), "x1,1");
        EXPECT_EQ(layer(stored, 2, 2, 0), "y2,2");
        EXPECT_EQ(layer(stored, 0, 0, 2), "abc");
        EXPECT_EQ(layer(stored, 1, 2, 2), "d");
        EXPECT_EQ(layer(stored, 2, 0, 2), "e");
    }
    // No window was reopened, so the last formula, "e", can have reached the first two only
    // through the other child's save.
    for (CQkbbDoc* p : {pMother, pChild, pOtherChild}) {
        EXPECT_FALSE(p->isModified());
        EXPECT_EQ(layer(p->Data(), 2, 0, 2), "e");
        EXPECT_EQ(layer(p->Data(), 2, 2, 0), "y2,2");
    }
}

// Changes are compared by cell and layer. Different layers of one cell merge silently; the same
// layer changed in two windows brings up a question at the later save, and the answer decides
// which text is stored.
TEST_F(ReportSameReportTest, TheSameCellChangedInTwoWindowsIsNamedBeforeTheLaterSaveOverwritesIt)
{
    ASSERT_TRUE(makeReport(4, 3, QStringLiteral("工资汇总")).SaveToDatabase(5, QString(), false, &db));
    CQkbbDoc* pMother = openWindow({}, 1, 5, {});
    CQkbbDoc* pChild = openWindow({}, 1, 5, QStringLiteral("1"));

    typeInto(pMother, BbCmd::MotherText, 0, 1, QStringLiteral("m"));
    typeInto(pChild, BbCmd::AuditFormula, 0, 1, QStringLiteral("q"));
    typeInto(pChild, BbCmd::MotherText, 0, 0, QStringLiteral("c"));
    ASSERT_TRUE(saveWindow(pChild));
    EXPECT_EQ(pMother->Data().arrCellText[3], "m1,0\x01\x01q")
        << "the child's formula beside the mother's text";
    // The mother's window had not touched this cell, so it takes the child's text.
    EXPECT_EQ(pMother->Data().arrCellText[0], "c0,0\x01\x01");

    // The cell already shows the child's saved "c0,0", so this typing builds on it, gives "mc0,0"
    // and is no conflict. The next two lines make the real one: column 2, row 0 becomes "m0,2"
    // here and "c0,2" in the child.
    typeInto(pMother, BbCmd::MotherText, 0, 0, QStringLiteral("m"));
    typeInto(pMother, BbCmd::MotherText, 2, 0, QStringLiteral("m"));
    typeInto(pChild, BbCmd::MotherText, 2, 0, QStringLiteral("c"));
    ASSERT_TRUE(saveWindow(pChild));
    EXPECT_EQ(layer(pMother->Data(), 2, 0, 0), "m0,2") << "its own text stays";
    messages.answer({Msg::IdNo});
    EXPECT_FALSE(saveWindow(pMother));
    // Only C1 (column 2, row 0) is named, with the window that saved it. This is also the first
    // message of the test, so neither save of the child asked anything.
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("本窗口的下列修改与其他窗口已存盘的修改不同：\n\n"
                                         "    单元格C1的母表内容（窗口“(5)工资汇总\\1”）\n\n"
                                         "存盘将以本窗口的内容为准，继续存盘吗？")});
    // Answering no leaves the child's text in the data file and the mother's window modified.
    EXPECT_EQ(layer(storedReport({}), 2, 0, 0), "c0,2");

    messages.answer({Msg::IdYes});
    EXPECT_TRUE(saveWindow(pMother));
    const CQkbbData stored = storedReport({});
    EXPECT_EQ(layer(stored, 2, 0, 0), "m0,2");
    EXPECT_EQ(layer(stored, 0, 0, 0), "mc0,0");
    EXPECT_EQ(stored.arrCellText[3], "m1,0\x01\x01q");

    // Undoing the mother's typing leaves the child's formula in the cell.
    CQkbbView* pPane = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pMother).value(0))->Panes().value(0);
    // The undo steps reach back past the saves. Each must take away only this window's typing, so
    // the cells end at what the child saved and not at the report's first texts.
    while (pMother->CanUndo())
        pPane->onCommand(Cmd::EditUndo);
    EXPECT_EQ(pMother->Data().arrCellText[3], "1,0\x01\x01q");
    EXPECT_EQ(pMother->Data().arrCellText[2], "c0,2\x01\x01") << "back to what the child saved";
    // The undo itself was not saved, so the child's window still shows the text of the mother's
    // last save.
    EXPECT_EQ(layer(pChild->Data(), 2, 0, 0), "m0,2") << "the child's window follows the mother's save";
}

// A folder reached through a link names the same report file a second way.
TEST_F(ReportSameReportTest, AReportFileOpenedTwiceAndItsChildFileSaveOneAfterTheOther)
{
    ASSERT_TRUE(makeReport(3, 3).WriteFile(dir.file("M.QRX")));
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("link")));
    CQkbbDoc* pMother = openWindow(dir.file("M.QRX"), 0, -1, {});
    CQkbbDoc* pAgain = openWindow(dir.file("link/M.QRX"), 0, -1, {});
    CQkbbDoc* pChild = openWindow(dir.file("M.BSJ"), 0, -1, {});
    // The path through the link must give a document of its own; were it matched to the first
    // window, there would be two.
    ASSERT_EQ(pTemplate->documents().size(), 3);

    typeInto(pChild, BbCmd::AuditFormula, 0, 0, QStringLiteral("abc"));
    ASSERT_TRUE(saveWindow(pChild));
    typeInto(pMother, BbCmd::MotherText, 1, 1, QStringLiteral("x"));
    EXPECT_TRUE(saveWindow(pMother));
    typeInto(pAgain, BbCmd::MotherText, 2, 2, QStringLiteral("y"));
    EXPECT_TRUE(saveWindow(pAgain));
    typeInto(pChild, BbCmd::AuditFormula, 1, 0, QStringLiteral("d"));
    EXPECT_TRUE(saveWindow(pChild));
    EXPECT_EQ(messages.texts(), QStringList());

    CQkbbData stored;
    // The formulas typed in the child file's window are expected in the mother file too.
    ASSERT_TRUE(stored.ReadFile(dir.file("M.QRX"), false));
    for (const CQkbbData* p : std::initializer_list<const CQkbbData*>{&stored, &pMother->Data(),
                                                                      &pAgain->Data(), &pChild->Data()}) {
        EXPECT_EQ(layer(*p, 0, 0, 2), "abc");
        EXPECT_EQ(layer(*p, 1, 0, 2), "d");
        EXPECT_EQ(layer(*p, 1, 1, 0), "x1,1");
        EXPECT_EQ(layer(*p, 2, 2, 0), "y2,2");
    }

    // Another program that saved meanwhile is still refused.
    CQkbbDoc other;
    other.SetSource(nullptr, 0, -1, QString(), false);
    // Opened after the windows' last saves, so this document starts from the current file and its
    // own save goes through.
    ASSERT_TRUE(other.onOpenDocument(dir.file("M.QRX")));
    SetLayerText(other, 0, 2, "other");
    CQkbbDocTestAccess::NoteChange(other);
    ASSERT_TRUE(other.save());
    // This cell is not the one the other program changed. The save is refused all the same, since
    // changes are merged only between windows of one program.
    typeInto(pMother, BbCmd::MotherText, 1, 2, QStringLiteral("z"));
    EXPECT_FALSE(saveWindow(pMother));
    EXPECT_EQ(messages.texts(), QStringList{kOtherUser});
    EXPECT_TRUE(pMother->isModified());
}

TEST_F(ReportSameReportTest, AnotherProgramsSaveInTheDataFileIsStillRefusedInEveryWindow)
{
    ASSERT_TRUE(makeReport(4, 3, QStringLiteral("工资汇总")).SaveToDatabase(5, QString(), false, &db));
    CQkbbDoc* pMother = openWindow({}, 1, 5, {});
    CQkbbDoc* pChild = openWindow({}, 1, 5, QStringLiteral("1"));
    typeInto(pMother, BbCmd::MotherText, 0, 0, QStringLiteral("m"));
    ASSERT_TRUE(saveWindow(pMother));

    // A second connection to the data file, with a document that does not come from pTemplate,
    // plays the other program.
    Database second;
    ASSERT_TRUE(OpenDatabase(&second, dir.file("2024.gzd")));
    CQkbbDoc other;
    other.SetSource(&second, 1, 5, QString(), false);
    ASSERT_TRUE(other.onOpenDocument(QString()));
    SetLayerText(other, 1, 1, "other");
    CQkbbDocTestAccess::NoteChange(other);
    ASSERT_TRUE(other.save());

    typeInto(pChild, BbCmd::AuditFormula, 0, 0, QStringLiteral("abc"));
    EXPECT_FALSE(saveWindow(pChild));
    // The refusal in the child's window must not clear the way for the mother's: each window is
    // refused with its own message and keeps its changes.
    typeInto(pMother, BbCmd::MotherText, 2, 0, QStringLiteral("m"));
    EXPECT_FALSE(saveWindow(pMother));
    EXPECT_EQ(messages.texts(), QStringList({kOtherUser, kOtherUser}));
    EXPECT_TRUE(pChild->isModified());
    EXPECT_TRUE(pMother->isModified());
    // The refused saves left the other program's text in place.
    EXPECT_EQ(layer(storedReport({}), 1, 1, 0), "other");
}
