#include "report/QkbbDoc.h"

#include "report/RichTextEdit.h"

#include <utility>

namespace {
BbRect Normalized(const BbRect& r)
{
    return BbRect{qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)};
}
} // namespace

bool CQkbbDoc::BeginExtraRange(int nCol, int nRow, bool bShift, bool bCtrl)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    CQkbbData& d = m_data;
    if (!bShift && !bCtrl) {
        const bool bHad = !d.arrRanges.isEmpty();
        d.arrRanges.clear();
        return bHad;
    }
    if (bShift)
        return false;
    d.arrRanges.append(Normalized(d.rectSel));
    d.nSelMode = SEL_CELLS;
    d.rectSel.left = nCol;
    d.rectSel.top = nRow;
    return false;
}

void CQkbbDoc::ClampSelection()
{
    CQkbbData& d = m_data;
    const auto clamp = [](int& v, int nCount) { v = qMax(0, qMin(v, nCount - 1)); };
    clamp(d.rectSel.left, d.nColNum);
    clamp(d.rectSel.right, d.nColNum);
    clamp(d.rectSel.top, d.nRowNum);
    clamp(d.rectSel.bottom, d.nRowNum);
}

bool CQkbbDoc::IsInSelection(int nCol, int nRow) const
{
    const CQkbbData& d = m_data;
    if (d.nSelMode != SEL_CELLS)
        return false;
    for (const BbRect& r : d.arrRanges)
        if (RangeContains(r, nCol, nRow))
            return true;
    return RangeContains(Normalized(d.rectSel), nCol, nRow);
}

bool CQkbbDoc::RangeContains(const BbRect& r, int nCol, int nRow) const
{
    const CQkbbData& d = m_data;
    const bool bAllCols = r.left == 0 && r.right == d.nColNum - 1;
    const bool bAllRows = r.top == 0 && r.bottom == d.nRowNum - 1;
    const bool bInCols = nCol >= r.left && nCol <= r.right;
    const bool bInRows = nRow >= r.top && nRow <= r.bottom;
    if (nCol >= 0 && nRow >= 0)
        return bInCols && bInRows;
    if (nCol == -1 && nRow == -1)
        return bAllCols && bAllRows;
    if (nCol == -1 && nRow >= 0)
        return bAllCols && bInRows;
    if (nRow == -1 && nCol >= 0)
        return bAllRows && bInCols;
    return false;
}

namespace {
BbRect BoundingBox(const BbRect& a, const BbRect& b)
{
    return {qMin(a.left, b.left), qMin(a.top, b.top), qMax(a.right, b.right), qMax(a.bottom, b.bottom)};
}
} // namespace

CQkbbChange CQkbbDoc::SelectionCells() const
{
    const QList<BbRect> ranges = SelectionRanges(true);
    BbRect box = ranges.value(0);
    for (const BbRect& r : ranges)
        box = BoundingBox(box, r);
    return {CQkbbChange::Cells, box};
}

CQkbbDoc::Edit::Edit(CQkbbDoc& doc, const CQkbbChange& change)
    : m_doc(doc), m_change(change), m_before(doc.m_data)
{
    ++m_doc.m_nEditDepth;
}

CQkbbDoc::Edit::~Edit()
{
    --m_doc.m_nEditDepth;
    if (m_change.kind != CQkbbChange::Selection || !(CQkbbSelection(m_doc.m_data) == m_before))
        m_doc.Announce(m_change);
    else if (m_doc.m_nEditDepth == 0 && m_doc.m_pending)
        m_doc.Announce(*std::exchange(m_doc.m_pending, std::nullopt));
}

namespace {
// One change that covers both: the cells of both, or the whole report.
CQkbbChange Merged(const CQkbbChange& a, const CQkbbChange& b)
{
    if (a.kind != b.kind)
        return {CQkbbChange::Layout, {}};
    if (a.kind != CQkbbChange::Cells)
        return a;
    return {CQkbbChange::Cells, BoundingBox(a.range, b.range)};
}
} // namespace

void CQkbbDoc::Announce(const CQkbbChange& change)
{
    const CQkbbChange whole = m_pending ? Merged(*std::exchange(m_pending, std::nullopt), change) : change;
    if (m_nEditDepth > 0) {
        m_pending = whole;
        return;
    }
    Q_ASSERT_X(m_data.checkInvariants().isEmpty(), "CQkbbDoc::Announce",
               qPrintable(m_data.checkInvariants()));
    emit changed(whole);
    FollowModified();
}

