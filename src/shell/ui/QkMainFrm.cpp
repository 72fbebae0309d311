#include "shell/ui/QkMainFrm.h"

#include "common/QkCommandIds.h"
#include "common/SysCsTabRow.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/BitmapFileDlg.h"
#include "common/ui/QkDockBar.h"
#include "common/ui/ResourceIcon.h"
#include "platform/CommandIds.h"
#include "platform/Document.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "shell/QkApp.h"
#include "shell/QkDataType.h"
#include "shell/ShellCommandIds.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/LoginDlg.h"
#include "shell/ui/OperatorStatusBar.h"
#include "shell/ui/QkTemplateBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {
QString pictureName()
{
    return QFileInfo(GetExePath()).completeBaseName() + QStringLiteral("_MainFrm.bmp");
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Copies strFrom over strTo whole or not at all.
bool copyFile(const QString& strFrom, const QString& strTo)
{
    QFile source(strFrom);
    if (!source.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(strTo).absolutePath()))
        return false;
    QSaveFile target(strTo);
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) != source.size())
        return false;
    return target.commit();
}

// The items of the system menu (系统).
QList<CommandItem> systemMenuItems()
{
    return {{AdminCmd::Login, QStringLiteral("操作环境注册 ...\tAlt+1")},
            {AdminCmd::ChangePassword, QStringLiteral("设置或更改口令")},
            {},
            {AdminCmd::Operators, QStringLiteral("操作员及操作权限 ...")},
            {AdminCmd::YearInfo, QStringLiteral("年度文件信息 ...")},
            {AdminCmd::NewYearFile, QStringLiteral("建立新年度数据文件 ...")},
            {AdminCmd::YearEndTransfer, QStringLiteral("年末转账...")},
            {AdminCmd::MonthStart, QStringLiteral("设置业务月 ...")},
            {},
            {AdminCmd::Backup, QStringLiteral("数据备份 ...")},
            {AdminCmd::Restore, QStringLiteral("数据恢复 ...")},
            {AdminCmd::CompactData, QStringLiteral("整理当前年度数据文件")},
            {AdminCmd::CompactLog, QStringLiteral("整理当前年度日志文件")},
            {},
            {AdminCmd::ViewLog, QStringLiteral("查看日志 ...")},
            {AdminCmd::DataCheck, QStringLiteral("数据关系检测...")},
            {AdminCmd::SpecialPrint, QStringLiteral("特殊打印设置 ...")},
            {AdminCmd::SqlMaintenance, QStringLiteral("SQL语言数据维护 ...")},
            {AdminCmd::ExportInterface, QStringLiteral("导出标准接口数据 ...")}};
}
} // namespace

CQkMainFrm::CQkMainFrm(CQkApp& app, ModuleUiFactory makeModuleUi, QWidget* pParent)
    : MainFrame(pParent), m_app(app), m_makeModuleUi(std::move(makeModuleUi))
{
    setObjectName(QStringLiteral("128"));
    setWindowIcon(ResourceIcon(128));
    AddFrameCommands();
}

CQkMainFrm::~CQkMainFrm()
{
    if (m_app.Frame() == this)
        m_app.SetFrame(nullptr);
    // The box lists the modules' widget sides, which go before it otherwise.
    delete m_wndTemplateBox;
}

bool CQkMainFrm::OnCreate()
{
    CreateMenus();
    CreateStatusBar();
    m_wndToolBar = addCommandToolBar(QStringLiteral("工具栏"), {{Cmd::FileNew, QStringLiteral("新建")},
                                                                {Cmd::FileOpen, QStringLiteral("打开")},
                                                                {},
                                                                {Cmd::EditCopy, QStringLiteral("复制")},
                                                                {Cmd::EditPaste, QStringLiteral("粘贴")},
                                                                {},
                                                                {QkCmd::Calculator, QStringLiteral("计算器")},
                                                                {},
                                                                {Cmd::AppAbout, QStringLiteral("关于")},
                                                                {Cmd::ContextHelp, QStringLiteral("帮助")}});
    m_wndToolBar->setObjectName(QString::number(ShellCmd::ToolBar));
    SetToolBarIcons(m_wndToolBar);
    CreateModuleUis();
    if (!CreateTemplateBox())
        return false;
    CreateClient();
    return true;
}

