#pragma once

#include <QString>

// One undo or redo record of the grid: a cell and its text and caret at the
// moment the record was taken.
class CFormUndoItem
{
public:
    CFormUndoItem() = default;
    CFormUndoItem(const CFormUndoItem&) = default;
    CFormUndoItem& operator=(const CFormUndoItem&) = default;
    virtual ~CFormUndoItem() = default;

    void Set(int nPos, int nRow, int nCol, const QString& strRegion, const QString& strText);
    bool operator==(const CFormUndoItem& other) const;

    int m_nPos = 0; // caret, GBK bytes
    int m_nRow = 0; // line for notes
    int m_nCol = 0; // item for notes
    QString m_strRegion;
    QString m_strText;
};
