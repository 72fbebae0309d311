// The grid's clipboard texts and the calculator's starting expression.
#include "forms/FormEditModel.h"

#include "common/QkField.h"
#include "common/QkInputType.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "forms/FormCellHost.h"
#include "forms/GbkCaret.h"

#include <QStringList>

#include <algorithm>

bool FormEditModel::CopyText(QString& strText) const
{
    if (!CanCopy())
        return false;
    if (!SelectionIsBlock()) {
        // The anchor may lie after the caret when the selection was made backwards, so the two are
        // put in order.
        strText =
            GbkMid(CurrentText(), std::min(m_anchor.nPos, m_cur.nPos), std::max(m_anchor.nPos, m_cur.nPos));
        return true;
    }
    strText.clear();
    for (int r = BlockTop(); r <= BlockBottom(); ++r)
        for (int c = BlockLeft(); c <= BlockRight(); ++c) {
            strText += CellText(r, c, m_cur.strRegion);
            // Cells are parted by tabs and each row ends in a line break, the last one too: a 2 by
            // 2 block gives a, tab, b, break, c, tab, d, break.
            strText += c == BlockRight() ? u'\n' : u'\t';
        }
    return true;
}

// Replaces a body cell by a pasted value when the cell may be edited and its
// input type takes the value as a whole text.
void FormEditModel::writeCell(int nRow, int nCol, const QString& strValue)
{
    // A cell that may not be edited, or whose type refuses the value, is skipped silently, so the
    // loops of a paste or fill carry on with the next one.
    if (!m_host.CanEditCell(nRow, nCol, FormRegion::Text))
        return;
    QString strText, strType;
    int nParam1 = 0, nParam2 = 0;
    m_host.GetCell(nRow, nCol, FormRegion::Text, strText, strType, nParam1, nParam2, false);
    // Validated as if inserted at position 0 of an empty text, because the value replaces the old
    // content.
    if (!ValidateInputText(strValue, QString(), 0, strType, nParam1, nParam2))
        return;
    markPlainWrite();
    m_host.SetCell(nRow, nCol, FormRegion::Text, strValue);
    m_host.OnCellChanged(strValue, nRow, nCol, FormRegion::Text);
}

void FormEditModel::Paste(const QString& strText)
{
    if (!m_bEditable || SelectionIsBlock() || !SelectionInOneRegion())
        return;
    const Operation operation(*this);
    // A range within one cell is replaced, so its text goes before the insertion.
    if (SelectionIsRange())
        DeleteSelection();
    int nRows = 0, nCols = 0;
    GetTableTextSize(strText, nRows, nCols);
    // A single value goes in at the caret like typed text and keeps the rest of the cell, whereas
    // larger texts overwrite cells or add rows.
    if (nRows == 1 && nCols == 1) {
        insertAtCaret(GetTableTextCell(strText, 0, 0), false);
        return;
    }
    if (m_cur.strRegion != FormRegion::Text)
        return;
    // In a grid of 8 columns, a text 8 wide pasted at column 0 becomes new rows; one 3 wide, or
    // any pasted from column 2, overwrites existing cells.
    if (m_cur.nCol != 0 || nCols < m_layout.m_nCols)
        pasteBlock(strText, nRows, nCols);
    else
        pasteRows(strText, nRows, nCols);
}

void FormEditModel::pasteBlock(const QString& strText, int nRows, int nCols)
{
    const QList<QStringList> cells = GetTableTextCells(strText);
    // What reaches past the last row or column is dropped, and a short line of the text supplies
    // empty values.
    for (int i = 0; i < nRows && m_cur.nRow + i < m_layout.m_nRows; ++i)
        for (int j = 0; j < nCols && m_cur.nCol + j < m_layout.m_nCols; ++j)
            writeCell(m_cur.nRow + i, m_cur.nCol + j, cells.value(i).value(j));
    m_cur.nPos = 0;
    m_anchor = m_cur;
    markUnrecorded();
}