void CQkMainFrm::CreateMenus()
{
    addMenu(MenuRole::File, QStringLiteral("文件(&F)"),
            {{Cmd::FileNew, QStringLiteral("新建(&N)\tCtrl+N")},
             {Cmd::FileOpen, QStringLiteral("打开(&O)...\tCtrl+O")},
             {},
             {Cmd::FilePrintSetup, QStringLiteral("打印设置(&R)...")},
             {},
             {Cmd::AppExit, QStringLiteral("退出(&X)")}});
    // The selected module's settings, put in place by the template box.
    m_pSettingsMenu = addMenu(MenuRole::Settings, QStringLiteral("设置(&S)"), {});
    m_pSettingsMenu->menuAction()->setVisible(false);
    addMenu(MenuRole::Other, QStringLiteral("系统(&X)"), systemMenuItems());
    m_pViewMenu = addMenu(MenuRole::View, QStringLiteral("查看(&V)"),
                          {{ShellCmd::ToolBar, QStringLiteral("工具栏(&T)")},
                           {ShellCmd::StatusBar, QStringLiteral("状态栏(&S)")},
                           {ShellCmd::TemplateBox, QStringLiteral("模板框(&G)\tAlt+2")},
                           {},
                           {QkCmd::Calculator, QStringLiteral("计算器(D)...\tF12")},
                           {QkCmd::ChangeBackground, QStringLiteral("改变框架背景图案...")}});
    addMenu(MenuRole::Help, QStringLiteral("帮助(&H)"),
            {{Cmd::Help, QStringLiteral("帮助主题(&H)\tF1")},
             {},
             {Cmd::AppAbout, QStringLiteral("关于本软件(&A)...")}});
    setShortcuts({{QStringLiteral("Alt+1"), AdminCmd::Login},
                  {QStringLiteral("Alt+2"), ShellCmd::TemplateBox},
                  {QStringLiteral("Ctrl+N"), Cmd::FileNew},
                  {QStringLiteral("Ctrl+O"), Cmd::FileOpen},
                  {QStringLiteral("F1"), Cmd::Help},
                  {QStringLiteral("F12"), QkCmd::Calculator}});
}

void CQkMainFrm::CreateModuleUis()
{
    for (CQkDataType* pType : std::as_const(m_app.m_listDataTypes)) {
        std::unique_ptr<CQkDataTypeUi> pUi = m_makeModuleUi ? m_makeModuleUi(*pType) : nullptr;
        if (!pUi)
            pUi = std::make_unique<CQkDataTypeUi>(*pType);
        pUi->Attach(*this);
        m_moduleUis.push_back(std::move(pUi));
    }
}

QList<CQkDataTypeUi*> CQkMainFrm::ModuleUis() const
{
    QList<CQkDataTypeUi*> uis;
    for (const auto& pUi : m_moduleUis)
        uis.append(pUi.get());
    return uis;
}

void CQkMainFrm::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    pBar->setObjectName(QString::number(ShellCmd::StatusBar));
    m_pOperatorPane = AddOperatorPanes(pBar, Qt::AlignCenter);
}

bool CQkMainFrm::CreateTemplateBox()
{
    m_imgCaption = {style()->standardIcon(QStyle::SP_TitleBarCloseButton),
                    style()->standardIcon(QStyle::SP_TitleBarNormalButton),
                    style()->standardIcon(QStyle::SP_TitleBarNormalButton)};
    m_wndTemplateBox = new CQkTemplateBox(ModuleUis(), this);
    m_wndTemplateBox->SetImageList(&m_imgCaption);
    if (!m_wndTemplateBox->Create(this, ShellCmd::TemplateBox, QStringLiteral("文档模板目录"),
                                  QSize(250, 200)))
        return false;
    CQkDockBar::DockControlBar(this, m_wndTemplateBox, CQkDockBar::Left);
    connect(m_wndTemplateBox, &CQkTemplateBox::tabSelected, this, &CQkMainFrm::OnTabSelected);
    return m_wndTemplateBox->OnCreate();
}

void CQkMainFrm::CreateClient()
{
    const QString strPicture = FindBackgroundPicture();
    if (!strPicture.isEmpty()) {
        m_wndClient.Attach(mdiArea());
        m_wndClient.SetPicture(strPicture);
    } else if (m_app.m_nBkBitmapId != 0) {
        m_wndClient.Attach(mdiArea());
        m_wndClient.SetBitmap(m_app.m_nBkBitmapId);
    }
}

