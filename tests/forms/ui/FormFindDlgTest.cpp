#include "FormsFixture.h"

#include "common/DlgPlacementStore.h"
#include "forms/FindWordHistory.h"
#include "forms/ui/FormFindDlg.h"
#include "platform/MessageRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

class FormFindDlgTest : public FormsTest
{
};

TEST_F(FormFindDlgTest, ReplaceProposesTheSelectionForBothTexts)
{
    FindWordHistory::Add(&db, FindWordHistory::CS_REPLACE_FIND, "旧");
    CFormFindDlg dlg(false, "张三", &db);
    EXPECT_EQ(dlg.windowTitle(), "替换");
    EXPECT_EQ(dlg.findBox()->currentText(), "张三");
    EXPECT_EQ(dlg.replaceBox()->currentText(), "张三");
    EXPECT_EQ(dlg.findBox()->count(), 1);

    dlg.replaceBox()->setEditText("");
    for (const char* pasted : {"x\ty", "p\nq"})
        dlg.replaceBox()->lineEdit()->insert(pasted);
    EXPECT_EQ(dlg.replaceBox()->currentText(), "") << "a cell holds no tab or line break";
    dlg.replaceBox()->setEditText("李四");
    dlg.wholeCellBox()->setChecked(true);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(FindWordHistory::Read(&db, FindWordHistory::CS_REPLACE_FIND), (QStringList{"张三", "旧"}));
    EXPECT_EQ(FindWordHistory::Read(&db, FindWordHistory::CS_REPLACE_WITH), QStringList{"李四"});
    EXPECT_TRUE(FindWordHistory::ReadWholeCell(&db));
}

TEST_F(FormFindDlgTest, FindOffersTheNewestWordAndAnEmptyTextKeepsItOpen)
{
    FindWordHistory::Add(&db, FindWordHistory::CS_FIND, "甲");
    FindWordHistory::Add(&db, FindWordHistory::CS_FIND, "乙");
    MessageRecorder messages;
    CFormFindDlg dlg(true, "", &db);
    EXPECT_EQ(dlg.replaceBox(), nullptr);
    EXPECT_EQ(dlg.findBox()->currentText(), "乙");
    dlg.findBox()->setEditText("");
    dlg.show();
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
    dlg.reject();
}

// Regression: Enter in 查找目标 replaced at once, with a replacement the
// clerk had not reached; it moves on to it, as in the program's other dialogs.
TEST_F(FormFindDlgTest, EnterMovesFromTheSearchTextToTheReplacement)
{
    CFormFindDlg dlg(false, "6000", &db);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.findBox()->setFocus();
    dlg.findBox()->setEditText("5000");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dlg.findBox()->lineEdit(), &enter);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.replaceBox()->hasFocus() || dlg.replaceBox()->lineEdit()->hasFocus());
    dlg.reject();
}

// Regression: a place remembered on a monitor that is gone (or on a larger
// screen) was applied as it stood: Ctrl+F opened the dialog where it could be
// neither seen nor reached. The place the clerk left it on a screen stays.
TEST_F(FormFindDlgTest, ARememberedPlaceOffTheScreensOpensOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    CDlgPlacementStore store;
    store.Remember(851, QRect(area.right() + 2000, area.top() + 100, 300, 120));
    QPoint ptLeft;
    {
        CFormFindDlg dlg(true, "张三", &db, &store);
        dlg.show();
        EXPECT_TRUE(area.contains(dlg.frameGeometry())) << dlg.x() << "," << dlg.y();
        dlg.move(area.topLeft() + QPoint(30, 40));
        ptLeft = dlg.geometry().topLeft();
        dlg.accept();
    }
    CFormFindDlg dlg(true, "张三", &db, &store);
    dlg.show();
    EXPECT_EQ(dlg.geometry().topLeft(), ptLeft);
    dlg.reject();
}
