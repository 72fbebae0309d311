#pragma once

#include "platform/CommandTarget.h"

class CQkApp;
class QWidget;

// The application's administration commands of the main menu: logging in
// anew, the password, operators and rights, year-end transfer, backup and
// restore, compaction, the operation log, special print settings, SQL
// maintenance and the interface export. Each handler runs its dialog modally for one run; the update
// handlers enable a command by the operator's rights and whether the main
// window has a document open (CQkApp::IsAdminCommandEnabled). The main frame
// installs it as the application's command target.
class CAdminCommands : public CommandTarget
{
public:
    // pParent owns the dialogs' windows.
    CAdminCommands(CQkApp& app, QWidget* pParent);

    void OnLogin();
    void OnPassword();
    void OnOperators();
    void OnYearEndTransfer();
    void OnBackup();
    // After a restore confirmed with OK, or one that left no data file open,
    // the login runs anew; without a file opened then the program ends.
    void OnRestore();
    void OnSqlMaintenance();
    void OnExportInterface();

private:
    CQkApp& m_app;
    QWidget* m_pParent;
};
