/*
 * Checks the font chooser from its rules up to its windows. CFontChoice starts from a font, a
 * colour and the codes of attributes that were mixed in the selection, and reports changes as
 * escape codes plus an updated LogFont and colour. FontChooserDlg puts lists, tabs and radio
 * buttons in front of it, and CColorPopupDlg supplies the colour. Most tests change something,
 * fetch the result through GetChosenFont and compare the exact code string, so the order of the
 * codes matters: face, size, colour, then bold, italic, underline and strike-out.
 */
#include "common/FontChoice.h"
#include "common/RichText.h"
#include "common/ui/ColorPopupDlg.h"
#include "common/ui/FontChooserDlg.h"

#include "support/QStringPrinter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// "HBDF" -> ESC H ESC B ESC D ESC F.
QString codes(const char* pszLetters)
{
    QString strCodes;
    for (const char* p = pszLetters; *p; ++p)
        strCodes += QString(RICH_TEXT_ESC) + QChar::fromLatin1(*p);
    return strCodes;
}

// The common starting point, with each attribute off. An untouched choice therefore reports H, B,
// D and F: bold, italic, underline and strike-out off.
LogFont plainFont()
{
    LogFont lf;
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    lf.lfCharSet = 134;
    lf.lfFaceName = u"宋体"_qs;
    return lf;
}

// Colours are held as 0xBBGGRR, so red is the low byte.
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;

TEST(FontChoiceTest, UntouchedReportsTheStatesThatWereNotMixed)
{
    const CFontChoice choice(plainFont(), kRed, QString());
    LogFont lf = plainFont();
    // An odd value that shows whether the colour is written; with no colour picked it must stay 7.
    int cr = 7;
    QString strCodes;
    choice.GetChosenFont(&lf, &cr, strCodes);
    EXPECT_EQ(codes("HBDF"), strCodes);
    EXPECT_EQ(7, cr);
    EXPECT_EQ(plainFont(), lf);
}

// Regression: families two foundries make were offered twice, as
// "Z003 [urw]", and that name went into the report and its Excel copy.
TEST(FontChoiceTest, FaceNamesLeaveOutTheFoundry)
{
    // A bracketed ending is cut off and the names that then match are merged, in input order.
    // "Noto Sans [a]x" stays whole because its bracket is not at the end.
    EXPECT_EQ(CFontChoice::FaceNames(
                  {"C059 [UKWN]", "C059 [urw]", "D050000L [URW ]", "宋体", "Noto Sans [a]x", "Z003 [urw]"}),
              QStringList({"C059", "D050000L", "宋体", "Noto Sans [a]x", "Z003"}));
}

TEST(FontChoiceTest, StartingStates)
{
    LogFont lf = plainFont();
    lf.lfWeight = 600; // not exactly bold
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    // The third argument lists mixed attributes; E marks strike-out, which therefore starts as
    // Keep.
    const CFontChoice choice(lf, kRed, codes("E"));
    EXPECT_EQ(CFontChoice::Off, choice.GetState(CFontChoice::Bold));
    EXPECT_EQ(CFontChoice::On, choice.GetState(CFontChoice::Italic));
    EXPECT_EQ(CFontChoice::On, choice.GetState(CFontChoice::Underline));
    EXPECT_EQ(CFontChoice::Keep, choice.GetState(CFontChoice::StrikeOut));

    LogFont out = lf;
    int cr = 0;
    QString strCodes;
    choice.GetChosenFont(&out, &cr, strCodes);
    // A and C report italic and underline on; strike-out is kept, so it has no code.
    EXPECT_EQ(codes("HAC"), strCodes);
    // Reporting bold as off also sets the weight, turning 600 into 400.
    EXPECT_EQ(400, out.lfWeight);
}

