#pragma once

#include "common/ui/QkDlg.h"

class CDlgPlacementStore;
class CGzDeptList;
class CGzEmployeeList;
class Database;
class QComboBox;
struct GzMenRecord;

// Dialog 905 "工资部门员工表": a month box and a format box, the departments
// on the left and, on the right, the employees of the chosen month in the
// one selected department who use the chosen format. Every change is a
// command of one of the lists. It has no OK button: Enter (and a list's
// Open) modifies the selected row of the list with the focus and never
// closes the dialog. It opens on the latest month with employees.
class CGzDeptEmployeeDlg : public CQkDlg
{
    Q_OBJECT

public:
    CGzDeptEmployeeDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    QComboBox* monthBox() const { return m_pMonth; }
    QComboBox* formatBox() const { return m_pFormat; }
    CGzDeptList* deptList() const { return m_pDepts; }
    CGzEmployeeList* employeeList() const { return m_pEmployees; }

protected:
    bool CheckOK() override;

private:
    void onMonthChosen();
    void onFormatChosen();
    void followDeptSelection();
    void syncAfterEdit(const GzMenRecord& before, const GzMenRecord& after);

    Database* m_pDb;
    QComboBox* m_pMonth;           // 1003
    QComboBox* m_pFormat;          // 1004, "code name"
    CGzEmployeeList* m_pEmployees; // 1002
    CGzDeptList* m_pDepts;         // 1001
};
