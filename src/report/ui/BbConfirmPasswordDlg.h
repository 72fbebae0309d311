#pragma once

#include "common/ui/QkDlg.h"

class CQkEdit;

// Dialog 837 "确认密码": the changed passwords typed once more. A password
// given empty needs no confirmation and its field is disabled.
class CBbConfirmPasswordDlg : public CQkDlg
{
    Q_OBJECT

public:
    CBbConfirmPasswordDlg(const QString& strRead, const QString& strWrite, QWidget* pParent = nullptr);

protected:
    bool CheckOK() override;

private:
    QString m_strRead;
    QString m_strWrite;
    CQkEdit* m_pWrite; // 1045
    CQkEdit* m_pRead;  // 1057
};

// The masked field of every report password dialog: digits and Latin
// letters, at most 20.
CQkEdit* MakeReportPasswordEdit(int nId, QWidget* pParent);
