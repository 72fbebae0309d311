#pragma once

#include "platform/WorkbookFormat.h"

#include <QString>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

// One sheet of a workbook being built, held in memory until the workbook is
// saved. Rows and columns count from 0 (row 0 is Excel's row 1, column 0 its
// column A). Contents and formats can be set in any order, as with Excel's
// own ranges: a border drawn after the values keeps them.
class WorkbookSheet
{
public:
    enum class Kind
    {
        Blank,
        Text,
        Number,
        Formula
    };
    struct Cell
    {
        Kind kind = Kind::Blank;
        QString strText; // the text, or the formula with its leading "="
        double dNumber = 0;
        CellFormat format;
    };
    struct Range
    {
        int nRow1, nCol1, nRow2, nCol2; // inclusive corners
    };

    explicit WorkbookSheet(const QString& strName) : m_strName(strName) {}

    const QString& name() const { return m_strName; }

    void setText(int nRow, int nCol, const QString& strText);
    void setNumber(int nRow, int nCol, double dValue);
    // strFormula as Excel shows it, e.g. "=SUM(A3:A9)".
    void setFormula(int nRow, int nCol, const QString& strFormula);

    // The format of one cell, for changing parts of it (creates the cell).
    CellFormat& format(int nRow, int nCol);
    void setFormat(int nRow, int nCol, const CellFormat& format);
    // Applies change to the format of every cell of the rectangle.
    void formatRange(const Range& range, const std::function<void(CellFormat&)>& change);
    // Frames the rectangle: its outer edges with outer, the lines between
    // its cells with inner.
    void frameRange(const Range& range, CellLine outer, CellLine inner);

    // Merges the rectangle into one cell showing the content of its top left
    // cell. A one-cell rectangle is not merged, nor one overlapping a
    // rectangle merged before.
    void merge(const Range& range);
    void setColumnWidth(int nCol, double dChars);
    void setRowHeight(int nRow, double dPoints);

    const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }
    const std::vector<Range>& merges() const { return m_merges; }
    const std::map<int, double>& columnWidths() const { return m_columnWidths; }
    const std::map<int, double>& rowHeights() const { return m_rowHeights; }

private:
    Cell& cell(int nRow, int nCol);

    QString m_strName;
    std::map<std::pair<int, int>, Cell> m_cells; // by (row, column)
    std::vector<Range> m_merges;
    std::set<std::pair<int, int>> m_merged; // the cells of m_merges
    std::map<int, double> m_columnWidths;   // characters
    std::map<int, double> m_rowHeights;     // points
};
