#pragma once

#include "formula/CaculateChild.h"

#include <QList>

// The evaluator of a form's operation columns. The row's shown columns are the
// variables "#c1", "#c2" ..., each a number or a text; their values are handed
// over typed, never spliced into an expression, so no cell text (a quote, a
// call of sql) can change what a formula evaluates. Nested evaluators (for
// function arguments) see the same values.
class CColumnEvaluator : public CCaculateChild
{
public:
    // Declares one variable per shown column, in shown order: number columns
    // of type 4, the others of type 5; every value starts empty.
    void SetColumns(const QList<bool>& numberColumns);
    // Sets the value of shown column nPos (from 1) from a cell's text: a
    // number column reads the text without "," and refuses (error -14 when
    // used) a text that is no number; a text column takes it as it stands.
    void SetCell(int nPos, const QString& strText);
    int GetColumnCount() const { return int(m_cells.size()); }

    bool GetVariable(const QString& strName, QString& strValue, int& nType) override;
    void CopyContextTo(CCaculate* pNested) override;

protected:
    std::unique_ptr<CCaculate> CreateNested() const override;

private:
    struct Cell
    {
        bool bNumber = false;
        bool bValid = true;
        QString strValue; // a number in the engine's form, or the text
    };
    // The column of a name "#c<n>", from 0; -1 when it names none.
    int columnOf(const QString& strName) const;

    QList<Cell> m_cells;
};
