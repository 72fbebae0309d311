#pragma once

#include "forms/QkDoc.h"

#include <QHash>
#include <QStringList>

// The choice of a salary summary: month, format and departments.
struct GzSumChoice
{
    QString strMonth;
    QString strFormat;
    QStringList departments;
};

// The salary summary (工资汇总表, type 147): one month of one format added up
// by department, one row per chosen department that has employees of the
// format in the month, with code, name, head count and the sum of every
// number item. Read-only, never saved.
//
// Row cells: the shown columns, then the department's name when no name
// column is shown; the code column then holds code, a blank and name.
class CSumGzDoc : public CQkDoc
{
    Q_OBJECT

public:
    enum ColumnKind
    {
        KIND_CODE = 97,
        KIND_NAME = 98,
        KIND_COUNT = 99,
    };

    // The stored choice: month, format, then the department codes joined,
    // in as many strings as keep each within a parameter's length.
    static QStringList DepartmentParams(const QStringList& departments);

    void LoadParameters() override;
    // Asks the choice; refuses a format without items.
    bool AskOpenParameters(bool bOpen) override;
    void InitTemplateHeader(CQkFormTemplate* pTemplate) override;
    void CreateDefaultColumns(CQkFormTemplate* pTemplate) override;
    int GetColumnUse(CQkFormTemplate* pTemplate, int nIndex) override;
    void CreateDefaultNotes(CQkFormTemplate* pTemplate) override;
    void LoadData() override;
    void closeDocument() override;

    const QString& Month() const { return m_strMonth; }
    const QString& Format() const { return m_strFormat; }
    const QStringList& Departments() const { return m_arrDepartments; }
    int Year() const { return m_nYear; }
    // The data file's year; set before opening.
    void SetYear(int nYear) { m_nYear = nYear; }

protected:
    // Asks month, format and departments; false when cancelled. Without a
    // window the choice stays as the stored parameters give it.
    virtual bool AskChoice(GzSumChoice& /*choice*/) { return true; }

private:
    void fillRow(QStringList& row, const QString& strCode, const QString& strName, int nCount,
                 const QHash<std::pair<QString, int>, double>& sums) const;

    QString m_strMonth;
    QString m_strFormat;
    QStringList m_arrDepartments; // codes, two characters each
    int m_nYear = 0;              // the data file's year, for the note 工资时间
};
