/*
 * Hands the cells of one row to the formula engine as named variables. SetColumns must come first,
 * as it sizes m_cells and declares the matching variables; SetCell then fills positions within
 * that size. GetVariable answers column names from m_cells and leaves other names to the base
 * class. Nested evaluators get a copy of the cells.
 */
#include "forms/ColumnEvaluator.h"

#include "common/QkNumber.h"
#include "common/QkString.h"

void CColumnEvaluator::SetColumns(const QList<bool>& numberColumns)
{
    m_varList.Clear();
    m_cells.clear();
    for (qsizetype i = 0; i < numberColumns.size(); ++i) {
        const bool bNumber = numberColumns[i];
        m_varList.Add(CQkVar(QStringLiteral("#c%1").arg(i + 1), QString(),
                             bNumber ? CQkVar::TYPE_NUMBER : CQkVar::TYPE_STRING, QString()));
        m_cells.append({bNumber, true, QString()});
    }
}

void CColumnEvaluator::SetCell(int nPos, const QString& strText)
{
    Q_ASSERT(nPos >= 1 && nPos <= m_cells.size());
    Cell& cell = m_cells[nPos - 1];
    if (!cell.bNumber) {
        cell.strValue = strText;
        return;
    }
    const QString number = RemoveChars(strText, QStringLiteral(","));
    // Commas are gone by now, so "1,234" is tested as "1234". A bad text is only marked here; the
    // error arises when a formula reads the column.
    cell.bValid = IsNumberText(number, -1, -1);
    cell.strValue = cell.bValid ? DoubleToText(StrToDouble(number)) : QString();
}

int CColumnEvaluator::columnOf(const QString& strName) const
{
    if (!strName.startsWith(QLatin1String("#c")))
        return -1;
    bool bOk = false;
    const int n = strName.mid(2).toInt(&bOk);
    // Rebuilding the name rejects other spellings that toInt accepts: "#c01" gives 1 but is not
    // "#c1".
    return bOk && n >= 1 && n <= m_cells.size() && strName == QStringLiteral("#c%1").arg(n) ? n - 1 : -1;
}

bool CColumnEvaluator::GetVariable(const QString& strName, QString& strValue, int& nType)
{
    const int nCol = columnOf(strName);
    if (nCol < 0)
        return CCaculateChild::GetVariable(strName, strValue, nType);
    const Cell& cell = m_cells[nCol];
    if (!cell.bValid) {
        m_nError = -14;
        return false;
    }
    strValue = cell.strValue;
    nType = cell.bNumber ? CQkVar::TYPE_NUMBER : CQkVar::TYPE_STRING;
    return true;
}

void CColumnEvaluator::CopyContextTo(CCaculate* pNested)
{
    CCaculateChild::CopyContextTo(pNested);
    // The cast is unchecked, so pNested must be a CColumnEvaluator, which is what CreateNested
    // makes.
    static_cast<CColumnEvaluator*>(pNested)->m_cells = m_cells;
}

std::unique_ptr<CCaculate> CColumnEvaluator::CreateNested() const
{
    return std::make_unique<CColumnEvaluator>();
}
