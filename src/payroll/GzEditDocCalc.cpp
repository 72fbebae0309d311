// The salary table's formula items: each item formula rewritten once into the
// evaluator's references, then evaluated row by row on the cells' amounts.
#include "payroll/GzEditDoc.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaProgram.h"
#include "formula/FormulaValue.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzItemEvaluator.h"
#include "payroll/GzYearToDate.h"
#include "platform/Message.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

struct CGzEditDoc::ItemFormula
{
    int nLabel = 0;
    int nItem = 0;
    int nCol = 0; // shown position
    QString strText;
    CLocalPtr<const CFormulaProgram> pProgram; // strText parsed
    bool bRead = false;                        // a formula reads the item
    int nDecimals = 0;                         // an amount's, rounded to
    QString strName;                           // the item's, for its messages
};

// The format's items with their shown positions and its formulas, rewritten
// and in the order they run.
CGzEditDoc::Compiled CGzEditDoc::compileFormulas(QList<ItemFormula>& formulas,
                                                 QList<std::pair<int, int>>& columns, int* pnHighest)
{
    GzColRecordArray items;
    GzColRecord::LoadFormat(m_strFormat, items, Db());
    *pnHighest = items.isEmpty() ? 0 : items.last().Number();
    m_computedItems.clear();
    for (const GzColRecord& item : std::as_const(items)) {
        const int nCol = FindShownColumn(item.Number());
        if (nCol < 0) {
            ShowMessage(QStringLiteral("当前工资表的栏不完整，不能生成计算栏！"), Msg::IconError);
            return Compiled::Stopped;
        }
        columns.append({item.Number(), nCol});
        if (!item.strFormula.isEmpty())
            formulas.append({0, item.Number(), nCol, item.strFormula, {}, false, 0, item.strName});
    }
    for (const ItemFormula& f : std::as_const(formulas))
        m_computedItems.insert(f.nItem);
    if (formulas.isEmpty() || Rows().isEmpty())
        return Compiled::Nothing;
    for (ItemFormula& f : formulas) {
        if (!CGzItemEvaluator::PrepareFormula(f.strText, &f.nLabel)) {
            ShowMessage(QStringLiteral("栏公式：“") + f.strText + QStringLiteral("”出错！"), Msg::Ok);
            return Compiled::Stopped;
        }
        f.pProgram = CCaculate::Compile(f.strText);
    }
    CGzItemEvaluator::OrderByLabel(formulas);
    return Compiled::Ready;
}

// The items whose value ("#c", kind 'c') or column total ("#s") a formula
// uses: only those are handed to the evaluator or summed.
QSet<int> CGzEditDoc::referencedItems(const QList<ItemFormula>& formulas, QChar kind)
{
    const QRegularExpression reference(u'#' + QString(kind) + QStringLiteral("(\\d+)"));
    QSet<int> items;
    for (const ItemFormula& f : formulas)
        for (auto it = reference.globalMatch(f.strText); it.hasNext();)
            items.insert(it.next().captured(1).toInt());
    return items;
}

// What gs and lj can sum: the items their formulas read, and those
// formulas' own items (gs subtracts what its item withheld before).
QList<int> CGzEditDoc::yearToDateItems(const QList<ItemFormula>& formulas)
{
    static const QRegularExpression cumulative(QStringLiteral("\\b(?:gs|lj)\\s*\\("));
    QList<ItemFormula> summing;
    for (const ItemFormula& f : formulas)
        if (f.strText.contains(cumulative))
            summing.append(f);
    QSet<int> items = referencedItems(summing, u'c');
    for (const ItemFormula& f : std::as_const(summing))
        items.insert(f.nItem);
    return items.values();
}

double CGzEditDoc::columnTotal(int nCol) const
{
    double dTotal = 0;
    for (int r = 0; r < Rows().size(); ++r)
        dTotal += amountIndex(r, nCol) >= 0
                      ? m_aAmounts[size_t(amountIndex(r, nCol))]
                      : StrToDouble(RemoveChars(CellText(r, nCol), QStringLiteral(",")));
    return dTotal;
}

