// The grid's writes of many cells at once: filling, importing, replacing and
// the blank row.
#include "forms/FormEditModel.h"

#include "common/QkField.h"
#include "forms/FormCellHost.h"
#include "forms/FormSearch.h"

#include <algorithm>

// Shared end of the fills and ReplaceAll: the current cell may now hold a shorter text, so caret
// and anchor go back to its start.
void FormEditModel::bulkWritten()
{
    m_cur.nPos = m_anchor.nPos = 0;
    markUnrecorded();
}

bool FormEditModel::FillSelection(const QString& strText)
{
    if (!m_bEditable || !SelectionInOneRegion())
        return false;
    int nRows = 0, nCols = 0;
    GetTableTextSize(strText, nRows, nCols);
    // Only a single value can fill a selection; a text of several cells belongs to Paste.
    if (nRows != 1 || nCols != 1)
        return false;
    // A value copied elsewhere ends in a line break, which is no part of it.
    const QString strValue = GetTableTextCell(strText, 0, 0);
    // Opened after the refusals, so a refused fill starts no operation.
    const Operation operation(*this);
    if (m_cur.strRegion == FormRegion::Text)
        for (int r = BlockTop(); r <= BlockBottom(); ++r)
            for (int c = BlockLeft(); c <= BlockRight(); ++c)
                writeCell(r, c, strValue);
    bulkWritten();
    return true;
}

bool FormEditModel::FillColumnDown()
{
    if (!m_bEditable || m_cur.strRegion != FormRegion::Text || m_layout.m_nRows < 2)
        return false;
    const Operation operation(*this);
    const int nCol = m_cur.nCol;
    // Taken once before the loop, which also writes the current row.
    const QString strText = CurrentText();
    for (int r = 0; r < m_layout.m_nRows; ++r) {
        // Rows without any text are left alone, so filling does not turn blank rows into data. If
        // only rows 0, 1 and 3 of 5 hold text, only these get the value.
        bool bHasData = false;
        for (int c = 0; c < m_layout.m_nCols && !bHasData; ++c)
            bHasData = !CellText(r, c, FormRegion::Text).isEmpty();
        if (bHasData)
            writeCell(r, nCol, strText);
    }
    bulkWritten();
    return true;
}

bool FormEditModel::InsertBlankRow(bool bAfter)
{
    if (!m_host.CanAddRows() || !m_bEditable || m_cur.strRegion != FormRegion::Text)
        return false;
    const Operation operation(*this);
    const int nOld = m_layout.m_nRows;
    // Rows can only be appended at the end, so the new one is then moved into place. With 5 rows
    // and the current row 2, row 5 moves to 2, or to 3 when inserting after.
    m_layout.m_nRows = m_host.AppendRows(1);
    m_host.MoveRows(m_cur.nRow + (bAfter ? 1 : 0), nOld - 1, 1);
    // Keeps the caret on the new row; when inserting before, its number already is the current
    // one.
    if (bAfter)
        ++m_cur.nRow;
    ForgetUndo();
    ResetEditState();
    markUnrecorded();
    return true;
}

bool FormEditModel::ImportRows(const QList<QStringList>& rows)
{
    if (rows.isEmpty() || !m_host.CanAddRows())
        return false;
    const int n = int(rows.size());
    const int nOld = m_layout.m_nRows;
    // Outside the body the rows go to the end, where position nOld makes the move a matter of
    // keeping them in place.
    const int nCur = m_cur.strRegion == FormRegion::Text ? std::clamp(m_cur.nRow, 0, nOld) : nOld;
    const Operation operation(*this);
    m_layout.m_nRows = m_host.AppendRows(n);
    m_host.MoveRows(nCur, nOld - 1, n);
    // A row shorter than the grid yields empty texts for its missing cells.
    for (int r = nCur; r < nCur + n; ++r)
        for (int c = 0; c < m_layout.m_nCols; ++c)
            writeCell(r, c, rows[r - nCur].value(c));
    ForgetUndo();
    // Three rows imported at 4 into a grid of 10 leave the caret on 7, the row after them;
    // imported at the end, it stops on the last row, 12.
    SetCurrentCell(std::min(nCur + n, m_layout.m_nRows - 1), 0, 0, FormRegion::Text);
    ResetEditState();
    markUnrecorded();
    return true;
}

int FormEditModel::ReplaceAll(const FormSearchRange& range, const QString& strFind, const QString& strWith,
                              bool bWholeCell)
{
    const Operation operation(*this);
    const int nChanged = FormSearch::ReplaceAll(m_host, m_layout, range, strFind, strWith, bWholeCell);
    if (nChanged > 0) {
        // The search writes through the host and bypasses writeCell, which otherwise makes this
        // call for each cell.
        markPlainWrite();
        bulkWritten();
    }
    return nChanged;
}

void FormEditModel::RowsReloaded()
{
    ForgetUndo();
    // The layout must already hold the new row count, as the caret is pulled back to its last row.
    if (m_cur.strRegion == FormRegion::Text)
        m_cur.nRow = std::min(m_cur.nRow, m_layout.m_nRows - 1);
    m_cur.nPos = 0;
    ResetEditState();
}
