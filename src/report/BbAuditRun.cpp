#include "report/BbAuditRun.h"

#include "common/QkString.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"

#include <cmath>

CBbAuditRun::CBbAuditRun(CQkbbDoc* pDoc, const QString& strRef)
    : m_pDoc(pDoc), m_strRef(strRef), m_areas(BbCompute::BuildAreas(*pDoc))
{
    Q_ASSERT(!m_areas.isEmpty());
    m_nCol = m_areas[0].left;
    m_nRow = m_areas[0].top;
}

bool CBbAuditRun::Bind()
{
    const CQkbbData& data = m_pDoc->m_data;
    m_formulas = BbCompute::LayerTexts(*m_pDoc, EDIT_MODE_AUDIT_FORMULA);
    m_eval.m_defaultRef.SetTable(m_strRef, data.nRowNum, data.nColNum,
                                 BbCompute::LayerTexts(*m_pDoc, BbCompute::ValueLayer(*m_pDoc)));
    m_eval.m_varList = data.varList;
    m_eval.m_bCommentMode = true;
    m_eval.m_bLabelFilter = false;
    const bool bOk = m_eval.Prepare();
    ShowCell();
    return bOk;
}

int CBbAuditRun::Index() const
{
    return m_nRow * m_pDoc->m_data.nColNum + m_nCol;
}

void CBbAuditRun::ShowCell()
{
    m_eval.m_defaultRef.m_nPos1 = m_nCol;
    m_eval.m_defaultRef.m_nPos2 = m_nRow;
}

void CBbAuditRun::PlaceRow(const BbAuditRow& row)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].strCell == row.strCell) {
            m_rows[i] = row;
            m_nLastRow = i;
            return;
        }
    }
    m_rows.append(row);
    m_nLastRow = int(m_rows.size()) - 1;
}

bool CBbAuditRun::AuditCell()
{
    m_nLastRow = -1;
    const QString formula = m_formulas.value(Index());
    QString copy = formula;
    if (TrimText(copy, 0))
        return true;
    m_eval.m_nLabel = 0;
    double dValue = 0;
    const bool bOk = m_eval.EvaluateNumber(dValue, formula);
    if (m_eval.m_nLabel != 0)
        return true;
    BbAuditRow row{::CellName(m_nRow, m_nCol), m_eval.GetNote(), QString(), formula};
    if (!bOk) {
        int nCode = 0;
        int nPos = 0;
        QString strError;
        m_eval.GetError(nCode, strError, nPos);
        row.strResult = QStringLiteral("公式错误：") + strError;
    } else {
        row.strResult = std::trunc(dValue) != 0 ? QStringLiteral("正确!") : QStringLiteral("错误!");
    }
    PlaceRow(row);
    return bOk;
}

bool CBbAuditRun::NextCell()
{
    if (m_bFinished)
        return false;
    const BbCalcArea& area = m_areas[m_nArea];
    if (++m_nCol <= area.right)
        return true;
    m_nCol = area.left;
    if (++m_nRow <= area.bottom)
        return true;
    if (++m_nArea >= m_areas.size()) {
        m_bFinished = true;
        m_nArea = int(m_areas.size()) - 1;
        return false;
    }
    m_nCol = m_areas[m_nArea].left;
    m_nRow = m_areas[m_nArea].top;
    return true;
}

void CBbAuditRun::Run(bool bPauseOnError)
{
    while (!m_bFinished) {
        ShowCell();
        if (!AuditCell() && bPauseOnError)
            return;
        NextCell();
    }
}

void CBbAuditRun::Step()
{
    if (NextCell()) {
        ShowCell();
        AuditCell();
    }
}

QString CBbAuditRun::StartCaption() const
{
    if (m_bFinished)
        return QStringLiteral("&S.确认");
    const bool bAtStart = m_nArea == 0 && m_nCol == m_areas[0].left && m_nRow == m_areas[0].top;
    return bAtStart ? QStringLiteral("&B.开始") : QStringLiteral("&C.继续");
}

bool CBbAuditRun::Apply()
{
    const CQkbbData before(m_pDoc->m_data);
    m_pDoc->nEditMode = BbCompute::ValueLayer(*m_pDoc);
    m_pDoc->SetLayerTexts(BbCompute::CellBytes(m_formulas), EDIT_MODE_AUDIT_FORMULA);
    return BbCompute::PushBlockUndo(*m_pDoc, before, UNDO_AUDIT);
}
