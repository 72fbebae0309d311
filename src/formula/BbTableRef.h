#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Database;

// One report as formulas see it: the texts of its cells, row by row, and the
// date of the period it is evaluated for. The report module, which knows how
// reports are stored, installs the loader (SetLoader); formulas only read.
class CBbTableRef
{
public:
    // Reads the report named by strRef into rows, columns and row-major cell
    // texts; false when it cannot be read. pYearFile: the year data file the
    // application has open (null when none is), which a reference to a
    // report of that file reads through.
    using Loader = std::function<bool(const QString& strRef, Database* pYearFile, int& nRows, int& nCols,
                                      QStringList& cells)>;
    static void SetLoader(Loader loader);

    // Today's local date, no table.
    CBbTableRef();
    virtual ~CBbTableRef() = default;
    CBbTableRef(const CBbTableRef&) = default;
    CBbTableRef& operator=(const CBbTableRef&) = default;

    // Loads the report named by strRef through the installed loader and takes
    // strRef as its reference text. A failure leaves the reference as it was.
    bool LoadReport(const QString& strRef, Database* pYearFile);
    // Binds the given table, its current cell at A1; cells beyond rows x
    // columns are dropped, missing ones are empty.
    void SetTable(const QString& strRef, int nRows, int nCols, const QStringList& cells);
    // The sum, row by row, of the numbers that read reads from the texts of
    // the cells in columns nLeft..nRight of rows nTop..nBottom, all within the
    // table. A sum over a range reads the same cells for every cell computed:
    // each number is kept with the text it was read from and read again once
    // the cell holds another text.
    double SumNumbers(int nLeft, int nTop, int nRight, int nBottom, double (*read)(const QString&)) const;

    bool m_bLoaded = false;
    int m_nYear = 0; // date context of the period evaluated
    int m_nMonth = 0;
    int m_nDay = 0;
    QString m_strRef;    // the name or path the report was loaded by
    int m_nPos1 = 0;     // the cell being computed: 0-based column, 0 when bound
    int m_nPos2 = 0;     // and 0-based row
    QStringList m_aCell; // m_nRows x m_nCols texts, row-major
    int m_nRows = 0;
    int m_nCols = 0;

private:
    struct KeptNumber
    {
        QString text; // shared with the cell: a change to it detaches
        double value = 0;
    };
    // Not copied with the table: each evaluator keeps its own.
    struct KeptNumbers
    {
        KeptNumbers() = default;
        KeptNumbers(const KeptNumbers&) {}
        KeptNumbers& operator=(const KeptNumbers&) { return *this; }
        std::vector<KeptNumber> list;
    };
    mutable KeptNumbers m_numbers;
};
