/*
 * Answers the item references of salary formulas from one row's values and the column totals. The
 * numbers lie in one flat array of slots, while the cells beside it say whether an item is text
 * and whether its value is usable. SetItemCount sizes both and must come before any value is set.
 * Nested evaluators read the outermost one's values through values(). For the cumulative functions
 * a second evaluator is filled with the year's sums, or with one month after another, and the
 * expressions run there.
 */
#include "payroll/GzItemEvaluator.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "formula/FormulaArgs.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaValue.h"
#include "formula/QkVar.h"
#include "payroll/GzYearToDate.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
// Marks a slot that has no number to give: a text item, an unreadable number or a total left out.
// It must be tested with isnan, since NaN equals nothing, not even itself.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
}

CGzItemEvaluator::CGzItemEvaluator() = default;

// Clears all values and totals too. Three items make 8 slots: 0 and 1 belong to no item, 2 to 7 to
// items 1 to 3. The assignment may move the array, so the pointer is taken anew, and a nested
// evaluator that copied the old pointer must not be used afterwards.
void CGzItemEvaluator::SetItemCount(int nHighest)
{
    m_cells = QList<Value>(nHighest);
    m_slotNumbers.assign(2 * size_t(nHighest + 1), 0.0);
    m_slotNumbers[0] = m_slotNumbers[1] = kNoNumber;
    m_pSlotNumbers = m_slotNumbers.data();
    m_nSlotNumbers = int(m_slotNumbers.size());
}

// An unreadable number is not refused here: the cell is marked invalid, and only a formula that
// uses it fails. "1,234.50" is stored as 1234.5.
void CGzItemEvaluator::SetCell(int nItem, const QString& strText, bool bText)
{
    Q_ASSERT(nItem >= 1 && nItem <= m_cells.size());
    Value& value = m_cells[nItem - 1];
    value.bText = bText;
    if (bText) {
        value.bValid = true;
        value.strText = strText;
        m_slotNumbers[2 * size_t(nItem)] = kNoNumber;
        return;
    }
    const QString number = RemoveChars(strText, QStringLiteral(","));
    value.bValid = IsNumberText(number, -1, -1);
    m_slotNumbers[2 * size_t(nItem)] = value.bValid ? CanonicalNumber(StrToDouble(number)) : kNoNumber;
}

// A text left from an earlier SetCell stays in the cell but is not read, since bText is now false.
void CGzItemEvaluator::SetNumber(int nItem, double dValue)
{
    Q_ASSERT(nItem >= 1 && nItem <= m_cells.size());
    Value& value = m_cells[nItem - 1];
    value.bText = false;
    value.bValid = true;
    m_slotNumbers[2 * size_t(nItem)] = CanonicalNumber(dValue);
}

void CGzItemEvaluator::SetTotal(int nItem, double dTotal)
{
    Q_ASSERT(nItem >= 1 && nItem <= m_cells.size());
    m_slotNumbers[2 * size_t(nItem) + 1] = CanonicalNumber(dTotal);
}

// SetItemCount sets the totals back to 0, so this has to be called again after each resizing.
// m_bYear, once set, stays set.
void CGzItemEvaluator::LeaveOutTotals()
{
    m_bYear = true;
    for (size_t n = 1; 2 * n + 1 < m_slotNumbers.size(); ++n)
        m_slotNumbers[2 * n + 1] = kNoNumber;
}

void CGzItemEvaluator::SetTable(const QString& strMonth, const QString& strYear, const QString& strFile)
{
    m_strMonth = strMonth;
    m_strYear = strYear;
    m_strFile = strFile;
}

// Runs for every reference the formulas make by name: no text is made.
int CGzItemEvaluator::itemNumber(const QString& strName, QChar kind)
{
    const qsizetype nSize = strName.size();
    // At most four digits, so n cannot overflow. A leading zero is refused: "#c07" is no reference
    // until RewriteReferences has made it "#c7".
    if (nSize < 3 || nSize > 6 || strName.at(0) != u'#' || strName.at(1) != kind || strName.at(2) == u'0')
        return 0;
    int n = 0;
    for (qsizetype i = 2; i < nSize; ++i) {
        const char16_t c = strName.at(i).unicode();
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c - u'0');
    }
    return n;
}

int CGzItemEvaluator::itemOf(const QString& strName, QChar kind) const
{
    const int n = itemNumber(strName, kind);
    return n <= values().m_cells.size() ? n : 0;
}

// Values come from the outermost evaluator, but an error is set in this one, which is running the
// formula. A reference above the last item is not answered here and goes on to the base class.
bool CGzItemEvaluator::GetVariableValue(const QString& strName, CFormulaValue& value)
{
    const CGzItemEvaluator& context = values();
    if (const int nItem = itemOf(strName, u'c')) {
        const Value& cell = context.m_cells[nItem - 1];
        if (!cell.bValid) {
            m_nError = -14;
            return false;
        }
        // The setters have already made the number canonical, so it is taken over as it is.
        value = cell.bText ? CFormulaValue(cell.strText, CFormulaValue::String)
                           : CFormulaValue::FromCanonical(context.m_slotNumbers[2 * size_t(nItem)]);
        return true;
    }
    if (const int nItem = itemOf(strName, u's')) {
        if (context.m_bYear)
            return failYearVariable();
        value = CFormulaValue::FromCanonical(context.m_slotNumbers[2 * size_t(nItem) + 1]);
        return true;
    }
    return CCaculateChild::GetVariableValue(strName, value);
}

