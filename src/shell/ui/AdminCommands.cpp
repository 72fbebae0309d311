/*
 * Binds the administration command ids to handlers that open a dialog or call the application, and
 * to update rules that enable or disable them. The constructor does the binding: handlers first,
 * then the rules, because a rule is added only for an id that already has a handler. Handlers
 * fetch the year file and its database from the application when they run, so they work on the
 * file open at that moment. Those whose dialog can change what the main window's title shows
 * refresh it afterwards, if there is a frame.
 */
#include "shell/ui/AdminCommands.h"

#include "common/QkCommandIds.h"
#include "common/ui/FolderBrowseDlg.h"
#include "common/ui/WaitBox.h"
#include "module/ShellCommandIds.h"
#include "shell/QkApp.h"
#include "shell/QkAppFrame.h"
#include "common/ui/CalculatorHook.h"
#include "shell/ui/BackupDlg.h"
#include "shell/ui/DataCheckDlg.h"
#include "shell/ui/MonthStartDlg.h"
#include "shell/ui/NewYearFileDlg.h"
#include "shell/ui/YearInfoDlg.h"
#include "shell/ui/OperatorRightsDlg.h"
#include "shell/ui/PasswordDlg.h"
#include "shell/ui/SqlMaintenanceDlg.h"
#include "shell/ui/YearEndTransferDlg.h"

#include <functional>
#include <memory>

namespace {
// The please-wait box over work the application runs: it shows at
// showBusy(true) and goes at showBusy(false), before the work's messages.
std::function<void(bool)> waitWhileBusy()
{
    // std::function needs a copyable callable and unique_ptr is not one, so the box sits behind a
    // shared_ptr. Copies of the function share the same box, and one copy can close what another
    // opened.
    auto pWait = std::make_shared<std::unique_ptr<CWaitBox>>();
    return [pWait](bool bBusy) {
        if (bBusy)
            *pWait = std::make_unique<CWaitBox>();
        else
            pWait->reset();
    };
}
} // namespace

