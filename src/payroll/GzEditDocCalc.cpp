// The salary table's formula items: each item formula rewritten once into the
// evaluator's references, then evaluated row by row.
#include "payroll/GzEditDoc.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzItemEvaluator.h"
#include "platform/Message.h"

#include <utility>

struct CGzEditDoc::ItemFormula
{
    int nLabel = 0;
    int nItem = 0;
    int nCol = 0; // shown position
    QString strText;
};

bool CGzEditDoc::compileFormulas(QList<ItemFormula>& formulas, int* pnHighest)
{
    GzColRecordArray items;
    GzColRecord::LoadFormat(m_strFormat, items, m_pDb);
    *pnHighest = items.isEmpty() ? 0 : items.last().Number();
    for (const GzColRecord& item : std::as_const(items)) {
        const int nCol = FindShownColumn(item.Number());
        if (nCol < 0) {
            ShowMessage(QStringLiteral("当前工资表的栏不完整，不能生成计算栏！"), Msg::IconError);
            return false;
        }
        if (!item.strFormula.isEmpty())
            formulas.append({0, item.Number(), nCol, item.strFormula});
    }
    if (formulas.isEmpty() || m_arrRows.isEmpty())
        return false;
    CCaculate reader;
    for (ItemFormula& f : formulas) {
        if (!reader.StripComments(f.strText)) {
            ShowMessage(QStringLiteral("栏公式：“") + f.strText + QStringLiteral("”出错！"), Msg::Ok);
            return false;
        }
        f.nLabel = reader.TakeLabel(f.strText);
        f.strText = CGzItemEvaluator::RewriteReferences(f.strText);
    }
    CGzItemEvaluator::OrderByLabel(formulas);
    return true;
}

void CGzEditDoc::CalculateColumns()
{
    if (!IsEditingType(m_nFlag))
        return;
    QList<ItemFormula> formulas;
    int nHighest = 0;
    if (!compileFormulas(formulas, &nHighest))
        return;
    GzColRecordArray items;
    GzColRecord::LoadFormat(m_strFormat, items, m_pDb);
    QList<std::pair<int, int>> columns; // item number, shown position
    for (const GzColRecord& item : std::as_const(items))
        columns.append({item.Number(), FindShownColumn(item.Number())});

    CGzItemEvaluator eval;
    eval.SetItemCount(nHighest);
    eval.SetTable(m_strMonth, QString::number(m_nYear), m_pDb ? m_pDb->path() : QString());
    eval.Prepare();
    for (const auto& [nItem, nCol] : columns) {
        double dTotal = 0;
        for (const QStringList& row : std::as_const(m_arrRows))
            dTotal += StrToDouble(RemoveChars(row[nCol], QStringLiteral(",")));
        eval.SetTotal(nItem, dTotal);
    }
    for (QStringList& row : m_arrRows) {
        for (const auto& [nItem, nCol] : columns)
            eval.SetCell(nItem, row[nCol], !isNumberItem(nCol));
        eval.SetRowDepartment(row[m_nShownCols + 1]);
        for (const ItemFormula& f : std::as_const(formulas)) {
            QString strResult;
            int nType = 0;
            if (!eval.Evaluate(strResult, nType, f.strText)) {
                int nCode = 0, nPos = 0;
                QString strText;
                eval.GetError(nCode, strText, nPos);
                ShowMessage(strText, Msg::Ok);
                return;
            }
            const bool bNumber = isNumberItem(f.nCol);
            row[f.nCol] = bNumber ? AmountText(StrToDouble(strResult), m_arrMaxDec[m_arrShownIndex[f.nCol]])
                                  : strResult;
            eval.SetCell(f.nItem, row[f.nCol], !bNumber);
        }
    }
}
