/*
 * Walks the selected areas cell by cell, row by row, and hands each cell to the derived run's
 * VisitCell after ShowCell has pointed the evaluator at it. BindLayer has to come first, since it
 * loads the formulas and prepares the evaluator. Run and Step share one position and both advance
 * through NextCell.
 */
#include "report/BbAreaRun.h"

#include "report/BbCalcRun.h"
#include "report/QkbbDoc.h"

CBbAreaRun::CBbAreaRun(CQkbbDoc* pDoc, const QString& strRef)
    : m_pDoc(pDoc), m_strRef(strRef), m_areas(BbCompute::BuildAreas(*pDoc))
{
    Q_ASSERT(!m_areas.isEmpty());
    m_nCol = m_areas[0].left;
    m_nRow = m_areas[0].top;
}

bool CBbAreaRun::BindLayer(int nFormulaLayer, bool bLabelFilter)
{
    m_formulas = BbCompute::LayerTexts(*m_pDoc, nFormulaLayer);
    const bool bOk = BbCompute::PrepareEvaluator(m_eval, *m_pDoc, m_strRef, bLabelFilter);
    ShowCell();
    return bOk;
}

int CBbAreaRun::Index() const
{
    // Row-major: with 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13.
    return m_nRow * m_pDoc->Data().nColNum + m_nCol;
}

void CBbAreaRun::ShowCell()
{
    m_eval.m_defaultRef.m_nPos1 = m_nCol;
    m_eval.m_defaultRef.m_nPos2 = m_nRow;
}

bool CBbAreaRun::NextCell()
{
    if (m_bFinished)
        return false;
    const BbCalcArea& area = m_areas[m_nArea];
    if (++m_nCol <= area.right)
        return true;
    m_nCol = area.left;
    if (++m_nRow <= area.bottom)
        return true;
    // NextPass is asked first: when it returns true, m_nArea stays and the same area restarts at
    // its top left cell.
    if (!NextPass() && ++m_nArea >= m_areas.size()) {
        // The last cell stays current: nothing names a cell past the areas.
        m_bFinished = true;
        m_nArea = int(m_areas.size()) - 1;
        m_nCol = area.right;
        m_nRow = area.bottom;
        return false;
    }
    m_nCol = m_areas[m_nArea].left;
    m_nRow = m_areas[m_nArea].top;
    return true;
}

void CBbAreaRun::Run(bool bPauseOnError)
{
    m_bStarted = true;
    while (!m_bFinished) {
        ShowCell();
        // Leaves before NextCell, so the next Run visits the failing cell again, while Step goes
        // past it.
        if (!VisitCell() && bPauseOnError)
            return;
        NextCell();
    }
}

void CBbAreaRun::Step()
{
    m_bStarted = true;
    if (NextCell()) {
        ShowCell();
        VisitCell();
    }
}

QString CBbAreaRun::StartCaption() const
{
    if (m_bFinished)
        return QStringLiteral("&S.确认");
    return IsAtStart() ? QStringLiteral("&B.开始") : QStringLiteral("&C.继续");
}
