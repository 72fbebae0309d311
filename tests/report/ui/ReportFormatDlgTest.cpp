/*
 * Checks the report's format dialogs for alignment, lines, row and column size and number format,
 * chiefly that a setting on which the selected cells differ starts as "keep" and stays untouched
 * on accept. The document tests fill a report, select a block and run a command by number through
 * withDialog, whose callback works the dialog while it is modal; the report's data or its undo
 * stack is then compared. The other tests build a dialog directly and read its result, focus or
 * pixels. Widgets are found by control number, which serves as their object name, so changing a
 * number in a dialog breaks the lookup here.
 */
#include "ReportFormatViewFixture.h"
#include "support/ShortcutKey.h"

#include "report/ui/CellAlignDlg.h"
#include "report/ui/NumberFormatDlg.h"
#include "report/ui/RowColSizeDlg.h"
#include "report/ui/TableLineDlg.h"

#include "common/ui/ColorPopupDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. The
// failure names the widget, and the caller still receives the null pointer.
template <typename T> T* child(QWidget& dlg, const char* name)
{
    T* p = dlg.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(p, nullptr) << name;
    return p;
}

// Finds only a QCheckBox: number 1049 is looked up as the name "1049", and a widget of another
// type with that name gives null. Use child() for other types.
QCheckBox* box(QWidget& dlg, int nId)
{
    return dlg.findChild<QCheckBox*>(QString::number(nId));
}

// Saves a picture beside the test program and checks that no text of the
// dialog is cut: every label, box and button is as wide as its text needs
// and lies inside the dialog.
void ShotUnclipped(QDialog& dlg, const QString& strName)
{
    dlg.show();
    // Lets the layout and pending events run first, so that the picture and the sizes below are
    // the final ones.
    QCoreApplication::processEvents();
    dlg.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(strName));
    for (QWidget* p : dlg.findChildren<QWidget*>()) {
        if (!p->isVisible() || !(qobject_cast<QLabel*>(p) || qobject_cast<QAbstractButton*>(p)))
            continue;
        SCOPED_TRACE(p->objectName().toStdString());
        EXPECT_GE(p->width(), p->minimumSizeHint().width());
        // Moves the widget's corner into dialog coordinates, since pos() would be relative to its
        // direct parent, which may be a nested container.
        const QRect rc(p->mapTo(&dlg, QPoint(0, 0)), p->size());
        EXPECT_TRUE(dlg.rect().contains(rc));
    }
    dlg.hide();
}

// Clicks the colour popup's 保持原状 once it opens.
void KeepInNextColourPopup()
{
    QTimer::singleShot(0, [] {
        auto* pPopup = qobject_cast<CColorPopupDlg*>(QApplication::activePopupWidget());
        if (!pPopup)
            pPopup = qobject_cast<CColorPopupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pPopup, nullptr);
        // Relies on 保持原状 being the first push button the popup creates.
        pPopup->findChildren<QPushButton*>().at(0)->click();
    });
}
} // namespace

TEST(ReportFormatDialogs, AlignDialogStartsMixedDirectionsUncheckedAndKeepsThem)
{
    // The horizontal direction comes in as not set, so none of its boxes may be checked even
    // though a value, 6, is passed with it.
    CCellAlignDlg mixed(6, 0, false, true, false);
    for (int id = 1041; id <= 1048; ++id)
        EXPECT_FALSE(box(mixed, id)->isChecked()) << id;
    EXPECT_TRUE(box(mixed, 1049)->isChecked());
    box(mixed, 1051)->click();
    EXPECT_FALSE(box(mixed, 1049)->isChecked());
    box(mixed, 1051)->click();
    EXPECT_TRUE(box(mixed, 1051)->isChecked()) << "a checked box stays checked";
    mixed.accept();
    EXPECT_FALSE(mixed.bSetH);
    EXPECT_TRUE(mixed.bSetV);
    EXPECT_EQ(mixed.nAlignV, 2);

    // With these arguments 1052 is disabled yet checked: a stored value must still show when it
    // cannot be chosen.
    CCellAlignDlg multi(0, 3, true, true, true);
    for (const int id : {1045, 1046, 1047, 1048, 1052})
        EXPECT_FALSE(box(multi, id)->isEnabled()) << id;
    EXPECT_TRUE(box(multi, 1052)->isChecked()) << "a stored vertical 3 checks 跨行";
    EXPECT_TRUE(box(multi, 1041)->isEnabled());
    ShotUnclipped(multi, QStringLiteral("dialog-826.png"));
}