// "#c<n>" is slot 2n, "#s<n>" 2n + 1.
int CGzItemEvaluator::VariableSlot(const QString& strName) const
{
    if (const int n = itemNumber(strName, u'c'))
        return 2 * n;
    if (const int n = itemNumber(strName, u's'))
        return 2 * n + 1;
    return -1;
}

bool CGzItemEvaluator::GetVariable(const QString& strName, QString& strValue, int& nType)
{
    CFormulaValue value;
    const CGzItemEvaluator& context = values();
    // Item references go through GetVariableValue, so both ways of asking give the same value and
    // the same errors.
    if (itemOf(strName, u'c') || itemOf(strName, u's')) {
        if (!GetVariableValue(strName, value))
            return false;
        nType = value.Type();
        strValue = value.TakeText();
        return true;
    }
    if (context.m_bYear && strName == QLatin1String("#dw"))
        return failYearVariable();
    const std::pair<const char*, const QString*> texts[] = {{"#dw", &context.m_strDept},
                                                            {"#y", &context.m_strMonth},
                                                            {"#n", &context.m_strYear},
                                                            {"#z", &context.m_strFile}};
    for (const auto& [name, pText] : texts)
        if (strName == QLatin1String(name)) {
            strValue = *pText;
            nType = CQkVar::TYPE_STRING;
            return true;
        }
    return CCaculateChild::GetVariable(strName, strValue, nType);
}

// pNested must come from CreateNested, or the cast is invalid. values() already yields the
// outermost evaluator, so nesting of any depth points straight to it and no chain arises.
void CGzItemEvaluator::CopyContextTo(CCaculate* pNested)
{
    CCaculateChild::CopyContextTo(pNested);
    auto* pItems = static_cast<CGzItemEvaluator*>(pNested);
    pItems->m_pOuter = &values();
    pItems->m_pSlotNumbers = m_pSlotNumbers;
    pItems->m_nSlotNumbers = m_nSlotNumbers;
}

// Month by month the year knows no column totals and no department, so
// "#s" and "#dw" fail there rather than read as 0 and "". It takes the
// table's variables, file and rates; its own gs and lj fail, having no row.
CGzItemEvaluator& CGzItemEvaluator::yearEvaluator()
{
    const CGzItemEvaluator& context = values();
    if (!m_pYearEval) {
        m_pYearEval = std::make_unique<CGzItemEvaluator>();
        m_pYearEval->LeaveOutTotals();
    }
    CGzItemEvaluator& year = *m_pYearEval;
    // Resized only when the number of items differs; the callers overwrite every item's value
    // anyway.
    if (year.m_cells.size() != context.m_cells.size()) {
        year.SetItemCount(int(context.m_cells.size()));
        year.LeaveOutTotals();
    }
    // The base class's version on purpose: the override would point the year evaluator at this
    // one's values, and it needs its own.
    CCaculateChild::CopyContextTo(&year);
    // Also puts back the month when an earlier month-by-month run failed halfway.
    year.SetTable(context.m_strMonth, context.m_strYear, context.m_strFile);
    year.m_pYearToDate = context.m_pYearToDate;
    return year;
}

bool CGzItemEvaluator::failYearVariable()
{
    m_nError = -6;
    return false;
}

// yearEvaluator() must have been called before, as m_pYearEval is used unchecked. An error there
// is copied here, where the caller looks for it.
bool CGzItemEvaluator::yearNumber(const QString& strExpr, double& dValue)
{
    dValue = 0;
    if (IsBlankText(strExpr))
        return true;
    CFormulaValue value;
    if (!m_pYearEval->Evaluate(value, strExpr)) {
        CopyErrorFrom(m_pYearEval.get());
        return false;
    }
    if (value.Type() == CFormulaValue::Number)
        dValue = value.NumberValue();
    else if (value.Type() != CFormulaValue::Empty) {
        m_nError = -14;
        return false;
    }
    return true;
}

// The sums are made once and all expressions run on them. With 2200 in the earlier months and 500
// in the row, "#c<n>" reads 2700. When one expression fails, results holds those before it.
bool CGzItemEvaluator::EvaluateYearToDate(const QStringList& exprs, QList<double>& results)
{
    const CGzItemEvaluator& context = values();
    Q_ASSERT(context.m_pYearToDate);
    const CGzYearToDate::Employee& year = context.m_pYearToDate->Find(context.m_strEmployee);
    CGzItemEvaluator& summed = yearEvaluator();
    for (int n = 1; n <= context.m_cells.size(); ++n) {
        const double dRow = context.m_slotNumbers[2 * size_t(n)];
        summed.m_cells[n - 1] = context.m_cells[n - 1];
        // An item without a number stays without one; its copied cell still says whether it is
        // text or invalid.
        summed.m_slotNumbers[2 * size_t(n)] = std::isnan(dRow) ? dRow : CanonicalNumber(dRow + year.Sum(n));
    }
    results.clear();
    for (const QString& expr : exprs) {
        double dValue = 0;
        if (!yearNumber(expr, dValue))
            return false;
        results.append(dValue);
    }
    return true;
}