void CGzEditDoc::CalculateOnRequest()
{
    if (!IsEditingType(Flag()))
        return;
    CalculateColumns();
    MarkModified();
}

void CGzEditDoc::CalculateColumns()
{
    if (!IsEditingType(Flag()))
        return;
    QList<ItemFormula> formulas;
    QList<std::pair<int, int>> columns; // item number, shown position
    int nHighest = 0;
    const Compiled compiled = compileFormulas(formulas, columns, &nHighest);
    if (compiled != Compiled::Ready) {
        m_bComputed = compiled == Compiled::Nothing;
        return;
    }

    const auto [nFirstCol, nLastCol] =
        std::minmax_element(formulas.cbegin(), formulas.cend(),
                            [](const ItemFormula& a, const ItemFormula& b) { return a.nCol < b.nCol; });
    const Edit edit(*this, FormChange::BodyCells(0, int(Rows().size()) - 1, nFirstCol->nCol, nLastCol->nCol));
    CGzItemEvaluator eval;
    eval.SetItemCount(nHighest);
    eval.SetTable(m_strMonth, QString::number(m_nYear), Db() ? Db()->path() : QString());
    const QSet<int> totalled = referencedItems(formulas, u's');
    const QSet<int> read = referencedItems(formulas, u'c');
    CGzYearToDate year(Db(), m_strMonth, m_strFormat, yearToDateItems(formulas)); // read when asked
    eval.SetYearToDate(&year);
    eval.Prepare();
    const int nCodeSlot = textSlot(FindShownColumn(KIND_CODE));
    for (ItemFormula& f : formulas) {
        f.bRead = read.contains(f.nItem);
        f.nDecimals = MaxDecimals().value(ShownIndex().value(f.nCol, -1), 0);
    }
    QList<std::pair<int, int>> readColumns;
    for (const auto& [nItem, nCol] : columns) {
        if (totalled.contains(nItem))
            eval.SetTotal(nItem, columnTotal(nCol));
        if (read.contains(nItem))
            readColumns.append({nItem, nCol});
    }
    for (int r = 0; r < Rows().size(); ++r) {
        QStringList& row = MutableRows()[r];
        // The empty row a table shows without employees holds nobody's items.
        const QString strEmployee = nCodeSlot >= 0 ? row[nCodeSlot].trimmed() : QString();
        if (strEmployee.isEmpty())
            continue;
        for (const auto& [nItem, nCol] : std::as_const(readColumns)) {
            if (const qsizetype i = amountIndex(r, nCol); i >= 0)
                eval.SetNumber(nItem, m_aAmounts[size_t(i)]);
            else
                eval.SetCell(nItem, row[textSlot(nCol)], true);
        }
        eval.SetRowDepartment(row[textSlot(ShownCols() + 1)]);
        eval.SetRowEmployee(strEmployee);
        for (const ItemFormula& f : std::as_const(formulas)) {
            CFormulaValue value;
            eval.SetCurrentItem(f.nItem);
            if (!eval.Evaluate(value, f.pProgram)) {
                int nCode = 0, nPos = 0;
                QString strText;
                eval.GetError(nCode, strText, nPos);
                // Which of the format's formulas failed: the evaluator's text
                // quotes only the formula.
                ShowMessage(QStringLiteral("工资项目“%1”的公式：").arg(f.strName) + strText, Msg::Ok);
                return;
            }
            if (const qsizetype i = amountIndex(r, f.nCol); i >= 0) {
                const double dValue =
                    value.Type() == CFormulaValue::Number ? value.NumberValue() : StrToDouble(value.Text());
                setAmount(i, RoundedNumber(dValue, f.nDecimals));
                if (f.bRead)
                    eval.SetNumber(f.nItem, m_aAmounts[size_t(i)]);
            } else {
                QString& text = row[textSlot(f.nCol)];
                text = value.TakeText();
                if (f.bRead)
                    eval.SetCell(f.nItem, text, true);
            }
        }
    }
    m_bComputed = true;
}
