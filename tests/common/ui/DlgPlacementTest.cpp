/*
 * Checks how dialog positions are kept between runs and applied when a dialog opens.
 * CDlgPlacementStore holds the places in memory: Load fills it from SysCsTab rows, Remember
 * changes it, and Save writes it back. CQkPlacementDlg reads the store when shown and adds to it
 * when closed, while PlaceWindow handles dialogs that may have a reference window. The pure
 * geometry rules are tested with fixed rectangles, the rest with shown dialogs and a temporary
 * database. Screen-dependent expectations are computed from the primary screen's work area.
 */
#include "common/DlgPlacementStore.h"
#include "common/DbAccess.h"
#include "common/SysCsTabRow.h"
#include "common/ui/DlgPlacement.h"
#include "common/ui/QkPlacementDlg.h"
#include "platform/DatabaseError.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Gives each test an empty SysCsTab table in its own temporary folder, so rows from one test
// cannot reach another.
class PlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&db, dir.file("vodi.PST")));
        db.execute("Create Table SysCsTab (CS Long, CSN Long, CSNA Char(200), CSVAL Char(200))");
        // The index is not unique, so a test can store two rows for the same dialog.
        db.execute("Create Index SYSCSTAB On SysCsTab (CS)");
    }
    // Plants a row as an earlier run would have left it, including texts that Save itself would
    // not write.
    void insert(int nCsN, const QString& strVal)
    {
        CSysCsTabRow row;
        row.Set(CS_DLG_PLACEMENT, nCsN, QString(), strVal);
        row.Insert(row, &db);
    }
    // Gives each row as "number:value". The expected lists are in ascending dialog number even
    // where 804 is added after 805, so the tests rely on the order ReadAll returns.
    QStringList storedRows()
    {
        CSysCsTabRowArray rows;
        CSysCsTabRow(&db).ReadAll(CS_DLG_PLACEMENT, &rows);
        QStringList texts;
        for (const CSysCsTabRow& row : rows)
            texts.append(QString::number(row.m_nCsN) + ":" + row.m_strCsVal);
        return texts;
    }

    TempDir dir;
    // Declared after dir, so it is destroyed first, before the folder that holds its file.
    Database db;
};

// A dialog with something in it, so that it has a size of its own.
class PlacedFormDlg : public CQkPlacementDlg
{
public:
    PlacedFormDlg(int nIDD, CDlgPlacementStore* pStore) : CQkPlacementDlg(nIDD, pStore)
    {
        auto* pLayout = new QVBoxLayout(this);
        pLayout->addWidget(new QLineEdit(this));
        pLayout->addWidget(new QLineEdit(this));
    }
    // The answer CheckOK gives; false makes accept() leave the dialog open.
    bool m_bAllow = true;

protected:
    bool CheckOK() override { return m_bAllow; }
};

// The screen less task bars and the like, which is the area dialogs are centred in.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST_F(PlacementTest, SaveWritesNewAndMovedPlacesOnly)
{
    insert(801, "10 20 110 120");
    insert(802, "10 20 110 120");
    insert(803, "1 2 3 4"); // a dialog not used in this run
    insert(805, "junk");

    CDlgPlacementStore store;
    // Three of the four rows load; "junk" is skipped but its row stays in the table.
    EXPECT_EQ(3, store.Load(&db));
    store.Remember(801, QRect(10, 20, 300, 300)); // size alone changed
    // Stored as left, top, right, bottom, with right = left + width: 30 + 100 = 130 and 40 + 100 =
    // 140.
    store.Remember(802, QRect(30, 40, 100, 100));
    store.Remember(804, QRect(-5, 6, 200, 50));
    // 805 was not loaded, yet its damaged row must be overwritten and not joined by a second one.
    store.Remember(805, QRect(7, 8, 10, 10));
    store.Save(&db);

    // 801 keeps its old text because the corner did not move, and 803 stays although this run did
    // not use it.
    EXPECT_EQ(QStringList({"801:10 20 110 120", "802:30 40 130 140", "803:1 2 3 4", "804:-5 6 195 56",
                           "805:7 8 17 18"}),
              storedRows());

    // Saving again changes nothing and adds no row.
    store.Save(&db);
    EXPECT_EQ(5, storedRows().size());
}

