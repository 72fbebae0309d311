// Moving the grid's current cell with the keys, and whole-row and column
// selections.
#include "forms/FormEditModel.h"

#include "forms/GbkCaret.h"
#include "platform/Gbk.h"

#include <algorithm>

// Counts the items of the current line, so it never leaves the row; the false at the last cell is
// what tells EnterKey to change lines.
bool FormEditModel::NextCell()
{
    if (m_cur.nCol + 1 >= m_layout.GetCellCount(m_cur.nRow, m_cur.strRegion))
        return false;
    SetCurrentCell(m_cur.nRow, m_cur.nCol + 1, 0, m_cur.strRegion);
    return true;
}

bool FormEditModel::PrevCell()
{
    if (m_cur.nCol <= 0)
        return false;
    SetCurrentCell(m_cur.nRow, m_cur.nCol - 1, 0, m_cur.strRegion);
    return true;
}

void FormEditModel::EnterKey(int nFirstShown)
{
    if (NextCell())
        return;
    // The column is reset before moving down because moveToLine keeps the column. If there is no
    // line to go to, the caret stays in the first cell of the same line.
    SetCurrentCell(m_cur.nRow, 0, 0, m_cur.strRegion);
    MoveDown(nFirstShown);
}

// The nearest line from nLine on in direction nStep that has items; -1 when none.
int FormEditModel::nextNoteLine(const QString& strRegion, int nLine, int nStep) const
{
    const int nLines = strRegion == FormRegion::Head ? m_layout.m_nHeadLines : m_layout.m_nFootLines;
    for (int i = nLine; i >= 0 && i < nLines; i += nStep)
        if (m_layout.GetCellCount(i, strRegion) > 0)
            return i;
    return -1;
}

void FormEditModel::moveToLine(int nLine, const QString& strRegion)
{
    const int nCount = m_layout.GetCellCount(nLine, strRegion);
    // Lines differ in length: column 5 moved into a line of 3 items becomes 2. The caret offset is
    // passed on, and SetCurrentCell fits it to the new text.
    SetCurrentCell(nLine, std::clamp(m_cur.nCol, 0, std::max(0, nCount - 1)), m_cur.nPos, strRegion);
}

void FormEditModel::MoveUp(int nLastShown)
{
    const QString& strRegion = m_cur.strRegion;
    if (strRegion == FormRegion::Text) {
        if (m_cur.nRow > 0) {
            moveToLine(m_cur.nRow - 1, strRegion);
        } else if (const int nLine = nextNoteLine(FormRegion::Head, m_layout.m_nHeadLines - 1, -1);
                   nLine >= 0) {
            moveToLine(nLine, FormRegion::Head);
        }
        return;
    }
    // Above the first foot line with items comes the last body row on screen; above the first such
    // head line there is nothing, and the call does nothing. The clamp relies on at least one body
    // row, which checkInvariants demands too.
    const int nLine = nextNoteLine(strRegion, m_cur.nRow - 1, -1);
    if (nLine >= 0)
        moveToLine(nLine, strRegion);
    else if (strRegion == FormRegion::Foot)
        moveToLine(std::clamp(nLastShown, 0, m_layout.m_nRows - 1), FormRegion::Text);
}

void FormEditModel::MoveDown(int nFirstShown)
{
    const QString strRegion = m_cur.strRegion;
    if (strRegion == FormRegion::Text) {
        // May raise m_nRows, so the row test comes after it. In the last of 5 rows, a filled row
        // gives a sixth to move into; an empty one adds none, and the move goes on to the foot
        // lines.
        if (m_cur.nRow == m_layout.m_nRows - 1)
            AppendRowIfNeeded();
        if (m_cur.nRow + 1 < m_layout.m_nRows)
            moveToLine(m_cur.nRow + 1, strRegion);
        else if (const int nLine = nextNoteLine(FormRegion::Foot, 0, 1); nLine >= 0)
            moveToLine(nLine, FormRegion::Foot);
        return;
    }
    const int nLine = nextNoteLine(strRegion, m_cur.nRow + 1, 1);
    if (nLine >= 0)
        moveToLine(nLine, strRegion);
    else if (strRegion == FormRegion::Head)
        moveToLine(std::clamp(nFirstShown, 0, m_layout.m_nRows - 1), FormRegion::Text);
}

