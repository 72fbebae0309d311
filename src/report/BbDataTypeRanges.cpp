// The report functions that read cells: sum, count and get.
#include "report/BbDataType.h"

#include "common/QkField.h"
#include "common/QkString.h"
#include "common/ScanInts.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaArgs.h"
#include "formula/FormulaNumber.h"
#include "report/BbFunctionError.h"
#include "report/BbTableRefOps.h"
#include "report/ReportText.h"

#include <cmath>

namespace {
// Gives the argument as written, not evaluated. A missing optional argument comes back empty, so
// callers treat it the same as a blank one.
QString rawArg(CCaculateChild* pEval, const QString& strArgs, int nIndex)
{
    if (nIndex >= pEval->CountArgs(strArgs))
        return {};
    int nStart = 0;
    int nEnd = 0;
    return pEval->GetArg(strArgs, nIndex, nStart, nEnd);
}

// An item evaluated and trimmed; a blank item is the empty text.
bool evaluateItem(CCaculateChild* pEval, const QString& strItem, QString& strValue)
{
    strValue.clear();
    int nType = 0;
    if (!IsBlankText(strItem) && !pEval->EvaluateSub(strItem, strValue, &nType, false, false))
        return false;
    strValue = TrimChars(strValue, kWhiteSpace);
    return true;
}

// The number at the start of text as "%lf" reads it; 0 when there is none.
// A word such as Nanjing or Info is no number, whatever strtod would make of
// it (nan, inf).
double leadingNumber(const QString& text)
{
    return ReadNumber(text);
}

// The condition's verdict for the visited cell: its leading integer not 0.
bool passes(CCaculateChild* pEval, const QString& strCondition, bool& bPass)
{
    QString value;
    int nType = 0;
    if (!pEval->EvaluateSub(strCondition, value, &nType, false, false))
        return false;
    // Type 4 is a number, as EvalSumCount and GetCell report it. A condition of another type fails
    // the whole call and does not merely leave the cell out.
    if (nType != 4) {
        FailWith(pEval, kTypeMismatch);
        return false;
    }
    // Only the leading integer decides, so a condition value of 0.5 reads as 0 and the cell does
    // not pass.
    int n = 0;
    ScanInts(value, &n, 1);
    bPass = n != 0;
    return true;
}
} // namespace

// Handles one area of one report for EvalSumCount. False means an error ended the walk; an area
// with no cells in the report is no error and returns true with a subtotal of 0.
bool CBbDataType::WalkRange(CCaculateChild* pEval, QPoint first, QPoint last, const QString& strRef,
                            const QString& strCondition, bool bSum, double& dSubtotal)
{
    dSubtotal = 0;
    QString ref = TrimChars(strRef, kWhiteSpace);
    if (ref.isEmpty()) {
        if (!pEval->m_defaultRef.m_bLoaded) {
            FailWith(pEval, CCaculateChild::ERR_NO_DEFAULT);
            return false;
        }
        ref = pEval->m_defaultRef.m_strRef;
    }
    // The text "1" is what bAll tests for, so a blank condition takes every cell without being
    // evaluated. Another constant, such as 2, gives the same total but is evaluated at each cell.
    const QString condition = IsBlankText(strCondition) ? QStringLiteral("1") : strCondition;
    if (!pEval->SelectReport(ref))
        return false;
    const CBbTableRef& table = pEval->m_currentRef;
    const bool bCoded = HasCodedCells(table);
    const bool bAll = condition == u"1";
    // The corners may come in either order and may reach past the report. Columns 5 and -1 in a
    // report of 4 columns become 0 to 3. An area wholly outside ends with left > right or top >
    // bottom.
    const int nLeft = qMax(0, qMin(first.x(), last.x()));
    const int nTop = qMax(0, qMin(first.y(), last.y()));
    const int nRight = qMin(table.m_nCols - 1, qMax(first.x(), last.x()));
    const int nBottom = qMin(table.m_nRows - 1, qMax(first.y(), last.y()));
    // The shortcut needs plain cells, since coded text must go through CleanCodedCellText before
    // its number can be read. It leaves m_nPos1 and m_nPos2 on the last cell, just as the loop
    // below does.
    if (bAll && bSum && !bCoded) {
        if (nLeft > nRight || nTop > nBottom)
            return true;
        dSubtotal = table.SumNumbers(nLeft, nTop, nRight, nBottom, leadingNumber);
        pEval->m_nPos1 = nRight;
        pEval->m_nPos2 = nBottom;
        return true;
    }
    for (int r = nTop; r <= nBottom; ++r) {
        for (int c = nLeft; c <= nRight; ++c) {
            // The position is set before the condition is evaluated, because the verdict is meant
            // for this cell.
            pEval->m_nPos1 = c;
            pEval->m_nPos2 = r;
            bool bPass = true;
            if (!bAll && !passes(pEval, condition, bPass))
                return false;
            if (!bPass)
                continue;
            // The condition may have selected another report in a nested
            // evaluator only; this one's current report is still table.
            if (!bSum) {
                // A count looks at the condition alone, so blank cells count too.
                dSubtotal += 1.0;
                continue;
            }
            // Cells lie row by row: with 4 columns, column 1 of row 2 is index 2 * 4 + 1 = 9.
            const QString& cell = table.m_aCell.at(r * table.m_nCols + c);
            dSubtotal += leadingNumber(bCoded ? CleanCodedCellText(cell) : cell);
        }
    }
    return true;
}

