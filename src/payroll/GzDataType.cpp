#include "payroll/GzDataType.h"

#include "payroll/GzTables.h"

void CGzDataType::Setup()
{
    m_nType = kType;
    m_nResourceId = kResourceId;
    m_strLabel = QStringLiteral("工资");
    AddDocTemplate();
    CQkDataType::Setup();
}

void CGzDataType::CreateTables(Database* pDb)
{
    GzTables::CreateTables(pDb);
}

void CGzDataType::GetRights(QStringList* pCodes, QStringList* pNames)
{
    *pCodes << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("03") << QStringLiteral("04")
            << QStringLiteral("05") << QStringLiteral("06") << QStringLiteral("07") << QStringLiteral("08")
            << QStringLiteral("09");
    *pNames << QStringLiteral("工资表格式和工资项目") << QStringLiteral("部门与员工")
            << QStringLiteral("员工代码长度") << QStringLiteral("工资表编辑") << QStringLiteral("工资表查询")
            << QStringLiteral("工资表汇总") << QStringLiteral("复制往月工资信息")
            << QStringLiteral("工资发放单") << QStringLiteral("个人年度工资表");
}

void CGzDataType::GetLogOperations(QList<int>* pCodes, QStringList* pNames)
{
    *pCodes << LOG_FORMATS << LOG_ITEMS << LOG_DEPARTMENTS << LOG_EMPLOYEES;
    *pNames << QStringLiteral("工资表格式") << QStringLiteral("工资项目") << QStringLiteral("部门管理")
            << QStringLiteral("员工表");
}
