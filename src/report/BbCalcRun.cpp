/*
 * Calculates the fetch formulas of the areas in passes, one label value per pass. EvaluateCell
 * puts each result into the evaluator's own copy of the cells, Count tracks how many cells of the
 * area have had their turn, and NextPass repeats the area until all have. Bind must come before
 * the walk; Apply hands values and formulas to the document together.
 */
#include "report/BbCalcRun.h"

#include "formula/FormulaArgs.h"
#include "formula/FormulaNumber.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"

CBbCalcRun::CBbCalcRun(CQkbbDoc* pDoc, const QString& strRef) : CBbAreaRun(pDoc, strRef) {}

bool CBbCalcRun::Bind()
{
    m_nDone = 0;
    return BindLayer(EDIT_MODE_FETCH_FORMULA, true);
}

QString CBbCalcRun::CellName() const
{
    return ::CellName(m_nRow, m_nCol);
}

void CBbCalcRun::SetCurrentFormula(const QString& strFormula)
{
    if (Index() < m_formulas.size())
        m_formulas[Index()] = strFormula;
}

void CBbCalcRun::ShowCell()
{
    CBbAreaRun::ShowCell();
    m_strHint.clear();
    m_strResult.clear();
}

void CBbCalcRun::Count(int nLabel)
{
    const int nPass = m_eval.m_nWantedLabel;
    // Unique per area, pass and cell, because a pass stays below 100: area 1 in pass 3 gives 103
    // before the cell part is added. A failed cell visited again after a pause is therefore not
    // counted twice.
    const qint64 key = (qint64(m_nArea) * 100 + nPass) * (kMaxReportRows * kMaxReportCols) + Index();
    if (nLabel != nPass || key == m_nCountedKey)
        return;
    m_nCountedKey = key;
    ++m_nDone;
}

bool CBbCalcRun::EvaluateCell()
{
    m_eval.m_nLabel = 0;
    m_strResult.clear();
    const QString formula = CurrentFormula();
    if (IsBlankText(formula)) {
        m_strHint = QStringLiteral("无公式!");
        Count(0);
        return true;
    }
    QString result;
    int nType = 0;
    const bool bOk = m_eval.Evaluate(result, nType, formula);
    // Counted before the result is checked, so a failing formula does not keep its area in further
    // passes.
    Count(m_eval.m_nLabel);
    // The formula belongs to another pass: its result or error is dropped here and the visit
    // counts as good.
    if (m_eval.m_nLabel != m_eval.m_nWantedLabel)
        return true;
    if (!bOk) {
        int nCode = 0;
        int nPos = 0;
        m_eval.GetError(nCode, m_strHint, nPos);
        if (m_strHint.isEmpty())
            m_strHint = QStringLiteral("错误!");
        return false;
    }
    m_strHint = QStringLiteral("正确!");
    if (nType == 4) {
        const BbPair format = m_pDoc->Data().arrNumFormat.value(Index());
        result = RoundedText(CellNumber(result), format.first, format.second);
    }
    m_strResult = result;
    // Stored after rounding, so formulas that read this cell later get the rounded value.
    m_eval.SetDefaultCell(Index(), result);
    return true;
}

bool CBbCalcRun::NextPass()
{
    const int nLastPass = 99;
    // With 4 cells, three unlabelled and one labelled "2:", pass 0 counts 3, pass 1 none and pass
    // 2 the last, which ends the area. The limit of 99 ends areas whose cells never all get
    // counted.
    if (m_nDone < m_areas[m_nArea].CellCount() && m_eval.m_nWantedLabel < nLastPass) {
        ++m_eval.m_nWantedLabel;
        return true;
    }
    m_eval.m_nWantedLabel = 0;
    m_nDone = 0;
    return false;
}

bool CBbCalcRun::Apply()
{
    const int nLayer = BbCompute::ValueLayer(*m_pDoc);
    return m_pDoc->ReplaceLayers(nLayer,
                                 {{nLayer, BbCompute::CellBytes(Values())},
                                  {EDIT_MODE_FETCH_FORMULA, BbCompute::CellBytes(m_formulas)}},
                                 UNDO_CALCULATION);
}
