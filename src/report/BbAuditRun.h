#pragma once

#include "report/BbCalcRun.h"

// One row of the audit's result list.
struct BbAuditRow
{
    QString strCell;    // "B3"
    QString strNote;    // the formula's note in curly braces
    QString strResult;  // "正确!", "错误!" or "公式错误：" and the message
    QString strFormula; // as read, with comments, label and note
};

// The report audit without its dialog: the audit formulas of the areas
// evaluated as numbers against the report's values, one visit per cell, each
// giving at most one row per cell name (a second visit replaces the row in
// place). Nothing reaches the document before Apply.
class CBbAuditRun : public CBbAreaRun
{
public:
    CBbAuditRun(CQkbbDoc* pDoc, const QString& strRef);

    // Reads formulas and values and prepares the evaluator; false when the
    // evaluator cannot be prepared.
    bool Bind();
    // Audits the current cell; false only when its formula failed.
    bool AuditCell();

    const QList<BbAuditRow>& Rows() const { return m_rows; }
    // The row placed last in the run, kept past cells that place none; -1
    // before the first.
    int LastRow() const { return m_nLastRow; }

    // Writes the audit formulas back (codes removed) and shows the value
    // layer; true, with one undo record, when a cell string changed.
    bool Apply();

private:
    bool VisitCell() override { return AuditCell(); }
    // At the first cell of the first area, even after a pause there.
    bool IsAtStart() const override;
    void PlaceRow(const BbAuditRow& row);

    QList<BbAuditRow> m_rows;
    int m_nLastRow = -1;
};
