#pragma once

#include "common/ui/QkDlg.h"
#include "report/BbAuditRun.h"

class QPushButton;
class QTreeWidget;

// Dialog 838 "报表审核": runs CBbAuditRun and lists its rows (单元格, 说明,
// 结果, 审核公式), a row replaced in place when its cell is audited again.
// The start button (1063) starts, continues and confirms; "&N.下一个"
// (1062) skips to the next cell. The caller writes back after OK.
class CBbAuditDlg : public CQkDlg
{
    Q_OBJECT

public:
    CBbAuditDlg(CQkbbDoc* pDoc, const QString& strRef, QWidget* pParent = nullptr);

    CBbAuditRun& Run() { return m_run; }
    QTreeWidget* List() const { return m_pList; }

private:
    void OnStart();
    void OnNext();
    void OnPauseOnError();
    void ShowRows();
    void UpdateButtons();

    CBbAuditRun m_run;
    bool bPauseOnError = false;
    QPushButton* m_pStart; // 1063
    QPushButton* m_pNext;  // 1062
    QPushButton* m_pPause; // 1060
    QTreeWidget* m_pList;  // 1058
};
