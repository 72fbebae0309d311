#pragma once

#include "common/ui/QkPlacementDlg.h"

class CQkEdit;
class CQkFormTemplate;
class CQkSpinBox;

// Dialog 856 "修改栏名、栏头单元块坐标": the caption and corners of one
// header block of the working copy (nIndex, or -1 for a new block, which
// starts on the first header cell no block covers). Corners count the shown
// columns and the header rows from 1; OK refuses inverted blocks, empty
// captions and overlaps.
class CHeaderCellEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CHeaderCellEditDlg(CQkFormTemplate* pTemplate, int nIndex, CDlgPlacementStore* pStore,
                       QWidget* pParent = nullptr);

    // False when a new block has no free cell left ("栏头单元块已被定义完毕！"
    // was shown): the dialog is not to be run.
    bool m_bReady = true;

    CQkEdit* m_pCaption; // 1028
    CQkSpinBox* m_pCol1; // 1029
    CQkSpinBox* m_pRow1; // 1031
    CQkSpinBox* m_pCol2; // 1033
    CQkSpinBox* m_pRow2; // 1035

protected:
    bool CheckOK() override;

private:
    bool refuse(const QString& strMessage, QWidget* pFocus);

    CQkFormTemplate* m_pTemplate;
    int m_nIndex;
};
