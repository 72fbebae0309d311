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
class CBbAuditRun
{
public:
    CBbAuditRun(CQkbbDoc* pDoc, const QString& strRef);

    // Reads formulas and values and prepares the evaluator; false when the
    // evaluator cannot be prepared.
    bool Bind();
    // Audits the current cell; false only when its formula failed.
    bool AuditCell();
    // Moves to the next cell or area; false when all are done.
    bool NextCell();
    // Audits and moves on until finished, or until a failing formula when
    // bPauseOnError (that cell stays current).
    void Run(bool bPauseOnError);
    // Moves on and audits the cell reached, if any.
    void Step();

    bool IsFinished() const { return m_bFinished; }
    // "&B.开始" at the first cell of the first area, "&C.继续", "&S.确认".
    QString StartCaption() const;
    const QList<BbAuditRow>& Rows() const { return m_rows; }
    // The row the last audit placed; -1 when none.
    int LastRow() const { return m_nLastRow; }

    // Writes the audit formulas back (codes removed) and shows the value
    // layer; true, with one undo record, when a cell string changed.
    bool Apply();

    const QList<BbCalcArea>& Areas() const { return m_areas; }
    CCaculateChild m_eval;

private:
    int Index() const;
    void ShowCell();
    void PlaceRow(const BbAuditRow& row);

    CQkbbDoc* m_pDoc;
    QString m_strRef;
    QList<BbCalcArea> m_areas;
    QStringList m_formulas; // audit formulas, row-major, plain
    QList<BbAuditRow> m_rows;
    int m_nLastRow = -1;
    int m_nArea = 0;
    int m_nCol = 0;
    int m_nRow = 0;
    bool m_bFinished = false;
};
