#pragma once

#include "common/ui/QkDlg.h"
#include "shell/OperatorRecord.h"

class CQkApp;
class CQkEdit;
class QLabel;

// Dialog 812 "操作员口令设置": the operator logged in changes his own
// password. OK first checks the old password, then takes the new one twice;
// only its hashed form is stored.
class CPasswordDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CPasswordDlg(CQkApp& app, QWidget* pParent = nullptr);

    int Stage() const { return m_nStage; }
    CQkEdit* passwordEdit() const { return m_pPassword; }
    CQkEdit* confirmEdit() const { return m_pConfirm; }
    QLabel* passwordLabel() const { return m_pPasswordLabel; }
    QLabel* confirmLabel() const { return m_pConfirmLabel; }

protected:
    bool CheckOK() override;

private:
    bool checkOldPassword();
    bool storeNewPassword();
    bool storedUnchanged() const;

    CQkApp& m_app;
    int m_nStage = 0;         // 0: old password asked, 1: new password asked
    COperatorRecord m_stored; // as the file held it when the old password was checked
    QLabel* m_pPasswordLabel; // 1065
    CQkEdit* m_pPassword;     // 1005
    QLabel* m_pConfirmLabel;  // 1066
    CQkEdit* m_pConfirm;      // 1006
};
