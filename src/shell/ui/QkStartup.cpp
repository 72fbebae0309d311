#include "shell/ui/QkStartup.h"

#include "common/QkNumber.h"
#include "common/SysCsTabRow.h"
#include "common/ui/ResourceIcon.h"
#include "formula/ui/CalculatorDlg.h"
#include "platform/ui/FontsAside.h"
#include "platform/ui/MessageBoxHandler.h"
#include "shell/QkApp.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"
#include "module/ui/QkTemplateBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

CQkStartup::CQkStartup(CQkApp& app, ModuleUiFactory makeModuleUi)
    : m_app(app), m_makeModuleUi(std::move(makeModuleUi))
{
}

CQkStartup::~CQkStartup()
{
    m_app.SetFrame(nullptr);
}

// The parameters file's key is derived on another core while the identity,
// the modules and the frame, none of which reads the file, are made; the
// frame shows only once the file is open, and not at all when it will not
// open. So is the key of the year file the login will open, while the frame
// shows, and the engine is checked on a scratch file of its own meanwhile: its
// outcome is told where the check stands, before the login. The fonts load
// on yet another core until the frame measures its first text.
bool CQkStartup::InitInstance(const QStringList& args)
{
    const std::future<void> fonts = LoadFontsAside();
    m_app.PrepareParamFile();
    m_app.InitIdentity();
    QString file;
    const CQkApp::StartCommand command = CQkApp::ParseCommandLine(args, &file);
    // Named from the folder the program was started in, which is not current
    // by the time the login reads it.
    if (!file.isEmpty())
        file = QFileInfo(file).absoluteFilePath();
    if (command != CQkApp::StartCommand::Other) {
        m_app.PrepareEngineCheck();
        m_app.PrepareLogin(file);
    }
    // Message boxes carry the product's name, every window its mark; the
    // titles name the product themselves.
    SetMessageBoxCaption(m_app.Identity().strTitle);
    QGuiApplication::setWindowIcon(ResourceIcon(128));
    m_app.CreateDataTypes();

    m_pFrame = std::make_unique<CQkMainFrm>(m_app, m_makeModuleUi);
    if (!m_pFrame->OnCreate() || !m_app.OpenParamFile()) {
        m_pFrame.reset();
        return false;
    }
    m_app.SetFrame(m_pFrame.get());
    m_pAdminCommands = std::make_unique<CAdminCommands>(m_app, m_pFrame.get());
    m_pFrame->setApplicationTarget(m_pAdminCommands.get());
    InstallCalculator();
    m_app.RegisterFileAssociation();

    if (command == CQkApp::StartCommand::Other)
        return false;
    // Without a window manager a maximised window keeps its own size: start at the screen's.
    // A move places the frame's title, not the client area, at the corner, so a restore keeps it on screen.
    const QRect screen = m_pFrame->screen()->availableGeometry();
    m_pFrame->move(screen.topLeft());
    m_pFrame->resize(screen.size());
    m_pFrame->showMaximized();
    QDir::setCurrent(QFileInfo(GetExePath()).absolutePath());
    m_app.LaunchUpdater();
    if (!m_app.CheckDaoEngine())
        return false;
    if (!m_app.Login(file))
        return false;
    SelectRememberedTab();
    return true;
}

void CQkStartup::SelectRememberedTab()
{
    CQkTemplateBox* pBox = m_pFrame->TemplateBox();
    int nTab = 0;
    try {
        CSysCsTabRow row(&m_app.ParamFile()), state;
        if (row.Read(CS_FRAME_STATE, -2, &state) == 1)
            nTab = StrToIntDef(state.m_strCsVal, 0);
    } catch (const DatabaseError&) {
        // The first tab, as on a first start.
    }
    if (nTab < 0 || nTab >= pBox->GetTabCount())
        nTab = 0;
    pBox->SelectTab(0);
    pBox->SelectTab(nTab);
}

void CQkStartup::ExitInstance()
{
    m_app.SetFrame(nullptr);
    if (m_pFrame)
        m_pFrame->setApplicationTarget(nullptr);
    m_pFrame.reset();
    m_pAdminCommands.reset();
    m_app.ExitInstance();
}
