#pragma once

#include "common/ui/QkDlg.h"

class CQkEdit;
class QLabel;
class QLineEdit;

// Dialog 825 (行、栏操作): where and how many rows and columns to insert
// (bInsert) or delete. The caller sets the report's counts and current cell
// before exec and reads the four results after Accepted.
class CRowColDlg : public CQkDlg
{
    Q_OBJECT

public:
    CRowColDlg(bool bInsert, QWidget* pParent = nullptr);

    // Fills the texts from the members set by the caller.
    void showEvent(QShowEvent* pEvent) override;
    // One step of up-down nId (1026, 1028, 1030, 1032); a negative delta is
    // its up arrow. At a limit it beeps.
    void StepUpDown(int nId, int nDelta);

    bool m_bInsert;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nCurRow = 0;
    int m_nCurCol = 0;
    int m_nStartRow = 0; // results, 0-based
    int m_nStartCol = 0;
    int m_nRowCount = 0;
    int m_nColCount = 0;

protected:
    bool CheckOK() override;

private:
    QWidget* UpDown(int nId);
    QLineEdit* m_pStartRow; // 1025, 1-based
    CQkEdit* m_pStartCol;   // 1027, letters
    QLineEdit* m_pRowCount; // 1029
    QLineEdit* m_pColCount; // 1031
    QLabel* m_pRowLabel;    // 1047
    QLabel* m_pColLabel;    // 1048
    bool m_bFilled = false;
};