CAdminCommands::CAdminCommands(CQkApp& app, QWidget* pParent) : m_app(app), m_pParent(pParent)
{
    // Commands with a member function of their own; the short ones follow as lambdas.
    const std::pair<int, void (CAdminCommands::*)()> handlers[] = {
        {AdminCmd::Login, &CAdminCommands::OnLogin},
        {AdminCmd::ChangePassword, &CAdminCommands::OnPassword},
        {AdminCmd::Operators, &CAdminCommands::OnOperators},
        {AdminCmd::YearEndTransfer, &CAdminCommands::OnYearEndTransfer},
        {AdminCmd::Backup, &CAdminCommands::OnBackup},
        {AdminCmd::Restore, &CAdminCommands::OnRestore},
        {AdminCmd::SqlMaintenance, &CAdminCommands::OnSqlMaintenance},
        {AdminCmd::ExportInterface, &CAdminCommands::OnExportInterface},
    };
    // The init-capture copies the member pointer under a new name, so the stored lambda does not
    // refer to the local array.
    for (const auto& [nId, handler] : handlers)
        addCommand(nId, [this, pHandler = handler] { (this->*pHandler)(); });
    addCommand(AdminCmd::ViewLog, [this] { m_app.OpenLogView(); });
    addCommand(AdminCmd::DataCheck, [this] {
        CDataCheckDlg dlg(m_app, m_pParent);
        dlg.exec();
    });
    addCommand(AdminCmd::NewYearFile, [this] {
        CNewYearFileDlg dlg(m_app, m_app.YearFile().GetFolder(), m_pParent);
        dlg.exec();
    });
    addCommand(AdminCmd::YearInfo, [this] {
        CYearInfoDlg dlg(m_app, &m_app.YearFile(), m_pParent);
        dlg.exec();
        // Refreshed however the dialog was closed, as its result is not looked at.
        if (m_app.Frame())
            m_app.Frame()->UpdateFrameTitle();
    });
    addCommand(AdminCmd::MonthStart, [this] {
        CMonthStartDlg dlg(m_app, m_app.YearFile().GetDatabase(), m_app.YearFile().GetYear(), m_pParent);
        dlg.exec();
    });
    addCommand(QkCmd::Calculator, [] {
        QString result;
        RunCalculator(false, QString(), result);
    });
    addCommand(AdminCmd::SpecialPrint, [this] { m_app.RunSpecialPrintDialog(m_pParent); });
    addCommand(AdminCmd::CompactData, [this] { m_app.OnCompactDataFile(waitWhileBusy()); });
    addCommand(AdminCmd::CompactLog, [this] { m_app.OnCompactLogFile(waitWhileBusy()); });

    // The common rule asks the application, giving it the id and whether a document is open. An
    // empty optional means it has no say, and the state stays as it came in.
    const auto update = [this](CommandState& state) {
        if (const std::optional<bool> enabled = m_app.IsAdminCommandEnabled(state.id, m_app.IsDocumentOpen()))
            state.enabled = *enabled;
    };
    // A command without a handler here (one whose dialog is built later) keeps
    // no rule, so the route shows it disabled.
    for (const CommandIdEntry& entry : AdminCmd::kAll)
        if (hasCommand(entry.id) && entry.id != AdminCmd::ViewLog && entry.id != AdminCmd::SpecialPrint)
            addUpdate(entry.id, update);
    // The two commands left out of the loop get their own rule: the common one runs first, and the
    // extra condition can then only disable.
    addUpdate(AdminCmd::ViewLog, [this, update](CommandState& state) {
        update(state);
        state.enabled = state.enabled && m_app.HasLogView();
    });
    // The dialog comes from the form framework; a program without it offers no command.
    addUpdate(AdminCmd::SpecialPrint, [this, update](CommandState& state) {
        update(state);
        state.enabled = state.enabled && m_app.HasSpecialPrintDialog();
    });
}

void CAdminCommands::OnLogin()
{
    m_app.Login(QString());
}

void CAdminCommands::OnPassword()
{
    CPasswordDlg dlg(m_app, m_pParent);
    dlg.exec();
}

void CAdminCommands::OnOperators()
{
    COperatorRightsDlg dlg(m_app, m_app.YearFile().GetDatabase(), &m_app.Placements(), m_pParent);
    dlg.exec();
    // The manager may have renamed himself.
    if (m_app.Frame())
        m_app.Frame()->UpdateFrameTitle();
}

void CAdminCommands::OnYearEndTransfer()
{
    CYearEndTransferDlg dlg(m_app, &m_app.Placements(), m_pParent);
    dlg.exec();
}

void CAdminCommands::OnBackup()
{
    CBackupDlg dlg(m_app, 0, m_pParent);
    dlg.exec();
}

void CAdminCommands::OnRestore()
{
    // Mode 1 of the dialog is the restore, mode 0 in OnBackup the backup.
    CBackupDlg dlg(m_app, 1, m_pParent);
    // The dialog is accepted after a finished restore and after a failed one that left the data
    // file closed, so a login is due in both cases. A login that fails while a data file is still
    // open does not end the program.
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Without a data file the program cannot go on unless a login opens one.
    if (!m_app.Login(QString()) && !m_app.YearFile().GetDatabase()->isOpen() && m_app.Frame())
        m_app.Frame()->ExitProgram(1);
}

void CAdminCommands::OnSqlMaintenance()
{
    CSqlMaintenanceDlg dlg(m_app.YearFile(), m_pParent);
    dlg.exec();
}

void CAdminCommands::OnExportInterface()
{
    CFolderBrowseDlg dlg(QString(), m_pParent);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Created after the folder has been chosen, so the box does not cover the browser; it goes
    // when the handler returns.
    CWaitBox wait;
    m_app.ExportInterfaceData(dlg.GetFolder());
}
