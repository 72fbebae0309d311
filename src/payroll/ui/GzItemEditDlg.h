#pragma once

#include "common/ui/QkPlacementDlg.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzFormatItemRules.h"

class CQkEdit;
class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Dialog 907: one salary item of a format (number, name, formula, carried
// flag, number or text), for adding (bNew) or modifying the record passed
// in; the record's format fixes the format. OK checks the input, writes the
// number with two digits and writes the record; the dialog stays open until
// both are right and written. In add mode each show proposes the next free
// number and keeps the other fields as last entered.
class CGzItemEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CGzItemEditDlg(Database* pDb, const GzColRecord& record, bool bNew, CDlgPlacementStore* pStore,
                   QWidget* pParent = nullptr);

    const GzColRecord& Record() const { return m_record; }
    QLineEdit* numberEdit() const { return m_pNumber; }
    CQkEdit* nameEdit() const { return m_pName; }
    CQkEdit* formulaEdit() const { return m_pFormula; }
    QCheckBox* carriedBox() const { return m_pCarried; }
    QRadioButton* textButton() const { return m_pText; }

protected:
    void FillFieldsOnShow() override;
    bool CheckOK() override;

private:
    // The edit whose value a refused check names.
    QWidget* fieldOf(GzFormatItemRules::Field field) const;

    Database* m_pDb;
    GzColRecord m_record;
    const QString m_strOpenedCode;
    const bool m_bNew;
    QLabel* m_pFormat;        // 1006 "工资表格式：" and the format
    QLineEdit* m_pNumber;     // 1007, two digits
    CQkEdit* m_pName;         // 1008, at most the 20 bytes of gzCol.NA
    CQkEdit* m_pFormula;      // 1009, at most the 240 bytes of gzCol.FLA
    QCheckBox* m_pCarried;    // 1010
    QRadioButton* m_pNumeric; // 1031 数值型
    QRadioButton* m_pText;    // 1032 文字型
};
