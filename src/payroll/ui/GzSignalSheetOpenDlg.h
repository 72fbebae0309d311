#pragma once

#include "common/ui/QkDlg.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"

class CGzSignalSheetEmployeeList;
class Database;
class QComboBox;

// Dialog 951 "打开个人年度工资表": a department and some of everyone who
// belonged to it in any month. The caller presets the department's code;
// after Accepted m_department is the department and m_arrEmployees the
// chosen employees in list order. Without departments it shows "未定义部门！"
// and is rejected at once.
class CGzSignalSheetOpenDlg : public CQkDlg
{
    Q_OBJECT

public:
    CGzSignalSheetOpenDlg(Database* pDb, QWidget* pParent = nullptr);

    int exec() override;

    QComboBox* deptBox() const { return m_pDept; }
    CGzSignalSheetEmployeeList* employeeList() const { return m_pList; }
    // Takes the department of the box's current entry, reloading its people.
    void OnDepartmentChosen();

    GzDwRecord m_department;
    GzMenRecordArray m_arrEmployees;

protected:
    bool CheckOK() override;

private:
    bool initChoice();
    void loadEmployees();

    Database* m_pDb;
    QComboBox* m_pDept;                  // 1030
    CGzSignalSheetEmployeeList* m_pList; // 1029
};
