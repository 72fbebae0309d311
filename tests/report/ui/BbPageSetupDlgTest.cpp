/*
 * Checks the page setup dialog from the values it is given to the values it leaves in m_values.
 * Report() builds those values from a report by way of CBbPageSetupRules, the dialog shows them as
 * text, and accept() checks the texts before it closes. Lengths are kept in tenths of a
 * millimetre, so a width of 2100 reads 210.00, or 21.00 after a switch to centimetres. A refused
 * entry gives a message and moves the focus to a field, while the dialog stays open. The last test
 * reads the preview's pixels to check its proportions and margins.
 */
#include "platform/MessageRecorder.h"
#include "report/ui/BbPageSetupDlg.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// Gives 20 rows of 10 mm and 6 columns of 30 mm with no fixed rows or columns, so the counts in
// the dialog start at 0. The scale test relies on the column widths.
BbPageValues Report(int nRows = 20, int nCols = 6)
{
    CQkbbContent d;
    d.nRowNum = nRows;
    d.nColNum = nCols;
    d.arrRowHeight.fill(100, nRows);
    d.arrColWidth.fill(300, nCols);
    d.rectStatic = {0, 0, 0, 0};
    return CBbPageSetupRules::FromReport(d);
}

template <typename T> T* child(QWidget& dlg, int nId)
{
    T* p = dlg.findChild<T*>(QString::number(nId));
    EXPECT_NE(p, nullptr) << nId;
    return p;
}

// Clicks the arrow button inside the up-down widget, so a step takes the same way as a user's
// click. nSpin is the id of the arrows and not of the text beside them.
void step(QWidget& dlg, int nSpin, bool bUp)
{
    child<QWidget>(dlg, nSpin)->findChild<QToolButton*>(bUp ? "up" : "down")->click();
}
} // namespace

TEST(BbPageSetupDlgTest, OpensUprightAndConfirmsLandscapeUnchanged)
{
    BbPageValues v = Report();
    CQkbbContent d;
    // The report stores the sheet as it lies, 2970 by 2100. The dialog shows it upright as 210.00
    // by 297.00 with the landscape button checked, and ToReport() must turn it back; otherwise
    // confirming an untouched dialog would swap the sides.
    d.sizePaper = {2970, 2100};
    d.bIsRowFirst = 2;
    v.nPaperWidth = CBbPageSetupRules::FromReport(d).nPaperWidth;
    v.nPaperLength = CBbPageSetupRules::FromReport(d).nPaperLength;
    v.bLandscape = true;
    CBbPageSetupDlg dlg(v);
    EXPECT_EQ(dlg.windowTitle(), "泓岳丰软件--页面设置");
    EXPECT_EQ(child<QLineEdit>(dlg, 1005)->text(), "210.00");
    EXPECT_EQ(child<QLineEdit>(dlg, 1007)->text(), "297.00");
    EXPECT_TRUE(child<QRadioButton>(dlg, 1038)->isChecked());
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    CQkbbContent back;
    CBbPageSetupRules::ToReport(dlg.m_values, back);
    EXPECT_EQ(back.sizePaper, (BbPair{2970, 2100}));
    EXPECT_EQ(back.bIsRowFirst, 2);
}

TEST(BbPageSetupDlgTest, UnitSwitchRewritesTheTexts)
{
    BbPageValues v = Report();
    v.rectBound.left = 123;
    CBbPageSetupDlg dlg(v);
    // The typed text differs from the 12.30 the dialog opened with, so the switch must convert
    // what is in the field. Two decimals are kept: 12.34 mm becomes 1.23 cm, which turns back into
    // 12.30 and not 12.34.
    child<QLineEdit>(dlg, 1010)->setText("12.34");
    child<QRadioButton>(dlg, 1035)->click();
    EXPECT_EQ(child<QLineEdit>(dlg, 1005)->text(), "21.00");
    EXPECT_EQ(child<QLineEdit>(dlg, 1010)->text(), "1.23");
    child<QRadioButton>(dlg, 1036)->click();
    EXPECT_EQ(child<QLineEdit>(dlg, 1005)->text(), "210.00");
    EXPECT_EQ(child<QLineEdit>(dlg, 1010)->text(), "12.30");
}

