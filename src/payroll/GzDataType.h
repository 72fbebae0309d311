#pragma once

#include "shell/QkDataType.h"

// The payroll module as the application sees it: module 6 with the tab label
// "工资", its tables (created or upgraded at every login and in every new
// year file), its nine rights and its four log operations. Its widget side
// (page, settings menu and dialogs) is CGzDataTypeUi.
class CGzDataType : public CQkDataType
{
public:
    static constexpr int kType = 6;
    static constexpr int kResourceId = 313;
    // Log operations, numbered 600 + code by the application.
    enum LogOperation : int
    {
        LOG_ITEMS = 0,       // 工资项目: everything of the formats-and-items dialog
        LOG_DEPARTMENTS = 1, // 部门管理: everything of the departments-and-employees dialog
        LOG_EMPLOYEES = 2,   // 员工表
        LOG_FORMATS = 3,     // 工资表格式
    };

    void Setup() override;
    void CreateTables(Database* pDb) override;
    void GetRights(QStringList* pCodes, QStringList* pNames) override;
    void GetLogOperations(QList<int>* pCodes, QStringList* pNames) override;
};
