#pragma once

#include <QStringList>

#include <map>
#include <utility>

class CQkDoc;

// The totals rows a view shows, kept until its document announces a change:
// a repaint that follows no change (a caret's blink, a scroll) reads them
// again instead of summing every row.
class FormTotalsCache
{
public:
    // FormTotals::Row of body rows nFirst to nLast, computed on first use.
    const QStringList& Row(CQkDoc& doc, int nFirst, int nLast);
    // The document changed: every row is computed again when next used.
    void Clear() { m_rows.clear(); }
    // How many rows were computed so far.
    int Computed() const { return m_nComputed; }

private:
    std::map<std::pair<int, int>, QStringList> m_rows;
    int m_nComputed = 0;
};
