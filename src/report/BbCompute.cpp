/*
 * Prepares a report calculation or audit from the state of an open document. IsEnabled decides
 * whether a run may start, BuildAreas turns the selection into cell areas inside the table, and
 * DescribeAreas words them for the user. PrepareEvaluator gives the formula evaluator the report's
 * reference, size, variables and the plain text of its value layer, which LayerTexts extracts.
 * TestFormula uses the same preparation to try one formula at the current cell. The document is
 * passed as const throughout, so nothing here changes it.
 */
#include "report/BbCalcRun.h"

#include "common/QkString.h"
#include "report/CellLayers.h"
#include "report/QkbbDoc.h"
#include "report/RichText.h"
#include "report/ReportText.h"

namespace {
// Puts the corners in order, then limits them to the table. With 5 columns, left 7 and right 2
// become 2 and 7, then 2 and 4. The table needs at least one row and one column, or the upper
// bound falls below zero.
BbCalcArea cut(BbCalcArea a, const CQkbbData& data)
{
    if (a.left > a.right)
        std::swap(a.left, a.right);
    if (a.top > a.bottom)
        std::swap(a.top, a.bottom);
    a.left = qBound(0, a.left, data.nColNum - 1);
    a.right = qBound(0, a.right, data.nColNum - 1);
    a.top = qBound(0, a.top, data.nRowNum - 1);
    a.bottom = qBound(0, a.bottom, data.nRowNum - 1);
    return a;
}
} // namespace

int BbCompute::ValueLayer(const CQkbbDoc& doc)
{
    return doc.IsChild() ? EDIT_MODE_CHILD_TEXT : EDIT_MODE_MOTHER_TEXT;
}

bool BbCompute::IsEnabled(const CQkbbDoc& doc, bool bAudit)
{
    // Each run is refused in the other one's formula mode: an audit while fetch formulas are
    // edited, a calculation while audit formulas are.
    const int nExcluded = bAudit ? EDIT_MODE_FETCH_FORMULA : EDIT_MODE_AUDIT_FORMULA;
    if (doc.Data().nRowNum <= 0 || doc.Data().nColNum <= 0 || doc.ReadOnly() || doc.EditMode() == nExcluded ||
        !doc.IsChild())
        return false;
    // A report kept in a file needs no more; one kept in the database must already have its report
    // number and child number.
    return !doc.SavesToDatabase() || (doc.ReportNo() > 0 && !doc.SubNo().isEmpty());
}

QString BbCompute::ReferenceText(const CQkbbDoc& doc, const QString& strDataFile)
{
    // Data file Y.dat, report 12 and child 3 give Y.dat\12\3. With an empty child number the text
    // ends in a backslash.
    if (doc.SavesToDatabase())
        return strDataFile + u'\\' + QString::number(doc.ReportNo()) + u'\\' + doc.SubNo();
    return doc.IsChild() ? doc.ChildPath() : doc.FilePath();
}

QList<BbCalcArea> BbCompute::BuildAreas(const CQkbbDoc& doc)
{
    const CQkbbData& data = doc.Data();
    if (data.nSelMode == SEL_TEXT)
        return {cut({data.nCurCol, data.nCurRow, data.nCurCol, data.nCurRow}, data)};
    if (data.nSelMode != SEL_CELLS)
        return {{0, 0, data.nColNum - 1, data.nRowNum - 1}};
    QList<BbCalcArea> areas;
    for (const BbRect& r : data.arrRanges)
        areas.append(cut({r.left, r.top, r.right, r.bottom}, data));
    // The current rectangle follows the stored ranges, so a cell selection gives at least one
    // area. Overlapping areas are not merged.
    const BbRect& s = data.rectSel;
    areas.append(cut({s.left, s.top, s.right, s.bottom}, data));
    return areas;
}

bool BbCompute::PrepareEvaluator(CCaculateChild& eval, const CQkbbDoc& doc, const QString& strRef,
                                 bool bLabelFilter)
{
    const CQkbbData& data = doc.Data();
    eval.m_defaultRef.SetTable(strRef, data.nRowNum, data.nColNum, LayerTexts(doc, ValueLayer(doc)));
    eval.m_varList = data.varList;
    eval.m_bCommentMode = true;
    eval.m_bLabelFilter = bLabelFilter;
    return eval.Prepare();
}

QString BbCompute::DescribeAreas(const QList<BbCalcArea>& areas, const CQkbbDoc& doc)
{
    if (areas.size() > 1)
        return QStringLiteral("多区域：共 %1 个区域").arg(areas.size());
    const BbCalcArea& a = areas.value(0);
    if (a.left == a.right && a.top == a.bottom)
        return QStringLiteral("单元格：") + CellName(a.top, a.left);
    const bool bAll =
        a.left == 0 && a.top == 0 && a.right == doc.Data().nColNum - 1 && a.bottom == doc.Data().nRowNum - 1;
    return (bAll ? QStringLiteral("全部") : QStringLiteral("单区域")) + QStringLiteral("：") +
           CellName(a.top, a.left) + QStringLiteral(" 至 ") + CellName(a.bottom, a.right);
}

// Each cell's part seen in place: one text made per cell.
QStringList BbCompute::LayerTexts(const CQkbbDoc& doc, int nLayer)
{
    const CQkbbData& data = doc.Data();
    const int nCount = qMax(0, data.CellCount());
    QStringList out;
    out.reserve(nCount);
    for (int i = 0; i < nCount; ++i) {
        // The cell needs a named copy because the part is a view into its bytes. An index past the
        // end of arrCellText gives an empty cell, which keeps the list at one text per cell.
        const QByteArray cell = data.arrCellText.value(i);
        const QByteArrayView part = CQkbbData::GetCellPartView(cell, nLayer);
        out.append(part.contains(RICH_TEXT_ESC) ? CellBytesToText(StripRichCodes(part.toByteArray()))
                                                : CellBytesToText(part));
    }
    return out;
}

QList<QByteArray> BbCompute::CellBytes(const QStringList& texts)
{
    QList<QByteArray> out;
    out.reserve(texts.size());
    for (const QString& t : texts)
        out.append(TextToCellBytes(t));
    return out;
}

bool BbCompute::TestFormula(const CQkbbDoc& doc, const QString& strRef, QString strFormula, QString& strShown)
{
    CCaculateChild eval;
    PrepareEvaluator(eval, doc, strRef, false);
    // Position 1 is the column and position 2 the row, both counted from zero; col() and row()
    // answer from them.
    eval.m_defaultRef.m_nPos1 = doc.Data().nCurCol;
    eval.m_defaultRef.m_nPos2 = doc.Data().nCurRow;
    // False means that nothing was evaluated and strShown is unchanged; true covers both a result
    // and an error message.
    if (TrimText(strFormula, 2))
        return false;
    int nType = 0;
    if (eval.Evaluate(strShown, nType, strFormula))
        return true;
    int nCode = 0;
    int nPos = 0;
    eval.GetError(nCode, strShown, nPos);
    if (strShown.isEmpty())
        strShown = QStringLiteral("错误!");
    return true;
}

bool BbCompute::IsFormulaEditEnabled(const CQkbbDoc& doc)
{
    const CQkbbData& data = doc.Data();
    return data.nRowNum > 0 && data.nColNum > 0 && !doc.ReadOnly() && data.nSelMode == SEL_NONE;
}