TEST(FontChoiceTest, MixedItalicIsKeptUntilSet)
{
    CFontChoice choice(plainFont(), kRed, codes("A"));
    EXPECT_EQ(CFontChoice::Keep, choice.GetState(CFontChoice::Italic));
    LogFont lf = plainFont();
    int cr = 0;
    QString strCodes;
    choice.GetChosenFont(&lf, &cr, strCodes);
    EXPECT_EQ(codes("HDF"), strCodes);

    choice.SetState(CFontChoice::Italic, CFontChoice::On);
    choice.GetChosenFont(&lf, &cr, strCodes);
    // The string still held "HDF" from the first call, so GetChosenFont replaces its contents
    // instead of appending.
    EXPECT_EQ(codes("HADF"), strCodes);
    EXPECT_EQ(1, lf.lfItalic);
}

TEST(FontChoiceTest, PickedFaceSizeAndColour)
{
    CFontChoice choice(plainFont(), kRed, QString());
    // Picking marks what will be reported, while TakeSelection brings the chosen texts; both must
    // happen before GetChosenFont.
    choice.PickFace();
    choice.PickSize();
    choice.TakeSelection(u"黑体"_qs, u"16"_qs);
    LogFont lf = plainFont();
    int cr = 0;
    QString strCodes;
    choice.GetChosenFont(&lf, &cr, strCodes);
    EXPECT_EQ(codes("OPQHBDF"), strCodes);
    EXPECT_EQ(u"黑体"_qs, lf.lfFaceName);
    EXPECT_EQ(16, lf.lfHeight);
    EXPECT_EQ(kRed, cr); // picking a size reports the colour shown
}

TEST(FontChoiceTest, SizeWithAKeptColourReportsNoColour)
{
    // Q marks the colour as mixed: the sample shows white, while the preview falls back to the
    // starting colour.
    CFontChoice choice(plainFont(), kRed, codes("Q"));
    EXPECT_FALSE(choice.HasColor());
    EXPECT_EQ(0xFFFFFF, choice.SampleColor());
    EXPECT_EQ(kRed, choice.PreviewColor());
    choice.PickSize();
    choice.TakeSelection(QString(), u"9"_qs);
    LogFont lf = plainFont();
    int cr = 0;
    QString strCodes;
    choice.GetChosenFont(&lf, &cr, strCodes);
    // Without a single colour to report, the size goes out as P alone and cr is left untouched.
    EXPECT_EQ(codes("PHBDF"), strCodes);
    EXPECT_EQ(0, cr);
}

TEST(FontChoiceTest, ColourThenKeepReportsNoColour)
{
    CFontChoice choice(plainFont(), kRed, QString());
    choice.ChooseColor(true, kBlue);
    // The last choice counts, so keeping the colour withdraws the blue chosen before: no Q, and cr
    // is unchanged.
    choice.ChooseColor(false, 0);
    LogFont lf = plainFont();
    int cr = 0;
    QString strCodes;
    choice.GetChosenFont(&lf, &cr, strCodes);
    EXPECT_EQ(codes("HBDF"), strCodes);
    EXPECT_EQ(0, cr);
}

TEST(FontChoiceTest, PreviewFontAppliesSelectionsAndStates)
{
    CFontChoice choice(plainFont(), kRed, codes("G"));
    choice.SetState(CFontChoice::Underline, CFontChoice::On);
    const LogFont lf = choice.PreviewFont(u"黑体"_qs, u"20"_qs);
    EXPECT_EQ(u"黑体"_qs, lf.lfFaceName);
    EXPECT_EQ(20, lf.lfHeight);
    EXPECT_EQ(400, lf.lfWeight); // bold kept: the starting weight
    EXPECT_EQ(1, lf.lfUnderline);
    // Empty texts, as when no list item is selected, fall back to the starting font.
    EXPECT_EQ(u"宋体"_qs, choice.PreviewFont(QString(), QString()).lfFaceName);
}

// Sends a press without a release, since the popup acts on the press. The global position is
// filled in as a real event would have it.
void clickChooser(QWidget* pWidget, const QPoint& point)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, pWidget->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
}

