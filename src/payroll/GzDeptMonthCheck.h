#pragma once

#include <QString>
#include <QStringList>

class Database;

// The decision of dialog 910 "选择部门和月份" before OK closes it: the chosen
// departments, format and month must name a salary table with employees.
// When the month has no employees at all and the copy offer is on, it offers
// to copy the latest month's employees and carried values into it.
class GzDeptMonthCheck
{
public:
    enum Result
    {
        Accepted,
        NoDepartment,  // "没有选择部门!", focus on the list
        OneDepartment, // "只能选择一个部门!", focus on the list
        NoFormat,      // "请选择工资表格式!"
        NoMonth,       // "请选择月份!"
        CopyRefused,   // the copy question answered No; no message
        NoSalaryTable, // "被选部门无此格式的工资表！"
    };

    explicit GzDeptMonthCheck(Database* pDb) : m_pDb(pDb) {}

    // Runs the chain on the choice, showing its messages; the departments in
    // list order, the format and month "" when none is selected.
    Result Check(const QStringList& departments, const QString& strFormat, const QString& strMonth);

    bool m_bMultiOpen = true; // several departments may be chosen
    bool m_bOfferCopy = true; // a month without employees may be filled

private:
    Result checkDepartments(const QStringList& departments) const;
    // False when the copy was refused.
    bool offerCopy(const QString& strMonth);

    Database* m_pDb;
};