// Whole rows from column 0 go into as many new rows before the current one.
void FormEditModel::pasteRows(const QString& strText, int nRows, int nCols)
{
    if (!m_host.CanAddRows())
        return;
    const int nOldRows = m_layout.m_nRows;
    const int nAt = m_cur.nRow;
    // The rows are appended first and then moved before the current one, so the cells written
    // below are the new ones.
    m_layout.m_nRows = m_host.AppendRows(nRows);
    m_host.MoveRows(nAt, nOldRows - 1, nRows);
    const QList<QStringList> cells = GetTableTextCells(strText);
    for (int i = 0; i < nRows; ++i)
        for (int j = 0; j < nCols && j < m_layout.m_nCols; ++j)
            writeCell(nAt + i, j, cells.value(i).value(j));
    // The rows from nAt on have changed their numbers, so the earlier undo steps are dropped.
    ForgetUndo();
    m_cur = {std::min(nAt + nRows, m_layout.m_nRows - 1), 0, 0, FormRegion::Text};
    ResetEditState();
    markUnrecorded();
}

bool FormEditModel::CanSendCalculator()
{
    QString strText, strType;
    int nParam1 = 0, nParam2 = 0;
    // The type comes from the cell itself, so a number column that may not be edited still gets no
    // calculator.
    m_host.GetCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion, strText, strType, nParam1, nParam2, false);
    return m_bEditable && m_host.CanEditCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion) &&
           strType.contains(QStringLiteral("NUMBER"));
}

QString FormEditModel::CalculatorPreset()
{
    if (SelectionEmpty())
        return {};
    if (!SelectionIsBlock()) {
        QString strText, strType;
        int nParam1 = 0, nParam2 = 0;
        m_host.GetCell(m_anchor.nRow, m_anchor.nCol, m_anchor.strRegion, strText, strType, nParam1, nParam2,
                       false);
        // The whole text of the cell is used, even when only a part of it is selected.
        return strType.contains(QStringLiteral("NUMBER")) ? strText : QString();
    }
    QStringList numbers;
    for (int r = BlockTop(); r <= BlockBottom(); ++r)
        for (int c = BlockLeft(); c <= BlockRight(); ++c) {
            QString strValue = CellText(r, c, m_cur.strRegion);
            // Grouping commas and blanks would stop the conversion. A block of 1,200 and 30 and a
            // remark gives 1200+30.
            strValue.remove(u',').remove(u' ');
            // A number as a number cell takes it: a remark "+100" is none.
            bool bOk = false;
            strValue.toDouble(&bOk);
            if (bOk && IsNumberText(strValue, -1, -1))
                numbers.append(strValue);
        }
    // A block without numbers gives an empty expression.
    return numbers.join(u'+');
}

// The result is rounded to the decimals the cell takes, so that the cell holds
// what it shows, and refused as typing would be when it still does not fit.
bool FormEditModel::ApplyCalculatorResult(const CFormUndoItem& before, const QString& strResult)
{
    QString strText, strType;
    int nParam1 = 0, nParam2 = 0;
    m_host.GetCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion, strText, strType, nParam1, nParam2, false);
    // With nParam2 at 2, a result of 12.3456 becomes 12.35; a negative nParam2 leaves the result
    // as it came. Commas are removed because the cell takes a plain number.
    const QString strValue =
        nParam2 >= 0 ? FormatNumber(StrToDouble(strResult), 0, 0, nParam2, false).remove(u',') : strResult;
    if (!ValidateInputText(strValue, QString(), 0, strType, nParam1, nParam2))
        return false;
    const Operation operation(*this);
    m_host.SetCell(m_cur.nRow, m_cur.nCol, m_cur.strRegion, strValue);
    m_cur.nPos = 0;
    m_anchor = m_cur;
    // The caller took this state before the change; pushing it only after the write means a
    // refused result adds no undo step.
    PushUndo(before);
    return true;
}
