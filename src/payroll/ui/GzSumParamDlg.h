#pragma once

#include "common/ui/QkDlg.h"

#include <QStringList>

class CDlgPlacementStore;
class CGzDeptList;
class CGzMonthList;
class Database;
class QComboBox;

// Dialog 913 "工资汇总": the month (one of those with employees), the salary
// table format and the departments of a salary summary. The caller sets the
// choice before exec and reads it after Accepted; OK needs all three.
class CGzSumParamDlg : public CQkDlg
{
    Q_OBJECT

public:
    CGzSumParamDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    int exec() override;

    CGzMonthList* monthList() const { return m_pMonths; }
    QComboBox* formatBox() const { return m_pFormat; }
    CGzDeptList* deptList() const { return m_pDepts; }

    QString m_strMonth;
    QString m_strFormat;
    QStringList m_arrDepartments;

protected:
    bool CheckOK() override;

private:
    void initChoice();

    Database* m_pDb;
    CGzMonthList* m_pMonths; // 1027
    QComboBox* m_pFormat;    // 1028
    CGzDeptList* m_pDepts;   // 1034
};
