/*
 * Fills an undo record in one call and compares records by every field, so the same text with
 * another caret position is a different record.
 */
#include "forms/FormUndoItem.h"

void CFormUndoItem::Set(int nPos, int nRow, int nCol, const QString& strRegion, const QString& strText)
{
    m_nPos = nPos;
    m_nRow = nRow;
    m_nCol = nCol;
    m_strRegion = strRegion;
    m_strText = strText;
}

bool CFormUndoItem::operator==(const CFormUndoItem& other) const
{
    return m_nPos == other.m_nPos && m_nRow == other.m_nRow && m_nCol == other.m_nCol &&
           m_strRegion == other.m_strRegion && m_strText == other.m_strText;
}
