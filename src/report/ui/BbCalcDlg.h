#pragma once

#include "common/ui/QkDlg.h"
#include "report/BbCalcRun.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Dialog 834 "报表计算": shows the calculation of CBbCalcRun cell by cell.
// The start button (1049) starts, continues after a pause or a step, and
// confirms once all is done; "&N.下一个" (1052) skips to the next cell. The
// document is written only by the caller after OK (CBbCalcRun::Apply).
class CBbCalcDlg : public CQkDlg
{
    Q_OBJECT

public:
    CBbCalcDlg(CQkbbDoc* pDoc, const QString& strRef, QWidget* pParent = nullptr);

    CBbCalcRun& Run() { return m_run; }

protected:
    bool CheckOK() override;

private:
    void OnNext();
    void OnPauseOnError();
    void UpdateButtons();
    void ShowTexts();

    CBbCalcRun m_run;
    bool bPauseOnError = false;
    QPushButton* m_pStart; // 1049
    QPushButton* m_pNext;  // 1052
    QPushButton* m_pPause; // 1050
    QLabel* m_pCell;       // 1051
    QLineEdit* m_pFormula; // 1045
    QLabel* m_pResult;     // 1053
    QLabel* m_pHint;       // 1054
};