TEST_F(PlacementTest, LoadTakesEachDialogOnce)
{
    insert(807, "1 2 3 4");
    insert(807, "9 9 19 19");
    // A second row for the same dialog; either may win, but it counts once.
    insert(806, "1 2 3");
    // Extra blanks are accepted. The width is 6 - (-4) = 10 and the height 15 - 5 = 10.
    insert(808, " -4  5 6 15");
    // Its width would be 2147483647 + 2147483648 = 4294967295.
    insert(809, "-2147483648 0 2147483647 10"); // damaged: no size fits an int

    CDlgPlacementStore store;
    store.Remember(999, QRect(1, 1, 1, 1));
    EXPECT_EQ(2, store.Load(&db));
    EXPECT_EQ(-1, store.Find(999, nullptr)); // replaced, not merged
    EXPECT_EQ(-1, store.Find(806, nullptr));
    EXPECT_EQ(-1, store.Find(809, nullptr));
    QRect rc;
    EXPECT_GE(store.Find(807, &rc), 0);
    EXPECT_TRUE(rc == QRect(1, 2, 2, 2) || rc == QRect(9, 9, 10, 10));
    EXPECT_GE(store.Find(808, &rc), 0);
    EXPECT_EQ(QRect(-4, 5, 10, 10), rc);

    // Without an open parameters file nothing is read or written.
    Database closed;
    EXPECT_EQ(0, store.Load(&closed));
    EXPECT_EQ(0, store.Load(nullptr));
    // A load that cannot read returns 0 but leaves the two places from the earlier load in the
    // store.
    EXPECT_EQ(2, store.Count());
    store.Save(&closed);
    store.Save(nullptr);
}

TEST_F(PlacementTest, FailingInsertIsIgnoredButFailingUpdateIsRaised)
{
    // The trigger refuses dialog 809 alone, so the test can see whether Save goes on to 811 after
    // the failure.
    db.execute("Create Trigger NoInsert Before Insert On SysCsTab When New.CsN = 809 "
               "Begin Select Raise(Abort, 'refused'); End");
    insert(810, "1 1 2 2");
    CDlgPlacementStore store;
    store.Remember(809, QRect(5, 5, 10, 10));
    store.Remember(811, QRect(6, 6, 10, 10));
    store.Save(&db);
    EXPECT_EQ(QStringList({"810:1 1 2 2", "811:6 6 16 16"}), storedRows());

    db.execute("Create Trigger NoUpdate Before Update On SysCsTab "
               "Begin Select Raise(Abort, 'refused'); End");
    // The store has not loaded 810, so Save must find the existing row in the table and update it.
    // That update runs into the trigger, and the error reaches the caller.
    store.Remember(810, QRect(3, 3, 10, 10));
    EXPECT_THROW(store.Save(&db), DatabaseError);
}

