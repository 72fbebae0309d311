/*
 * Decides whether a choice of departments, format and month can open a salary table, and may fill
 * an empty month on the way. Check takes its conditions in a fixed order and stops at the first
 * that fails, so the later ones can rely on the earlier. The copy offer comes before the count by
 * department, so that this count sees employees just copied in.
 */
#include "payroll/GzDeptMonthCheck.h"

#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollSql.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

GzDeptMonthCheck::Result GzDeptMonthCheck::Check(const QStringList& departments, const QString& strFormat,
                                                 const QString& strMonth)
{
    if (const Result result = checkDepartments(departments); result != Accepted)
        return result;
    if (strFormat.isEmpty()) {
        ShowMessage(QStringLiteral("请选择工资表格式!"), Msg::IconError);
        return NoFormat;
    }
    if (strMonth.isEmpty()) {
        ShowMessage(QStringLiteral("请选择月份!"), Msg::IconError);
        return NoMonth;
    }
    if (m_bOfferCopy && GzValRecord::CountEmployees(strMonth, {}, {}, m_pDb) == 0 && !offerCopy(strMonth))
        return CopyRefused;
    // One department with employees is enough: with none in 01 and three in 02, the choice is
    // accepted. A copy made just before stays in the file even when this count finds nobody.
    for (const QString& strDept : departments)
        if (GzValRecord::CountEmployees(strMonth, strDept, strFormat, m_pDb) > 0)
            return Accepted;
    ShowMessage(QStringLiteral("被选部门无此格式的工资表！"), Msg::IconError);
    return NoSalaryTable;
}

GzDeptMonthCheck::Result GzDeptMonthCheck::checkDepartments(const QStringList& departments) const
{
    if (departments.isEmpty()) {
        ShowMessage(QStringLiteral("没有选择部门!"), Msg::IconError);
        return NoDepartment;
    }
    if (!m_bMultiOpen && departments.size() > 1) {
        ShowMessage(QStringLiteral("只能选择一个部门!"), Msg::IconError);
        return OneDepartment;
    }
    return Accepted;
}

// The employees and their carried values arrive together or not at all; a
// month another program filled since the question keeps what it holds.
bool GzDeptMonthCheck::offerCopy(const QString& strMonth)
{
    const QString strLatest = GzMenRecord::GetDefaultSelection(m_pDb).left(2);
    // With no month to copy from there is nothing to ask; true lets Check go on to its own count.
    if (strLatest.isEmpty())
        return true;
    const QString strQuestion =
        QStringLiteral("%1月的员工表尚未生成，需要从%2月份复制工资信息吗？").arg(strMonth, strLatest);
    if (ShowMessage(strQuestion, Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return false;
    QStringList refusals;
    {
        Transaction transaction(*m_pDb);
        if (GzValRecord::CountEmployees(strMonth, {}, {}, m_pDb) > 0)
            return true;
        QStringList inserted;
        GzMenRecord::CopyMonth(strLatest, strMonth, m_pDb, m_pDb, &inserted, &refusals);
        // Needs the list CopyMonth has just filled, so that values are carried only for employees
        // it inserted.
        GzValRecord::CopyCarriedValues(strLatest, strMonth, m_pDb, m_pDb, inserted);
        transaction.commit();
    }
    // Shown after the block, so that no transaction is open while a box waits for the clerk.
    ShowRefusals(refusals);
    return true;
}
