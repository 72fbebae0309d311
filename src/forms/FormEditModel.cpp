/*
 * Edits the cells of a form through its host and keeps the current cell, the selection's anchor
 * and the undo and redo stacks in step with what is written. A single-cell edit takes a record of
 * the old text, writes through the host, moves the caret with SetCurrentCell and only then files
 * the record with PushUndo. Block and row deletions file no records and mark their operation as
 * plain, so that CellsChanged drops the records of the cells they wrote. After a recorded edit or
 * an undo, the form counts as modified when the undo stack's length differs from m_nCleanDepth.
 */
#include "forms/FormEditModel.h"

#include "common/QkInputType.h"
#include "forms/FormCellHost.h"
#include "forms/GbkCaret.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <cmath>
#include <utility>

FormEditModel::FormEditModel(FormLayout& layout, FormCellHost& host) : m_layout(layout), m_host(host) {}

FormEditModel::Operation::Operation(FormEditModel& model) : m_model(model)
{
    // Nested operations only raise the count: TypeText over a selected range runs DeleteSelection
    // inside its own operation, and the host still gets one BeginOperation and one EndOperation.
    if (m_model.m_nOperations++ == 0)
        m_model.m_host.BeginOperation();
}

// The change of an operation comes back while it ends: one whose writes all
// filed undo records keeps the records of its cells (CellsChanged).
FormEditModel::Operation::~Operation()
{
    if (--m_model.m_nOperations > 0)
        return;
    // True only while EndOperation runs, so a CellsChanged call at another time counts as a write
    // without records. The exchange also clears the plain-write mark, which must not carry over
    // into the next operation.
    m_model.m_bRecording = !std::exchange(m_model.m_bPlainWrites, false);
    // The modified state is handed over here, so an edit has to settle m_bModified before its
    // outermost Operation goes out of scope.
    m_model.m_host.EndOperation(m_model.m_bModified);
    m_model.m_bRecording = false;
    Q_ASSERT(m_model.checkInvariants());
}

QString FormEditModel::CellText(int nRow, int nCol, const QString& strRegion) const
{
    QString strText, strType;
    int nParam1 = 0, nParam2 = 0;
    m_host.GetCell(nRow, nCol, strRegion, strText, strType, nParam1, nParam2, false);
    return strText;
}

CFormUndoItem FormEditModel::CurrentRecord() const
{
    CFormUndoItem item;
    item.Set(m_cur.nPos, m_cur.nRow, m_cur.nCol, m_cur.strRegion, CurrentText());
    return item;
}

void FormEditModel::Clear()
{
    m_cur = FormCellPos();
    ForgetUndo();
    m_bModified = m_bEditable = m_bExtendSelection = false;
    // Must follow ForgetUndo, which still sees the old m_bModified and leaves -1 here when the
    // form was modified.
    m_nCleanDepth = 0;
}

void FormEditModel::ResetEditState()
{
    // Sets the point later calls measure from: SetCurrentCell compares the cell's text with
    // m_strEditText on leaving, and CancelCellEdit undoes down to m_nEnterDepth.
    m_edit = m_cur;
    m_nEnterDepth = m_undoList.size();
    QString strType;
    int nParam1 = 0, nParam2 = 0;
    m_host.GetCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion, m_strEditText, strType, nParam1, nParam2, false);
    m_anchor = m_cur;
}

void FormEditModel::SetCurrentCell(int nRow, int nCol, int nPos, const QString& strRegion,
                                   bool bUpdateSelection)
{
    // Names that IsFoot accepts are folded into one, because SameCell compares region strings
    // exactly and would take two names for two cells.
    const QString strTarget = FormRegion::IsFoot(strRegion) ? FormRegion::Foot : strRegion;
    if (strTarget != FormRegion::Text && strTarget != FormRegion::Head && strTarget != FormRegion::Foot)
        return;
    FormCellPos target{nRow, nCol, 0, strTarget};
    // Leaving the edited cell reports its text only if it differs from the text on entering. While
    // the form is not editable m_edit does not follow the current cell, which is why m_cur gets
    // its own comparison below.
    if (m_bEditable && !target.SameCell(m_edit)) {
        const QString strNow = CellText(m_edit.nRow, m_edit.nCol, m_edit.strRegion);
        if (strNow != m_strEditText)
            m_host.OnCellChanged(strNow, m_edit.nRow, m_edit.nCol, m_edit.strRegion);
        m_edit = target;
        m_nEnterDepth = m_undoList.size();
        QString strType;
        int nParam1 = 0, nParam2 = 0;
        m_host.GetCell(nRow, nCol, strTarget, m_strEditText, strType, nParam1, nParam2, true);
    }
    const bool bCellChanged = !target.SameCell(m_cur);
    if (bCellChanged)
        m_host.OnLeaveCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion);
    target.nPos = GbkSnapForward(CellText(nRow, nCol, strTarget), nPos);
    if (bCellChanged)
        m_host.OnEnterCell(nRow, nCol, strTarget);
    const bool bInCell = target.SameCell(m_anchor) && extending();
    // A selection stretches over several cells only inside the body. With Shift held, going from
    // body row 2 to row 4 keeps the anchor at 2, while going from one head item to the next takes
    // the anchor along.
    const bool bBlock =
        extending() && m_anchor.strRegion == FormRegion::Text && strTarget == FormRegion::Text;
    if (bUpdateSelection && !bInCell && !bBlock)
        m_anchor = target;
    // Assigned last, so the host gets both the leave and the enter notice while Current() still
    // names the old cell.
    m_cur = target;
}

