#pragma once

#include "report/BbAreaRun.h"

class CQkbbData;

// The rules report calculation and audit share: what they may run on, the
// layer of values, the report's reference text and the areas from the
// selection.
namespace BbCompute {
// The child-table layer for a child table, else the mother-text layer.
int ValueLayer(const CQkbbDoc& doc);
// Command ReportCalc (calculation, bAudit false) or ReportAudit (audit).
bool IsEnabled(const CQkbbDoc& doc, bool bAudit);
// The data file's path, number and child path joined by "\" for a report of
// the data file (pDataFile's path); the .BSJ of a child file or the .QRX.
QString ReferenceText(const CQkbbDoc& doc, const QString& strDataFile);
// The areas of the selection: the whole report, the current cell, or the
// earlier ranges and then the block; each cut to the report.
QList<BbCalcArea> BuildAreas(const CQkbbDoc& doc);
// Binds eval to the value layer, reference text strRef and the report's
// variables, comments allowed, and prepares it; false when it cannot be
// prepared.
bool PrepareEvaluator(CCaculateChild& eval, const CQkbbDoc& doc, const QString& strRef, bool bLabelFilter);
QString DescribeAreas(const QList<BbCalcArea>& areas, const CQkbbDoc& doc);
// Layer nLayer of every cell, row-major, codes removed; and back to cell bytes.
QStringList LayerTexts(const CQkbbDoc& doc, int nLayer);
QList<QByteArray> CellBytes(const QStringList& texts);
// The formula dialog's test: strFormula evaluated against the value layer at
// the current cell, any label accepted. strShown gets the result unformatted,
// the evaluator's message or "错误!"; false (strShown untouched) when the
// formula is empty.
bool TestFormula(const CQkbbDoc& doc, const QString& strRef, QString strFormula, QString& strShown);
// Command EditCellText: the grid has cells, the report may change and no text or
// cells are selected.
bool IsFormulaEditEnabled(const CQkbbDoc& doc);
} // namespace BbCompute

// The report calculation without its dialog: the fetch formulas of the areas
// evaluated into the evaluator's picture of the report, cell by cell and pass
// by pass (a formula labelled "n:" belongs to pass n), and written back on
// Apply. Nothing reaches the document before Apply.
class CBbCalcRun : public CBbAreaRun
{
public:
    CBbCalcRun(CQkbbDoc* pDoc, const QString& strRef);

    // Reads formulas and values and prepares the evaluator; false when the
    // evaluator cannot be prepared.
    bool Bind();
    // Visits the current cell and counts it; false when its formula failed.
    bool EvaluateCell();

    QString CellName() const;
    QString CurrentFormula() const { return m_formulas.value(Index()); }
    void SetCurrentFormula(const QString& strFormula);

    // Writes values into the value layer and formulas into the fetch-formula
    // layer and shows the value layer; when a cell string changed, one undo
    // record takes the whole calculation back and the result is true.
    bool Apply();

    const QStringList& Values() const { return m_eval.m_defaultRef.m_aCell; }

    QString m_strHint;
    QString m_strResult;

private:
    bool VisitCell() override { return EvaluateCell(); }
    void ShowCell() override;
    // Another pass over the area while cells wait for a later label.
    bool NextPass() override;
    void Count(int nLabel);

    int m_nDone = 0;           // cells of the current area done
    qint64 m_nCountedKey = -1; // area, pass and cell counted last
};
