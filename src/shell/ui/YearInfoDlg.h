#pragma once

#include "common/ui/QkDlg.h"

class CQkApp;
class CQkEdit;
class CQkEnvironment;
class QComboBox;
class QRadioButton;
class QToolButton;

// Dialog 816 "年度文件信息": the open year file and its year; the unit
// information of SYSTAB, the log switch and the routine-backup settings,
// which OK writes.
class CYearInfoDlg : public CQkDlg
{
    Q_OBJECT

public:
    CYearInfoDlg(CQkApp& app, CQkEnvironment* pEnv, QWidget* pParent = nullptr);

    CQkEdit* unitEdit() const { return m_pUnit; }
    CQkEdit* legalRepEdit() const { return m_pLegalRep; }
    CQkEdit* supervisorEdit() const { return m_pSupervisor; }
    CQkEdit* idCodeEdit() const { return m_pIdCode; }
    QRadioButton* logOnButton() const { return m_pLogOn; }
    QRadioButton* logOffButton() const { return m_pLogOff; }
    QRadioButton* automaticButton() const { return m_pAutomatic; }
    QRadioButton* manualButton() const { return m_pManual; }
    QComboBox* frequencyList() const { return m_pFrequency; }
    CQkEdit* placeEdit() const { return m_pPlace; }

protected:
    // Checks the names, writes SYSTAB, the log switch and the backup settings.
    bool CheckOK() override;

private:
    void OnBackupModeChanged();
    void OnBrowsePlace();

    CQkApp& m_app;
    CQkEnvironment* m_pEnv;
    CQkEdit* m_pUnit;           // 1105, 40 bytes
    CQkEdit* m_pLegalRep;       // 1152, 8 bytes
    CQkEdit* m_pSupervisor;     // 1150, 8 bytes
    CQkEdit* m_pIdCode;         // 1151, 10 bytes
    QRadioButton* m_pLogOn;     // 1067
    QRadioButton* m_pLogOff;    // 1068
    QRadioButton* m_pAutomatic; // 1069
    QRadioButton* m_pManual;    // 1070
    QComboBox* m_pFrequency;    // 1113
    CQkEdit* m_pPlace;          // 1097
    QToolButton* m_pBrowse;     // 1099
};
