#pragma once

#include "formula/CaculateChild.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class CGzYearToDate;

// The evaluator of salary item formulas. Items 1 to N of the format are the
// variables "#c<n>" (the row's value) and "#s<n>" (the column total before
// the computation); "#dw" is the row's department, "#y" the table's month,
// "#n" the year and "#z" the data file. Values are handed over typed, never
// spliced into the formula, so a quote in a text item cannot change what a
// formula evaluates. A reference above N fails with the variable error.
class CGzItemEvaluator : public CCaculateChild
{
public:
    // "#c7" and "#s07" as "#c7" and "#s7"; a range "#cA:B" as
    // "(#cA+...+#cB)". Quoted texts are left as they are.
    static QString RewriteReferences(const QString& strFormula);
    // An item formula made ready to run: comments removed, its label taken
    // into *pnLabel (0 when none), references rewritten. False (the text
    // then means nothing) when a quoted text is not closed.
    static bool PrepareFormula(QString& strFormula, int* pnLabel);
    // Formulas (anything with an nLabel) in the order they run: by label,
    // the unlabelled (0) first.
    template <typename Formula> static void OrderByLabel(QList<Formula>& formulas)
    {
        for (qsizetype i = 0; i < formulas.size(); ++i)
            for (qsizetype j = i + 1; j < formulas.size(); ++j)
                if (formulas[i].nLabel > formulas[j].nLabel)
                    formulas.swapItemsAt(i, j);
    }
    CGzItemEvaluator();

    // Items 1 to nHighest, every value empty.
    void SetItemCount(int nHighest);
    // Item nItem's value from a cell: a text item as it stands, a number item
    // read without "," (a text that is no number fails with -14 when used).
    void SetCell(int nItem, const QString& strText, bool bText);
    // A number item's amount, handed over as a number.
    void SetNumber(int nItem, double dValue);
    void SetTotal(int nItem, double dTotal);
    void SetRowDepartment(const QString& strDept) { m_strDept = strDept; }
    void SetTable(const QString& strMonth, const QString& strYear, const QString& strFile);
    // Months without a table around them (an employee's year) have no
    // column totals and no department: "#s" and "#dw" then fail with the
    // variable error rather than read as 0 and "". After SetItemCount.
    void LeaveOutTotals();

    // For the cumulative functions (gs, lj): the year before the table's
    // month, the row's employee and the item whose formula runs.
    void SetYearToDate(CGzYearToDate* pYear) { m_pYearToDate = pYear; }
    void SetRowEmployee(const QString& strCode) { m_strEmployee = strCode; }
    void SetCurrentItem(int nItem) { m_nCurrentItem = nItem; }
    CGzYearToDate* YearToDate() const { return values().m_pYearToDate; }
    const QString& RowEmployee() const { return values().m_strEmployee; }
    int CurrentItem() const { return values().m_nCurrentItem; }
    // Each of exprs as a number, every "#c<n>" in it standing for item n
    // summed over the year up to the row: the employee's earlier months of
    // the format and the row as it stands. A blank one is 0. False with the
    // error set (-14 for a result that is no number).
    bool EvaluateYearToDate(const QStringList& exprs, QList<double>& results);
    // strExpr evaluated on each month of the year up to the row in which the
    // employee was employed in the format, on that month's stored values
    // (text items empty), and on the row as it stands; the results summed.
    bool EvaluateMonthByMonth(const QString& strExpr, double& dSum);

    bool GetVariable(const QString& strName, QString& strValue, int& nType) override;
    bool GetVariableValue(const QString& strName, CFormulaValue& value) override;
    int VariableSlot(const QString& strName) const override;
    void CopyContextTo(CCaculate* pNested) override;

protected:
    std::unique_ptr<CCaculate> CreateNested() const override;

private:
    struct Value
    {
        bool bText = false;
        bool bValid = true;
        QString strText; // a text item's value
    };
    // The n of "#c<n>" or "#s<n>" (written without leading zeros); 0 when
    // the name is no such reference.
    static int itemNumber(const QString& strName, QChar kind);
    // The same when n is one of the items, else 0.
    int itemOf(const QString& strName, QChar kind) const;
    // The evaluator of the summed items, sized to this one's items.
    CGzItemEvaluator& yearEvaluator();
    // "#s" and "#dw" in the year evaluator: the variable error.
    bool failYearVariable();
    // strExpr's number in the year evaluator: 0 for a blank expression or an
    // empty result, -14 for a text.
    bool yearNumber(const QString& strExpr, double& dValue);

    // Where the values are: this evaluator, or for a nested one the
    // evaluator it was nested in, which outlives it. Nested evaluators read
    // the values there rather than copying them at every function argument.
    const CGzItemEvaluator& values() const { return m_pOuter ? *m_pOuter : *this; }

    QList<Value> m_cells;
    // Slot 2n item n's number, 2n + 1 its total; see m_pSlotNumbers.
    std::vector<double> m_slotNumbers;
    QString m_strDept, m_strMonth, m_strYear, m_strFile;
    const CGzItemEvaluator* m_pOuter = nullptr;
    CGzYearToDate* m_pYearToDate = nullptr;
    QString m_strEmployee;
    int m_nCurrentItem = 0;
    std::unique_ptr<CGzItemEvaluator> m_pYearEval; // holds the summed items
    bool m_bYear = false;                          // no totals or department (LeaveOutTotals)
};