TEST_F(ReportFormatViewTest, AlignDialogOnAMixedBlockLeavesTheMixedDirection)
{
    open(makeReport(3, 3));
    // Index 1 is column 1 of row 0, so the three cells selected next differ horizontally but agree
    // vertically.
    TestEdit(*pDoc, {}).Data().arrAlign[1] = BbPair{1, 0};
    block(0, 0, 2, 0);
    withDialog<CCellAlignDlg>(43304, [](CCellAlignDlg& dlg) {
        box(dlg, 1051)->click(); // 靠上
        dlg.accept();
    });
    // Only the second number, the vertical one, becomes 2; the first keeps each cell's own 0 or 1.
    EXPECT_EQ(pDoc->Data().arrAlign[0], (BbPair{0, 2}));
    EXPECT_EQ(pDoc->Data().arrAlign[1], (BbPair{1, 2}));
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);
}

TEST_F(ReportFormatViewTest, LineDialogKeepsAGridOfTwoByTwoAndAColourKeptInThePopup)
{
    open(makeReport(4, 4));
    {
        // Lines are indexed with a stride of 5, one more than the four columns, so the two left
        // sides are entries 6 and 11. The braces end this edit before block() begins its own.
        const TestEdit edit(*pDoc, {});
        edit.Data().arrLineColor[1 + 1 * 5].first = 0xFF; // the left side of B2:C3
        edit.Data().arrLineColor[1 + 2 * 5].first = 0xFF;
    }
    block(1, 1, 2, 2);
    withDialog<CTableLineDlg>(43303, [](CTableLineDlg& dlg) {
        // The side is chosen first; the style and colour clicks that follow apply to the side
        // chosen last.
        box(dlg, 1020)->click(); // the grid
        EXPECT_TRUE(box(dlg, 1025)->isChecked()) << "the grid starts on 保持原状";
        box(dlg, 1023)->click(); // the left side
        box(dlg, 1004)->click(); // 粗实线
        KeepInNextColourPopup();
        child<QPushButton>(dlg, "43003")->click();
        LineState result;
        dlg.GetResult(result);
        EXPECT_TRUE(result.setCode[LINE_LEFT]);
        EXPECT_FALSE(result.setColour[LINE_LEFT]) << "保持原状 in the popup";
        EXPECT_TRUE(result.setColour[LINE_TOP]);
        // The grid was selected but given no line, so accepting must not write its style or
        // colour.
        EXPECT_FALSE(result.setGridCode);
        EXPECT_FALSE(result.setGridColour);
        // Hiding a dialog run by exec() ends its loop only after this callback returns, so the
        // accept() below can still set the result.
        ShotUnclipped(dlg, QStringLiteral("dialog-828.png"));
        dlg.accept();
    });
    const QList<BbPair>& colours = pDoc->Data().arrLineColor;
    EXPECT_EQ(pDoc->Data().arrLineStyle[1 + 1 * 5].first, LINE_THICK);
    EXPECT_EQ(pDoc->Data().arrLineStyle[1 + 2 * 5].first, LINE_THICK);
    EXPECT_EQ(colours[1 + 1 * 5].first, 0xFF);
    EXPECT_EQ(colours[1 + 2 * 5].first, 0xFF);
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);
}

