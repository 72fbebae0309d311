#pragma once

#include "forms/QkDoc.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"

// The individual annual salary table (个人年度工资表, type 173): one chosen
// employee's items over the twelve months, a row per month and a column per
// item of his format, in that format's template (template number = format
// number), since formats give one item number different meanings. Values
// are matched by employee code alone so that a change of department during
// the year loses no month. Formula columns
// (column kind 1) are computed month by month, "#c<n>" being item n of that
// month. The employees were chosen together; one at a time is shown.
// Read-only.
class CGzSignalSheetDoc : public CQkDoc
{
    Q_OBJECT

public:
    static constexpr int KIND_MONTH = 97;

    void LoadParameters() override;
    bool AskOpenParameters(bool bOpen) override;
    void InitTemplateHeader(CQkFormTemplate* pTemplate) override;
    void CreateDefaultColumns(CQkFormTemplate* pTemplate) override;
    int GetColumnUse(CQkFormTemplate* pTemplate, int nIndex) override;
    void CreateDefaultNotes(CQkFormTemplate* pTemplate) override;
    // The twelve months of the current employee, none when the month column
    // is hidden; formula columns follow, with their own messages.
    void LoadData() override;

    bool CanMovePrevious() const { return m_nCurrentEmployee > 0; }
    bool CanMoveNext() const { return m_nCurrentEmployee < m_arrEmployees.size() - 1; }
    const GzMenRecord* CurrentEmployee() const;

    const GzDwRecord& Department() const { return m_department; }
    const GzMenRecordArray& Employees() const { return m_arrEmployees; }
    int CurrentEmployeeIndex() const { return m_nCurrentEmployee; }
    // Shows the employee nStep places on (back when negative): his months
    // read again, in his format's template (templateSwitched first when
    // that is another than the one shown).
    void MoveEmployee(int nStep);
    // The format number of the employee shown, 0 when none.
    int CurrentFormat() const;
    void SetYear(int nYear) { m_nYear = nYear; }

    void closeDocument() override;

signals:
    // The template was replaced by another format's: views lay out again.
    void templateSwitched();

protected:
    // Asks a department and employees of it: fills department and employees
    // and answers true, or false when cancelled. Without a window the
    // department stays as stored and everyone of it is chosen.
    virtual bool AskChoice(GzDwRecord& department, GzMenRecordArray& employees);

private:
    struct ColumnFormula;
    // The prepared formula columns in label order; false after a message.
    bool compileFormulas(QList<ColumnFormula>& formulas) const;
    void calculateFormulas(const QList<GzColRecord>& items, const QList<double>& numbers);

    GzDwRecord m_department;
    GzMenRecordArray m_arrEmployees; // chosen, ascending code
    int m_nCurrentEmployee = 0;
    int m_nYear = 0; // the data file's year, "#n" of the formula columns
};
