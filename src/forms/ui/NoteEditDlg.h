#pragma once

#include "common/ui/QkPlacementDlg.h"

class CQkDoc;
class CQkEdit;
class CQkSpinBox;
class CQkFormTemplate;
class QRadioButton;

// Dialog 858 "表头表尾属性修改": one head or foot note of the working copy
// (nIndex, or -1 for a new one). A system field keeps its prompt and text,
// and its edit-box length stays within that of the document's default note;
// other notes keep their length.
class CNoteEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CNoteEditDlg(CQkDoc* pDoc, CQkFormTemplate* pTemplate, int nIndex, CDlgPlacementStore* pStore,
                 QWidget* pParent = nullptr);

    CQkEdit* m_pNote;        // 1047, at most 20 GBK bytes (its column)
    CQkEdit* m_pWords;       // 1048
    CQkSpinBox* m_pRow;      // 1039, from 1
    QRadioButton* m_pHead;   // 1037
    QRadioButton* m_pTail;   // 1038
    CQkSpinBox* m_pPosition; // 1041, per cent
    QRadioButton* m_pUse;    // 1043
    QRadioButton* m_pNoUse;  // 1044
    CQkSpinBox* m_pLength;   // 1045, characters

protected:
    bool CheckOK() override;

private:
    void buildLayout();
    void showNote();
    bool refuse(const QString& strMessage, QWidget* pFocus);

    CQkDoc* m_pDoc;
    CQkFormTemplate* m_pTemplate;
    int m_nIndex;
};
