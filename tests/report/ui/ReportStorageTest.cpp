// Where a report is kept: switching between the data file and a report file
// from the 编辑 menu, and naming a report file not made yet.
#include "ReportFormatViewFixture.h"

#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "report/BbCommandIds.h"
#include "report/ui/QkbbFileDialog.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

class ReportStorageTest : public ReportFormatViewTest
{
protected:
    // The item of the 编辑 menu as the menu shows it.
    QAction* editItem(int nId)
    {
        for (QAction* pBarItem : main.menuBar()->actions()) {
            if (pBarItem->text() != QStringLiteral("编辑(&E)") || !pBarItem->menu())
                continue;
            emit pBarItem->menu()->aboutToShow();
            for (QAction* pAction : pBarItem->menu()->actions())
                if (CommandTable::commandId(pAction) == nId)
                    return pAction;
        }
        return nullptr;
    }
};

TEST_F(ReportStorageTest, AReportOfTheDataFileIsSavedAsANewReportFileAndBack)
{
    open(makeReport(2, 2));
    SetCellText(*pDoc, 0, 0, "X\x01\x01"); // changed before it goes to a file
    CQkbbDocTestAccess::NoteChange(*pDoc);
    QAction* pFile = editItem(BbCmd::SaveFormatFile);
    QAction* pData = editItem(BbCmd::SaveFormatDatabase);
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pFile->isEnabled());
    EXPECT_FALSE(pFile->isChecked());
    EXPECT_TRUE(pData->isChecked());

    pFile->trigger();
    EXPECT_EQ(pDoc->title(), "新报表文件");
    EXPECT_TRUE(pDoc->isModified()) << "not saved in a file yet";
    EXPECT_TRUE(editItem(BbCmd::SaveFormatFile)->isChecked());
    EXPECT_FALSE(editItem(BbCmd::SaveFormatDatabase)->isChecked());

    const QString strFile = dir.file("新表.QRX");
    onDialog<QFileDialog>([&] { main.executeCommand(Cmd::FileSave); },
                          [&](QFileDialog& dlg) {
                              dlg.selectFile(strFile);
                              static_cast<QDialog&>(dlg).accept();
                          });
    EXPECT_TRUE(QFile::exists(strFile));
    EXPECT_EQ(pDoc->title(), "新表.QRX");
    EXPECT_FALSE(pDoc->isModified());

    editItem(BbCmd::SaveFormatDatabase)->trigger();
    EXPECT_EQ(pDoc->title(), "(1)资产负债表") << "the number it has in the data file";
    EXPECT_TRUE(main.executeCommand(Cmd::FileSave));
    CQkbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(1, QString(), false, &db));
    EXPECT_EQ(stored.arrCellText.value(0), "X\x01\x01")
        << "the change saved in the file reaches the data file";
}

TEST_F(ReportStorageTest, TheOpenDialogTakesANewReportFileInAnExistingFolder)
{
    CQkbbFileDialog dlg(&main);
    dlg.setDirectory(dir.path());
    dlg.selectFile(QStringLiteral("新表.QRX"));
    static_cast<QDialog&>(dlg).accept(); // OK
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const QStringList files = dlg.selectedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files[0]).fileName(), "新表.QRX");

    pDoc = pTemplate->OpenReportDocument({files[0], 0, -1, QString(), false, true});
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->title(), "新表.QRX");
    EXPECT_EQ(pDoc->FilePath(), files[0]);

    CQkbbFileDialog missing(&main);
    missing.setDirectory(dir.path());
    missing.selectFile(dir.file("无此目录/x.QRX"));
    QTimer::singleShot(0, [] {
        if (QWidget* pBox = QApplication::activeModalWidget())
            pBox->close();
    });
    static_cast<QDialog&>(missing).accept();
    EXPECT_NE(missing.result(), QDialog::Accepted) << "the folder must exist";
}

// Regression: "m.qrx" typed in the open dialog while "M.QRX" exists opened a
// new empty report without a word.
TEST_F(ReportStorageTest, AReportFileNamedInAnotherCaseOpensTheFileThatIsThere)
{
    CQkbbData data = makeReport(2, 2);
    data.arrCellText[0] = "kept\x01\x01";
    ASSERT_TRUE(data.WriteFile(dir.file("M.QRX")));
    pDoc = pTemplate->OpenReportDocument({dir.file("m.qrx"), 0, -1, QString(), false, true});
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->Data().arrCellText.value(0), "kept\x01\x01");
    EXPECT_EQ(pDoc->FilePath(), dir.file("M.QRX"));
    EXPECT_FALSE(QFile::exists(dir.file("m.qrx")));
}

