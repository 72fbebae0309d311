#pragma once

#include "common/ui/QkPlacementDlg.h"
#include "payroll/GzDwRecord.h"

class CQkEdit;
class Database;

// Dialog 908: the code and name of one department, for adding (bNew) or
// modifying the record passed in. OK checks the input, writes the code with
// two digits and writes the record; the dialog stays open until both are
// right and written. In add mode each show proposes the next code.
class CGzDeptEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CGzDeptEditDlg(Database* pDb, const GzDwRecord& record, bool bNew, CDlgPlacementStore* pStore,
                   QWidget* pParent = nullptr);

    const GzDwRecord& Record() const { return m_record; }
    CQkEdit* codeEdit() const { return m_pCode; }
    CQkEdit* nameEdit() const { return m_pName; }

protected:
    void FillFieldsOnShow() override;
    bool CheckOK() override;

private:
    Database* m_pDb;
    GzDwRecord m_record;
    const QString m_strOpenedCode;
    const bool m_bNew;
    CQkEdit* m_pCode; // 1011, two digits
    CQkEdit* m_pName; // 1012, at most the 40 bytes of gzDw.NA
};
