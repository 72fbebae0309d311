#pragma once

#include "formula/CaculateChild.h"

#include <QList>
#include <QString>
#include <QStringList>

class CQkbbDoc;

// An inclusive rectangle of cells, 0-based.
struct BbCalcArea
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int CellCount() const { return (right - left + 1) * (bottom - top + 1); }
};

// The walk report calculation and audit share: the areas of the selection
// visited cell by cell, row by row, with an evaluator bound to the report's
// values and the formulas of one layer read ahead. Nothing reaches the
// document before the derived run's Apply.
class CBbAreaRun
{
public:
    virtual ~CBbAreaRun() = default;

    // Moves to the next cell, pass or area; false when all are done.
    bool NextCell();
    // Visits and moves on until finished, or until a failing visit when
    // bPauseOnError (that cell stays current).
    void Run(bool bPauseOnError);
    // Moves on and visits the cell reached, if any.
    void Step();

    bool IsFinished() const { return m_bFinished; }
    // "&B.开始" at the start, "&C.继续", "&S.确认" when finished.
    QString StartCaption() const;
    const QList<BbCalcArea>& Areas() const { return m_areas; }

    CCaculateChild m_eval;

protected:
    CBbAreaRun(CQkbbDoc* pDoc, const QString& strRef);

    // Reads the formulas of nFormulaLayer and prepares the evaluator; false
    // when it cannot be prepared.
    bool BindLayer(int nFormulaLayer, bool bLabelFilter);
    // Visits the current cell; false when its formula failed.
    virtual bool VisitCell() = 0;
    // Points the evaluator at the current cell.
    virtual void ShowCell();
    // At the end of an area: true to walk it again.
    virtual bool NextPass() { return false; }
    virtual bool IsAtStart() const { return !m_bStarted; }
    int Index() const;

    CQkbbDoc* m_pDoc;
    QString m_strRef;
    QList<BbCalcArea> m_areas;
    QStringList m_formulas; // row-major, plain
    int m_nArea = 0;
    int m_nCol = 0;
    int m_nRow = 0;
    bool m_bStarted = false; // a run or a step began; a pause at A1 is not the start
    bool m_bFinished = false;
};
