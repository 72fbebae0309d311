#include "payroll/ui/SumGzView.h"

#include "forms/FormLayout.h"
#include "payroll/SumGzDoc.h"

CSumGzView::CSumGzView(QWidget* pParent) : CForthView(pParent) {}

CSumGzDoc* CSumGzView::SumDoc() const
{
    return qobject_cast<CSumGzDoc*>(Doc());
}

void CSumGzView::InitLayout()
{
    m_layout.m_nFormFootRows = 1;
    CForthView::InitLayout();
    if (const CQkDoc* pDoc = Doc())
        m_edit.m_cur.nCol = pDoc->m_nShownCols > 1 ? 1 : 0;
}

void CSumGzView::ResolveNoteText(CQkFormHeadNote& note)
{
    if (const CSumGzDoc* pDoc = SumDoc(); pDoc && note.sNote == QStringLiteral("工资时间"))
        note.sWords =
            QString::number(pDoc->m_nYear) + QStringLiteral("年") + pDoc->m_strMonth + QStringLiteral("月");
}

// The name rides behind the shown cells only when no name column is shown;
// a shown name column keeps the code in its own column.
bool CSumGzView::DrawCustomCell(QPainter& painter, bool bPrinting, int nRow, int nCol,
                                const QString& strRegion)
{
    const CQkDoc* pDoc = Doc();
    if (!pDoc || strRegion != FormRegion::Text || nRow >= pDoc->m_arrRows.size() ||
        nCol != pDoc->FindShownColumn(CSumGzDoc::KIND_CODE) ||
        pDoc->FindShownColumn(CSumGzDoc::KIND_NAME) >= 0)
        return false;
    DrawNoteText(painter, bPrinting, nRow, nCol, pDoc->m_arrRows[nRow].value(pDoc->m_nShownCols),
                 pDoc->m_arrAlign.value(pDoc->m_arrShownIndex.value(nCol)), strRegion);
    return true;
}
