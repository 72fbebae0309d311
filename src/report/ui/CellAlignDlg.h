#pragma once

#include "common/ui/QkDlg.h"

class QCheckBox;

// Dialog 826 "对齐格式": one horizontal and one vertical alignment code,
// each box group acting as a choice of one. A code that differs over the
// selection starts with no box checked; OK leaves it unchanged unless a box
// is checked. On several ranges the span boxes are disabled.
class CCellAlignDlg : public CQkDlg
{
    Q_OBJECT

public:
    CCellAlignDlg(int h, int v, bool bSetH, bool bSetV, bool bMultiRange, QWidget* pParent = nullptr);

    int nAlignH; // -1 none
    int nAlignV; // -1 none
    bool bSetH;  // on exit: apply nAlignH
    bool bSetV;

protected:
    bool CheckOK() override;

private:
    void OnBox(int nIndex);
    int CheckedIn(int nFirst, int nLast) const;

    QCheckBox* m_pBoxes[12]; // 1041 ... 1052
};
