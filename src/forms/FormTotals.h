#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CQkDoc;

// Which body rows the totals rows of a page sum, and how they are labelled.
struct FormTotalsPlan
{
    int nFirstA = 0; // record A: the rows summed into FORMFOOT row 0 (or all rows)
    int nLastA = -1;
    int nFirstB = 0; // record B: the running total, when there are two records
    int nLastB = -1;
    int nRecords = 1;
    // A printed page of a document longer than a page without per-page sums:
    // row 0 holds record A alone and rows 1 to F - 1 record B.
    bool bSplit = false;
};

// One label of the totals rows, drawn over FORMFOOT rows nFirstRow to nLastRow.
struct FormTotalLabel
{
    int nFirstRow = 0;
    int nLastRow = 0;
    QString strText;
    bool operator==(const FormTotalLabel&) const = default;
};

// The rules of the totals rows 合计 and 累计 of a document-bound form view.
namespace FormTotals {

// nRows body rows, nPerPage rows per page, nFootRows FORMFOOT rows, nFirst the
// first body row of the page drawn.
FormTotalsPlan Plan(int nRows, int nPerPage, int nFootRows, int nFirst, bool bPrinting, bool bPageSum);

// The labels: split pages get "合计" (or "累计" with one FORMFOOT row) in row 0
// and "累计" over the rest; otherwise one "合计" over every row. nLabelWidth
// is the label column's display width in characters.
QList<FormTotalLabel> Labels(int nFootRows, int nLabelWidth, bool bSplit);

// The label column: the widest text column (the first on ties) of the run of
// text columns that begins at the first one; -1 when there is none.
int LabelColumn(const CQkDoc& doc);

// True when column nCol's values are summed down into the totals row.
bool IsSummed(const CQkDoc& doc, int nCol);
// True when column nCol shows a value in the totals row (flag 1 or 2).
bool ShowsTotal(const CQkDoc& doc, int nCol);

// The totals row of body rows nFirst to nLast: the sums of the summed
// columns, the computed columns evaluated on them through the document's
// column formulas, every other cell empty.
QStringList Row(CQkDoc& doc, int nFirst, int nLast);

} // namespace FormTotals