void CQkbbDoc::CollapseSelection()
{
    CQkbbData& d = m_data;
    d.nSelStart = d.nSelEnd = d.nCaretPos;
    d.rectSel = BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    d.nSelMode = SEL_NONE;
}

void CQkbbDoc::SetCurrentCell(int nCol, int nRow)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    m_data.nCurCol = nCol;
    m_data.nCurRow = nRow;
}

void CQkbbDoc::SelectCells()
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    m_data.nSelMode = SEL_CELLS;
}

void CQkbbDoc::ExtendSelection(int nCol, int nRow, bool bClamp)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    m_data.nSelMode = SEL_CELLS;
    m_data.rectSel.right = nCol;
    m_data.rectSel.bottom = nRow;
    if (bClamp)
        ClampSelection();
}

void CQkbbDoc::SelectHeaders(int nCol, int nRow, bool bKeepAnchor)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    CQkbbData& d = m_data;
    d.nSelMode = SEL_CELLS;
    const auto select = [bKeepAnchor](int nHit, int nCount, int& nFirst, int& nLast, int& nCurrent) {
        if (nHit == -1) {
            nFirst = 0;
            nLast = nCount - 1;
            nCurrent = 0;
            return;
        }
        if (!bKeepAnchor)
            nFirst = nCurrent = nHit;
        nLast = nHit;
    };
    select(nCol, d.nColNum, d.rectSel.left, d.rectSel.right, d.nCurCol);
    select(nRow, d.nRowNum, d.rectSel.top, d.rectSel.bottom, d.nCurRow);
    d.nCaretPos = 0;
    ClampSelection();
}

void CQkbbDoc::PressCell(int nCol, int nRow, bool bMoveCurrent)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    m_data.rectSel = BbRect{nCol, nRow, nCol, nRow};
    ClampSelection();
    if (bMoveCurrent) {
        m_data.nCurCol = nCol;
        m_data.nCurRow = nRow;
    }
    m_data.nSelMode = SEL_NONE;
}

void CQkbbDoc::SetCaret(int nPos, bool bAnchor)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    m_data.nCaretPos = nPos;
    if (bAnchor)
        m_data.nSelStart = m_data.nSelEnd = nPos;
}

void CQkbbDoc::SelectTextTo(int nPos)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    m_data.nSelMode = SEL_TEXT;
    ClampSelection();
    m_data.nCaretPos = m_data.nSelEnd = nPos;
}

void CQkbbDoc::DragOverCurrentCell(int nPos)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    CQkbbData& d = m_data;
    const int nPrevious = d.nSelMode;
    d.nSelMode = SEL_TEXT;
    if (nPrevious == SEL_CELLS) {
        d.rectSel.right = d.nCurCol;
        d.rectSel.bottom = d.nCurRow;
        ClampSelection();
        return;
    }
    d.nCaretPos = d.nSelEnd = nPos;
    if (nPrevious == SEL_NONE && d.nSelStart == d.nSelEnd)
        d.nSelMode = SEL_NONE;
}

bool CQkbbDoc::StepCaret(bool bRight, bool bShift)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    CQkbbData& d = m_data;
    if (bReadOnly || d.nSelMode == SEL_CELLS ||
        !RichText::CaretStep(CurrentVisibleText(), d.nCaretPos, bRight))
        return false;
    if (bShift) {
        d.nSelMode = SEL_TEXT;
        d.nSelEnd = d.nCaretPos;
    }
    return true;
}

void CQkbbDoc::CaretToEdge(bool bHome, bool bShift)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    CQkbbData& d = m_data;
    if (bShift)
        d.nSelMode = SEL_TEXT;
    if (bHome)
        d.nCaretPos = d.nTextScroll = 0;
    else
        d.nCaretPos = int(CurrentVisibleText().size());
    if (bShift)
        d.nSelEnd = d.nCaretPos;
}

void CQkbbDoc::BeginKeyMove(int nCol, int nRow, bool bShift, bool bCtrl)
{
    const Edit edit(*this, {CQkbbChange::Selection, {}});
    BeginExtraRange(nCol, nRow, bShift, bCtrl);
    if (!(bShift && m_data.nSelMode != SEL_NONE))
        CollapseSelection();
}