void CQkMainFrm::AddFrameCommands()
{
    addCommand(ShellCmd::ToolBar, [this] { m_wndToolBar->setVisible(m_wndToolBar->isHidden()); });
    addUpdate(ShellCmd::ToolBar, [this](CommandState& state) {
        state.enabled = m_wndToolBar != nullptr;
        state.checked = m_wndToolBar && !m_wndToolBar->isHidden();
    });
    addCommand(ShellCmd::StatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    addUpdate(ShellCmd::StatusBar, [this](CommandState& state) { state.checked = !statusBar()->isHidden(); });
    addCommand(ShellCmd::TemplateBox, [this] { ShowTemplateBox(!IsTemplateBoxVisible()); });
    addUpdate(ShellCmd::TemplateBox, [this](CommandState& state) {
        state.enabled = m_wndTemplateBox != nullptr;
        state.checked = IsTemplateBoxVisible();
    });
    addCommand(ShellCmd::RenameModule, [this] { m_wndTemplateBox->OnRenameModule(); });
    addUpdate(ShellCmd::RenameModule,
              [this](CommandState& state) { state.enabled = GetCurrentDataType() != nullptr; });
    addCommand(QkCmd::ChangeBackground, [this] { OnChangeBackground(); });
    addCommand(Cmd::AppAbout, [this] { OnAbout(); });
    addCommand(Cmd::FileNew, [this] { OnFileNewOrOpen(false); });
    addCommand(Cmd::FileOpen, [this] { OnFileNewOrOpen(true); });
    addCommand(Cmd::FilePrintSetup, [this] { OnPrintSetup(); });
    // The title follows the active document, also when its first save names it.
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this] {
        if (Document* pDocument = activeDocument())
            connect(pDocument, &Document::titleChanged, this, &CQkMainFrm::UpdateFrameTitle,
                    Qt::UniqueConnection);
        UpdateFrameTitle();
    });
}

CQkDataType* CQkMainFrm::GetCurrentDataType() const
{
    CQkDataTypeUi* pUi = GetCurrentModuleUi();
    return pUi ? &pUi->DataType() : nullptr;
}

CQkDataTypeUi* CQkMainFrm::GetCurrentModuleUi() const
{
    if (!m_wndTemplateBox)
        return nullptr;
    const int nTab = m_wndTemplateBox->GetCurTab();
    return nTab >= 0 && size_t(nTab) < m_moduleUis.size() ? m_moduleUis[size_t(nTab)].get() : nullptr;
}

void CQkMainFrm::RefreshModuleWnd(CQkDataType* pType)
{
    for (const auto& pUi : m_moduleUis)
        if (&pUi->DataType() == pType)
            RunAtBoundary([&] {
                pUi->LoadWndStyle(m_app.m_dbParam);
                pUi->RefreshWnd(m_app.m_env);
            });
}

bool CQkMainFrm::OpenLogView()
{
    for (const auto& pUi : m_moduleUis)
        if (pUi->OpenLogView())
            return true;
    return false;
}

bool CQkMainFrm::HasLogView() const
{
    return std::any_of(m_moduleUis.begin(), m_moduleUis.end(),
                       [](const auto& pUi) { return pUi->HasLogView(); });
}

void CQkMainFrm::OnFileNewOrOpen(bool bOpen)
{
    if (!IsTemplateBoxVisible()) {
        ShowTemplateBox(true);
        return;
    }
    CQkDataTypeUi* pUi = GetCurrentModuleUi();
    if (!pUi)
        return;
    if (bOpen)
        pUi->OnFileOpen();
    else
        pUi->OnFileNew();
}

void CQkMainFrm::OnPrintSetup()
{
    AppPrinter::Instance().SetupPrinter(this);
}

bool CQkMainFrm::IsTemplateBoxVisible() const
{
    return m_wndTemplateBox && !m_wndTemplateBox->isHidden();
}

void CQkMainFrm::OnTabSelected()
{
    // With a document window active its own menus stay as they are.
    if (activeFrame())
        return;
    m_pSettingsMenu->clear();
    if (CQkDataTypeUi* pUi = GetCurrentModuleUi())
        commandTable()->fillMenu(m_pSettingsMenu, pUi->GetSettingsMenu());
    m_pSettingsMenu->menuAction()->setVisible(!m_pSettingsMenu->isEmpty());
}

QString CQkMainFrm::FrameTitleText() const
{
    CQkEnvironment& env = m_app.m_env;
    return QStringLiteral("%1(%2)：").arg(m_app.m_strTitle, m_app.m_strVersion) + env.GetUnitName() +
           QLatin1Char('(') + env.m_db.path() + QLatin1Char(')');
}

void CQkMainFrm::UpdateFrameTitle()
{
    QString strTitle = FrameTitleText();
    if (const Document* pDocument = activeDocument())
        strTitle += QStringLiteral(" - ") + pDocument->title();
    setWindowTitle(strTitle);
    if (m_pOperatorPane)
        m_pOperatorPane->setText(OperatorPaneText(m_app.m_env));
}

QSize CQkMainFrm::ClientSize() const
{
    return size();
}

void CQkMainFrm::PlaceTemplateBox(int nWidth, int nHeight, int nSide)
{
    const QSize size(nWidth, nHeight);
    m_wndTemplateBox->m_sizeHorz = size;
    m_wndTemplateBox->m_sizeVert = size;
    m_wndTemplateBox->m_sizeFloat = size;
    CQkDockBar::DockControlBar(this, m_wndTemplateBox, nSide);
}

