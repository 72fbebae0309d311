#pragma once

#include "module/ui/QkDataTypeUi.h"

#include <QStringList>

#include <memory>

class CAdminCommands;
class CQkApp;
class CQkMainFrm;

// The start-up and shut-down of the program around its main window: the
// parameters file, the identity and modules, the main window, the command
// line, the updater, the engine check, the first login and the remembered
// template-box tab. A start-up that fails or is cancelled shows no window.
class CQkStartup
{
public:
    // makeModuleUi gives the main frame each module's widget side.
    explicit CQkStartup(CQkApp& app, ModuleUiFactory makeModuleUi = {});
    ~CQkStartup();
    CQkStartup(const CQkStartup&) = delete;
    CQkStartup& operator=(const CQkStartup&) = delete;

    // args: the command line without the program. False ends the program
    // (after ExitInstance) before the event loop runs.
    bool InitInstance(const QStringList& args);
    void ExitInstance();

    CQkMainFrm* MainFrame() const { return m_pFrame.get(); }

private:
    void SelectRememberedTab();

    CQkApp& m_app;
    ModuleUiFactory m_makeModuleUi;
    std::unique_ptr<CQkMainFrm> m_pFrame;
    std::unique_ptr<CAdminCommands> m_pAdminCommands;
};