bool FormEditModel::SelectionEmpty() const
{
    return m_anchor.SameCell(m_cur) && m_anchor.nPos == m_cur.nPos;
}

bool FormEditModel::SelectionIsRange() const
{
    return m_anchor.nRow == m_cur.nRow && m_anchor.nCol == m_cur.nCol && m_anchor.nPos != m_cur.nPos;
}

bool FormEditModel::SelectionIsBlock() const
{
    // The region is not compared, here or in SelectionIsRange: body cell 0,0 and head item 0,0
    // look like one cell to both. TypeText and DeleteSelection therefore ask SelectionInOneRegion
    // as well.
    return m_anchor.nRow != m_cur.nRow || m_anchor.nCol != m_cur.nCol;
}

bool FormEditModel::SelectionInOneRegion() const
{
    return m_anchor.strRegion == m_cur.strRegion;
}

int FormEditModel::BlockTop() const
{
    return std::min(m_anchor.nRow, m_cur.nRow);
}

int FormEditModel::BlockBottom() const
{
    return std::max(m_anchor.nRow, m_cur.nRow);
}

int FormEditModel::BlockLeft() const
{
    return std::min(m_anchor.nCol, m_cur.nCol);
}

int FormEditModel::BlockRight() const
{
    return std::max(m_anchor.nCol, m_cur.nCol);
}

bool FormEditModel::IsInSelection(int nRow, int nCol, const QString& strRegion) const
{
    if (strRegion != m_cur.strRegion)
        return false;
    // With both ends in one cell, that cell counts as selected only when a text range is marked in
    // it; a bare caret selects nothing.
    if (m_anchor.nRow == m_cur.nRow && m_anchor.nCol == m_cur.nCol)
        return m_anchor.nPos != m_cur.nPos && nRow == m_cur.nRow && nCol == m_cur.nCol;
    return nRow >= BlockTop() && nRow <= BlockBottom() && nCol >= BlockLeft() && nCol <= BlockRight();
}

// Inserts at the caret what the cell's input type allows, as typing does;
// false when the type refused it.
bool FormEditModel::insertAtCaret(const QString& strInsert, bool bNumberPoint)
{
    if (!m_host.CanEditCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion))
        return true;
    QString strText, strType;
    int nParam1 = 0, nParam2 = 0;
    m_host.GetCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion, strText, strType, nParam1, nParam2, false);
    CFormUndoItem before;
    before.Set(m_cur.nPos, m_cur.nRow, m_cur.nCol, m_cur.strRegion, strText);
    QString strValue = strInsert;
    if (bNumberPoint && strType.contains(QStringLiteral("NUMBER")) && strValue == QStringLiteral("。"))
        strValue = QStringLiteral(".");
    const int nPos = GbkSnapForward(strText, m_cur.nPos);
    if (!ValidateInputText(strValue, strText, nPos, strType, nParam1, nParam2))
        return false;
    const QString strNew = GbkMid(strText, 0, nPos) + strValue + GbkMid(strText, nPos, GbkLength(strText));
    m_host.SetCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion, strNew);
    // The anchor moves first because with Shift held, as for a capital letter, SetCurrentCell
    // leaves an anchor in the same cell alone and the typed text would end up selected. Positions
    // count GBK bytes: a two-byte character typed at 1 puts both ends at 3.
    m_anchor.nPos = nPos + GbkLength(strValue);
    SetCurrentCell(m_cur.nRow, m_cur.nCol, nPos + GbkLength(strValue), m_cur.strRegion);
    PushUndo(before);
    return true;
}

