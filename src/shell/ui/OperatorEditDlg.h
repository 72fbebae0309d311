#pragma once

#include "common/ui/QkPlacementDlg.h"

class CQkApp;
class CQkEdit;
class Database;
class QLineEdit;

// Dialog 811: the code and name of one operator, for adding (bNew) or for
// modifying the operator passed in. OK checks the input and writes it to the
// data file; the dialog stays open until both are right and written.
class COperatorEditDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    COperatorEditDlg(CQkApp& app, Database* pDb, const QString& strCode, const QString& strName, bool bNew,
                     CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    // Starts a further run with these values (the code also as the initial code).
    void SetValues(const QString& strCode, const QString& strName);

    QString Code() const { return m_strCode; }
    QString Name() const { return m_strName; }
    QLineEdit* codeEdit() const { return m_pCode; }
    CQkEdit* nameEdit() const { return m_pName; }

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool CheckOK() override;

private:
    CQkApp& m_app;
    Database* m_pDb;
    bool m_bNew;
    QString m_strCode;
    QString m_strName;
    QString m_strInitialCode;
    QString m_strInitialName;
    QLineEdit* m_pCode; // 1042, three digits
    CQkEdit* m_pName;   // 1043, at most the 8 bytes of OPR.NA
};
