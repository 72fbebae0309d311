/*
 * Builds and runs the program's main window: menus, tool bar, status bar, background and the
 * docked template box with one tab per module. The constructor only registers commands; OnCreate
 * then makes the parts in a fixed order. m_moduleUis owns the widget side of each module, and the
 * box's current tab is the index into it, which is how new, open, settings and focus find their
 * module. Window state goes to the parameter file on closing, while the title and the operator
 * pane are refreshed together by UpdateFrameTitle.
 */
#include "shell/ui/QkMainFrm.h"

#include "common/QkCommandIds.h"
#include "common/SysCsTabRow.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/BitmapFileDlg.h"
#include "common/ui/Dib.h"
#include "common/ui/QkDockBar.h"
#include "common/ui/ResourceIcon.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Document.h"
#include "platform/ErrorBoundary.h"
#include "platform/FileReplace.h"
#include "platform/Message.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/FontsAside.h"
#include "shell/QkApp.h"
#include "module/QkDataType.h"
#include "module/ShellCommandIds.h"
#include "shell/ShellCommands.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/LoginDlg.h"
#include "module/ui/OperatorStatusBar.h"
#include "module/ui/QkTemplateBox.h"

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
    // Only the last suffix is cut off: a program "a.b.exe" looks for "a.b_MainFrm.bmp".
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
    // The source is opened first, so an unreadable one creates no folder. The folder has to exist
    // before QSaveFile opens, since that writes its temporary file there.
    if (!source.open(QIODevice::ReadOnly) || !CreatePrivateFolder(QFileInfo(strTo).absolutePath()))
        return false;
    QSaveFile target(strTo);
    // Leaving before the commit discards the temporary file, so a short write keeps the previous
    // target intact.
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) != source.size())
        return false;
    return CommitSaveFile(target);
}

// The items of the system menu (系统).
QList<CommandItem> systemMenuItems()
{
    return MainWindowCommands().menu(
        {AdminCmd::Login, AdminCmd::ChangePassword, 0, AdminCmd::Operators, AdminCmd::YearInfo,
         AdminCmd::NewYearFile, AdminCmd::YearEndTransfer, AdminCmd::MonthStart, 0, AdminCmd::Backup,
         AdminCmd::Restore, AdminCmd::CompactData, AdminCmd::CompactLog, 0, AdminCmd::ViewLog,
         AdminCmd::DataCheck, AdminCmd::SpecialPrint, AdminCmd::SqlMaintenance, AdminCmd::ExportInterface});
}
} // namespace

CQkMainFrm::CQkMainFrm(CQkApp& app, ModuleUiFactory makeModuleUi, QWidget* pParent)
    : CQkModuleFrame(pParent), m_app(app), m_makeModuleUi(std::move(makeModuleUi))
{
    setObjectName(QStringLiteral("128"));
    setWindowIcon(ResourceIcon(128));
    // Runs before OnCreate has made the tool bar and the box, which is why their update handlers
    // test for null.
    AddFrameCommands();
}

CQkMainFrm::~CQkMainFrm()
{
    // Another frame may be registered by now, and its entry must stay.
    if (m_app.Frame() == this)
        m_app.SetFrame(nullptr);
    // The box lists the modules' widget sides, which go before it otherwise.
    delete m_wndTemplateBox;
    // The windows close after this part of the frame is gone: the title is
    // no longer this frame's to follow.
    mdiArea()->disconnect(this);
    // Each document window was connected to UpdateFrameTitle when it was activated; that link must
    // not fire into a half-destroyed frame.
    for (QMdiSubWindow* pWindow : mdiArea()->subWindowList())
        pWindow->disconnect(this);
}

bool CQkMainFrm::OnCreate()
{
    // Before any login the frame names the product, not the program's file.
    setWindowTitle(ProductTitleText());
    // What measures no text comes first, while the fonts load beside it; the
    // status bar measures the first text.
    CreateMenus();
    m_wndToolBar = addCommandToolBar(
        QStringLiteral("工具栏"),
        MainWindowCommands().toolBar({Cmd::FileNew, Cmd::FileOpen, 0, Cmd::EditCopy, Cmd::EditPaste, 0,
                                      QkCmd::Calculator, 0, Cmd::AppAbout, Cmd::ContextHelp}));
    m_wndToolBar->setObjectName(QString::number(ShellCmd::ToolBar));
    SetToolBarIcons(m_wndToolBar);
    // Has to come before CreateTemplateBox, which hands these module sides to the box. The menus
    // come earlier still, because OnTabSelected uses the settings menu without a test.
    CreateModuleUis();
    CreateClient();
    AwaitFontSettings();
    CreateStatusBar();
    if (!CreateTemplateBox())
        return false;
    return true;
}

