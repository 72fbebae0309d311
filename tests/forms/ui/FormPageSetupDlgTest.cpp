/*
 * Checks the page setup dialog against the CQkPageSet record it edits, whose lengths are in tenths
 * of a millimetre while the edits show millimetres with one decimal. A test fills a record with
 * a4(), opens the dialog on it, works the edits, spins or buttons, and reads the record back after
 * accept or reject. The record changes on an accepted OK, not while editing. Other tests cover the
 * tab order, the list of region fonts and the way from the form view's command through the modal
 * dialog to the view's own page set.
 */
#include "forms/ui/FormPageSetupDlg.h"

#include "common/QkCommandIds.h"
#include "forms/QkPageSet.h"
#include "forms/ui/PageFontList.h"
#include "forms/ui/ThirdView.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/CommandTable.h"

#include "support/QStringPrinter.h"
#include "support/TabChain.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {
using namespace PageSetupRules;

// An A4 page as printed, with 10 mm margins and 5 mm spacing.
CQkPageSet a4(int nCopies)
{
    CQkPageSet s;
    s.PageCopies = nCopies;
    // PageCopies also tells the orientation: 1 is portrait, 2100 by 2970, and 0 is landscape,
    // stored with the two lengths swapped.
    s.PageWidth = nCopies ? 2100 : 2970;
    s.PageLength = nCopies ? 2970 : 2100;
    s.PageRow = 50;
    s.PageTop = s.PageBottom = s.PageLeft = s.PageRight = 100;
    return s;
}

// The texts in field number order, from width, length and spacing to the right margin, so one
// comparison also shows a neighbouring field changed by mistake.
QStringList shown(const CFormPageSetupDlg& dlg)
{
    QStringList texts;
    for (int i = 0; i < FieldCount; ++i)
        texts << dlg.Edit(i)->text();
    return texts;
}
} // namespace