bool FormEditModel::TypeText(const QString& strText)
{
    if (!m_bEditable || strText.isEmpty() || SelectionIsBlock() || !SelectionInOneRegion())
        return true;
    const Operation operation(*this);
    if (!m_host.CanEditCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion))
        return true;
    // The deletion files its own record, so typing over a range takes two undo steps: the first
    // removes the typed text, the second brings the range back.
    if (SelectionIsRange())
        DeleteSelection();
    return insertAtCaret(strText, true);
}

// Cuts the bytes from nFrom up to but not including nTo; both must be character boundaries.
// Backspace at 2, behind a leading two-byte character, cuts bytes 0 and 1 and leaves caret and
// anchor at 0.
void FormEditModel::removeBytes(int nFrom, int nTo)
{
    const QString strText = CurrentText();
    CFormUndoItem before;
    before.Set(m_cur.nPos, m_cur.nRow, m_cur.nCol, m_cur.strRegion, strText);
    m_host.SetCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion,
                   GbkMid(strText, 0, nFrom) + GbkMid(strText, nTo, GbkLength(strText)));
    m_anchor.nPos = nFrom;
    SetCurrentCell(m_cur.nRow, m_cur.nCol, nFrom, m_cur.strRegion);
    PushUndo(before);
}

void FormEditModel::Backspace()
{
    if (!m_bEditable || !m_host.CanEditCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion) || m_cur.nPos <= 0)
        return;
    const Operation operation(*this);
    removeBytes(GbkPrevBoundary(CurrentText(), m_cur.nPos), m_cur.nPos);
}

void FormEditModel::DeleteChar()
{
    if (!m_bEditable || !m_host.CanEditCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion))
        return;
    const QString strText = CurrentText();
    if (m_cur.nPos >= GbkLength(strText))
        return;
    const Operation operation(*this);
    removeBytes(m_cur.nPos, GbkNextBoundary(strText, m_cur.nPos));
}

void FormEditModel::DeleteSelection()
{
    if (!m_bEditable || !SelectionInOneRegion())
        return;
    const Operation operation(*this);
    if (!SelectionIsBlock()) {
        if (!m_host.CanEditCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion))
            return;
        if (m_anchor.nPos == m_cur.nPos)
            DeleteChar();
        else
            removeBytes(std::min(m_anchor.nPos, m_cur.nPos), std::max(m_anchor.nPos, m_cur.nPos));
        return;
    }
    if (m_cur.strRegion != FormRegion::Text)
        return;
    // A block reaching from the first column to the last removes its rows, however it was
    // selected; a narrower one only empties its cells.
    if (BlockLeft() == 0 && BlockRight() == m_layout.m_nCols - 1)
        deleteWholeRows();
    else
        deleteBlockCells();
    markUnrecorded();
}

void FormEditModel::deleteBlockCells()
{
    markPlainWrite();
    for (int r = BlockTop(); r <= BlockBottom(); ++r)
        for (int c = BlockLeft(); c <= BlockRight(); ++c)
            if (m_host.CanEditCell(r, c, FormRegion::Text)) {
                m_host.SetCell(r, c, FormRegion::Text, QString());
                // SetCurrentCell reports a changed text for the edited cell alone, so the block's
                // cells are reported here one by one.
                m_host.OnCellChanged(QString(), r, c, FormRegion::Text);
            }
    // Read before the anchor is overwritten, since both bounds are computed from it.
    const int nTop = BlockTop(), nLeft = BlockLeft();
    m_bExtendSelection = false;
    m_anchor = {nTop, nLeft, 0, FormRegion::Text};
    SetCurrentCell(nTop, nLeft, 0, FormRegion::Text, false);
}

