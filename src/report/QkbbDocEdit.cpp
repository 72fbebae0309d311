// The report document's edits and their announcement.
#include "report/QkbbDoc.h"

#include "report/ReportSelection.h"

#include <utility>

namespace {
// One change that covers both: the cells of both, or the whole report.
CQkbbChange Merged(const CQkbbChange& a, const CQkbbChange& b)
{
    if (a.kind != b.kind)
        return {CQkbbChange::Layout, {}};
    if (a.kind != CQkbbChange::Cells)
        return a;
    return {CQkbbChange::Cells, CReportSelection::BoundingBox(a.range, b.range)};
}

// Kinds after which a row or column may take no pixel any more.
bool ResizesCells(CQkbbChange::Kind kind)
{
    return kind == CQkbbChange::RowsCols || kind == CQkbbChange::Layout;
}
} // namespace

CQkbbDoc::Edit::Edit(CQkbbDoc& doc, const CQkbbChange& change)
    : m_doc(doc), m_change(change), m_before(doc.m_data)
{
    ++m_doc.m_nEditDepth;
}

CQkbbDoc::Edit::~Edit()
{
    if (m_doc.m_nEditDepth == 1 &&
        ResizesCells(m_doc.m_pending ? Merged(*m_doc.m_pending, m_change).kind : m_change.kind))
        m_doc.m_selection.KeepCurrentCellShown();
    if (m_doc.m_nEditDepth == 1)
        m_doc.m_selection.KeepCaretOnACharacter();
    --m_doc.m_nEditDepth;
    if (m_change.kind != CQkbbChange::Selection || !(CQkbbSelection(m_doc.m_data) == m_before))
        m_doc.Announce(m_change);
    else if (m_doc.m_nEditDepth == 0 && m_doc.m_pending)
        m_doc.Announce(*std::exchange(m_doc.m_pending, std::nullopt));
}

void CQkbbDoc::Announce(const CQkbbChange& change)
{
    const CQkbbChange whole = m_pending ? Merged(*std::exchange(m_pending, std::nullopt), change) : change;
    if (m_nEditDepth > 0) {
        m_pending = whole;
        return;
    }
    Q_ASSERT_X(m_data.checkInvariants().isEmpty(), "CQkbbDoc::Announce",
               qPrintable(m_data.checkInvariants()));
    emit changed(whole);
    modifiedMayHaveChanged();
}
