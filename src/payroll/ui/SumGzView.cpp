/*
 * Lays out and draws the salary summary. When the name column is not shown, the code column has to
 * name the departments; namingCodeColumn decides this for both the widening and the drawing. The
 * widening follows the base layout, whose widths it starts from.
 */
#include "payroll/ui/SumGzView.h"

#include "forms/FormLayout.h"
#include "payroll/SumGzDoc.h"
#include "platform/Gbk.h"

#include <algorithm>

CSumGzView::CSumGzView(QWidget* pParent) : CForthView(pParent) {}

CSumGzDoc* CSumGzView::SumDoc() const
{
    return qobject_cast<CSumGzDoc*>(Doc());
}

void CSumGzView::InitLayout()
{
    m_layout.m_nFormFootRows = 1;
    CForthView::InitLayout();
    // Starts in the second shown column, or in the first when there is no other.
    if (const CQkDoc* pDoc = Doc())
        m_edit.StartInColumn(pDoc->ShownCols() > 1 ? 1 : 0);
    widenNamingCodeColumn();
}

// The code column that names the departments grows to its widest text, on
// the screen, on paper and in the Excel export.
void CSumGzView::widenNamingCodeColumn()
{
    const int nCol = namingCodeColumn();
    if (nCol < 0 || nCol >= m_layout.m_colWidths.size())
        return;
    // Starting from the laid-out width, the column can only grow: width 8 with texts of 6 and 12
    // becomes 12.
    int nWidth = m_layout.m_colWidths[nCol];
    for (const QStringList& row : Doc()->Rows())
        nWidth = std::max(nWidth, int(GbkLength(row.value(nCol))));
    m_layout.m_colWidths[nCol] = nWidth;
    // The page setup keeps its own list of widths, so its length is tested separately.
    if (nCol < m_pageSet.m_arrWidths.size())
        m_pageSet.m_arrWidths[nCol] = nWidth;
}

int CSumGzView::namingCodeColumn() const
{
    const CQkDoc* pDoc = Doc();
    if (!pDoc || pDoc->FindShownColumn(CSumGzDoc::KIND_NAME) >= 0)
        return -1;
    return pDoc->FindShownColumn(CSumGzDoc::KIND_CODE);
}

void CSumGzView::ResolveNoteText(CQkFormHeadNote& note)
{
    // Year 2024 and month "03" give "2024年03月".
    if (const CSumGzDoc* pDoc = SumDoc(); pDoc && note.sNote == QStringLiteral("工资时间"))
        note.sWords =
            QString::number(pDoc->Year()) + QStringLiteral("年") + pDoc->Month() + QStringLiteral("月");
}

// Code and name read from the left, whatever the column's alignment.
bool CSumGzView::DrawCustomCell(QPainter& painter, bool bPrinting, int nRow, int nCol,
                                const QString& strRegion)
{
    const CQkDoc* pDoc = Doc();
    // Rows past the document's own are left alone, and so is every cell when namingCodeColumn
    // gives -1.
    if (!pDoc || strRegion != FormRegion::Text || nRow >= pDoc->Rows().size() || nCol != namingCodeColumn())
        return false;
    DrawNoteText(painter, bPrinting, nRow, nCol, pDoc->Rows()[nRow].value(nCol), QStringLiteral("LEFT"),
                 strRegion);
    return true;
}