void FormEditModel::MoveLeft()
{
    // An editable form steps by whole characters, two bytes at a time over a Chinese one, and
    // changes cells only at the text's start. The previous cell is then entered with the caret at
    // 0, not at its end.
    if (m_bEditable && m_cur.nPos > 0)
        SetCurrentCell(m_cur.nRow, m_cur.nCol, GbkPrevBoundary(CurrentText(), m_cur.nPos), m_cur.strRegion);
    else
        PrevCell();
}

void FormEditModel::MoveRight()
{
    if (m_bEditable && m_cur.nPos < GbkLength(CurrentText()))
        SetCurrentCell(m_cur.nRow, m_cur.nCol, GbkNextBoundary(CurrentText(), m_cur.nPos), m_cur.strRegion);
    else
        NextCell();
}

void FormEditModel::Home(bool bCtrl)
{
    if (bCtrl)
        SetCurrentCell(0, 0, 0, FormRegion::Text);
    else if (m_bEditable)
        SetCurrentCell(m_cur.nRow, m_cur.nCol, 0, m_cur.strRegion);
    else
        SetCurrentCell(m_cur.nRow, 0, 0, m_cur.strRegion);
}

void FormEditModel::End(bool bCtrl)
{
    // The last body cell is entered with its caret at 0; the lower bound of 0 keeps the column
    // valid when there are no columns.
    if (bCtrl)
        SetCurrentCell(m_layout.m_nRows - 1, std::max(0, m_layout.m_nCols - 1), 0, FormRegion::Text);
    else if (m_bEditable)
        SetCurrentCell(m_cur.nRow, m_cur.nCol, GbkLength(CurrentText()), m_cur.strRegion);
    else
        SetCurrentCell(m_cur.nRow, std::max(0, m_layout.GetCellCount(m_cur.nRow, m_cur.strRegion) - 1), 0,
                       m_cur.strRegion);
}

void FormEditModel::PageMove(int nRows)
{
    if (m_cur.strRegion != FormRegion::Text)
        return;
    // A negative nRows pages up. Overshooting stops at the edge: row 3 moved by -10 gives row 0.
    SetCurrentCell(std::clamp(m_cur.nRow + nRows, 0, m_layout.m_nRows - 1), m_cur.nCol, m_cur.nPos,
                   FormRegion::Text);
}

bool FormEditModel::SelectRowColumnAll(int nRow, int nCol, const QString& strRegion)
{
    const int nLastRow = m_layout.m_nRows - 1;
    const int nLastCol = std::max(0, m_layout.m_nCols - 1);
    FormCellPos far, nearCorner;
    if (strRegion == QStringLiteral("TEXTL")) {
        far = {nRow, nLastCol};
        nearCorner = {nRow, 0};
    } else if (strRegion == FormRegion::FormHead) {
        far = {nLastRow, nCol};
        nearCorner = {0, nCol};
    } else if (strRegion == QStringLiteral("FORMHEADL")) {
        far = {nLastRow, nLastCol};
        nearCorner = {0, 0};
    } else {
        return false;
    }
    // Plants the anchor in the far corner. While Shift or the button is held the old anchor stays,
    // so the selection grows: after a click on row 2 of a 4-column grid the anchor is at column 3,
    // and Shift with row 5 selects rows 2 to 5 in full width.
    if (!m_bButtonHeld && !m_bShiftHeld)
        SetCurrentCell(far.nRow, far.nCol, 0, FormRegion::Text);
    // Keeps the anchor during the jump to the near corner, even without Shift or the button. It
    // must be cleared again at once, or the next plain move would extend the selection instead of
    // collapsing it.
    m_bExtendSelection = true;
    SetCurrentCell(nearCorner.nRow, nearCorner.nCol, 0, FormRegion::Text);
    m_bExtendSelection = false;
    return true;
}