// No button is held, so this is plain pointer movement.
void hover(QWidget* pWidget, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, point, pWidget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
}

TEST(ColorPopupTest, HighlightsTheCurrentColourAndTakesAClick)
{
    // The popup starts with the swatch of the current colour highlighted.
    CColorPopupDlg popup(CColorPopupDlg::PaletteColor(5), 10, 10, 20);
    EXPECT_EQ(5, popup.Hot());
    EXPECT_EQ(0x0000FF, CColorPopupDlg::PaletteColor(5)); // 红色
    EXPECT_EQ(0x800080, CColorPopupDlg::PaletteColor(14));
    popup.show();

    hover(&popup, popup.SwatchRect(9).center());
    EXPECT_EQ(9, popup.Hot());
    hover(&popup, QPoint(1, 1)); // away from the swatches: unchanged
    EXPECT_EQ(9, popup.Hot());

    // Two pixels left of the first swatch: the press must neither choose a colour nor close the
    // popup.
    clickChooser(&popup,
                 QPoint(popup.SwatchRect(0).left() - 2, popup.SwatchRect(0).top())); // beside a swatch
    EXPECT_TRUE(popup.isVisible());
    clickChooser(&popup, popup.SwatchRect(13).center());
    EXPECT_EQ(QDialog::Accepted, popup.result());
    EXPECT_TRUE(popup.HasColor());
    EXPECT_EQ(0xFF0000, popup.ChosenColor()); // 蓝色
}

TEST(ColorPopupTest, SwatchesStayInsideThePopupWithoutOverlapping)
{
    // -1 matches no palette colour, so nothing is highlighted.
    CColorPopupDlg popup(-1, 0, 0, 20);
    EXPECT_EQ(-1, popup.Hot());
    for (int i = 0; i < CColorPopupDlg::kColorCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(popup.rect().contains(popup.SwatchRect(i)));
        // Comparing with earlier swatches alone still covers each pair once.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(popup.SwatchRect(i).intersects(popup.SwatchRect(j)));
    }
}

TEST(ColorPopupTest, KeepAndCancelButtons)
{
    CColorPopupDlg keep(kRed, 0, 0, 20);
    keep.show();
    // The buttons are told apart by the order they are found in: 0 keeps the colour, 1 cancels.
    // Keeping is an accepted result without a colour, so callers must ask HasColor as well.
    keep.findChildren<QPushButton*>().at(0)->click();
    EXPECT_EQ(QDialog::Accepted, keep.result());
    EXPECT_FALSE(keep.HasColor());

    CColorPopupDlg cancel(kRed, 0, 0, 20);
    cancel.show();
    cancel.findChildren<QPushButton*>().at(1)->click();
    EXPECT_EQ(QDialog::Rejected, cancel.result());
}

TEST(ColorPopupTest, OpensAboveTheSampleNearTheScreenBottom)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    CColorPopupDlg low(-1, 50, screen.bottom() - 10, 20);
    // The popup goes up by its own height plus 25: at a height of 200 its top would be at bottom -
    // 10 - 200 - 25 = bottom - 235. The constructor sets the position, so it need not be shown.
    EXPECT_EQ(screen.bottom() - 10 - low.height() - 25, low.y());
    CColorPopupDlg high(-1, 50, screen.top() + 10, 20);
    EXPECT_EQ(screen.top() + 10, high.y());
    EXPECT_EQ(50, high.x());
}

class FontChooserDlgTest : public ::testing::Test
{
protected:
    // Looks a control up by its object name, so renaming one in the dialog breaks these tests.
    template <typename T> T* child(const CFontChooserDlg& dlg, const char* pszName)
    {
        T* pChild = dlg.findChild<T*>(QString::fromLatin1(pszName));
        EXPECT_NE(nullptr, pChild) << pszName;
        return pChild;
    }
    // Presses OK and returns the codes. plf and pcr go in with the caller's values and come back
    // changed only where something is reported.
    QString run(CFontChooserDlg& dlg, LogFont* plf, int* pcr)
    {
        child<QPushButton>(dlg, "ok")->click();
        EXPECT_EQ(QDialog::Accepted, dlg.result());
        QString strCodes;
        dlg.GetChosenFont(plf, pcr, strCodes);
        return strCodes;
    }
};

