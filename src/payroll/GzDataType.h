#pragma once

#include "module/QkDataType.h"

// The payroll module as the application sees it: module 6 with the tab label
// "工资", its tables (created or upgraded at every login and in every new
// year file), its nine rights and its four log operations. Its widget side
// (page, settings menu and dialogs) is CGzDataTypeUi.
class CGzDataType : public CQkDataType
{
public:
    static constexpr int kType = 6;
    // The right to copy a month's salary information, wherever it is offered.
    static constexpr char kCopyMonthRight[] = "07";
    static constexpr int kResourceId = 313;
    // Log operations, numbered 600 + code by the application.
    enum LogOperation : int
    {
        LOG_ITEMS = 0,       // 工资项目: everything of the formats-and-items dialog
        LOG_DEPARTMENTS = 1, // 部门管理: everything of the departments-and-employees dialog
        LOG_EMPLOYEES = 2,   // 员工表
        LOG_FORMATS = 3,     // 工资表格式
        LOG_TAX_RATES = 4,   // 个人所得税税率表
    };

    void Setup() override;
    void CreateTables(Database* pDb) override;
    void GetRights(QStringList* pCodes, QStringList* pNames) override;
    void GetLogOperations(QList<int>* pCodes, QStringList* pNames) override;
    // Page rows of the salary tables (145, 146), summary (147) and pay slips
    // (148) under key "0".
    void InitTables(Database* pDb, int nYear) override;
    void GetDefaultPageSet(int nFlag, const QString& strFieldMode, CQkPageSet* pPageSet) override;
    void GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables) override;
    // Item 0 "工资信息": formats, items and departments the new file lacks,
    // then the employees of the old file's latest month with employees and
    // their carried values as month "01"; the employees refused (already
    // there, say) in one message once the transfer has been committed.
    bool TransferItem(int nGroup, int nItem, Database* pSrc, Database* pDst,
                      const std::function<void(const QString&)>& status) override;
    void TransferItemEnded(bool bCommitted) override;
    void TransferEnded() override;
    // The payroll's formula functions (GzFormulaFunctions' table).
    bool HasFunction(const QString& strName) const override;
    int CallFunction(CCaculate* pEval, const QString& strName, const QString& strArgs, QString* pResult,
                     int* pType) override;

private:
    static void showRefusals(const QStringList& refusals);

    QStringList m_transferRefusals; // of the last TransferItem, until it ends
    QStringList m_transferTold;     // of the committed items, until the transfer ends
};