TEST_F(ReportFormatViewTest, SizeDialogStartsKeptOnRowsThatDifferAndRefusesTooHigh)
{
    CQkbbData data = makeReport(12, 4);
    // The selection covers rows 2 and 3, which are now 60 and 90 high, while its columns agree.
    // Hence only the row box 1015 starts checked.
    data.arrRowHeight[3] = 90;
    open(data);
    block(0, 2, 1, 3);
    withDialog<CRowColSizeDlg>(43305, [this](CRowColSizeDlg& dlg) {
        EXPECT_TRUE(box(dlg, 1015)->isChecked());
        EXPECT_FALSE(box(dlg, 1016)->isChecked());
        EXPECT_TRUE(child<QLineEdit>(dlg, "1004")->text().isEmpty());
        EXPECT_EQ(child<QLineEdit>(dlg, "1009")->text(), QStringLiteral("8.0"));
        EXPECT_FALSE(child<QLineEdit>(dlg, "1004")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(dlg, "1027")->text(), QStringLiteral("B"));
        EXPECT_EQ(child<QLabel>(dlg, "1012")->text(), QStringLiteral("12 行"));
        // Row numbers in the dialog count from one, so the selection's top row 2 shows as 3.
        box(dlg, 1015)->click();
        EXPECT_EQ(child<QLineEdit>(dlg, "1004")->text(), QStringLiteral("3"))
            << "refilled from the selection";
        child<QLineEdit>(dlg, "1004")->setText(QStringLiteral("1"));
        child<QLineEdit>(dlg, "1007")->setText(QStringLiteral("10"));
        // A refused value must leave the dialog open with its fields, so the same callback can
        // correct it and accept again.
        child<QLineEdit>(dlg, "1009")->setText(QStringLiteral("200.1"));
        dlg.accept();
        EXPECT_EQ(messages.texts().value(0), QStringLiteral("行高或栏宽不合理！"));
        EXPECT_TRUE(dlg.isVisible());
        child<QLineEdit>(dlg, "1009")->setText(QStringLiteral("5.25"));
        dlg.accept();
    });
    // Rows 1 to 10 in the dialog are indexes 0 to 9. The typed 5.25 is stored as 52, and the last
    // two rows keep 60.
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(pDoc->Data().arrRowHeight[y], y < 10 ? 52 : 60) << y;
    // One undo must bring back each row's own height, not one common value.
    ASSERT_TRUE(pDoc->UndoRedo(true));
    EXPECT_EQ(pDoc->Data().arrRowHeight[3], 90);
    EXPECT_EQ(pDoc->Data().arrRowHeight[0], 60);
}

TEST_F(ReportFormatViewTest, NumberDialogOnMixedFormatsChangesNothing)
{
    CQkbbData data = makeReport(3, 3);
    data.arrNumFormat[1] = BbPair{0, 4};
    open(data);
    block(0, 0, 1, 0);
    withDialog<CNumberFormatDlg>(43318, [](CNumberFormatDlg& dlg) {
        EXPECT_TRUE(box(dlg, 1025)->isChecked());
        EXPECT_FALSE(child<QWidget>(dlg, "1049")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(dlg, "1045")->text().isEmpty());
        dlg.accept();
    });
    // Accepting without a choice must not even leave an empty undo step or mark the report as
    // changed.
    EXPECT_TRUE(pDoc->UndoStack().UndoRecords().isEmpty());
    EXPECT_FALSE(pDoc->isModified());
}

TEST(ReportFormatDialogs, NumberDialogSpinsAndPicture)
{
    CNumberFormatDlg dlg(2, 4, true);
    EXPECT_EQ(child<QLineEdit>(dlg, "1045")->text(), QStringLiteral("2 位小数"));
    QWidget* pMax = child<QWidget>(dlg, "1051");
    // Three steps up from the 4 passed in would give 7, so the expected 6 is the upper end of the
    // range.
    for (int i = 0; i < 3; ++i)
        pMax->findChild<QToolButton*>(QStringLiteral("up"))->click();
    EXPECT_EQ(child<QLineEdit>(dlg, "1050")->text(), QStringLiteral("6 位小数"));
    child<QAbstractButton>(dlg, "1093")->click(); // 文字型
    EXPECT_FALSE(child<QWidget>(dlg, "1049")->isEnabled());
    // The text kind is reported as -1 in the first number, with the second at 0.
    EXPECT_EQ(dlg.Choice().Result(), (BbPair{-1, 0}));
    child<QAbstractButton>(dlg, "1092")->click();
    ShotUnclipped(dlg, QStringLiteral("dialog-833.png"));
}

