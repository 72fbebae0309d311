#pragma once

#include "common/ui/QkPlacementDlg.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzMenRecord.h"

class CQkEdit;
class Database;
class QComboBox;

// Dialog 909: one employee of a month (code, name, bank account, department
// and format), for adding (bNew) or modifying the record passed in. OK
// checks the input, writes the code nLength digits wide and writes the
// record; the dialog stays open until both are right and written. In add
// mode each show proposes the next code and keeps department and format;
// name and bank account start empty, as they are another employee's.
class CGzEmployeeEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CGzEmployeeEditDlg(Database* pDb, const GzMenRecord& record, int nLength, bool bNew,
                       CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    const GzMenRecord& Record() const { return m_record; }
    CQkEdit* codeEdit() const { return m_pCode; }
    CQkEdit* nameEdit() const { return m_pName; }
    CQkEdit* bankEdit() const { return m_pBank; }
    QComboBox* deptBox() const { return m_pDept; }
    QComboBox* formatBox() const { return m_pFormat; }

protected:
    void FillFieldsOnShow() override;
    bool CheckOK() override;

private:
    QWidget* fieldOf(GzDeptEmployeeRules::Field field) const;
    // A paste or other change of the name that its edit undid.
    void onNameRefused(const QString& strText);

    Database* m_pDb;
    GzMenRecord m_record; // as opened, or as last saved
    const int m_nLength;  // digits of an employee code
    const bool m_bNew;
    CQkEdit* m_pCode;     // 1014
    CQkEdit* m_pName;     // 1015, at most GzMenRecord::kNameBytes
    CQkEdit* m_pBank;     // 1016, at most GzMenRecord::kBankBytes
    QComboBox* m_pDept;   // 1032, "code" + name
    QComboBox* m_pFormat; // 1033, "code name"
};
