#pragma once

#include "common/ui/QkDlg.h"

#include <QStringList>

class CDlgPlacementStore;
class CGzDeptList;
class Database;
class QComboBox;

// Dialog 910 "选择部门和月份": the departments, the salary table format and
// the month of a salary table or of pay slips. The caller sets the choice
// (and may clear m_bOfferCopy or the list's m_bMultiOpen) before exec and
// reads it after Accepted. OK runs GzDeptMonthCheck.
class CGzDeptMonthDlg : public CQkDlg
{
    Q_OBJECT

public:
    CGzDeptMonthDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    int exec() override;

    CGzDeptList* deptList() const { return m_pDepts; }
    QComboBox* formatBox() const { return m_pFormat; }
    QComboBox* monthBox() const { return m_pMonth; }

    QString m_strMonth;  // "01" to "12"
    QString m_strFormat; // "1" to "9"
    QStringList m_arrDepartments;
    bool m_bOfferCopy = true;

protected:
    bool CheckOK() override;

private:
    void initChoice();

    Database* m_pDb;
    CGzDeptList* m_pDepts; // 1018
    QComboBox* m_pFormat;  // 1020
    QComboBox* m_pMonth;   // 1019
};
