#pragma once

#include "forms/QkDoc.h"
#include "payroll/GzValRecord.h"

#include <QStringList>

// The choice of a salary table: month, format and departments.
struct GzTableChoice
{
    QString strMonth;  // "01" to "12"
    QString strFormat; // "1" to "9"
    QStringList departments;
};

// The salary table of one month and format for the employees of the chosen
// departments: one row per employee, one column per salary item beside the
// code, name and bank-account columns. The editing types (145, 177 to 179)
// write the month's values back into GzVal; the query types (146, 170 to
// 172) are read-only.
//
// Row cells: the shown columns, then the employee's name when no name column
// is shown, then his department code.
//
// Item formulas (gzCol FLA) are computed by CalculateColumns, on F5 and first
// in every save.
class CGzEditDoc : public CQkDoc
{
    Q_OBJECT

public:
    // Kind codes of the columns beside the items 1 to 96.
    enum ColumnKind
    {
        KIND_CODE = 97,
        KIND_NAME = 98,
        KIND_BANK = 99,
    };
    static constexpr int kTextBytes = 40; // a text item's stored length, GBK bytes

    // Save As (57604) stays disabled: a salary table is never exported so.
    CGzEditDoc();

    static bool IsEditingType(int nFlag) { return nFlag == 145 || nFlag > 176; }
    // A cell's text for an amount: at most two decimals, no separators, ""
    // for zero.
    static QString AmountText(double dValue, int nMaxDecimals = 2);

    void LoadParameters() override;
    bool AskOpenParameters(bool bOpen) override;
    void InitTemplateHeader(CQkFormTemplate* pTemplate) override;
    void CreateDefaultColumns(CQkFormTemplate* pTemplate) override;
    int GetColumnUse(CQkFormTemplate* pTemplate, int nIndex) override;
    void CreateDefaultNotes(CQkFormTemplate* pTemplate) override;
    bool IsReadOnly() override { return !IsEditingType(m_nFlag); }
    void LoadData() override;
    bool SaveData(bool bCheckOnly) override;
    bool NeedSave(QString& strPrompt) override;
    void closeDocument() override;

    // Computes the formula items row by row; messages of its own. Nothing for
    // a query type.
    void CalculateColumns();
    // The values the rows hold, as they would be stored.
    GzValRecordArray CollectValues() const;
    // Replaces the month's stored values of the shown item columns for the
    // chosen departments by values, in one transaction. Throws on a database
    // error, leaving GzVal as it was.
    void WriteValues(const GzValRecordArray& values);

    QStringList m_arrDepartments;
    QString m_strDepartmentName; // the department's name when exactly one is chosen
    QString m_strMonth;
    QString m_strFormat;
    int m_nYear = 0; // the data file's year, "#n" of the item formulas

protected:
    // Asks month, format and departments; false when cancelled. Without a
    // window the choice stays as the stored parameters give it.
    virtual bool AskChoice(GzTableChoice& /*choice*/) { return true; }

private:
    void applyChoice(const GzTableChoice& choice);
    // The shown item columns: pairs of item number and shown position.
    QList<std::pair<int, int>> shownItemColumns() const;
    bool isNumberItem(int nShown) const;
    struct ItemFormula;
    bool compileFormulas(QList<ItemFormula>& formulas, int* pnHighest);
};
