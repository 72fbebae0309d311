#pragma once

#include "common/ui/QkDlg.h"
#include "payroll/GzTaxRates.h"

#include <array>

class Database;
class QGroupBox;
class QLineEdit;

// "个人所得税税率表": the monthly deduction and the seven steps of the
// cumulative withholding table and of the year-end bonus's monthly table, as
// the year file holds them (CGzTaxRates). OK stores a change and logs it;
// figures that cannot tax are refused and the dialog stays open.
class CGzTaxRatesDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CGzTaxRatesDlg(Database* pDb, QWidget* pParent = nullptr);

    // One table's fields, by step: bound (null for the last), rate, quick.
    struct StepFields
    {
        QLineEdit* pUpTo = nullptr;
        QLineEdit* pRate = nullptr;
        QLineEdit* pQuick = nullptr;
    };
    using TableFields = std::array<StepFields, CGzTaxRates::kSteps>;

    QLineEdit* monthlyEdit() const { return m_pMonthly; }
    const TableFields& cumulativeFields() const { return m_cumulative; }
    const TableFields& bonusFields() const { return m_bonus; }

protected:
    bool CheckOK() override;

private:
    QGroupBox* createTable(const QString& strTitle, const QString& strBound, TableFields& fields);
    void showRates(const CGzTaxRates& rates);
    // The typed figures; false when a field holds no number (said, focused).
    bool read(CGzTaxRates& rates);

    Database* m_pDb;
    CGzTaxRates m_stored;
    QLineEdit* m_pMonthly;
    TableFields m_cumulative;
    TableFields m_bonus;
};
