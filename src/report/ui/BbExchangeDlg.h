#pragma once

#include "common/ui/QkDlg.h"
#include "report/BbExchange.h"

#include <functional>

class CBbExChangeTree;
class CBbExchangeList;
class CQkEdit;
class QLineEdit;

// Dialog 794: 导出报表 (export) or 载入报表 (import) of report data files,
// a report tree beside the list of reports to transfer. Both stay open
// after each transfer, which can be repeated.
class CBbExchangeDlg : public CQkDlg
{
    Q_OBJECT

public:
    struct Setup
    {
        bool bImport = false;
        Database* pDb = nullptr;     // the current year data file
        Database* pParams = nullptr; // the parameters file: paths and unit name
        QkBakIdentity identity;
        BakCreateTables createTables;
        std::function<QString()> operatorNo;
        QString strLoginUnit; // when the parameters file names none
    };
    explicit CBbExchangeDlg(const Setup& setup, QWidget* pParent = nullptr);

    // Browse (1096): chooses the file and, on import, opens it.
    void OnBrowse();
    // Adds a report or child table to the list (export mode).
    void AddReport(int nNo, const QString& sSubNo);

    CBbExchange& Exchange() { return m_exchange; }
    CBbExChangeTree* Tree() const { return m_pTree; }
    CBbExchangeList* List() const { return m_pList; }
    QString Path() const;
    QString Unit() const;

    // Chooses the file to open (import) or write; empty on Cancel.
    std::function<QString(bool bOpen, const QString& strStart)> m_chooseFile;
    // Asks a report's write password (dialog 835) before it is replaced.
    CBbExchange::PasswordPrompt m_askPassword;

protected:
    bool CheckOK() override;
    // 关闭: the temporary database of an opened file goes.
    void reject() override;

private:
    void OnUnitChanged();
    void RefreshImport();

    bool m_bImport;
    CBbExchange m_exchange;
    QLineEdit* m_pPath; // 1045, read-only
    CQkEdit* m_pUnit;   // 1046
    CBbExChangeTree* m_pTree;
    CBbExchangeList* m_pList;
    QString m_strUnitShown; // the unit name the tree was last filled with
};
