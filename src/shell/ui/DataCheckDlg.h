#pragma once

#include "common/ui/QkDlg.h"

class CCheckTopicListCtrl;
class CQkApp;
class CWaitBox;
class QComboBox;
class QLabel;
class QPushButton;

// Dialog 797 "数据关系检测": the check topics of the open year data file.
// 检测 first has the engine check the whole file (a damaged file is shown in
// a box and in the line below the list), then evaluates the selected topics
// (all when none is selected) for the chosen month and shows each one's
// state; the dialog stays open until 取消. The topics themselves are edited
// through the list.
class CDataCheckDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CDataCheckDlg(CQkApp& app, QWidget* pParent = nullptr);

    // 变量表: edits the checks' variables and stores them when changed.
    void OnVariables();

    CCheckTopicListCtrl* list() const { return m_pList; }
    QComboBox* monthCombo() const { return m_pMonth; }
    QPushButton* variablesButton() const { return m_pVariables; }
    QPushButton* checkButton() const { return m_pCheck; }
    QLabel* fileStateLabel() const { return m_pFileState; }

protected:
    // 检测; always false, so the dialog stays open.
    bool CheckOK() override;

private:
    void SetControlsEnabled(bool bEnabled);
    // The engine's check of the whole file, told to the clerk.
    void CheckFile(CWaitBox& wait);

    CQkApp& m_app;
    CCheckTopicListCtrl* m_pList; // 1068
    QComboBox* m_pMonth;          // 1072, item i is month i + 1
    QLabel* m_pFileState;         // the outcome of the file check, empty before one
    QPushButton* m_pVariables;    // 1069
    QPushButton* m_pCheck;        // IDOK
    QPushButton* m_pCancel;       // IDCANCEL
};
