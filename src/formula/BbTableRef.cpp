/*
 * Holds one report's cell texts as a row-major table and sums ranges of it. One loader, shared by
 * all instances, must be installed before a report can be loaded by name; its output is bound the
 * same way as a table given directly. Sums keep each number beside the text it came from, so
 * binding another table needs no reset of the kept numbers.
 */
#include "formula/BbTableRef.h"

#include <QDate>

#include <utility>

namespace {
CBbTableRef::Loader& loader()
{
    static CBbTableRef::Loader s_loader;
    return s_loader;
}
} // namespace

void CBbTableRef::SetLoader(Loader newLoader)
{
    loader() = std::move(newLoader);
}

CBbTableRef::CBbTableRef()
{
    const QDate today = QDate::currentDate();
    m_nYear = today.year();
    m_nMonth = today.month();
    m_nDay = today.day();
}

bool CBbTableRef::LoadReport(const QString& strRef, Database* pYearFile)
{
    int nRows = 0;
    int nCols = 0;
    QStringList cells;
    // The loader is tested before the call, as calling an empty std::function throws.
    if (loader() && loader()(strRef, pYearFile, nRows, nCols, cells) && nRows >= 0 && nCols >= 0) {
        SetTable(strRef, nRows, nCols, cells);
        return true;
    }
    return false;
}

void CBbTableRef::SetTable(const QString& strRef, int nRows, int nCols, const QStringList& cells)
{
    Q_ASSERT(nRows >= 0 && nCols >= 0);
    // Widened before multiplying, so the count of a large table does not overflow int.
    const qsizetype count = qsizetype(nRows) * nCols;
    m_aCell = cells;
    // Resizing a shared list copies it even when the size stays.
    if (m_aCell.size() != count)
        m_aCell.resize(count);
    m_strRef = strRef;
    m_nRows = nRows;
    m_nCols = nCols;
    m_nPos1 = 0;
    m_nPos2 = 0;
    m_bLoaded = true;
}

double CBbTableRef::SumNumbers(int nLeft, int nTop, int nRight, int nBottom,
                               double (*read)(const QString&)) const
{
    Q_ASSERT(nLeft >= 0 && nTop >= 0 && nRight < m_nCols && nBottom < m_nRows);
    std::vector<KeptNumber>& kept = m_numbers.list;
    if (qsizetype(kept.size()) < m_aCell.size())
        kept.resize(m_aCell.size());
    double dSum = 0;
    for (int r = nTop; r <= nBottom; ++r) {
        // With 5 columns, row 2 and columns 1 to 3 give i = 11, 12, 13; end is 14.
        for (qsizetype i = qsizetype(r) * m_nCols + nLeft, end = i + nRight - nLeft + 1; i < end; ++i) {
            const QString& cell = m_aCell[i];
            KeptNumber& k = kept[i];
            // The same data and size is the same text: the kept copy holds
            // the data, so it can neither change in place nor be reused.
            if (k.text.constData() != cell.constData() || k.text.size() != cell.size()) {
                k.text = cell;
                k.value = read(cell);
            }
            dSum += k.value;
        }
    }
    return dSum;
}