TEST(BbPageSetupDlgTest, UpDownsStepTheirTextsWithinTheirLimits)
{
    CBbPageSetupDlg dlg(Report());
    child<QLineEdit>(dlg, 1017)->setText("5");
    step(dlg, 1021, true);
    EXPECT_EQ(child<QLineEdit>(dlg, 1017)->text(), "6");
    // At the upper limit a step up changes nothing, and at 0.00 a step down does not go negative.
    // Away from the limits one step is 0.10 in millimetres.
    child<QLineEdit>(dlg, 1008)->setText("9999.00");
    step(dlg, 1012, true);
    EXPECT_EQ(child<QLineEdit>(dlg, 1008)->text(), "9999.00");
    child<QLineEdit>(dlg, 1008)->setText("0.00");
    step(dlg, 1012, false);
    EXPECT_EQ(child<QLineEdit>(dlg, 1008)->text(), "0.00");
    step(dlg, 1012, true);
    EXPECT_EQ(child<QLineEdit>(dlg, 1008)->text(), "0.10");
}

// Regression: the other count typed on past int made the room for a step
// overflow.
TEST(BbPageSetupDlgTest, ACountStepsBesideAnotherTypedPastInt)
{
    CBbPageSetupDlg dlg(Report());
    // The count opposite limits how far this one may go. The typed number does not fit a 32-bit
    // int, and subtracting it from the number of rows must still leave room for the step from 0 to
    // 1.
    child<QLineEdit>(dlg, 1018)->setText("-99999999999");
    step(dlg, 1021, true);
    EXPECT_EQ(child<QLineEdit>(dlg, 1017)->text(), "1");
    // The same for the columns, with the fields in the other order: 1020 holds the huge number and
    // 1019 steps from 5 to 6.
    child<QLineEdit>(dlg, 1020)->setText("-99999999999");
    child<QLineEdit>(dlg, 1019)->setText("5");
    step(dlg, 1023, true);
    EXPECT_EQ(child<QLineEdit>(dlg, 1019)->text(), "6");
}

TEST(BbPageSetupDlgTest, ScaleListBreaksAndChecks)
{
    MessageRecorder messages;
    CBbPageSetupDlg dlg(Report());
    auto* pScale = child<QComboBox>(dlg, 1190);
    EXPECT_EQ(pScale->count(), 79);
    // The list is set by index, so the percentage is first turned into its place in the list.
    pScale->setCurrentIndex(CBbPageSetupRules::ScaleItemIndex(150));
    // 6 columns of 300 at 150 percent: 27 cm, and 4 cm of margins.
    EXPECT_EQ(child<QLabel>(dlg, 1048)->text(), "表宽+左右边距=31.0(厘米)");
    auto* pRows = child<QListWidget>(dlg, 1032);
    // Breaks at 2 and 3 follow each other directly and are refused; moving the second to 4 leaves
    // a row between them.
    pRows->item(2)->setSelected(true);
    pRows->item(3)->setSelected(true);
    dlg.accept();
    EXPECT_EQ(messages.last(), "行分页线不能连续！");
    EXPECT_EQ(dlg.focusWidget(), pRows);
    pRows->item(3)->setSelected(false);
    pRows->item(4)->setSelected(true);
    // The breaks are valid by now, so the empty width is the one fault left and must give its own
    // message and focus.
    child<QLineEdit>(dlg, 1005)->setText("");
    dlg.accept();
    EXPECT_EQ(messages.last(), "纸张宽度不合理！");
    EXPECT_EQ(dlg.focusWidget(), child<QLineEdit>(dlg, 1005));
    child<QLineEdit>(dlg, 1005)->setText("210");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_values.nLpFact, 150);
    // The breaks come back as the list's item indexes, in ascending order.
    EXPECT_EQ(dlg.m_values.arrRowBreaks, (QList<int>{2, 4}));
}

TEST(BbPageSetupDlgTest, AScaleOffTheListIsKeptWithinItsRange)
{
    BbPageValues v = Report();
    v.nLpFact = 42;
    CBbPageSetupDlg dlg(v);
    // Without a matching entry the combo box has no selection. accept() must then keep the 42 it
    // was given, since the box has no value to read.
    EXPECT_EQ(child<QComboBox>(dlg, 1190)->currentIndex(), -1);
    dlg.accept();
    EXPECT_EQ(dlg.m_values.nLpFact, 42);
    // A scale below the range is not kept but raised to the lowest permitted value, 10.
    v.nLpFact = 0;
    CBbPageSetupDlg low(v);
    low.accept();
    EXPECT_EQ(low.m_values.nLpFact, 10);
}

