#pragma once

#include <QString>

// What the grid's edit model asks of the view it edits for: the cells' texts
// and input types, and the hooks the view's subclasses override (Part of the
// view's virtual operations). Row and column are line and item for notes.
class FormCellHost
{
public:
    virtual ~FormCellHost() = default;

    // The text, input type specification and its two limits of a cell;
    // bEntering when the caret is entering it.
    virtual void GetCell(int nRow, int nCol, const QString& strRegion, QString& strText, QString& strType,
                         int& nParam1, int& nParam2, bool bEntering) = 0;
    virtual void SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText) = 0;
    virtual bool CanEditCell(int nRow, int nCol, const QString& strRegion) = 0;
    virtual void OnCellChanged(const QString& strText, int nRow, int nCol, const QString& strRegion) = 0;
    // nCount > 0 appends empty rows to the data, < 0 removes them from its
    // end; the rows the data holds after, which the layout takes.
    virtual int AppendRows(int nCount) = 0;
    // Moves the nCount rows that follow nLastRow to position nRow.
    virtual void MoveRows(int nRow, int nLastRow, int nCount) = 0;
    virtual void OnEnterCell(int nRow, int nCol, const QString& strRegion) = 0;
    virtual void OnLeaveCell(int nRow, int nCol, const QString& strRegion) = 0;
    virtual bool CanAddRows() = 0;
    // Bracket one operation of the model (a keystroke, a paste, a fill, an
    // import, a replace, an undo), never nested: the writes in between are
    // one change of the data. bModified: the grid stands edited since the
    // save after it (false once its edits are undone back to the save).
    virtual void BeginOperation() {}
    virtual void EndOperation(bool /*bModified*/) {}
};
