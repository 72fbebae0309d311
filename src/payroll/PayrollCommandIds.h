#pragma once

#include "common/QkCommandIds.h"
#include "platform/CommandIdList.h"

// Command ids of the payroll settings menu and of its dialogs' lists.
#define VODI_PAYROLL_COMMANDS(X)                                                                             \
    X(EmployeeCodeLength, 44101, "员工代码长度...")                                                          \
    X(FormatsAndItems, 44102, "格式和项目 ...")                                                              \
    X(DepartmentsAndEmployees, 44103, "部门和员工 ...")                                                      \
    X(CalculateColumns, 44104, "", "", "", "F5") /* 生成工资表计算栏 */                              \
    X(ClearValues, 44105) /* 清空所选项目的全年数据, 清空所选部门(员工)的月数据 */    \
    X(CopyPastMonth, 44106, "复制往月工资信息")                                                              \
    X(TaxRates, 44107, "个人所得税税率表...")

// The keys of the common library's commands in the salary windows.
#define VODI_PAYROLL_SHOWN_COMMANDS(X)                                                                       \
    X(QkCmd::PreviousItem, "", "", "", "Ctrl+PgUp") /* 上一人 */                                          \
    X(QkCmd::NextItem, "", "", "", "Ctrl+PgDown")   /* 下一人 */

namespace PayrollCmd {
VODI_COMMAND_TABLE(VODI_PAYROLL_COMMANDS);
VODI_SHOWN_TABLE(VODI_PAYROLL_SHOWN_COMMANDS);
} // namespace PayrollCmd