TEST(FormPageSetupDlg, LandscapeOpensAsPortraitAndIsStoredSwapped)
{
    CQkPageSet s = a4(0);
    {
        CFormPageSetupDlg dlg(&s, 145, 0);
        EXPECT_EQ(shown(dlg), QStringList({"210.0", "297.0", "5.0", "10.0", "10.0", "10.0", "10.0"}));
        EXPECT_FALSE(dlg.PortraitButton()->isChecked());
        EXPECT_EQ(s.PageWidth, 2970) << "opening leaves the record as it is";
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(s.PageCopies, 0);
    EXPECT_EQ(s.PageWidth, 2970);
    EXPECT_EQ(s.PageLength, 2100);

    // Portrait is the one thing changed: the dialog already shows 210.0 by 297.0, so OK now stores
    // the pair unswapped.
    CFormPageSetupDlg dlg(&s, 145, 0);
    dlg.PortraitButton()->setChecked(true);
    dlg.accept();
    EXPECT_EQ(s.PageCopies, 1);
    EXPECT_EQ(s.PageWidth, 2100);
    EXPECT_EQ(s.PageLength, 2970);
}

TEST(FormPageSetupDlg, OkStoresTruncatedTenthsAndCancelKeepsTheNumbers)
{
    CQkPageSet s = a4(1);
    {
        CFormPageSetupDlg dlg(&s, 145, 0);
        dlg.Edit(Left)->setText("20.05");
        dlg.Edit(Spacing)->setText("4.99");
        dlg.reject();
    }
    EXPECT_EQ(s.PageLeft, 100);
    CFormPageSetupDlg dlg(&s, 145, 0);
    dlg.Edit(Left)->setText("20.05");
    dlg.Edit(Spacing)->setText("4.99");
    dlg.accept();
    // 20.05 mm is 200.5 tenths and 4.99 mm is 49.9; both lose the fraction, where rounding would
    // make the spacing 50.
    EXPECT_EQ(s.PageLeft, 200);
    EXPECT_EQ(s.PageRow, 49);
}

// The dialog shows the first failed check, focuses its field and stays open.
TEST(FormPageSetupDlg, RefusalsShowTheMessageAndFocusTheField)
{
    const QString badWidth = "无效的页面宽度，\r\r输入另一个数。";
    const QString noRoomX =
        "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。";
    const QString noRoomY =
        "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。";
    const struct
    {
        const char* pName;
        int nField;
        const char* pText;
        QString strMessage; // "" passes
        // Field that gets the focus on a refusal; a passing case leaves it at -1. A lack of room
        // sends it to Width or Bottom even when the edit changed was Left or Top.
        int nFocus;
    } cases[] = {
        {"width 10 passes its check, not the area", Width, "10", noRoomX, Width},
        {"width 999", Width, "999", "", -1},
        {"width 9.9", Width, "9.9", badWidth, Width},
        {"width 999.1", Width, "999.1", badWidth, Width},
        {"left + right = width - 50", Left, "160", "", -1},
        {"0.1 more", Left, "160.1", noRoomX, Width},
        {"length - top - bottom = 10", Top, "277", "", -1},
        {"less", Top, "277.1", noRoomY, Bottom},
        {"spacing 0", Spacing, "0", "打印行间距无效，\r\r输入另一个数。", Spacing},
        {"negative", Right, "-1", "无效的页右边距，\r\r输入另一个数。", Right},
        {"empty", Top, "", "无效的页头长度，\r\r输入另一个数。", Top},
        {"full-width digits", Top, "５０", "无效的页头长度，\r\r输入另一个数。", Top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        CQkPageSet s = a4(1);
        // With no right margin the sums are short: width 210 less left 160 leaves 50, which
        // passes, and 160.1 leaves 49.9, which does not. Downwards, 297 less the bottom's 10 and a
        // top of 277 leaves 10, the least allowed.
        s.PageRight = 0;
        CFormPageSetupDlg dlg(&s, 145, 0);
        dlg.show();
        // QApplication::focusWidget() gives a widget of the active window, so the dialog has to be
        // active for the focus check below.
        QApplication::setActiveWindow(&dlg);
        MessageRecorder messages;
        dlg.Edit(c.nField)->setText(c.pText);
        dlg.accept();
        if (c.strMessage.isEmpty()) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_TRUE(messages.texts().isEmpty());
            continue;
        }
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(messages.texts(), QStringList({c.strMessage}));
        EXPECT_EQ(QApplication::focusWidget(), dlg.Edit(c.nFocus));
        EXPECT_EQ(s.PageWidth, 2100) << "a refused OK writes nothing";
    }
}

// Tab reads the dialog as laid out. Regression: 确认 came straight after the
// orientation, 框线 before 表线, and the font list after the buttons.
TEST(FormPageSetupDlg, TabFollowsTheLayout)
{
    CQkPageSet s = a4(1);
    CFormPageSetupDlg dlg(&s, 145, 0);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.Edit(Width)->setFocus();
    // A control by its id (1008 纵向, 1005 the font list), a button by its text.
    const auto name = [&dlg](QWidget* pWidget) {
        if (const auto* pButton = qobject_cast<QPushButton*>(pWidget))
            return pButton->text();
        // Focus may sit on an unnamed inner widget, so the search climbs to the nearest parent
        // that has a name and stops at the dialog.
        for (; pWidget != &dlg; pWidget = pWidget->parentWidget())
            if (!pWidget->objectName().isEmpty())
                return pWidget->objectName();
        return QString("?");
    };
    EXPECT_EQ(TabChain(&dlg, name),
              QStringList({"1017", "1018", "1038", "1019", "1020", "1021", "1022", "1008", "表线...",
                           "框线...", "1005", "取默认值(&G)", "可用纸", "确认(&S)", "取消(&X)"}));
}

TEST(FormPageSetupDlg, SpinsStepOneTenthWithinTheirRoom)
{
    CQkPageSet s = a4(1);
    CFormPageSetupDlg dlg(&s, 145, 0);
    dlg.Edit(Right)->setText("x"); // read as -1 by every spin, and left as shown
    dlg.Spin(Width, true);
    dlg.Spin(Top, false);
    EXPECT_EQ(shown(dlg), QStringList({"210.1", "297.0", "5.0", "9.9", "10.0", "10.0", "x"}));
    dlg.Edit(Bottom)->setText("0.0");
    dlg.Spin(Bottom, false); // refused at zero
    EXPECT_EQ(dlg.Edit(Bottom)->text(), "0.0");
    dlg.Edit(Width)->setText("");
    dlg.Spin(Width, true); // an empty edit steps from 0
    // The spin does not keep to the least width of 10 that OK asks for.
    EXPECT_EQ(dlg.Edit(Width)->text(), "0.1");
}

TEST(FormPageSetupDlg, FontListShowsEachRegionAndRefusesListEditing)
{
    CQkPageSet s = a4(1);
    s.m_lfHead.lfFaceName = "宋体";
    s.m_lfHead.lfWeight = 700;
    s.m_lfHead.lfItalic = 1;
    s.m_lfHead.lfHeight = -14;
    s.m_lfHead.lfStrikeOut = 1;
    s.HeadColor = 0x102030;
    // Red is in the low byte, so 0x0000FF is listed as 红色, while 0x102030 matches no named colour
    // and becomes 自定义色.
    s.TextColor = 0x0000FF;
    CFormPageSetupDlg dlg(&s, 145, 0);
    CPageFontList* pList = dlg.FontList();
    ASSERT_EQ(pList->GetItemCount(), 4);
    QStringList head;
    for (int c = 0; c < 7; ++c)
        head << pList->GetItemText(1, c);
    EXPECT_EQ(head, QStringList({"页头", "宋体", "粗斜", "14", "√", "×", "自定义色"}));
    EXPECT_EQ(pList->GetItemText(2, 0), "正文");
    EXPECT_EQ(pList->GetItemText(2, 6), "红色");

    pList->SetItemSelected(0, true);
    std::unique_ptr<QMenu> pMenu(pList->CreateContextMenu());
    for (QAction* pAction : pMenu->actions())
        for (int nId : {int(QkCmd::NewItem), int(QkCmd::DeleteItem), int(Cmd::EditCut), int(Cmd::EditCopy),
                        int(Cmd::EditPaste), int(Cmd::EditSelectAll)})
            EXPECT_NE(CommandTable::commandId(pAction), nId) << pAction->text().toStdString();
    EXPECT_FALSE(pList->IsCommandEnabled(Cmd::EditSelectAll));
    EXPECT_TRUE(pList->IsCommandEnabled(QkCmd::ModifyItem));
}

// Page setup (57605) on a form view runs dialog 850 on a copy and keeps it on OK.
TEST(FormPageSetupDlg, PageSetupCommandOfTheFormView)
{
    CThirdView view;
    view.m_pageSet = a4(0);
    // Queued before the command, since onCommand returns when the dialog has closed; the timer
    // fires inside its event loop.
    QTimer::singleShot(0, [] {
        auto* pDlg = qobject_cast<CFormPageSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        EXPECT_EQ(pDlg->windowTitle(), "泓岳丰软件－页面设置");
        pDlg->Edit(Width)->setText("200");
        pDlg->accept();
    });
    view.onCommand(57605);
    // The record is landscape, so the 200 typed as width lands in PageLength, as 2000, and
    // PageWidth keeps 2970.
    EXPECT_EQ(view.m_pageSet.PageLength, 2000);
    EXPECT_EQ(view.m_pageSet.PageWidth, 2970);
}
