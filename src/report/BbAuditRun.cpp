/*
 * Evaluates audit formulas as numbers and turns the outcomes into verdict rows. The base class
 * walks the cells and reaches AuditCell through VisitCell, PlaceRow collects the rows, and Apply
 * hands the formulas to the document. Bind must run before the walk, as it fills m_formulas.
 */
#include "report/BbAuditRun.h"

#include "common/QkString.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"

#include <cmath>

CBbAuditRun::CBbAuditRun(CQkbbDoc* pDoc, const QString& strRef) : CBbAreaRun(pDoc, strRef) {}

bool CBbAuditRun::Bind()
{
    return BindLayer(EDIT_MODE_AUDIT_FORMULA, false);
}

void CBbAuditRun::PlaceRow(const BbAuditRow& row)
{
    // Overlapping areas can visit B3 twice: the later row then takes the place of the earlier one,
    // and m_nLastRow goes back to it.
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
    const QString formula = m_formulas.value(Index());
    QString copy = formula;
    if (TrimText(copy, 0))
        return true;
    m_eval.m_nLabel = 0;
    double dValue = 0;
    const bool bOk = m_eval.EvaluateNumber(dValue, formula);
    // A formula that leaves a label other than 0 gets no row, even when its evaluation failed.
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
        // Only the whole part decides: 0.9 truncates to 0 and gives "错误!", -1.5 truncates to -1
        // and gives "正确!".
        row.strResult = std::trunc(dValue) != 0 ? QStringLiteral("正确!") : QStringLiteral("错误!");
    }
    PlaceRow(row);
    return bOk;
}

bool CBbAuditRun::IsAtStart() const
{
    return m_nArea == 0 && m_nCol == m_areas[0].left && m_nRow == m_areas[0].top;
}

bool CBbAuditRun::Apply()
{
    return m_pDoc->ReplaceLayers(BbCompute::ValueLayer(*m_pDoc),
                                 {{EDIT_MODE_AUDIT_FORMULA, BbCompute::CellBytes(m_formulas)}}, UNDO_AUDIT);
}