TEST(PlacementRules, PlaceModes)
{
    // For mode 10 the 3 and 4 come off the right and bottom: x = 100 + 400 - 200 - 3 = 297, y =
    // 100 + 300 - 100 - 4 = 296. For mode 11 the window starts 28 below the reference, which
    // equals 20 + 2 * 4: 400 + 28 = 428.
    const CDlgPlacementStore::FrameMetrics metrics{3, 4, 20};
    const QRect screen(0, 0, 800, 600);
    const QRect window(0, 0, 200, 100);
    struct Case
    {
        const char* name;
        QRect ref;
        int mode;
        QPoint expected;
    } cases[] = {
        {"bottom right inside the reference", QRect(100, 100, 400, 300), 10, QPoint(297, 296)},
        {"bottom right makes no screen correction", QRect(600, 500, 400, 300), 10, QPoint(797, 696)},
        {"below, centred", QRect(100, 100, 400, 300), 11, QPoint(200, 428)},
        {"below, moved up to the screen's bottom", QRect(100, 300, 400, 250), 11, QPoint(200, 500)},
        {"centring truncates toward zero", QRect(100, 100, 99, 100), 11, QPoint(50, 228)},
        {"no mode", QRect(100, 100, 400, 300), 0, QPoint(0, 0)},
        {"unknown mode", QRect(100, 100, 400, 300), 12, QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect rc = CDlgPlacementStore::PlaceRect(window, c.ref, c.mode, metrics, screen);
        EXPECT_EQ(c.expected, rc.topLeft());
        // Placing moves the window and must not resize it.
        EXPECT_EQ(window.size(), rc.size());
    }
}

TEST(PlacementRules, OffScreenOnEveryMonitor)
{
    // A window counts as off the screen when its top-left corner or its centre lies in none of the
    // areas. At y = 520 with height 100 the corner is inside, but the centre is near 570, below
    // 560.
    const QList<QRect> areas = {QRect(0, 0, 800, 560), QRect(800, 0, 1024, 768)};
    struct Case
    {
        const char* name;
        QRect window;
        bool off;
    } cases[] = {
        {"on the first screen", QRect(100, 100, 200, 100), false},
        {"on the second screen", QRect(1200, 600, 200, 100), false},
        {"across both", QRect(700, 100, 200, 100), false},
        {"corner above the screens", QRect(100, -10, 200, 100), true},
        {"centre below the first screen's work area", QRect(100, 520, 200, 100), true},
        {"from a removed monitor", QRect(3000, 100, 200, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.off, CDlgPlacementStore::IsOffScreen(c.window, areas));
    }
    // (800 - 200) / 2 = 300 and (560 - 100) / 2 = 230; the old corner at 5, 5 plays no part.
    EXPECT_EQ(QPoint(300, 230),
              CDlgPlacementStore::Centred(QRect(5, 5, 200, 100), QRect(0, 0, 800, 560)).topLeft());
}

TEST_F(PlacementTest, DialogClosedWithOkReopensThereAfterARestart)
{
    // Two stores stand for two runs of the program; the database is the one thing they share.
    CDlgPlacementStore before;
    {
        PlacedFormDlg dlg(820, &before);
        dlg.show();
        const QPoint ptCentred = dlg.pos(); // never closed before: where Qt puts it
        EXPECT_TRUE(workArea().contains(QRect(ptCentred, dlg.size())));
        // setGeometry places the area inside the frame, and that is the position stored and
        // compared after reopening.
        dlg.setGeometry(QRect(QPoint(120, 70), dlg.size()));
        dlg.accept();
        EXPECT_EQ(QDialog::Accepted, dlg.result());
    }
    before.Save(&db);

    CDlgPlacementStore after;
    ASSERT_EQ(1, after.Load(&db));
    PlacedFormDlg dlg(820, &after);
    dlg.show();
    EXPECT_EQ(QPoint(120, 70), dlg.geometry().topLeft());
    // Right and bottom are left out of the comparison because the dialog's size depends on the
    // style and font.
    EXPECT_TRUE(storedRows().value(0).startsWith("820:120 70 "));
}

TEST_F(PlacementTest, PlaceOffEveryScreenReopensCentred)
{
    CDlgPlacementStore store;
    store.Remember(821, QRect(5000, 4000, 300, 200));
    // The corner is still on the work area, but the centre is about 140 pixels past its right
    // edge.
    store.Remember(822, QRect(workArea().right() - 10, 100, 300, 200)); // centre off the screen
    for (int nIDD : {821, 822}) {
        SCOPED_TRACE(nIDD);
        PlacedFormDlg dlg(nIDD, &store);
        dlg.show();
        // Centring counts the frame, hence frameGeometry and pos instead of geometry.
        EXPECT_EQ(CDlgPlacementStore::Centred(dlg.frameGeometry(), workArea()).topLeft(), dlg.pos());
    }
}

TEST_F(PlacementTest, RefusedOkIsNotRememberedAndCancelIsUnlessTurnedOff)
{
    CDlgPlacementStore store;
    {
        PlacedFormDlg dlg(823, &store);
        dlg.m_bAllow = false;
        dlg.show();
        // CheckOK answers false, so the dialog stays open and nothing is remembered yet.
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(-1, store.Find(823, nullptr));
        // The place is taken at closing, so a move made after the refused OK must show up in the
        // store.
        dlg.move(50, 60);
        dlg.reject();
        QRect rc;
        EXPECT_GE(store.Find(823, &rc), 0);
        EXPECT_EQ(dlg.geometry(), rc);
    }
    PlacedFormDlg dlg(824, &store);
    // With this off, cancelling leaves the store without an entry.
    dlg.m_bSaveOnCancel = false;
    dlg.show();
    dlg.reject();
    EXPECT_EQ(-1, store.Find(824, nullptr));

    // Without a store the dialog works and keeps nothing.
    PlacedFormDlg lone(825, nullptr);
    lone.show();
    lone.accept();
    EXPECT_EQ(QDialog::Accepted, lone.result());
}

TEST_F(PlacementTest, PlacedRelativeToAReferenceWindowOnlyWithoutARememberedPlace)
{
    QWidget ref;
    ref.setGeometry(100, 100, 400, 300);
    ref.show();
    CDlgPlacementStore store;
    PlacedFormDlg dlg(826, &store);
    dlg.resize(200, 100);
    EXPECT_TRUE(PlaceWindow(&store, 826, &dlg, CDlgPlacementStore::PLACE_BOTTOM_RIGHT, true, &ref));
    // The dialog's bottom-right corner sits inside the reference's by its frame.
    const QRect rcRef = ref.frameGeometry();
    // The margins come from the window system and may be zero, so the expected corner is computed
    // from them.
    const QMargins frame = ref.windowHandle()->frameMargins();
    const QRect rcDlg = dlg.frameGeometry();
    EXPECT_EQ(rcRef.x() + rcRef.width() - frame.left(), rcDlg.x() + rcDlg.width());
    EXPECT_EQ(rcRef.y() + rcRef.height() - frame.bottom(), rcDlg.y() + rcDlg.height());

    // A remembered place now exists and wins over the same mode and reference.
    store.Remember(826, QRect(40, 30, 10, 10));
    EXPECT_TRUE(PlaceWindow(&store, 826, &dlg, CDlgPlacementStore::PLACE_BOTTOM_RIGHT, true, &ref));
    EXPECT_EQ(QPoint(40, 30), dlg.pos());

    // No reference at all: nothing moves.
    PlacedFormDlg other(827, &store);
    other.move(7, 8);
    // A mode that needs a reference fails without one, while PLACE_NONE succeeds without it. A
    // null dialog fails in any case.
    EXPECT_FALSE(PlaceWindow(&store, 827, &other, CDlgPlacementStore::PLACE_BELOW_CENTRED, true, nullptr));
    EXPECT_EQ(QPoint(7, 8), other.pos());
    EXPECT_TRUE(PlaceWindow(&store, 827, &other, CDlgPlacementStore::PLACE_NONE, true, nullptr));
    EXPECT_FALSE(PlaceWindow(&store, 827, nullptr, CDlgPlacementStore::PLACE_NONE, true, nullptr));
}

// Regression: the frame's offset was stored with the position, and each
// opening moved the dialog by it.
TEST_F(PlacementTest, ReopenedDialogStaysWhereItWasLeft)
{
    CDlgPlacementStore store;
    QRect rcLeft;
    {
        PlacedFormDlg dlg(826, &store);
        dlg.show();
        dlg.move(140, 90);
        rcLeft = dlg.geometry();
        dlg.accept();
    }
    // Three openings, since an offset added each time would build up. Both the window and the
    // stored rectangle must stay equal to the first.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        PlacedFormDlg dlg(826, &store);
        dlg.show();
        // Lets pending window-system moves arrive before the position is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(rcLeft, dlg.geometry());
        dlg.accept();
        QRect rcStored;
        ASSERT_GE(store.Find(826, &rcStored), 0);
        EXPECT_EQ(rcLeft, rcStored);
    }
}

// Regression: a place off the screens was replaced by the centre of the
// owner or the screen as it came, so that a dialog centred on an owner
// dragged mostly off the screen, or one taller than the screen, opened with
// its title bar or all of it where nothing could reach it.
TEST_F(PlacementTest, CentredInPlaceOfAPlaceOffTheScreensStaysOnTheWorkArea)
{
    const QRect area = workArea();
    QWidget owner;
    // The owner's centre lies about 200 pixels right of the work area and 120 below it.
    owner.setGeometry(area.right() - 100, area.bottom() - 80, 600, 400); // centre off the screen
    owner.show();
    CDlgPlacementStore store;
    store.Remember(828, QRect(5000, 4000, 300, 200));
    store.Remember(829, QRect(5000, 4000, 300, 200));
    struct Case
    {
        const char* name;
        int nIDD;
        QWidget* pOwner;
        QSize size;
    } cases[] = {
        {"owner mostly off the screen", 828, &owner, QSize(200, 100)},
        {"taller than the screen", 829, nullptr, QSize(200, area.height() + 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedFormDlg dlg(c.nIDD, &store);
        if (c.pOwner)
            dlg.setParent(c.pOwner, dlg.windowFlags());
        dlg.setFixedSize(c.size);
        dlg.show();
        const QRect rc = dlg.frameGeometry();
        // The top-left corner must be on the work area even for a dialog too tall to fit; the
        // whole frame must be inside when it can.
        EXPECT_TRUE(area.contains(rc.topLeft())) << rc.x() << "," << rc.y();
        if (rc.height() <= area.height())
            EXPECT_TRUE(area.contains(rc)) << rc.x() << "," << rc.y();
    }
}
