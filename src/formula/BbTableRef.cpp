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

bool CBbTableRef::LoadReport(const QString& strRef)
{
    int nRows = 0;
    int nCols = 0;
    QStringList cells;
    if (loader() && loader()(strRef, nRows, nCols, cells) && nRows >= 0 && nCols >= 0) {
        SetTable(strRef, nRows, nCols, cells);
        return true;
    }
    return false;
}

void CBbTableRef::SetTable(const QString& strRef, int nRows, int nCols, const QStringList& cells)
{
    Q_ASSERT(nRows >= 0 && nCols >= 0);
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
