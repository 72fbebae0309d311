#include "report/BbCalcRun.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"

CBbCalcRun::CBbCalcRun(CQkbbDoc* pDoc, const QString& strRef)
    : m_pDoc(pDoc), m_strRef(strRef), m_areas(BbCompute::BuildAreas(*pDoc))
{
    Q_ASSERT(!m_areas.isEmpty());
    m_nCol = m_areas[0].left;
    m_nRow = m_areas[0].top;
}

bool CBbCalcRun::Bind()
{
    const CQkbbData& data = m_pDoc->m_data;
    m_formulas = BbCompute::LayerTexts(*m_pDoc, EDIT_MODE_FETCH_FORMULA);
    m_eval.m_defaultRef.SetTable(m_strRef, data.nRowNum, data.nColNum,
                                 BbCompute::LayerTexts(*m_pDoc, BbCompute::ValueLayer(*m_pDoc)));
    m_eval.m_varList = data.varList;
    m_eval.m_bCommentMode = true;
    m_eval.m_bLabelFilter = true;
    m_nDone = 0;
    const bool bOk = m_eval.Prepare();
    ShowCell();
    return bOk;
}

int CBbCalcRun::Index() const
{
    return m_nRow * m_pDoc->m_data.nColNum + m_nCol;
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
    m_eval.m_defaultRef.m_nPos1 = m_nCol;
    m_eval.m_defaultRef.m_nPos2 = m_nRow;
    m_strHint.clear();
    m_strResult.clear();
}

void CBbCalcRun::Count(int nLabel)
{
    const int nPass = m_eval.m_nWantedLabel;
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
    if (RemoveChars(formula, kWhiteSpace).isEmpty()) {
        m_strHint = QStringLiteral("无公式!");
        Count(0);
        return true;
    }
    QString result;
    int nType = 0;
    const bool bOk = m_eval.Evaluate(result, nType, formula);
    Count(m_eval.m_nLabel);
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
        const BbPair format = m_pDoc->m_data.arrNumFormat.value(Index());
        result = FormatNumber(StrToDouble(result), 0, format.first, format.second, false).remove(u',');
    }
    m_strResult = result;
    m_eval.m_defaultRef.m_aCell[Index()] = result;
    return true;
}

bool CBbCalcRun::NextCell()
{
    if (m_bFinished)
        return false;
    const BbCalcArea& area = m_areas[m_nArea];
    if (++m_nCol <= area.right)
        return true;
    m_nCol = area.left;
    if (++m_nRow <= area.bottom)
        return true;
    // The pass is over: the area again with the next pass, or the next area.
    const int nLastPass = 99;
    if (m_nDone < area.CellCount() && m_eval.m_nWantedLabel < nLastPass) {
        ++m_eval.m_nWantedLabel;
    } else {
        if (++m_nArea >= m_areas.size()) {
            m_bFinished = true;
            m_nArea = int(m_areas.size()) - 1;
            return false;
        }
        m_eval.m_nWantedLabel = 0;
        m_nDone = 0;
    }
    m_nCol = m_areas[m_nArea].left;
    m_nRow = m_areas[m_nArea].top;
    return true;
}

void CBbCalcRun::Run(bool bPauseOnError)
{
    m_bStarted = true;
    while (!m_bFinished) {
        ShowCell();
        if (!EvaluateCell() && bPauseOnError)
            return;
        NextCell();
    }
}

void CBbCalcRun::Step()
{
    m_bStarted = true;
    if (NextCell()) {
        ShowCell();
        EvaluateCell();
    }
}

bool CBbCalcRun::IsAtStart() const
{
    return !m_bStarted;
}

QString CBbCalcRun::StartCaption() const
{
    if (m_bFinished)
        return QStringLiteral("&S.确认");
    return IsAtStart() ? QStringLiteral("&B.开始") : QStringLiteral("&C.继续");
}

bool CBbCalcRun::Apply()
{
    const CQkbbData before(m_pDoc->m_data);
    const int nLayer = BbCompute::ValueLayer(*m_pDoc);
    m_pDoc->nEditMode = nLayer;
    m_pDoc->SetLayerTexts(BbCompute::CellBytes(Values()), nLayer);
    m_pDoc->SetLayerTexts(BbCompute::CellBytes(m_formulas), EDIT_MODE_FETCH_FORMULA);
    return BbCompute::PushBlockUndo(*m_pDoc, before, UNDO_CALCULATION);
}
