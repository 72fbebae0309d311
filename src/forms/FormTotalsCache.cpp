/*
 * Finds totals rows by their first and last body row; a returned reference stays valid until
 * Clear, as map insertions move nothing.
 */
#include "forms/FormTotalsCache.h"

#include "forms/FormTotals.h"

const QStringList& FormTotalsCache::Row(CQkDoc& doc, int nFirst, int nLast)
{
    const auto key = std::make_pair(nFirst, nLast);
    auto found = m_rows.find(key);
    if (found == m_rows.end()) {
        ++m_nComputed;
        found = m_rows.emplace(key, FormTotals::Row(doc, nFirst, nLast)).first;
    }
    return found->second;
}
