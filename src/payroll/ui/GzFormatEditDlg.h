#pragma once

#include "common/ui/QkPlacementDlg.h"
#include "payroll/GzFmtRecord.h"

class CQkEdit;
class Database;
class QLineEdit;

// Dialog 906: the number and name of one salary format, for adding (bNew)
// or modifying the record passed in. OK checks the input and writes the
// record; the dialog stays open until both are right and written. In add mode
// each show proposes the next free number and keeps the last name.
class CGzFormatEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CGzFormatEditDlg(Database* pDb, const GzFmtRecord& record, bool bNew, CDlgPlacementStore* pStore,
                     QWidget* pParent = nullptr);

    // The record as saved by the last OK.
    const GzFmtRecord& Record() const { return m_record; }
    QLineEdit* numberEdit() const { return m_pNumber; }
    CQkEdit* nameEdit() const { return m_pName; }

protected:
    void FillFieldsOnShow() override;
    bool CheckOK() override;

private:
    Database* m_pDb;
    GzFmtRecord m_record;
    const QString m_strOpenedCode;
    const bool m_bNew;
    QLineEdit* m_pNumber; // 1004, one digit
    CQkEdit* m_pName;     // 1005, at most the 40 bytes of GzFmt.Na
};