// Rows of the block whose cells may all be edited are dropped; the other
// rows close up, and the dropped rows go from the data's end.
void FormEditModel::deleteWholeRows()
{
    const int nTop = BlockTop(), nBottom = BlockBottom();
    const int nCols = m_layout.m_nCols;
    // The row the next kept row is written to. It never passes r, so a row is read before another
    // is written over it. With 6 rows, block 1 to 3 and a locked cell in row 2, rows 1 and 3 are
    // dropped and rows 2, 4 and 5 land in 1, 2 and 3.
    int nDest = nTop;
    int nDropped = 0;
    markPlainWrite();
    for (int r = nTop; r < m_layout.m_nRows; ++r) {
        const bool bInBlock = r <= nBottom;
        bool bAllEditable = bInBlock;
        for (int c = 0; c < nCols && bAllEditable; ++c)
            bAllEditable = m_host.CanEditCell(r, c, FormRegion::Text);
        if (bAllEditable) {
            for (int c = 0; c < nCols; ++c)
                m_host.SetCell(r, c, FormRegion::Text, QString());
            ++nDropped;
            continue;
        }
        // A row that keeps its place is written only where it is emptied: its
        // shown text is rounded to the column's decimals, its value may not be.
        for (int c = 0; c < nCols; ++c) {
            const bool bEmpty = bInBlock && m_host.CanEditCell(r, c, FormRegion::Text);
            if (nDest == r && !bEmpty)
                continue;
            const QString strText = bEmpty ? QString() : CellText(r, c, FormRegion::Text);
            m_host.SetCell(nDest, c, FormRegion::Text, strText);
            m_host.OnCellChanged(strText, nDest, c, FormRegion::Text);
        }
        ++nDest;
    }
    // One row has to stay: if all of 3 rows are dropped, 2 are removed and row 0, emptied above,
    // remains.
    const int nRemove = std::min(nDropped, m_layout.m_nRows - 1);
    if (nRemove > 0)
        m_layout.m_nRows = m_host.AppendRows(-nRemove);
    ForgetUndo();
    // The first row after the block, at its new place: block 1 to 3 with 2 rows dropped gives 3 +
    // 1 - 2 = 2, where old row 4 now stands. SetCurrentCell would compare the old edited cell,
    // which may now hold another row's text, with the text on entering.
    m_cur = {std::min(nBottom + 1 - nDropped, m_layout.m_nRows - 1), 0, 0, FormRegion::Text};
    ResetEditState();
}

void FormEditModel::ForgetUndo()
{
    m_undoList.clear();
    m_redoList.clear();
    recordsDropped();
}

void FormEditModel::SetModified(bool bModified)
{
    m_bModified = bModified;
    m_nCleanDepth = bModified ? -1 : m_undoList.size();
}

void FormEditModel::markUnrecorded()
{
    m_bModified = true;
    m_nCleanDepth = -1;
}

void FormEditModel::recordsDropped()
{
    // In an unmodified form the shortened stack stands for the saved state. In a modified one the
    // old depth no longer counts the same records, and -1 keeps a chance match of lengths from
    // passing as saved.
    m_nCleanDepth = m_bModified ? -1 : m_undoList.size();
    m_nEnterDepth = std::min(m_nEnterDepth, m_undoList.size());
}

void FormEditModel::CellsChanged(const FormChange& change)
{
    if (!Recording()) {
        const auto covered = [&change](const CFormUndoItem& item) {
            return change.Covers(item.m_nRow, item.m_nCol, item.m_strRegion);
        };
        // Added rather than joined with a logical or, so that the redo stack is filtered even when
        // the undo stack has already lost records.
        if (m_undoList.removeIf(covered) + m_redoList.removeIf(covered) > 0)
            recordsDropped();
    }
    for (FormCellPos* p : {&m_cur, &m_anchor})
        if (change.Covers(p->nRow, p->nCol, p->strRegion))
            p->nPos = GbkSnapForward(CellText(p->nRow, p->nCol, p->strRegion), p->nPos);
}

void FormEditModel::PushUndo(const CFormUndoItem& item)
{
    // Compares the record with the cell as it stands now, so callers push after their write; an
    // edit that changed nothing files no record and keeps the redo stack.
    if (CurrentRecord() == item)
        return;
    // The same state is already on top, so the stack does not grow and its length cannot count
    // this edit.
    if (!m_undoList.isEmpty() && m_undoList.last() == item) {
        markUnrecorded();
        return;
    }
    // Saved at depth 3 and undone to 1, a new edit discards the way back to the save. Without the
    // reset, a second new edit would reach depth 3 again and pass as unmodified.
    if (m_nCleanDepth > m_undoList.size()) // the save lay among the redo records
        m_nCleanDepth = -1;
    m_undoList.append(item);
    m_redoList.clear();
    m_bModified = m_nCleanDepth != m_undoList.size();
}