// Applies each area to each report and adds the subtotals, so two reports and three areas make six
// walks. Cells shared by overlapping areas are added once for each area.
int CBbDataType::EvalSumCount(CCaculateChild* pEval, const QString& strArgs, bool bSum, QString& strResult,
                              int& nType)
{
    if (!pEval->CheckArgRange(strArgs, 1, 3))
        return -1;
    const QString areas = rawArg(pEval, strArgs, 0);
    const QString reports = rawArg(pEval, strArgs, 1);
    const QString condition = rawArg(pEval, strArgs, 2);
    const int nAreas = CountFields(areas, u';', u'"');
    const int nReports = CountFields(reports, u';', u'"');
    double dTotal = 0;
    for (int i = 0; i < nReports; ++i) {
        QString ref;
        if (!evaluateItem(pEval, GetField(reports, i, u';', u'"'), ref))
            return -1;
        // The area text is evaluated again for each report, and before WalkRange selects that
        // report. The first failure ends the call with no result set.
        for (int j = 0; j < nAreas; ++j) {
            QString area;
            QPoint first;
            QPoint last;
            double dSub = 0;
            if (!evaluateItem(pEval, GetField(areas, j, u';', u'"'), area) ||
                !pEval->ParseArea(area, first, last) ||
                !WalkRange(pEval, first, last, ref, condition, bSum, dSub))
                return -1;
            dTotal += dSub;
        }
    }
    // A total that has overflowed to infinity cannot be shown with six decimals, so printf's own
    // word for it is used.
    strResult = std::isfinite(dTotal) ? SixDecimalText(dTotal) : QString::asprintf("%lf", dTotal);
    nType = 4;
    return 1;
}

// Reads a single cell, so lists of areas or reports are refused here, where EvalSumCount would
// walk them.
int CBbDataType::GetCell(CCaculateChild* pEval, const QString& strArgs, QString& strResult, int& nType)
{
    if (!pEval->CheckArgRange(strArgs, 1, 2))
        return -1;
    const QString cellArg = rawArg(pEval, strArgs, 0);
    if (CountFields(cellArg, u';', u'"') > 1)
        return FailWith(pEval, CCaculateChild::ERR_AREA);
    QString cellText;
    QPoint first;
    QPoint last;
    if (!evaluateItem(pEval, cellArg, cellText) || !pEval->ParseArea(cellText, first, last))
        return -1;
    if (first != last)
        return FailWith(pEval, CCaculateChild::ERR_AREA);
    const QString reportArg = rawArg(pEval, strArgs, 1);
    if (CountFields(reportArg, u';', u'"') > 1)
        return FailWith(pEval, CCaculateChild::ERR_TWO_FILES);
    // The default report's reference stands unless the second argument holds something to evaluate
    // in its place.
    QString ref = pEval->m_defaultRef.m_strRef;
    int nRefType = 0;
    if (!IsBlankText(reportArg) && !pEval->EvaluateSub(reportArg, ref, &nRefType, false, false))
        return -1;
    if (!pEval->SelectReport(ref))
        return -1;
    const CBbTableRef& table = pEval->m_currentRef;
    // Outside the report: the engine needs a message, and the area one fits.
    if (first.x() >= table.m_nCols || first.y() >= table.m_nRows)
        return FailWith(pEval, CCaculateChild::ERR_AREA);
    // value() yields an empty text if the cell list is shorter than rows times columns, where at()
    // would break.
    const QString text = CleanCellText(table, table.m_aCell.value(first.y() * table.m_nCols + first.x()));
    // The cell's own text decides the result type: 4 with a normalised number, otherwise 5 with
    // the cleaned text.
    if (IsCellNumber(text)) {
        strResult = NumberText(CellNumber(text));
        nType = 4;
    } else {
        strResult = text;
        nType = 5;
    }
    return 1;
}
