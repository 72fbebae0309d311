/*
 * Works out the totals rows of a document-bound form: which body rows go into them, where their
 * labels stand and what text each cell shows. Plan picks the row ranges, Row then adds up such a
 * range, and Labels and LabelColumn place the captions. What counts as a value column is decided
 * in one place, hasValue, so a column that can carry the label never shows a total. Columns are
 * shown positions throughout and are mapped through the document's ShownIndex before its
 * per-column lists are read.
 */
#include "forms/FormTotals.h"

#include "common/QkNumber.h"
#include "forms/ColumnEvaluator.h"
#include "forms/QkDoc.h"

#include <algorithm>

namespace {
bool isNumberType(const CQkDoc& doc, int nCol)
{
    // A position that isn't shown maps to -1, for which QList::value gives an empty type, so the
    // answer is false.
    return doc.Types().value(doc.ShownIndex().value(nCol, -1)).startsWith(QStringLiteral("NUMBER"));
}

int displayWidth(const CQkDoc& doc, int nCol)
{
    const int nIndex = doc.ShownIndex().value(nCol, -1);
    return nIndex < 0 || nIndex >= doc.Template().m_arrColumns.size()
               ? 0
               : doc.Template().m_arrColumns[nIndex].nFact / 100;
}

int columnFlag(const QList<int>& values, const CQkDoc& doc, int nCol)
{
    return values.value(doc.ShownIndex().value(nCol, -1));
}

bool hasValue(const CQkDoc& doc, int nCol)
{
    return isNumberType(doc, nCol) || columnFlag(doc.Kinds(), doc, nCol) != 0;
}
} // namespace

namespace FormTotals {

// On screen the plan covers every row. Printing 25 rows at 10 per page without page sums, the page
// from row 10 with two foot rows gets A = 10 to 19 and B = 0 to 19; with one foot row it gets the
// single record 0 to 19.
FormTotalsPlan Plan(int nRows, int nPerPage, int nFootRows, int nFirst, bool bPrinting, bool bPageSum)
{
    FormTotalsPlan plan;
    plan.nLastA = plan.nLastB = nRows - 1;
    if (!bPrinting)
        return plan;
    plan.nFirstA = nFirst;
    plan.nLastA = plan.nLastB = std::min(nFirst + nPerPage - 1, nRows - 1);
    const bool bLong = !bPageSum && nRows > nPerPage;
    if (bLong && nFootRows == 1)
        plan.nFirstA = 0; // the single totals row becomes a running total
    plan.nRecords = bLong && nFootRows > 1 ? 2 : 1;
    plan.bSplit = bLong;
    return plan;
}

QList<FormTotalLabel> Labels(int nFootRows, int nLabelWidth, bool bSplit)
{
    if (nFootRows <= 0)
        return {};
    // The gap widens with the column: width 10 gives two spaces, width 7 one, and anything
    // narrower none.
    const QString strGap(nLabelWidth >= 7 ? (nLabelWidth - 4) / 3 : 0, QLatin1Char(' '));
    const QString strAccum = QStringLiteral("累") + strGap + QStringLiteral("计");
    if (!bSplit)
        return {{0, nFootRows - 1, QStringLiteral("合") + strGap + QStringLiteral("计")}};
    QList<FormTotalLabel> labels{
        {0, 0, nFootRows == 1 ? strAccum : QStringLiteral("合") + strGap + QStringLiteral("计")}};
    if (nFootRows >= 2)
        labels.append({1, nFootRows - 1, strAccum});
    return labels;
}

int LabelColumn(const CQkDoc& doc)
{
    int nBest = -1;
    for (int c = 0; c < doc.ShownCols(); ++c) {
        if (hasValue(doc, c)) {
            // A value column before the first text column is passed over; one after it ends the
            // run.
            if (nBest >= 0)
                break;
            continue;
        }
        if (nBest < 0 || displayWidth(doc, c) > displayWidth(doc, nBest))
            nBest = c;
    }
    return nBest;
}

bool IsSummed(const CQkDoc& doc, int nCol)
{
    return hasValue(doc, nCol) && columnFlag(doc.TotalFlags(), doc, nCol) == 1;
}

bool ShowsTotal(const CQkDoc& doc, int nCol)
{
    return hasValue(doc, nCol) && columnFlag(doc.TotalFlags(), doc, nCol) != 0;
}

QStringList Row(CQkDoc& doc, int nFirst, int nLast)
{
    QList<double> sums(doc.ShownCols(), 0.0);
    // Which columns are summed is asked once, not for every row.
    QList<int> summed;
    for (int c = 0; c < doc.ShownCols(); ++c)
        if (IsSummed(doc, c))
            summed.append(c);
    for (int r = std::max(0, nFirst); r <= nLast && r < doc.Rows().size(); ++r)
        for (const int c : std::as_const(summed))
            sums[c] += doc.CellNumber(r, c);
    QStringList row;
    QString mark;
    doc.InitEmptyRow(row, mark);
    QStringList sumTexts(doc.ShownCols());
    // The sums go in as plain text without thousands separators before the formulas are evaluated
    // on the row.
    for (int c = 0; c < doc.ShownCols() && c < row.size(); ++c)
        if (IsSummed(doc, c))
            row[c] = sumTexts[c] = FormatNumber(sums[c], 0, 0, 6, false).remove(QLatin1Char(','));
    CColumnEvaluator eval;
    QList<int> positions;
    QStringList formulas;
    // The rows' compile has told of a bad formula; the totals row, drawn with
    // every paint, stays quiet.
    if (doc.CompileColumnFormulas(&eval, positions, formulas, false))
        doc.EvaluateRow(&eval, positions, formulas, &row);
    // Evaluation works on the same row, so the sums are written back to keep summed columns from
    // showing a formula's result.
    for (int c = 0; c < doc.ShownCols() && c < row.size(); ++c)
        if (IsSummed(doc, c))
            row[c] = sumTexts[c];
    return row;
}

} // namespace FormTotals