// Regression: a child table whose file was not saved yet opened read-only
// when read-only was asked. It opens for editing; its first save writes the
// child file and keeps its value out of the mother file, but never writes
// over a child file another window saved meanwhile.
TEST_F(ReportStorageTest, AChildTableNotSavedYetOpensForEditingAndSavesItsOwnFile)
{
    const QString strMother = dir.file(QStringLiteral("月报.QRX"));
    CQkbbData mother = makeReport(2, 2);
    mother.arrCellText[0] = "\x01\x01\x01"; // a cell for the child's value
    ASSERT_TRUE(mother.WriteFile(strMother));
    for (const bool bOtherSavesFirst : {false, true}) {
        SCOPED_TRACE(bOtherSavesFirst ? "another window saved the child first" : "alone");
        const QString strChild =
            dir.file(bOtherSavesFirst ? QStringLiteral("月报/2.BSJ") : QStringLiteral("月报.BSJ"));
        QDir(dir.path()).mkpath(QStringLiteral("月报"));
        pDoc = pTemplate->OpenReportDocument({strChild, 0, -1, QString(), true, true});
        ASSERT_NE(pDoc, nullptr);
        EXPECT_FALSE(pDoc->ReadOnly());
        QCoreApplication::processEvents();
        QWidget* pView = dynamic_cast<QWidget*>(main.activeView());
        ASSERT_NE(pView, nullptr);
        for (const auto& [nKey, text] :
             {std::pair{int(Qt::Key_9), QStringLiteral("9")}, std::pair{int(Qt::Key_Return), QString()}}) {
            QKeyEvent key(QEvent::KeyPress, nKey, Qt::NoModifier, text);
            QCoreApplication::sendEvent(pView, &key);
        }
        EXPECT_TRUE(pDoc->isModified());
        CQkbbData other;
        other.nColNum = other.nRowNum = 2;
        other.arrCellText = {"a", "b", "c", "d"};
        if (bOtherSavesFirst) {
            ASSERT_TRUE(other.WriteFile(strChild));
        }
        messages.clear();
        EXPECT_EQ(main.executeCommand(Cmd::FileSave), true);
        CQkbbData saved;
        ASSERT_TRUE(saved.ReadFile(strChild, false));
        EXPECT_EQ(saved.arrCellText.value(0), bOtherSavesFirst ? QByteArray("a") : QByteArray("9"));
        EXPECT_EQ(messages.texts(),
                  bOtherSavesFirst ? QStringList{QStringLiteral("报表已被其他用户修改，请重新打开后再修改。")}
                                   : QStringList());
        EXPECT_EQ(pDoc->isModified(), bOtherSavesFirst) << "the change stays to be saved elsewhere";
        CQkbbData motherNow;
        ASSERT_TRUE(motherNow.ReadFile(strMother, false));
        EXPECT_EQ(CQkbbData::GetCellPart(motherNow.arrCellText.value(0), EDIT_MODE_CHILD_TEXT), "")
            << "the child's value stays out of the mother file";
        EXPECT_EQ(motherNow.nRowNum, 2);
        pDoc->closeDocument();
        pDoc = nullptr;
    }
}

// Regression: the toggles of the 编辑 menu that are off showed empty check
// boxes; only the one that is on shows its mark.
TEST_F(ReportStorageTest, AToggleThatIsOffShowsNoEmptyBox)
{
    open(makeReport(2, 2));
    QAction* pOff = editItem(BbCmd::SaveFormatFile);
    QAction* pOn = editItem(BbCmd::SaveFormatDatabase);
    ASSERT_TRUE(pOff && pOn);
    ASSERT_TRUE(pOff->isCheckable() && !pOff->isChecked() && pOn->isChecked());
    QMenu* pMenu = nullptr;
    for (QAction* pBarItem : main.menuBar()->actions())
        if (pBarItem->text() == QStringLiteral("编辑(&E)"))
            pMenu = pBarItem->menu();
    ASSERT_NE(pMenu, nullptr);
    pMenu->popup(main.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    const QImage image = pMenu->grab().toImage();
    pMenu->hide();
    // The column left of the texts, where a mark or a box stands.
    const auto marks = [&](QAction* pAction) {
        const QRect row = pMenu->actionGeometry(pAction);
        const QColor back = image.pixelColor(row.right() - 2, row.center().y());
        int n = 0;
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            for (int x = row.left(); x < row.left() + 24; ++x) // the texts begin further right
                n += image.pixelColor(x, y) != back;
        return n;
    };
    QAction* pPlain = editItem(Cmd::EditUndo); // no check box of its own
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(marks(pOff), marks(pPlain));
    EXPECT_GT(marks(pOn), marks(pPlain));
}
