#pragma once

#include "forms/QkDoc.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzMenRecord.h"

#include <QHash>

#include <vector>

// The pay slips (工资发放单, type 148) of one department, month and format:
// one slip per employee in code order, listing every item of the format with
// the employee's amount. The slips are lists of their own, not rows of the
// base document, which stays empty; the template carries only the item
// column (kind 1) and the amount column (kind 2), whose widths, captions and
// alignments the slips take, and the page settings. Read-only.
class CGzSheetDoc : public CQkDoc
{
    Q_OBJECT

public:
    enum ColumnKind
    {
        KIND_ITEM = 1,
        KIND_AMOUNT = 2,
    };
    // Text alignment codes of the two columns.
    enum Align
    {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 2,
        ALIGN_CENTER = 6,
    };

    // Save As (57604) stays disabled: it writes the base document's rows,
    // and the slips are not among them.
    CGzSheetDoc();

    static int GetAlignCode(const QString& strAlign);

    void LoadParameters() override;
    // Asks month, department and format, then refuses a department that
    // cannot be read, a format without items and a month without employees
    // of the department and format, each with its message.
    bool AskOpenParameters(bool bOpen) override;
    void InitTemplateHeader(CQkFormTemplate* pTemplate) override;
    void CreateDefaultColumns(CQkFormTemplate* pTemplate) override;
    // Every column with a kind code is shown, at every loading.
    int GetColumnUse(CQkFormTemplate* pTemplate, int nIndex) override;
    void LoadData() override;
    void InitNewData() override {}
    void CalculateRows() override {}
    void ApplyColumnScale() override {}
    void AppendEmptyRow() override {}
    void closeDocument() override;

    const GzDwRecord& Department() const { return m_department; }
    const QString& Month() const { return m_strMonth; }
    const QString& Format() const { return m_strFormat; }
    const GzColRecordArray& Items() const { return m_arrItems; }
    const GzMenRecordArray& Employees() const { return m_arrEmployees; }
    // The text of item nItem on employee nEmployee's slip.
    QString SlipText(int nEmployee, int nItem) const;
    int Pairs() const { return m_nPairs; }
    int ItemWidth() const { return m_nItemWidth; }
    int AmountWidth() const { return m_nAmountWidth; }
    int ItemAlign() const { return m_nItemAlign; }
    int AmountAlign() const { return m_nAmountAlign; }
    const QString& ItemCaption() const { return m_strItemCaption; }
    const QString& AmountCaption() const { return m_strAmountCaption; }
    int Year() const { return m_nYear; }
    // The data file's year; set before opening.
    void SetYear(int nYear) { m_nYear = nYear; }

protected:
    // Asks month, department and format; false when cancelled. Without a
    // window the choice stays as the stored parameters give it.
    virtual bool AskChoice(GzTableChoice& /*choice*/) { return true; }

private:
    bool loadChoice();
    void loadColumns();

    GzDwRecord m_department;
    QString m_strMonth;              // "01" to "12"
    QString m_strFormat;             // "1" to "9"
    GzColRecordArray m_arrItems;     // the format's items in code order
    GzMenRecordArray m_arrEmployees; // in code order
    // Per employee one value per item, shown as text only when drawn: the
    // amounts, and the texts of text items by their place.
    std::vector<double> m_aSlipAmounts;
    QHash<qsizetype, QString> m_slipTexts;
    std::vector<qsizetype> m_aSlipOf; // per employee: the first of his code, whose values he shows
    int m_nPairs = 1;                 // item and amount pairs per slip row
    int m_nItemWidth = 8;             // characters
    int m_nAmountWidth = 6;           // characters
    int m_nItemAlign = ALIGN_LEFT;
    int m_nAmountAlign = ALIGN_LEFT;
    QString m_strItemCaption, m_strAmountCaption;
    int m_nYear = 0; // the data file's year, in each slip's title
};
