#pragma once

#include "common/ui/QkPlacementDlg.h"

class CQkEdit;
class CQkVarList;
class QCheckBox;

// Dialog 822: one variable's name, value (an expression), type and note. The
// caller fills the members before exec and reads them after OK. A new
// variable (no previous name) starts as 自动. OK accepts only a name that
// begins with the only "#" and that no other variable of the list has.
class CVariableDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    // strTitle "新增变量" or "修改变量"; strOldName the name before editing,
    // empty when adding; pList the variables the name must not repeat.
    CVariableDlg(const QString& strTitle, const QString& strOldName, const CQkVarList* pList,
                 CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    // 5 when 字符 is checked, 4 when 数值 is, else 100.
    int GetType() const;
    // Checks the box of nType (5, 4, anything else 自动).
    void SetType(int nType);

    QString m_strName;
    QString m_strValue;
    QString m_strNote;
    bool m_bString = false; // 1059 字符
    bool m_bNumber = false; // 1060 数值
    bool m_bAuto = true;    // 1053 自动

protected:
    bool CheckOK() override;
    void FillFieldsOnShow() override;

private:
    // The type boxes act as one choice; a click on the checked one keeps it.
    void onTypeClicked(QCheckBox* pBox);
    void updateTypeBoxes();
    bool refuse(const QString& strMessage);

    QString m_strOldName;
    const CQkVarList* m_pList;
    CQkEdit* m_pName;  // 1045
    CQkEdit* m_pValue; // 1046
    CQkEdit* m_pNote;  // 1047
    QCheckBox* m_pString;
    QCheckBox* m_pNumber;
    QCheckBox* m_pAuto;
};