void CQkMainFrm::CreateMenus()
{
    const CommandCatalog& c = MainWindowCommands();
    addMenu(MenuRole::File, QStringLiteral("文件(&F)"),
            c.menu({Cmd::FileNew, Cmd::FileOpen, 0, Cmd::FilePrintSetup, 0, Cmd::AppExit}));
    // The selected module's settings, put in place by the template box.
    m_pSettingsMenu = addMenu(MenuRole::Settings, QStringLiteral("设置(&S)"), {});
    // Empty at first, so hidden; OnTabSelected fills it and shows it when the module has settings.
    m_pSettingsMenu->menuAction()->setVisible(false);
    addMenu(MenuRole::Other, QStringLiteral("系统(&X)"), systemMenuItems());
    m_pViewMenu = addMenu(MenuRole::View, QStringLiteral("查看(&V)"),
                          c.menu({ShellCmd::ToolBar, ShellCmd::StatusBar, ShellCmd::TemplateBox, 0,
                                  QkCmd::Calculator, QkCmd::ChangeBackground}));
    addMenu(MenuRole::Help, QStringLiteral("帮助(&H)"), c.menu({Cmd::Help, 0, Cmd::AppAbout}));
    setShortcuts(c.shortcuts(
        {AdminCmd::Login, ShellCmd::TemplateBox, Cmd::FileNew, Cmd::FileOpen, Cmd::Help, QkCmd::Calculator}));
}

void CQkMainFrm::CreateModuleUis()
{
    for (CQkDataType* pType : std::as_const(m_app.DataTypes())) {
        // The factory may be empty or return null for a type; a plain CQkDataTypeUi then takes its
        // place, so every data type gets an entry and the indexes stay in step with the types.
        std::unique_ptr<CQkDataTypeUi> pUi = m_makeModuleUi ? m_makeModuleUi(*pType) : nullptr;
        if (!pUi)
            pUi = std::make_unique<CQkDataTypeUi>(*pType);
        pUi->Attach(*this, m_app);
        m_moduleUis.push_back(std::move(pUi));
    }
}

QList<CQkDataTypeUi*> CQkMainFrm::ModuleUis() const
{
    // Plain pointers in tab order; m_moduleUis keeps the ownership, so they must not outlive the
    // frame.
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
    // Connected before the box's own OnCreate, so that a tab selected in there already reaches
    // OnTabSelected.
    connect(m_wndTemplateBox, &CQkTemplateBox::tabSelected, this, &CQkMainFrm::OnTabSelected);
    return m_wndTemplateBox->OnCreate();
}

void CQkMainFrm::CreateClient()
{
    // A picture file wins over the program's built-in bitmap; with neither, m_wndClient is not
    // attached and the area keeps its normal background.
    const QString strPicture = FindBackgroundPicture();
    if (!strPicture.isEmpty()) {
        m_wndClient.Attach(mdiArea());
        m_wndClient.SetPicture(strPicture);
    } else if (m_app.BkBitmapId() != 0) {
        m_wndClient.Attach(mdiArea());
        m_wndClient.SetBitmap(m_app.BkBitmapId());
    }
}