TEST_F(ReportFormatViewTest, SizeDialogPicture)
{
    open(makeReport(5, 5));
    const bool uniform[2] = {true, true};
    // Built directly rather than by a command, so no modal loop runs and no callback has to close
    // it.
    CRowColSizeDlg dlg(pDoc->Data(), BbRect{0, 0, 1, 1}, BbPair{200, 60}, uniform);
    ShotUnclipped(dlg, QStringLiteral("dialog-829.png"));
}

// Regression: the colour labels showed "(&C)" and "(&B)" as written, and
// Alt+C or Alt+B reached nothing.
TEST(ReportFormatDialogs, LineDialogColourKeysReachTheirButtons)
{
    CTableLineDlg dlg(LineState{});
    dlg.show();
    // Qt delivers shortcuts only to the active window, so the test stops at the next line if
    // activation failed.
    QApplication::setActiveWindow(&dlg);
    ASSERT_EQ(QApplication::activeWindow(), &dlg);
    for (const auto& [nKey, pszButton] : {std::pair{Qt::Key_C, "43003"}, std::pair{Qt::Key_B, "1009"}}) {
        SCOPED_TRACE(pszButton);
        EXPECT_TRUE(PressShortcut(nKey, Qt::AltModifier));
        // The keys are expected to focus the button, not click it, so no colour popup has to be
        // answered.
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(dlg, pszButton));
    }
}

TEST(ReportFormatDialogs, LinePreviewDrawsDashedAndThickLines)
{
    // Marks everything as set, so that no side starts on "keep" and the clicks below decide what
    // is drawn.
    LineState s;
    s.code.fill(LINE_THIN);
    s.setCode.fill(true);
    s.setColour.fill(true);
    s.setGridCode = s.setGridColour = s.setBack = true;
    s.gridColour = 0;
    CTableLineDlg dlg(s);
    box(dlg, 1021)->click(); // top
    box(dlg, 1005)->click(); // 虚  线
    box(dlg, 1023)->click(); // left
    box(dlg, 1004)->click(); // 粗实线
    box(dlg, 1020)->click(); // grid
    box(dlg, 1002)->click(); // 无  线
    dlg.show();
    QWidget* pPreview = child<QWidget>(dlg, "1026");
    const QImage image = pPreview->grab().toImage();
    // These margins must match the frame the preview draws, because the pixel checks below sample
    // exactly on its edges.
    const QRect r = QRect(QPoint(0, 0), pPreview->size()).adjusted(26, 16, -26, -16);
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int nDark = 0, nLight = 0;
    // Leaves out ten pixels at each end, so the corners and the thick left side do not count
    // towards the dashes.
    for (int x = r.left() + 10; x < r.right() - 10; ++x)
        (dark(x, r.top()) ? nDark : nLight)++;
    EXPECT_GT(nDark, 5) << "the top is drawn";
    EXPECT_GT(nLight, 5) << "with gaps";
    // A quarter of the way down avoids the middle, where a horizontal grid line would blur the
    // counts.
    const int y = r.top() + r.height() / 4;
    int nWide = 0;
    // Looks at seven pixels centred on the edge, so a line of one pixel and one wider than three
    // both fail.
    for (int x = r.left() - 3; x <= r.left() + 3; ++x)
        nWide += dark(x, y);
    EXPECT_EQ(nWide, 3) << "the left side is three wide";
    EXPECT_FALSE(dark(r.center().x(), y)) << "no inner grid";
}