// Differs from EvaluateYearToDate when the expression is not linear: squaring an item that was 2
// in month 1 and is 3 in the row gives 4 + 9 = 13 here, but 5 * 5 = 25 on the sums. On failure
// dSum holds only part of the sum.
bool CGzItemEvaluator::EvaluateMonthByMonth(const QString& strExpr, double& dSum)
{
    const CGzItemEvaluator& context = values();
    Q_ASSERT(context.m_pYearToDate);
    const CGzYearToDate::Employee& year = context.m_pYearToDate->Find(context.m_strEmployee);
    CGzItemEvaluator& month = yearEvaluator();
    dSum = 0;
    for (int m = 1; m <= context.m_pYearToDate->MonthsBefore(); ++m) {
        if (!year.Employed(m))
            continue;
        // "#y" in the expression then reads the month being computed, "03" for the third.
        month.m_strMonth = GetZeroPaddedText(m, 2);
        // Every item is reset for each month, or one without a stored value would keep the
        // previous month's amount.
        for (int n = 1; n <= context.m_cells.size(); ++n) {
            const bool bText = context.m_cells[n - 1].bText;
            month.m_cells[n - 1] = {bText, true, {}};
            month.m_slotNumbers[2 * size_t(n)] = bText ? kNoNumber : 0.0;
        }
        // Stored values of items beyond this table, or of items that are text here, are passed
        // over; the first check also keeps the index within the array.
        for (const CGzYearToDate::Value& value : year.values)
            if (value.nMonth == m && value.nItem <= context.m_cells.size() &&
                !context.m_cells[value.nItem - 1].bText)
                month.m_slotNumbers[2 * size_t(value.nItem)] = CanonicalNumber(value.dAmount);
        double dValue = 0;
        if (!yearNumber(strExpr, dValue))
            return false;
        dSum += dValue;
    }
    // Last comes the row itself, with the table's month and the values as they stand now, texts
    // and invalid cells included.
    month.m_strMonth = context.m_strMonth;
    for (int n = 1; n <= context.m_cells.size(); ++n) {
        month.m_cells[n - 1] = context.m_cells[n - 1];
        month.m_slotNumbers[2 * size_t(n)] = context.m_slotNumbers[2 * size_t(n)];
    }
    double dValue = 0;
    if (!yearNumber(strExpr, dValue))
        return false;
    dSum += dValue;
    return true;
}

// Must be of this class, since CopyContextTo casts to it. It starts without items and gets its
// values there.
std::unique_ptr<CCaculate> CGzItemEvaluator::CreateNested() const
{
    return std::make_unique<CGzItemEvaluator>();
}

// RewriteReferences tells quoted text by counting quotes, so it runs only after StripComments has
// accepted them. On failure *pnLabel is not set.
bool CGzItemEvaluator::PrepareFormula(QString& strFormula, int* pnLabel)
{
    CCaculate reader;
    if (!reader.StripComments(strFormula))
        return false;
    *pnLabel = reader.TakeLabel(strFormula);
    strFormula = RewriteReferences(strFormula);
    return true;
}

QString CGzItemEvaluator::RewriteReferences(const QString& strFormula)
{
    static const QRegularExpression reference(QStringLiteral("#([cs])(\\d{1,2})(?::(\\d{1,2}))?"));
    QString result;
    // Split at the quotes, the parts with an odd index are the quoted texts: #c01+"#c02" becomes
    // #c1+"#c02".
    const QStringList parts = strFormula.split(u'"');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += u'"';
        if (i % 2 == 1) {
            result += parts[i];
            continue;
        }
        qsizetype nLast = 0;
        auto it = reference.globalMatch(parts[i]);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            result += parts[i].mid(nLast, m.capturedStart() - nLast);
            nLast = m.capturedEnd();
            const QString name = u'#' + m.captured(1);
            const int a = m.captured(2).toInt();
            if (!m.hasCaptured(3)) {
                result += name + QString::number(a);
                continue;
            }
            // #c1:3 becomes (#c1+#c2+#c3), and #c4:4 becomes (#c4). The brackets keep 2*#c1:3
            // multiplying the whole sum, not just its first item.
            const int b = m.captured(3).toInt();
            QString sum = u'(' + name;
            for (int k = a; k < b; ++k)
                sum += QString::number(k) + u'+' + name;
            result += sum + QString::number(b) + u')';
        }
        result += parts[i].mid(nLast);
    }
    return result;
}