void CQkMainFrm::AddFrameCommands()
{
    // isHidden tells the bar's own state, whereas isVisible would also be false while the frame
    // itself is not shown.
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
    // A current data type exists only when the box does, so the handler above can use
    // m_wndTemplateBox without a test.
    addUpdate(ShellCmd::RenameModule,
              [this](CommandState& state) { state.enabled = GetCurrentDataType() != nullptr; });
    addCommand(QkCmd::ChangeBackground, [this] { OnChangeBackground(); });
    addCommand(Cmd::AppAbout, [this] { OnAbout(); });
    addCommand(Cmd::FileNew, [this] { OnFileNewOrOpen(false); });
    addCommand(Cmd::FileOpen, [this] { OnFileNewOrOpen(true); });
    addCommand(Cmd::FilePrintSetup, [this] { OnPrintSetup(); });
    // The title follows the active document, also when its first save names
    // it, and its window being maximised or not.
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* pWindow) {
        // The same document is activated many times; the unique connection keeps one title change
        // from running the update once per activation.
        if (Document* pDocument = activeDocument())
            connect(pDocument, &Document::titleChanged, this, &CQkMainFrm::UpdateFrameTitle,
                    Qt::UniqueConnection);
        // Null when the last document window has gone; the title is still refreshed below to drop
        // the document's name.
        if (pWindow)
            connect(pWindow, &QMdiSubWindow::windowStateChanged, this, &CQkMainFrm::UpdateFrameTitle,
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
    // No tab, or one beyond the modules, gives null, and callers take that as no module selected.
    return nTab >= 0 && size_t(nTab) < m_moduleUis.size() ? m_moduleUis[size_t(nTab)].get() : nullptr;
}

void CQkMainFrm::RefreshModuleWnd(CQkDataType* pType)
{
    for (const auto& pUi : m_moduleUis)
        if (&pUi->DataType() == pType)
            RunAtBoundary([&] {
                // The style from the parameter file is loaded first, then the window is refreshed
                // from the year file. Both run in one boundary call, so a failing style load skips
                // the refresh too.
                pUi->LoadWndStyle(m_app.ParamFile());
                pUi->RefreshWnd(m_app.YearFile());
            });
}

void CQkMainFrm::FocusModulePage()
{
    // An active document window keeps the focus.
    if (activeFrame())
        return;
    if (CQkDataTypeUi* pUi = GetCurrentModuleUi(); pUi && pUi->m_pWnd)
        pUi->m_pWnd->setFocus();
}

bool CQkMainFrm::OpenLogView()
{
    // The modules are asked in tab order and the first that opens a log view ends the search;
    // false means none did.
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
    // With the box hidden the command only brings it back and puts the focus on its page; given a
    // second time, it creates or opens in the selected module.
    if (!IsTemplateBoxVisible()) {
        // The keys that follow go to the box's page, not to an open document.
        ShowTemplateBox(true);
        if (CQkDataTypeUi* pUi = GetCurrentModuleUi(); pUi && pUi->m_pWnd)
            pUi->m_pWnd->setFocus();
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
    // Rebuilt from nothing for each tab, since the entries belong to the module selected before. A
    // module without settings leaves the menu empty and therefore hidden.
    m_pSettingsMenu->clear();
    if (CQkDataTypeUi* pUi = GetCurrentModuleUi())
        commandTable()->fillMenu(m_pSettingsMenu, pUi->GetSettingsMenu());
    m_pSettingsMenu->menuAction()->setVisible(!m_pSettingsMenu->isEmpty());
}

QString CQkMainFrm::FrameTitleText() const
{
    // With title T, version 1, unit U and file /d/a the result is "T(1)：U(/d/a)".
    CQkEnvironment& env = m_app.YearFile();
    return ProductTitleText() + u'：' + env.GetUnitName() + QLatin1Char('(') + env.m_db.path() +
           QLatin1Char(')');
}

QString CQkMainFrm::ProductTitleText() const
{
    // Both values go into one arg call, so a "%2" inside the title itself would not be replaced.
    return QStringLiteral("%1(%2)").arg(m_app.Identity().strTitle, m_app.Identity().strVersion);
}

void CQkMainFrm::UpdateFrameTitle()
{
    // A maximised document window puts its own " - [title]" behind the
    // frame's title (as Windows does), so the document's name is added here
    // only while its window is not maximised.
    QString strTitle = FrameTitleText();
    const ChildFrame* pFrame = activeFrame();
    // pFrame is looked at only when there is an active document, as without one it may be null.
    if (const Document* pDocument = activeDocument(); pDocument && !pFrame->isMaximized())
        strTitle += QStringLiteral(" - ") + pDocument->title();
    setWindowTitle(strTitle);
    // Null until CreateStatusBar has run. After a change of operator, calling this method is
    // enough to refresh both the title and the pane.
    if (m_pOperatorPane)
        m_pOperatorPane->setText(OperatorPaneText(m_app.YearFile()));
}

QSize CQkMainFrm::ClientSize() const
{
    // The whole inside of the frame, with menus and bars included, not just the document area.
    return size();
}

void CQkMainFrm::PlaceTemplateBox(int nWidth, int nHeight, int nSide)
{
    const QSize size(nWidth, nHeight);
    // All three sizes are set alike, so the box keeps these measures whether it is docked at a
    // side, docked at top or bottom, or floating. SaveFrameState writes the same values back.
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

void CQkMainFrm::ShowModulePage()
{
    // The last document closed with the frame: a floating box shown again
    // would keep the program running without its frame.
    if (m_bClosing)
        return;
    m_wndToolBar->show();
    statusBar()->show();
    ShowTemplateBox(true);
    m_wndTemplateBox->SelectTab(m_wndTemplateBox->GetCurTab());
    if (CQkDataTypeUi* pUi = GetCurrentModuleUi(); pUi && pUi->m_pWnd)
        pUi->m_pWnd->setFocus();
}

void CQkMainFrm::ExitProgram(int nCode)
{
    // Ends the event loop with this code but returns to the caller, so statements after the call
    // still run.
    QCoreApplication::exit(nCode);
}

bool CQkMainFrm::RunLoginDialog(CLoginChoice& choice)
{
    // choice is read as the proposal and written only after an accepted login; on cancel it keeps
    // the caller's values.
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
    if (pBox && m_app.ParamFile().isOpen()) {
        // A floating box has one size. A docked one takes its width from the vertical layout and
        // its height from the horizontal one, the measure that counts in each.
        const bool bFloating = pBox->IsFloating();
        const int nWidth = bFloating ? pBox->m_sizeFloat.width() : pBox->m_sizeVert.width();
        const int nHeight = bFloating ? pBox->m_sizeFloat.height() : pBox->m_sizeHorz.height();
        int nTab = pBox->GetCurTab();
        // An index without a tab is stored as 0, so that the next start gets a usable one.
        if (nTab < 0 || nTab >= pBox->GetTabCount())
            nTab = 0;
        try {
            CSysCsTabRow row(&m_app.ParamFile()), state;
            // Row -1 holds width, height and dock side in one text, such as "250 200 " followed by
            // the side's number; row -2 holds the tab. If writing the first fails, the second is
            // not tried.
            state.Set(CS_FRAME_STATE, -1, QString(),
                      QStringLiteral("%1 %2 %3").arg(nWidth).arg(nHeight).arg(pBox->m_nDockBarID));
            row.Replace(state);
            state.Set(CS_FRAME_STATE, -2, QStringLiteral("初始模块标签索引"), QString::number(nTab));
            row.Replace(state);
        } catch (const DatabaseError&) {
            // The window's state is a convenience: it is not worth a message at exit.
        }
    }
    // Each module saves within a boundary call of its own, so that one failure does not keep the
    // others from saving.
    for (const auto& pUi : m_moduleUis)
        RunAtBoundary([&] { pUi->SaveWndStyle(m_app.ParamFile()); }, false);
}

void CQkMainFrm::closeEvent(QCloseEvent* pEvent)
{
    // Saved while the box and the modules are still in place, and therefore also when the close is
    // then refused.
    SaveFrameState();
    // Must be set before the base class closes the documents, because ShowModulePage tests it. A
    // refused close resets it below and the frame goes on as before.
    m_bClosing = true;
    MainFrame::closeEvent(pEvent);
    m_bClosing = pEvent->isAccepted();
}

void CQkMainFrm::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu* pMenu = commandTable()->createMenu(
        QStringLiteral("查看(&V)"),
        MainWindowCommands().menu({AdminCmd::Login, 0, ShellCmd::ToolBar, ShellCmd::StatusBar,
                                   ShellCmd::TemplateBox, 0, Cmd::Help, QkCmd::Calculator,
                                   QkCmd::ChangeBackground}),
        this);
    // popup returns at once, so the menu has to outlive this method and deletes itself when it
    // closes.
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->popup(pEvent->globalPos());
}

QString CQkMainFrm::FindBackgroundPicture()
{
    // The user's folder comes first, so a picture chosen there hides one lying beside the program.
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

namespace {
// Read as the background will be, each refusal with its message.
bool isPicture(const QString& strPath)
{
    CDib dib;
    if (!dib.ReadFile(strPath))
        return false;
    if (!dib.CreateImage(nullptr).isNull())
        return true;
    ShowMessage(QStringLiteral("不是有效的位图文件！"), Msg::Ok);
    return false;
}
} // namespace

bool CQkMainFrm::ChangeBackground(const QString& strChosen)
{
    const QString strTarget = BackgroundPictureTarget();
    const QFileInfo target(strTarget);
    // Choosing the picture in use needs no copy. The exists test matters: canonicalFilePath is
    // empty for a missing file, and two missing files would otherwise compare as equal.
    if (target.exists() && QFileInfo(strChosen).canonicalFilePath() == target.canonicalFilePath())
        return true;
    // A file that is no picture must not replace the one in use.
    if (QFileInfo(strChosen).isFile() && !isPicture(strChosen))
        return false;
    // A path that is no file skipped the picture test above and fails here, with the copy message.
    if (!copyFile(strChosen, strTarget)) {
        ShowMessage(QStringLiteral("拷贝文件失败！"), Msg::IconError);
        return false;
    }
    // Attached here as well, because CreateClient does not attach when the program started without
    // a background. The copy is shown, so the chosen original may be moved or deleted afterwards.
    m_wndClient.Attach(mdiArea());
    m_wndClient.SetPicture(strTarget);
    mdiArea()->viewport()->update();
    return true;
}

void CQkMainFrm::OnChangeBackground()
{
    const QString strCurrent = FindBackgroundPicture();
    // Starts at the picture in use, or at the place where a chosen one would be stored.
    CBitmapFileDlg dlg(strCurrent.isEmpty() ? BackgroundPictureTarget() : strCurrent, this);
    dlg.setWindowTitle(QStringLiteral("选择框架背景图案"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    ChangeBackground(dlg.selectedFiles().first());
}

void CQkMainFrm::OnAbout()
{
    CAboutDlg dlg(m_app.Identity().strTitle, m_app.FullVersion(), this);
    dlg.exec();
}
