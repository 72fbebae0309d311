#pragma once

#include "common/ui/QkPlacementDlg.h"

class CQkDoc;
class CQkEdit;
class CQkFormTemplate;
class QComboBox;
class QRadioButton;
class CQkSpinBox;

// Dialog 854 "栏属性修改": one column of the working copy, new or existing.
// A fixed column (kind 0, a data field of the document) keeps its kind, type
// and formula; a formula or operation column may change them. OK stores the
// column in the working copy at the position typed, returned in m_nPosition
// (from 1).
class CColumnEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CColumnEditDlg(CQkDoc* pDoc, CQkFormTemplate* pTemplate, int nIndex, bool bNew,
                   CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    int m_nPosition = 0;

    CQkSpinBox* m_pPosition; // 1010
    QComboBox* m_pKind;      // 1019
    CQkEdit* m_pCaption;     // 1014
    CQkEdit* m_pFormula;     // 1018
    QRadioButton* m_pNumber; // 1012
    QRadioButton* m_pText;   // 1013
    QRadioButton* m_pLeft;   // 1015
    QRadioButton* m_pMid;    // 1016
    QRadioButton* m_pRight;  // 1017
    QComboBox* m_pScale;     // 1028
    QComboBox* m_pTotals;    // 1030
    CQkSpinBox* m_pDisplay;  // 1020
    CQkSpinBox* m_pEdit;     // 1022
    CQkSpinBox* m_pLess;     // 1024
    CQkSpinBox* m_pMore;     // 1026

protected:
    bool CheckOK() override;
    // Opens in the main window's bottom-right corner, off the list it edits.
    void showEvent(QShowEvent* pEvent) override;

private:
    void buildLayout();
    void initControls();
    void updateTypeEnabling();
    void onLessFinished();
    void onMoreFinished();
    bool refuse(const QString& strMessage, QWidget* pFocus);

    CQkDoc* m_pDoc;
    CQkFormTemplate* m_pTemplate;
    int m_nIndex;
    bool m_bNew;
};