void CQkMainFrm::ShowTemplateBox(bool bShow)
{
    if (m_wndTemplateBox)
        m_wndTemplateBox->setVisible(bShow);
}

void CQkMainFrm::ExitProgram(int nCode)
{
    QCoreApplication::exit(nCode);
}

bool CQkMainFrm::RunLoginDialog(CLoginChoice& choice)
{
    CLoginDlg dlg(m_app, choice.m_strOperatorNo, choice.m_strFile, choice.m_strRootDir);
    dlg.m_prevOperator = choice.m_prevOperator;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice.m_strFile = dlg.m_env.GetFileName();
    choice.m_strOperatorNo = dlg.m_env.GetOperatorNo();
    choice.m_strRootDir = dlg.m_env.m_strRootDir;
    return true;
}

void CQkMainFrm::SaveFrameState()
{
    CQkTemplateBox* pBox = m_wndTemplateBox;
    if (pBox && m_app.m_dbParam.isOpen()) {
        const bool bFloating = pBox->IsFloating();
        const int nWidth = bFloating ? pBox->m_sizeFloat.width() : pBox->m_sizeVert.width();
        const int nHeight = bFloating ? pBox->m_sizeFloat.height() : pBox->m_sizeHorz.height();
        int nTab = pBox->GetCurTab();
        if (nTab < 0 || nTab >= pBox->GetTabCount())
            nTab = 0;
        try {
            CSysCsTabRow row(&m_app.m_dbParam), state;
            state.Set(CS_FRAME_STATE, -1, QString(),
                      QStringLiteral("%1 %2 %3").arg(nWidth).arg(nHeight).arg(pBox->m_nDockBarID));
            row.Replace(state);
            state.Set(CS_FRAME_STATE, -2, QStringLiteral("初始模块标签索引"), QString::number(nTab));
            row.Replace(state);
        } catch (const DatabaseError&) {
            // The window's state is a convenience: it is not worth a message at exit.
        }
    }
    for (const auto& pUi : m_moduleUis)
        RunAtBoundary([&] { pUi->SaveWndStyle(m_app.m_dbParam); }, false);
}

void CQkMainFrm::closeEvent(QCloseEvent* pEvent)
{
    SaveFrameState();
    MainFrame::closeEvent(pEvent);
}

void CQkMainFrm::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu* pMenu =
        commandTable()->createMenu(QStringLiteral("查看(&V)"),
                                   {{AdminCmd::Login, QStringLiteral("操作环境注册 ...\tAlt+1")},
                                    {},
                                    {ShellCmd::ToolBar, QStringLiteral("工具栏(&T)")},
                                    {ShellCmd::StatusBar, QStringLiteral("状态栏(&S)")},
                                    {ShellCmd::TemplateBox, QStringLiteral("模板框(&G)\tAlt+2")},
                                    {},
                                    {Cmd::Help, QStringLiteral("帮助主题(&H)\tF1")},
                                    {QkCmd::Calculator, QStringLiteral("计算器(D)...\tF12")},
                                    {QkCmd::ChangeBackground, QStringLiteral("改变框架背景图案...")}},
                                   this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->popup(pEvent->globalPos());
}

QString CQkMainFrm::FindBackgroundPicture()
{
    for (const QString& strFolder : {dataFolder(), QFileInfo(GetExePath()).absolutePath()}) {
        const QString strPath = QDir(strFolder).filePath(pictureName());
        if (QFileInfo(strPath).isFile())
            return strPath;
    }
    return {};
}

QString CQkMainFrm::BackgroundPictureTarget()
{
    // The program's folder is usually read-only: a chosen picture goes to the user's.
    return QDir(dataFolder()).filePath(pictureName());
}

bool CQkMainFrm::ChangeBackground(const QString& strChosen)
{
    const QString strTarget = BackgroundPictureTarget();
    const QFileInfo target(strTarget);
    if (target.exists() && QFileInfo(strChosen).canonicalFilePath() == target.canonicalFilePath())
        return true;
    if (!copyFile(strChosen, strTarget)) {
        ShowMessage(QStringLiteral("拷贝文件失败！"), Msg::IconError);
        return false;
    }
    m_wndClient.Attach(mdiArea());
    m_wndClient.SetPicture(strTarget);
    mdiArea()->viewport()->update();
    return true;
}

void CQkMainFrm::OnChangeBackground()
{
    const QString strCurrent = FindBackgroundPicture();
    CBitmapFileDlg dlg(strCurrent.isEmpty() ? BackgroundPictureTarget() : strCurrent, this);
    dlg.setWindowTitle(QStringLiteral("选择框架背景图案"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    ChangeBackground(dlg.selectedFiles().first());
}

void CQkMainFrm::OnAbout()
{
    CAboutDlg dlg(m_app.m_strTitle, m_app.m_strFullVersion, this);
    dlg.exec();
}
