#pragma once

#include "common/ui/QkDlg.h"

class CMonthStartListCtrl;
class CQkApp;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;

// Dialog 814 "设置业务月": the business-month calendar of the open year data
// file, one date changed at a time: Modify opens the date edit, 确认 checks
// and stores it. A damaged calendar is repaired on request, an empty one
// without asking. Enter never closes the dialog.
class CMonthStartDlg : public CQkDlg
{
    Q_OBJECT

public:
    CMonthStartDlg(CQkApp& app, Database* pDb, int nYear, QWidget* pParent = nullptr);

    void OnRowChanged();
    void OnModify();
    void OnDateEdited();
    void OnConfirm();

    CMonthStartListCtrl* list() const { return m_pList; }
    QLineEdit* dateEdit() const { return m_pDate; }
    QPushButton* confirmButton() const { return m_pConfirm; }
    QLabel* captionLabel() const { return m_pCaption; }

protected:
    bool CheckOK() override { return false; }

private:
    void Load();

    CQkApp& m_app;
    Database* m_pDb;
    int m_nYear;
    int m_nSelected = -1;
    QString m_strKind = QStringLiteral("业务"); // in the title and the first column
    CMonthStartListCtrl* m_pList;               // 1011
    QLineEdit* m_pDate;                         // 1012
    QLabel* m_pCaption;                         // 1013
    QPushButton* m_pConfirm;                    // 1015
};