// Sizes a clerk mistypes draw a preview and are refused at 确认: digits typed
// on past any paper, a negative width, a margin far wider than its sheet,
// full-width digits (regression: they read as 0 and were stored).
TEST(BbPageSetupDlgTest, MistypedSizesDrawAndAreRefused)
{
    MessageRecorder messages;
    CBbPageSetupDlg dlg(Report());
    const struct
    {
        // The field to focus is listed apart from the field edited: a left margin too wide for the
        // sheet is reported as a conflict of three numbers, and the focus goes to the paper width.
        int nEdit;
        const char* text;
        const char* message;
        int nFocus;
    } cases[] = {
        {1005, "99999999999", "纸张宽度不合理！", 1005},
        {1005, "-5", "纸张宽度不合理！", 1005},
        {1010, "1000000", "纸张宽、页面左边距、右边距三个数字互相矛盾！", 1005},
        {1010, "-99999999999", "页面左边距不合理！", 1010},
        {1008, "２５", "页面上边距不合理！", 1008},
        {1017, "３", "上边固定行数不合理！", 1017},
        {1020, "１", "右边固定栏数不合理！", 1020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Width and left margin are reset before the old text is noted, and the edited field is
        // put back at the end, so a case never inherits the fault of the one before.
        child<QLineEdit>(dlg, 1005)->setText("210");
        child<QLineEdit>(dlg, 1010)->setText("20");
        const QString strBefore = child<QLineEdit>(dlg, c.nEdit)->text();
        child<QLineEdit>(dlg, c.nEdit)->setText(c.text);
        // Grabbing the dialog paints it, preview included, while the bad text is still in the
        // field.
        EXPECT_FALSE(dlg.grab().isNull());
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(messages.last(), c.message);
        EXPECT_EQ(dlg.focusWidget(), child<QWidget>(dlg, c.nFocus));
        child<QLineEdit>(dlg, c.nEdit)->setText(strBefore);
    }
}

// Regression: the preview took its scale from the frame's width alone, and in
// the dialog's wide frame a portrait sheet ran off at the top and bottom with
// its margins.
TEST(BbPageSetupDlgTest, PreviewShowsTheWholeSheetInItsProportions)
{
    for (const BbPair paper : {BbPair{2100, 2970}, BbPair{2970, 2100}}) {
        SCOPED_TRACE(paper.first);
        BbPageValues v = Report();
        v.nPaperWidth = paper.first;
        v.nPaperLength = paper.second;
        // The top margin of 50 mm and the bottom one of 25 mm differ on purpose in the checks
        // below: a preview that swapped them would fail.
        v.rectBound = {200, 500, 200, 250};
        CBbPageSetupDlg dlg(v);
        dlg.show();
        const QImage image = child<QWidget>(dlg, 1043)->grab().toImage();
        // The sheet is found by its white pixels. If the surround were white as well, the
        // rectangle would grow to the whole frame and the measurements would mean nothing.
        ASSERT_NE(image.pixel(0, 0), qRgb(255, 255, 255));
        // A null rectangle united with a pixel becomes that pixel, so the loop ends with the
        // smallest rectangle around all the white.
        QRect sheet; // the white of the paper
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    sheet |= QRect(x, y, 1, 1);
        EXPECT_NEAR(double(sheet.height()) / sheet.width(), double(paper.second) / paper.first, 0.03);
        // White touching the first or last line of the image would mean that the sheet is cut off
        // there.
        EXPECT_GT(sheet.top(), 0);
        EXPECT_LT(sheet.bottom(), image.height() - 1);
        EXPECT_NEAR(sheet.center().x(), image.width() / 2, 2);
        EXPECT_NEAR(sheet.center().y(), image.height() / 2, 2);
        // The margin box's top and bottom edges, in 0.1 mm from the sheet's.
        const double p = double(sheet.width()) / paper.first;
        // The scan runs along the sheet's centre column, inwards from both ends, to the first
        // black pixel. The bounds stop it at the far edge when no line was drawn, and the
        // comparison then fails.
        const int x = sheet.center().x();
        int nTop = sheet.top();
        while (nTop < sheet.bottom() && image.pixel(x, nTop) != qRgb(0, 0, 0))
            ++nTop;
        int nBottom = sheet.bottom();
        while (nBottom > sheet.top() && image.pixel(x, nBottom) != qRgb(0, 0, 0))
            --nBottom;
        // Dividing by p turns pixels into tenths of a millimetre, and 2 / p allows two pixels of
        // rounding. On a sheet 210 pixels wide for 2100 units p is 0.1, so the 500 margin lies 50
        // pixels down, give or take 20 units.
        EXPECT_NEAR((nTop - sheet.top()) / p, 500, 2 / p);
        EXPECT_NEAR((sheet.bottom() - nBottom) / p, 250, 2 / p);
    }
}
