#pragma once

#include "platform/CommandTarget.h"

#include <functional>

class CQkApp;
class QWidget;

// The application's administration commands of the main menu: logging in
// anew, the password, operators and rights, year-end transfer, backup and
// restore, compaction, the operation log, SQL maintenance and the interface
// export. Each handler runs its dialog modally for one run; the update
// handlers enable a command by the operator's rights and whether a document
// is open (CQkApp::IsAdminCommandEnabled). The main frame installs it as the
// application's command target.
class CAdminCommands : public CommandTarget
{
public:
    // pParent owns the dialogs' windows; isDocumentOpen tells whether the
    // main frame has a document window.
    CAdminCommands(CQkApp& app, QWidget* pParent, std::function<bool()> isDocumentOpen);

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
    std::function<bool()> m_isDocumentOpen;
};