TEST_F(FontChooserDlgTest, OkWithoutTouchingReportsOnlyTheStates)
{
    CFontChooserDlg dlg(plainFont(), kRed, QString());
    dlg.show();
    EXPECT_EQ(u"12"_qs, child<QListWidget>(dlg, "sizeList")->currentItem()->text());
    LogFont lf = plainFont();
    int cr = 0;
    EXPECT_EQ(codes("HBDF"), run(dlg, &lf, &cr));
    EXPECT_EQ(0, cr);
}

// A page font keeps its height negative: it opens on its size, previews
// at it, and a size picked keeps the sign.
TEST_F(FontChooserDlgTest, APageFontsNegativeHeightIsItsSize)
{
    LogFont start = plainFont();
    start.lfHeight = -10;
    CFontChooserDlg dlg(start, kRed, QString());
    dlg.show();
    auto* pSizes = child<QListWidget>(dlg, "sizeList");
    ASSERT_NE(nullptr, pSizes->currentItem());
    EXPECT_EQ(u"10"_qs, pSizes->currentItem()->text());
    // The preview takes the height without its sign, so -10 is shown as 10.
    EXPECT_EQ(10, CFontChoice(start, kRed, QString()).PreviewFont({}, {}).lfHeight);
    pSizes->setCurrentItem(pSizes->findItems(u"24"_qs, Qt::MatchExactly).first());
    LogFont lf = start;
    int cr = 0;
    run(dlg, &lf, &cr);
    // The list offers 24 and the sign of the starting height is put back, giving -24.
    EXPECT_EQ(-24, lf.lfHeight);
}

TEST_F(FontChooserDlgTest, UnlistedSizeLeavesNoSelection)
{
    LogFont start = plainFont();
    // 15 is not among the 16 sizes offered, so nothing is selected instead of a near match.
    start.lfHeight = 15;
    CFontChooserDlg dlg(start, kRed, QString());
    EXPECT_EQ(nullptr, child<QListWidget>(dlg, "sizeList")->currentItem());
    EXPECT_EQ(16, child<QListWidget>(dlg, "sizeList")->count());
}

TEST_F(FontChooserDlgTest, KeptItalicSetByTheOperator)
{
    CFontChooserDlg dlg(plainFont(), kRed, codes("B"));
    dlg.show();
    // The attribute value doubles as the tab index, so tabs and enum must stay in the same order.
    // The radio buttons show the state of the current tab.
    child<QTabBar>(dlg, "attributeTabs")->setCurrentIndex(CFontChoice::Italic);
    EXPECT_TRUE(child<QRadioButton>(dlg, "keep")->isChecked());
    child<QRadioButton>(dlg, "on")->click();
    child<QTabBar>(dlg, "attributeTabs")->setCurrentIndex(CFontChoice::Bold);
    EXPECT_TRUE(child<QRadioButton>(dlg, "off")->isChecked());
    child<QRadioButton>(dlg, "keep")->click();

    LogFont lf = plainFont();
    lf.lfWeight = 550;
    int cr = 0;
    // Bold was set to keep, so H is missing; A reports the italic switched on.
    EXPECT_EQ(codes("ADF"), run(dlg, &lf, &cr));
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(550, lf.lfWeight); // kept: untouched
}

