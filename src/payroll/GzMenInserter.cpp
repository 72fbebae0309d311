#include "payroll/GzMenInserter.h"

#include "payroll/GzMenRecord.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"

namespace {
bool exists(Statement& stmt, const QString& strCode)
{
    stmt.reset();
    stmt.bind(1, strCode);
    const bool found = stmt.step();
    stmt.reset();
    return found;
}
} // namespace

GzMenInserter::GzMenInserter(Database* pDb)
    : m_months(pDb->prepare(QStringLiteral("Select TT,Count(*),Max(RTrim(NA)) From GzMen Where %1 And KNO=? "
                                           "Group By TT Order By TT")
                                .arg(AllMonths()))),
      m_format(pDb->prepare(QStringLiteral("Select 1 From GzFmt Where KNO=?"))),
      m_dept(pDb->prepare(QStringLiteral("Select 1 From gzDw Where KNO=?"))),
      m_insert(pDb->prepare(QStringLiteral("Insert Into GzMen (KNO,DW,Fmt,NA,TT,BANK) Values (?,?,?,?,?,?)")))
{
}

bool GzMenInserter::Insert(const GzMenRecord& rec)
{
    if (!check(rec))
        return false;
    m_insert.reset();
    m_insert.bindValues({rec.strCode, rec.strDept, rec.strFormat, rec.strName, rec.strMonth, rec.strBank});
    m_insert.exec();
    return true;
}

bool GzMenInserter::check(const GzMenRecord& rec)
{
    m_months.reset();
    m_months.bind(1, rec.strCode);
    QString refusal;
    while (refusal.isEmpty() && m_months.step()) {
        const QString month = m_months.textValue(0), name = m_months.textValue(2);
        if (month == rec.strMonth)
            refusal = QStringLiteral("本月份%1已使用该代码,修改失败!").arg(name);
        else if (name != rec.strName)
            refusal = QStringLiteral("%1月份%2已使用该代码,修改失败!").arg(month, name);
    }
    m_months.reset();
    if (refusal.isEmpty() && !exists(m_format, rec.strFormat))
        refusal = QStringLiteral("无此工资表格式!");
    if (refusal.isEmpty() && !exists(m_dept, rec.strDept))
        refusal = QStringLiteral("无此部门!");
    return refusal.isEmpty() || RefuseWrite(refusal);
}
