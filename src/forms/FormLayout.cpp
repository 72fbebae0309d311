/*
 * Holds a form's row and line counts, column widths and note items, and checks them on the way in
 * so that readers can index them. The counts come first, because they size the lists that note
 * lines are stored in. Widths are set on their own and may later be matched with those in the page
 * settings.
 */
#include "forms/FormLayout.h"

#include "forms/QkPageSet.h"

#include <algorithm>

// Builds the line lists anew, so note lines must be set after this call. The columns stay as they
// are.
void FormLayout::SetLayoutCounts(int nRows, int nFormHeadRows, int nFormFootRows, int nHeadLines,
                                 int nFootLines)
{
    ClearLayout();
    m_nRows = std::max(1, nRows);
    m_nFormHeadRows = std::max(0, nFormHeadRows);
    m_nFormFootRows = std::max(0, nFormFootRows);
    m_nHeadLines = std::max(0, nHeadLines);
    m_nFootLines = std::max(0, nFootLines);
    m_headLines = QList<QList<FormNoteItem>>(m_nHeadLines);
    m_footLines = QList<QList<FormNoteItem>>(m_nFootLines);
}

void FormLayout::SetColumnWidths(const QList<int>& widths)
{
    if (widths.isEmpty())
        return;
    // Count and list change together, since loops up to m_nCols index m_colWidths.
    m_nCols = int(widths.size());
    m_colWidths = widths;
}

void FormLayout::SetNoteLine(const QString& strRegion, int nLine, const QList<FormNoteItem>& items)
{
    QList<QList<FormNoteItem>>* pLines = nullptr;
    if (strRegion == FormRegion::Head)
        pLines = &m_headLines;
    else if (FormRegion::IsFoot(strRegion))
        pLines = &m_footLines;
    if (!pLines || nLine < 0 || nLine >= pLines->size() || items.isEmpty())
        return;
    (*pLines)[nLine] = items;
}

// Empties the items but keeps the number of lines.
void FormLayout::ClearLayout()
{
    for (auto& line : m_headLines)
        line.clear();
    for (auto& line : m_footLines)
        line.clear();
}

void FormLayout::SetSample()
{
    m_rcScreenMargins = {10, 10, 10, 20};
    m_bFullColumnLines = true;
    // Must precede SetNoteLine, which ignores a line the counts do not provide for.
    SetLayoutCounts(10, 1, 1, 1, 1);
    SetColumnWidths({20, 10, 6, 12, 18});
    SetNoteLine(FormRegion::Head, 0, {{335, 4}, {440, 2}, {520, 2}, {730, 4}, {900, 4}});
    SetNoteLine(FormRegion::Foot, 0, {{200, 4}, {300, 20}});
}

void FormLayout::SyncColumnWidths(CQkPageSet& pageSet)
{
    if (pageSet.m_arrWidths.size() != m_nCols) {
        pageSet.m_arrWidths = m_colWidths;
        return;
    }
    // Page widths of 20, 0 and 6 become 20, 14 and 6 here, while the page settings keep their 0.
    for (int i = 0; i < m_nCols; ++i)
        m_colWidths[i] = pageSet.m_arrWidths[i] <= 0 ? 14 : pageSet.m_arrWidths[i];
}

// The pointer leads into this layout's own list, so it must not be kept across SetLayoutCounts.
// Null means no such line; an empty list is a line without items.
const QList<FormNoteItem>* FormLayout::NoteLine(const QString& strRegion, int nLine) const
{
    const QList<QList<FormNoteItem>>& lines = strRegion == FormRegion::Head ? m_headLines : m_footLines;
    if (strRegion != FormRegion::Head && !FormRegion::IsFoot(strRegion))
        return nullptr;
    return nLine >= 0 && nLine < lines.size() ? &lines[nLine] : nullptr;
}

int FormLayout::GetCellCount(int nLine, const QString& strRegion) const
{
    if (strRegion == FormRegion::Text)
        return m_nCols;
    // "FORMHEAD" and "FORMFOOT" have no note lines and so give 0, although they share the table's
    // columns.
    const QList<FormNoteItem>* pLine = NoteLine(strRegion, nLine);
    return pLine ? int(pLine->size()) : 0;
}

int FormLayout::GetMaxNoteItems(const QString& strRegion) const
{
    const QList<QList<FormNoteItem>>& lines = strRegion == FormRegion::Head ? m_headLines : m_footLines;
    int nMax = 0;
    for (const auto& line : lines)
        nMax = std::max(nMax, int(line.size()));
    return nMax;
}
