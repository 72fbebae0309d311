/*
 * Keeps the corner at which each dialog was left, carries it to and from the parameters file, and
 * does the geometry for placing windows. Two parallel lists hold the state, and Find gives the
 * index valid in both, so an entry must be added to both together. Load fills them, Remember
 * changes them, Restore reads them and Save merges them into the stored rows. The static functions
 * use none of this state and work on the rectangles passed in.
 */
#include "common/DlgPlacementStore.h"

#include "common/ScanInts.h"
#include "common/SysCsTabRow.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"

namespace {

// Right and bottom are computed from the size because QRect::right() and bottom() are one less: a
// window at 100,50 of 300 by 200 gives "100 50 400 250".
QString rectText(const QRect& rc)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rc.left())
        .arg(rc.top())
        .arg(rc.x() + rc.width())
        .arg(rc.y() + rc.height());
}

// Far beyond any screen, and small enough that sizes and corners fit an int.
constexpr int kMaxCoordinate = 1000000;

// The rectangle of a stored value; false when it is not four numbers on a
// screen's scale, as a damaged row may hold.
bool parseRect(const QString& strValue, QRect* pRect)
{
    int v[4] = {0, 0, 0, 0};
    if (ScanInts(strValue, v, 4) != 4)
        return false;
    // The limit is checked before the subtraction below, which could otherwise overflow an int.
    for (const int n : v)
        if (n < -kMaxCoordinate || n > kMaxCoordinate)
            return false;
    *pRect = QRect(QPoint(v[0], v[1]), QSize(v[2] - v[0], v[3] - v[1]));
    return true;
}

bool isOpen(const Database* pDb)
{
    return pDb && pDb->isOpen();
}

} // namespace

int CDlgPlacementStore::Load(Database* pDb)
{
    if (!isOpen(pDb))
        return 0;
    CSysCsTabRowArray rows;
    CSysCsTabRow(pDb).ReadAll(CS_DLG_PLACEMENT, &rows);
    // Cleared only after the read, so an error thrown by ReadAll leaves the remembered places as
    // they were.
    m_aIDD.clear();
    m_aRect.clear();
    for (const CSysCsTabRow& row : rows) {
        QRect rc;
        // Find looks among the rows already accepted, so an unreadable row does not keep a later
        // good row of the same id from being taken.
        if (Find(row.m_nCsN, nullptr) < 0 && parseRect(row.m_strCsVal, &rc)) {
            m_aIDD.append(row.m_nCsN);
            m_aRect.append(rc);
        }
    }
    return Count();
}

void CDlgPlacementStore::Save(Database* pDb) const
{
    if (!isOpen(pDb))
        return;
    CSysCsTabRow table(pDb);
    CSysCsTabRowArray stored;
    table.ReadAll(CS_DLG_PLACEMENT, &stored);
    // Marks stored rows already paired with a remembered place, so that none is paired twice.
    QList<bool> matched(stored.size(), false);
    for (qsizetype i = 0; i < m_aIDD.size(); ++i) {
        const int nIDD = m_aIDD[i];
        const QRect& rc = m_aRect[i];
        qsizetype j = 0;
        while (j < stored.size() && (matched[j] || stored[j].m_nCsN != nIDD))
            ++j;
        if (j < stored.size()) {
            matched[j] = true;
            // A change of size alone is not written: only the corner is ever applied.
            QRect rcStored;
            // A stored value that cannot be parsed is overwritten too.
            if (!parseRect(stored[j].m_strCsVal, &rcStored) || rcStored.topLeft() != rc.topLeft())
                table.UpdateValue(CS_DLG_PLACEMENT, nIDD, rectText(rc));
            continue;
        }
        CSysCsTabRow row;
        row.Set(CS_DLG_PLACEMENT, nIDD, QString(), rectText(rc));
        // Caught inside the loop, so the remaining dialogs are still saved.
        try {
            table.Insert(row);
        } catch (const DatabaseError&) {
            // A place that cannot be kept costs the operator nothing but a move.
        }
    }
}

int CDlgPlacementStore::Find(int nIDD, QRect* pRect) const
{
    const int nIndex = int(m_aIDD.indexOf(nIDD));
    if (nIndex >= 0 && pRect)
        *pRect = m_aRect[nIndex];
    return nIndex;
}

void CDlgPlacementStore::Remember(int nIDD, const QRect& rcWindow)
{
    const int nIndex = Find(nIDD, nullptr);
    if (nIndex >= 0) {
        m_aRect[nIndex] = rcWindow;
        return;
    }
    m_aIDD.append(nIDD);
    m_aRect.append(rcWindow);
}

bool CDlgPlacementStore::Restore(int nIDD, QRect* pWindow) const
{
    QRect rc;
    if (Find(nIDD, &rc) < 0)
        return false;
    pWindow->moveTopLeft(rc.topLeft());
    return true;
}

QRect CDlgPlacementStore::PlaceRect(const QRect& rcWindow, const QRect& rcRef, int nMode,
                                    const FrameMetrics& metrics, const QRect& rcScreen)
{
    QRect rc = rcWindow;
    switch (nMode) {
    case PLACE_BOTTOM_RIGHT:
        rc.moveTopLeft(QPoint(rcRef.x() + rcRef.width() - metrics.nFrameX - rc.width(),
                              rcRef.y() + rcRef.height() - metrics.nFrameY - rc.height()));
        break;
    case PLACE_BELOW_CENTRED: {
        // With a reference at 100,100 of 400 by 300, caption 20 and frame 4, a window of 200 by
        // 100 goes to 200,428. It would end at 528; on a screen ending at 500 it is moved up by
        // 28, to 400.
        rc.moveTopLeft(QPoint(rcRef.x() + (rcRef.width() - rc.width()) / 2,
                              rcRef.y() + rcRef.height() + metrics.nCaption + 2 * metrics.nFrameY));
        const int nOver = rc.y() + rc.height() - (rcScreen.y() + rcScreen.height());
        if (nOver > 0)
            rc.translate(0, -nOver);
        break;
    }
    default:
        break;
    }
    return rc;
}

bool CDlgPlacementStore::IsOffScreen(const QRect& rcWindow, const QList<QRect>& workAreas)
{
    // Both points are tested: a window may have its centre on a screen and its top-left corner off
    // it.
    const QPoint ptCentre(rcWindow.x() + rcWindow.width() / 2, rcWindow.y() + rcWindow.height() / 2);
    auto onScreen = [&workAreas](const QPoint& pt) {
        for (const QRect& area : workAreas)
            if (area.contains(pt))
                return true;
        return false;
    };
    return !onScreen(ptCentre) || !onScreen(rcWindow.topLeft());
}

QRect CDlgPlacementStore::Centred(const QRect& rcWindow, const QRect& rcRef)
{
    QRect rc = rcWindow;
    rc.moveTopLeft(
        QPoint(rcRef.x() + (rcRef.width() - rc.width()) / 2, rcRef.y() + (rcRef.height() - rc.height()) / 2));
    return rc;
}

QRect CDlgPlacementStore::KeptInside(const QRect& rcWindow, const QRect& rcArea)
{
    QRect rc = rcWindow;
    const int nRight = rcArea.x() + rcArea.width();
    const int nBottom = rcArea.y() + rcArea.height();
    // The outer qMax must have the last word: a window 1200 wide in an area from 0 to 1000 gives
    // -200 from the inner qMin, and qMax brings it back to 0.
    rc.moveLeft(qMax(rcArea.x(), qMin(rc.x(), nRight - rc.width())));
    rc.moveTop(qMax(rcArea.y(), qMin(rc.y(), nBottom - rc.height())));
    return rc;
}
