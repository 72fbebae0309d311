/*
 * Edits the monthly deduction and two tables of tax steps. The constructor loads the stored rates,
 * builds the fields and shows the figures. On OK the fields are read into a fresh set, which is
 * checked as a whole, compared with m_stored and saved only if it differs. showRates and read walk
 * the same pairs of fields and figures, so a new figure has to be added to both.
 */
#include "payroll/ui/GzTaxRatesDlg.h"

#include "common/QkNumber.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString figureText(double dValue)
{
    // An empty text becomes "0" because readFigure refuses an empty field; otherwise the dialog
    // could reject figures it had itself shown.
    const QString text = DoubleToText(dValue);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

bool readFigure(QLineEdit* pEdit, double& dValue)
{
    bool bOk = false;
    // Spaces around the number and thousands commas are accepted: " 36,000 " is read as 36000.
    dValue = pEdit->text().trimmed().remove(u',').toDouble(&bOk);
    if (bOk && std::isfinite(dValue))
        return true;
    ShowInputRefusal(QStringLiteral("请输入数字！"), pEdit);
    return false;
}
} // namespace

CGzTaxRatesDlg::CGzTaxRatesDlg(Database* pDb, QWidget* pParent)
    : CQkDlg(914, pParent), m_pDb(pDb), m_pMonthly(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("个人所得税税率表"));
    RunAtBoundary([&] { m_stored = CGzTaxRates::Load(pDb); });

    auto* pForm = new QFormLayout;
    auto* pMonthlyLabel = new QLabel(QStringLiteral("每月减除费用(&M)（元）："), this);
    pMonthlyLabel->setBuddy(m_pMonthly);
    pForm->addRow(pMonthlyLabel, m_pMonthly);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(createTable(QStringLiteral("累计预扣率表（工资、薪金所得）"),
                                   QStringLiteral("累计预扣预缴应纳税所得额不超过（元）"), m_cumulative));
    pLayout->addWidget(createTable(QStringLiteral("月度税率表（全年一次性奖金）"),
                                   QStringLiteral("奖金除以12后的月均额不超过（元）"), m_bonus));
    pLayout->addWidget(CreateOkCancel(this));
    showRates(m_stored);
}

QGroupBox* CGzTaxRatesDlg::createTable(const QString& strTitle, const QString& strBound, TableFields& fields)
{
    auto* pBox = new QGroupBox(strTitle, this);
    auto* pGrid = new QGridLayout(pBox);
    const QString heads[] = {QStringLiteral("级数"), strBound, QStringLiteral("税率（%）"),
                             QStringLiteral("速算扣除数（元）")};
    // The same widths in both tables, so that their columns line up.
    const int widths[] = {40, 250, 100, 120};
    // heads and widths run in parallel with the four grid columns, so a further column needs an
    // entry in both and a new loop bound.
    for (int c = 0; c < 4; ++c) {
        pGrid->addWidget(new QLabel(heads[c], pBox), 0, c);
        pGrid->setColumnMinimumWidth(c, widths[c]);
    }
    for (int i = 0; i < CGzTaxRates::kSteps; ++i) {
        StepFields& step = fields[size_t(i)];
        // Grid row 0 holds the heads, so step 0 is shown as 1 in row 1.
        pGrid->addWidget(new QLabel(QString::number(i + 1), pBox), i + 1, 0);
        // The last step has no upper bound. It gets a label instead of a field, and its pUpTo
        // stays null, which showRates and read test for.
        if (i + 1 < CGzTaxRates::kSteps) {
            step.pUpTo = new QLineEdit(pBox);
            pGrid->addWidget(step.pUpTo, i + 1, 1);
        } else {
            pGrid->addWidget(new QLabel(QStringLiteral("以上"), pBox), i + 1, 1);
        }
        step.pRate = new QLineEdit(pBox);
        step.pQuick = new QLineEdit(pBox);
        pGrid->addWidget(step.pRate, i + 1, 2);
        pGrid->addWidget(step.pQuick, i + 1, 3);
    }
    return pBox;
}

void CGzTaxRatesDlg::showRates(const CGzTaxRates& rates)
{
    m_pMonthly->setText(figureText(rates.m_dMonthly));
    for (const auto& [pFields, pTable] :
         {std::pair{&m_cumulative, &rates.m_cumulative}, std::pair{&m_bonus, &rates.m_bonus}})
        for (int i = 0; i < CGzTaxRates::kSteps; ++i) {
            const StepFields& fields = (*pFields)[size_t(i)];
            const CGzTaxRates::Step& step = (*pTable)[size_t(i)];
            if (fields.pUpTo)
                fields.pUpTo->setText(figureText(step.dUpTo));
            fields.pRate->setText(figureText(step.dRate));
            fields.pQuick->setText(figureText(step.dQuick));
        }
}

// Stops at the first field without a number, where readFigure has already shown the message and
// set the focus. By then rates may be partly filled, so the caller must drop it on false.
bool CGzTaxRatesDlg::read(CGzTaxRates& rates)
{
    if (!readFigure(m_pMonthly, rates.m_dMonthly))
        return false;
    // The pairs hold pointers, so although the initializer list copies them, the figures still
    // land in the caller's rates.
    for (const auto& [pFields, pTable] :
         {std::pair{&m_cumulative, &rates.m_cumulative}, std::pair{&m_bonus, &rates.m_bonus}})
        for (int i = 0; i < CGzTaxRates::kSteps; ++i) {
            const StepFields& fields = (*pFields)[size_t(i)];
            CGzTaxRates::Step& step = (*pTable)[size_t(i)];
            // Stays 0 for the last step, which has no bound field; for the others readFigure
            // overwrites it.
            step.dUpTo = 0;
            if ((fields.pUpTo && !readFigure(fields.pUpTo, step.dUpTo)) ||
                !readFigure(fields.pRate, step.dRate) || !readFigure(fields.pQuick, step.dQuick))
                return false;
        }
    return true;
}

bool CGzTaxRatesDlg::CheckOK()
{
    CGzTaxRates rates;
    if (!read(rates))
        return false;
    // Runs only once every field holds a number, since Check judges the figures together; an empty
    // text means they are accepted.
    if (const QString refusal = rates.Check(); !refusal.isEmpty()) {
        ShowMessage(refusal, Msg::IconError);
        return false;
    }
    // Unchanged figures close the dialog without a write.
    if (rates == m_stored)
        return true;
    // The outcome of the guarded save is the answer to OK, so an error there does not pass as
    // accepted.
    return RunAtBoundary([&] { rates.Save(m_pDb); });
}