TEST_F(FontChooserDlgTest, PickingASizeReportsSizeAndColour)
{
    CFontChooserDlg dlg(plainFont(), kRed, QString());
    dlg.show();
    auto* pSizes = child<QListWidget>(dlg, "sizeList");
    // Selecting in the list counts as picking a size, and that brings the colour along: P and Q.
    pSizes->setCurrentItem(pSizes->findItems(u"24"_qs, Qt::MatchExactly).first());
    LogFont lf = plainFont();
    int cr = 0;
    EXPECT_EQ(codes("PQHBDF"), run(dlg, &lf, &cr));
    EXPECT_EQ(24, lf.lfHeight);
    EXPECT_EQ(kRed, cr);
    EXPECT_EQ(u"宋体"_qs, lf.lfFaceName);
}

// Regression: Enter in the size list closed the dialog, as no other dialog of
// the program does.
TEST_F(FontChooserDlgTest, EnterInTheSizeListMovesOnAndKeepsTheDialogOpen)
{
    CFontChooserDlg dlg(plainFont(), kRed, QString());
    dlg.show();
    auto* pSizes = child<QListWidget>(dlg, "sizeList");
    pSizes->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_qs);
    QApplication::sendEvent(pSizes, &enter);
    EXPECT_TRUE(dlg.isVisible());
    // Enter has to move the focus on as well as leave the dialog open.
    EXPECT_NE(pSizes, QApplication::focusWidget());
    EXPECT_TRUE(dlg.CreateContextMenu()) << "the right-click menu every dialog has";
}

TEST_F(FontChooserDlgTest, PickingAFace)
{
    // Bold and italic start mixed, so just D and F follow the O for the face.
    CFontChooserDlg dlg(plainFont(), kRed, codes("GA"));
    dlg.show();
    auto* pList = child<QListWidget>(dlg, "faceList");
    if (pList->count() == 0)
        GTEST_SKIP() << "no font families on this system";
    const QString strFace = pList->item(pList->count() - 1)->text();
    // The last row is used because the installed families differ from one system to the next.
    pList->setCurrentRow(pList->count() - 1);
    LogFont lf = plainFont();
    int cr = 0;
    EXPECT_EQ(codes("ODF"), run(dlg, &lf, &cr));
    EXPECT_EQ(strFace, lf.lfFaceName);
}

TEST_F(FontChooserDlgTest, ColourFromThePopup)
{
    CFontChooserDlg dlg(plainFont(), kRed, QString());
    dlg.show();
    // The click below does not return until the popup closes, so the popup's handling is queued
    // first and runs while it is open.
    QTimer::singleShot(0, [] {
        auto* pPopup = qobject_cast<CColorPopupDlg*>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, pPopup);
        EXPECT_EQ(5, pPopup->Hot()); // red, the current colour
        clickChooser(pPopup, pPopup->SwatchRect(13).center());
    });
    child<QToolButton>(dlg, "colorButton")->click();
    LogFont lf = plainFont();
    int cr = 0;
    EXPECT_EQ(codes("QHBDF"), run(dlg, &lf, &cr));
    EXPECT_EQ(kBlue, cr);
}

TEST_F(FontChooserDlgTest, ColourThenKeepInASecondPopup)
{
    CFontChooserDlg dlg(plainFont(), kRed, QString());
    dlg.show();
    QTimer::singleShot(0, [] {
        auto* pPopup = qobject_cast<CColorPopupDlg*>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, pPopup);
        clickChooser(pPopup, pPopup->SwatchRect(13).center());
    });
    child<QToolButton>(dlg, "colorButton")->click();
    // Queued after the first click has returned; queued earlier, it would run against the first
    // popup.
    QTimer::singleShot(0, [] {
        auto* pPopup = qobject_cast<CColorPopupDlg*>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, pPopup);
        pPopup->findChildren<QPushButton*>().at(0)->click(); // 保持原状
    });
    child<QToolButton>(dlg, "colorButton")->click();
    EXPECT_FALSE(dlg.Choice().HasColor());
    LogFont lf = plainFont();
    int cr = 0;
    // The blue from the first popup is withdrawn, so the report equals that of an untouched
    // dialog.
    EXPECT_EQ(codes("HBDF"), run(dlg, &lf, &cr));
    EXPECT_EQ(0, cr);
}

} // namespace
