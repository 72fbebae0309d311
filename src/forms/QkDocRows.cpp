// The base document's rows, cells and number scale.
#include "forms/QkDoc.h"

#include "common/QkNumber.h"
#include "common/QkString.h"

#include <QtMath>

// The prefix decides, and an index outside m_arrType reads as an empty type and gives false.
bool CQkDoc::isNumberColumn(int nIndex) const
{
    return m_arrType.value(nIndex).startsWith(QLatin1String("NUMBER"));
}

// The row gets a cell for each shown and extra column, the mark a '0' for shown columns only: 5
// shown and 2 extra give 7 cells and 5 marks.
void CQkDoc::InitEmptyRow(QStringList& row, QString& mark) const
{
    row = QStringList(m_nShownCols + m_nExtraCells, QString());
    mark = QString(m_nShownCols, u'0');
}

void CQkDoc::AppendEmptyRow()
{
    QStringList row;
    QString mark;
    InitEmptyRow(row, mark);
    m_arrRows.append(row);
    m_arrRowMarks.append(mark);
}

// A negative n removes rows from the end. At least one row remains: InsertRows(-5) on 3 rows
// removes all three and appends a blank one.
void CQkDoc::InsertRows(int n)
{
    const Edit edit(*this, FormChange::RowsChanged());
    for (int i = 0; i < n; ++i)
        AppendEmptyRow();
    for (int i = 0; i < -n && !m_arrRows.isEmpty(); ++i) {
        m_arrRows.removeLast();
        m_arrRowMarks.removeLast();
    }
    if (m_arrRows.isEmpty())
        AppendEmptyRow();
}

// Rows and marks keep the same count and move together; positions outside the
// rows are brought inside, so the row count never changes.
void CQkDoc::MoveRows(int nTo, int nAfter, int nCount)
{
    const int nRows = int(m_arrRows.size());
    const int c = qMin(qAbs(nCount), nRows);
    if (c == 0)
        return;
    const Edit edit(*this, FormChange::RowsChanged());
    QStringList emptyRow;
    QString emptyMark;
    InitEmptyRow(emptyRow, emptyMark);
    const auto removeAt = [this](int nPos, int n) {
        m_arrRows.remove(nPos, n);
        m_arrRowMarks.remove(nPos, n);
    };
    const auto insertAt = [&](int nPos, int n) {
        for (int i = 0; i < n; ++i) {
            m_arrRows.insert(nPos, emptyRow);
            m_arrRowMarks.insert(nPos, emptyMark);
        }
    };
    // Removing first leaves nRows - c rows, the last valid insert position. With 10 rows, nTo 2,
    // nAfter 6 and nCount 2, rows 7 and 8 go, two blanks enter at 2, and rows 2 to 6 move to 4 to
    // 8.
    if (nCount > 0) {
        removeAt(qBound(0, nAfter + 1, nRows - c), c);
        insertAt(qBound(0, nTo, nRows - c), c);
    } else {
        // Inserting first makes nRows + c rows, so a removal may start as late as nRows. With nTo
        // 4, nAfter 6 and nCount -2, blanks enter at 7, rows 2 and 3 go, and rows 4 to 6 move to 2
        // to 4.
        insertAt(qBound(0, nAfter + 1, nRows), c);
        removeAt(qBound(0, nTo - c, nRows), c);
    }
}

bool CQkDoc::GetCell(int nRow, int nCol, const QString& strRegion, QString& strText, QString& strType,
                     int& nWidth, int& nDecimals) const
{
    if (strRegion == QLatin1String("TEXT")) {
        // A document may hold its rows' cells otherwise (CellText says how).
        if (nRow < 0 || nRow >= m_arrRows.size() || nCol < 0 || nCol >= m_nShownCols + m_nExtraCells)
            return false;
        strText = CellText(nRow, nCol);
        // A cell without an entry in m_arrShownIndex gets -1, for which the lookups below give an
        // empty type, width 0 and 0 decimals.
        const int nIndex = m_arrShownIndex.value(nCol, -1);
        strType = m_arrType.value(nIndex);
        nWidth = m_arrEditWidth.value(nIndex);
        nDecimals = m_arrMaxDec.value(nIndex);
        return true;
    }
    const bool bHead = strRegion == QLatin1String("HEAD");
    const QList<QList<int>>& cells = bHead ? m_arrHeadCells : m_arrFootCells;
    const QList<QStringList>& texts = bHead ? m_arrHeadTexts : m_arrFootTexts;
    if (nRow < 0 || nRow >= cells.size() || nCol < 0 || nCol >= cells[nRow].size())
        return false;
    strText = texts[nRow][nCol];
    strType = QStringLiteral("STRING");
    nWidth = m_template.m_arrNotes.value(cells[nRow][nCol]).nColPecent / 100;
    nDecimals = 0;
    return true;
}

double CQkDoc::CellNumber(int nRow, int nCol) const
{
    return StrToDouble(CellText(nRow, nCol));
}

bool CQkDoc::SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText)
{
    QList<QStringList>& texts = strRegion == QLatin1String("TEXT")   ? m_arrRows
                                : strRegion == QLatin1String("HEAD") ? m_arrHeadTexts
                                                                     : m_arrFootTexts;
    if (nRow < 0 || nRow >= texts.size() || nCol < 0 || nCol >= texts[nRow].size())
        return false;
    const Edit edit(*this, FormChange::Cell(nRow, nCol, strRegion));
    texts[nRow][nCol] = strText;
    return true;
}

// Only a read-only document is scaled: an editable one saves its cells as
// they stand, so scaling it would change the stored amounts at every open
// and save.
void CQkDoc::ApplyColumnScale()
{
    if (m_arrRows.isEmpty() || !UpdateReadOnly())
        return;
    for (int nCol = 0; nCol < m_nShownCols; ++nCol) {
        const int nIndex = m_arrShownIndex[nCol];
        if (!isNumberColumn(nIndex))
            continue;
        // The cell texts are multiplied in place, so a second call on the same rows scales them
        // again. With scale 3, "1,250" is read as 1250 and becomes 1250000; commas would otherwise
        // get into the parsed text.
        const double dFactor = qPow(10.0, m_arrScale[nIndex]);
        for (QStringList& row : m_arrRows) {
            const double dValue = StrToDouble(RemoveChars(row[nCol], QStringLiteral(","))) * dFactor;
            row[nCol] =
                RemoveChars(FormatNumber(dValue, 0, 0, m_arrMaxDec[nIndex], false), QStringLiteral(","));
        }
    }
}

// Takes the widest text column before the first number, formula or operation column that follows
// one; such columns at the very left are skipped. Text widths 10 and 30, a NUMBER column, then
// text width 50 give column 1. On equal widths the left one stays, and -1 means none was found.
int CQkDoc::GetTotalLabelColumn() const
{
    int nFound = -1, nWidest = 0;
    for (int nCol = 0; nCol < m_nShownCols; ++nCol) {
        const int nIndex = m_arrShownIndex[nCol];
        if (isNumberColumn(nIndex) || m_arrKind[nIndex] == 1 || m_arrKind[nIndex] == 2) {
            if (nFound >= 0)
                break;
            continue;
        }
        if (m_arrShownWidth[nCol] > nWidest) {
            nWidest = m_arrShownWidth[nCol];
            nFound = nCol;
        }
    }
    return nFound;
}