void FormEditModel::CancelCellEdit()
{
    const Operation operation(*this);
    // Only records of the edited cell above the depth at entry are undone, so edits from an
    // earlier visit stay. Each Undo takes one record off the stack, which ends the loop.
    while (m_bEditable && m_undoList.size() > m_nEnterDepth && m_undoList.last().m_nRow == m_edit.nRow &&
           m_undoList.last().m_nCol == m_edit.nCol && m_undoList.last().m_strRegion == m_edit.strRegion)
        Undo(true);
}

bool FormEditModel::cellExists(int nRow, int nCol, const QString& strRegion) const
{
    if (strRegion == FormRegion::Text)
        return nRow >= 0 && nRow < m_layout.m_nRows && nCol >= 0 && nCol < m_layout.m_nCols;
    if (strRegion != FormRegion::Head && strRegion != FormRegion::Foot)
        return false;
    return nCol >= 0 && nCol < m_layout.GetCellCount(nRow, strRegion);
}

void FormEditModel::Undo(bool bUndo)
{
    QList<CFormUndoItem>& from = bUndo ? m_undoList : m_redoList;
    QList<CFormUndoItem>& to = bUndo ? m_redoList : m_undoList;
    if (from.isEmpty())
        return;
    const Operation operation(*this);
    const CFormUndoItem item = from.takeLast();
    // A record whose cell no longer exists, or whose state already stands, is dropped without a
    // write, and recordsDropped fits the two depths to the shorter stack.
    if (!cellExists(item.m_nRow, item.m_nCol, item.m_strRegion)) {
        recordsDropped();
        return;
    }
    const FormCellPos cell{item.m_nRow, item.m_nCol, 0, item.m_strRegion};
    CFormUndoItem now;
    // Taken before the write, as the record for the opposite direction. The caret is known only
    // for the current cell; another cell gets 0.
    now.Set(cell.SameCell(m_cur) ? m_cur.nPos : 0, item.m_nRow, item.m_nCol, item.m_strRegion,
            CellText(item.m_nRow, item.m_nCol, item.m_strRegion));
    if (now == item) {
        recordsDropped();
        return;
    }
    to.append(now);
    m_host.SetCell(item.m_nRow, item.m_nCol, item.m_strRegion, item.m_strText);
    SetCurrentCell(item.m_nRow, item.m_nCol, item.m_nPos, item.m_strRegion);
    m_bModified = m_nCleanDepth != m_undoList.size();
    // Entered at depth 3, undone to 2 and typed in once, the cell is at depth 3 again; with the
    // old mark CancelCellEdit would find nothing to undo.
    m_nEnterDepth = std::min(m_nEnterDepth, m_undoList.size());
}

bool FormEditModel::AppendRowIfNeeded(int nRow)
{
    if (!m_bEditable || !m_host.CanAddRows())
        return false;
    const int nTestRow = nRow < 0 ? m_cur.nRow : nRow;
    bool bData = false;
    for (int c = 0; c < m_layout.m_nCols && !bData; ++c) {
        QString strText, strType;
        int nParam1 = 0, nParam2 = 0;
        m_host.GetCell(nTestRow, c, FormRegion::Text, strText, strType, nParam1, nParam2, false);
        if (strType.contains(QStringLiteral("NUMBER"))) {
            bool bOk = false;
            const double d = strText.toDouble(&bOk);
            // A number counts as data only when it parses and is not practically zero, so a cell
            // showing 0.00 does not make the row filled.
            bData = bOk && std::fabs(d) > 1e-7;
        } else if (strType.contains(QStringLiteral("STRING"))) { // CLASSNOSTRING and every STRING type
            bData = !strText.isEmpty();
        }
    }
    if (!bData)
        return false;
    const Operation operation(*this);
    m_layout.m_nRows = m_host.AppendRows(1);
    return true;
}

bool FormEditModel::checkInvariants() const
{
#ifdef NDEBUG
    return true;
#else
    for (const FormCellPos* p : {&m_cur, &m_anchor}) {
        // A body without columns has no cell to stand in, so the position is accepted there.
        if (!cellExists(p->nRow, p->nCol, p->strRegion) &&
            !(p->strRegion == FormRegion::Text && m_layout.m_nCols == 0))
            return false;
        const QString strText = CellText(p->nRow, p->nCol, p->strRegion);
        if (p == &m_cur && (!IsGbkBoundary(strText, p->nPos) || p->nPos > GbkLength(strText)))
            return false;
    }
    return m_layout.m_nRows >= 1;
#endif
}

bool FormEditModel::CurrentEditable() const
{
    return m_bEditable && m_host.CanEditCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion);
}
