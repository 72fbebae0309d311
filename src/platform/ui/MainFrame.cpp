#include "platform/ui/MainFrame.h"

#include "platform/CommandIds.h"
#include "platform/Document.h"
#include "platform/DocumentView.h"
#include "platform/ErrorBoundary.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/DocumentTemplate.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

namespace {
const int kIdleInterval = 250; // ms between toolbar updates
const char* const kWindowListItem = "vodiWindowListItem";
} // namespace

MainFrame::MainFrame(QWidget* pParent)
    : QMainWindow(pParent), m_pMdiArea(new QMdiArea(this)),
      m_pCommands(new CommandTable([this] { return commandRoute(); }, this)), m_pIdleTimer(new QTimer(this))
{
    setCentralWidget(m_pMdiArea);
    // A dropped bar docks at once; an animated drop resizes it, still floating, over several events.
    setAnimated(false);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        updateMenus();
        updateToolBars();
    });
    connect(m_pCommands, &CommandTable::commandExecuted, this, &MainFrame::updateToolBars);
    connect(m_pIdleTimer, &QTimer::timeout, this, &MainFrame::updateToolBars);
    m_pIdleTimer->start(kIdleInterval);

    addCommand(Cmd::WindowNew, [this] { openNewWindow(); });
    addUpdate(Cmd::WindowNew, [this](CommandState& state) { state.enabled = activeDocument() != nullptr; });
    addCommand(Cmd::WindowCascade, [this] { cascadeFrames(); });
    addCommand(Cmd::WindowTileHorz, [this] { tileFrames(); });
    addCommand(Cmd::WindowTileVert, [this] { tileFrames(); });
    addCommand(Cmd::WindowArrange, [this] { arrangeIcons(); });
    addUpdateRange(Cmd::WindowArrange, Cmd::WindowTileVert,
                   [this](CommandState& state) { state.enabled = activeFrame() != nullptr; });
    m_pWindowMenu = m_pCommands->createMenu(QStringLiteral("窗口(&W)"),
                                            {{Cmd::WindowNew, QStringLiteral("新建窗口(&N)")},
                                             {Cmd::WindowCascade, QStringLiteral("层叠(&C)")},
                                             {Cmd::WindowTileHorz, QStringLiteral("平铺(&T)")},
                                             {Cmd::WindowArrange, QStringLiteral("排列图标(&A)")}},
                                            this);
    watchWindowMenu(m_pWindowMenu);
    // Keys of the window area, whatever the type of its windows and wherever
    // the focus is in the main window.
    for (const auto& [key, bPrevious] :
         {std::pair{Qt::CTRL | Qt::Key_Tab, false}, std::pair{Qt::CTRL | Qt::Key_F6, false},
          std::pair{Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, true},
          std::pair{Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, true},
          std::pair{Qt::CTRL | Qt::SHIFT | Qt::Key_F6, true}}) {
        auto* pKey = new QShortcut(QKeySequence(key), this);
        connect(pKey, &QShortcut::activated, this, [this, bBack = bPrevious] { activateNextFrame(bBack); });
    }
    // Ctrl+F4 closes the active document window, as the window's own close
    // box does; a document type that gives the key a command of its own keeps it.
    m_pCloseWindowKey = new QAction(this);
    m_pCloseWindowKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(m_pCloseWindowKey, &QAction::triggered, this, [this] {
        if (ChildFrame* pFrame = activeFrame())
            pFrame->close();
    });
    addCommand(Cmd::AppExit, [this] { close(); });
    addCommand(Cmd::ViewToolBar, [this] {
        if (QToolBar* pBar = findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            pBar->setVisible(pBar->isHidden());
    });
    addUpdate(Cmd::ViewToolBar, [this](CommandState& state) {
        QToolBar* pBar = findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
        state.enabled = pBar != nullptr;
        state.checked = pBar && !pBar->isHidden();
    });
    addCommand(Cmd::ViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    addUpdate(Cmd::ViewStatusBar, [this](CommandState& state) { state.checked = !statusBar()->isHidden(); });
}

MainFrame::~MainFrame()
{
    // Windows go before the document types, so views let go of live documents.
    delete m_pMdiArea;
}

QMenu* MainFrame::addMenu(MenuRole role, const QString& strTitle, const QList<CommandItem>& items)
{
    QMenu* pMenu = m_pCommands->createMenu(strTitle, items, this);
    if (role == MenuRole::Window)
        watchWindowMenu(pMenu);
    m_menus.append({role, pMenu});
    m_bMenusShown = false;
    updateMenus();
    return pMenu;
}

QToolBar* MainFrame::addCommandToolBar(const QString& strTitle, const QList<CommandItem>& items)
{
    QToolBar* pBar = addToolBar(strTitle);
    pBar->setObjectName(strTitle);
    m_pCommands->fillToolBar(pBar, items);
    return pBar;
}

void MainFrame::setShortcuts(const QList<ShortcutItem>& items)
{
    for (QAction* pAction : std::as_const(m_shortcuts)) {
        removeAction(pAction);
        delete pAction;
    }
    m_shortcuts = m_pCommands->createShortcuts(items, this);
    m_bMenusShown = false;
    updateMenus();
}

QMenu* MainFrame::defaultMenu(MenuRole role) const
{
    for (const RoleMenu& entry : m_menus) {
        if (entry.role == role)
            return entry.menu;
    }
    return nullptr;
}

void MainFrame::addDocumentTemplate(DocumentTemplate* pTemplate)
{
    Q_ASSERT(pTemplate && !m_templates.contains(pTemplate));
    pTemplate->setParent(this);
    pTemplate->setMainFrame(this);
    m_templates.append(pTemplate);
}

// Built when a window of the type first becomes active: the program knows a
// dozen types, and a run opens few of them.
const MainFrame::TypeCommands& MainFrame::typeCommands(const DocumentTemplate* pTemplate)
{
    if (const auto it = m_typeCommands.constFind(pTemplate); it != m_typeCommands.cend())
        return *it;
    TypeCommands commands;
    for (const MenuSpec& spec : pTemplate->menus()) {
        QMenu* pMenu = m_pCommands->createMenu(spec.title, spec.items, this);
        if (spec.role == MenuRole::Window)
            watchWindowMenu(pMenu);
        commands.menus.append({spec.role, pMenu});
    }
    commands.shortcuts = m_pCommands->createShortcuts(pTemplate->shortcuts(), this);
    return *m_typeCommands.insert(pTemplate, commands);
}

void MainFrame::addFrame(ChildFrame* pFrame)
{
    m_pMdiArea->addSubWindow(pFrame);
    // The window is still listed while it is destroyed; look again afterwards.
    connect(pFrame, &QObject::destroyed, this, &MainFrame::updateMenus, Qt::QueuedConnection);
}

ChildFrame* MainFrame::activeFrame() const
{
    auto* pFrame = qobject_cast<ChildFrame*>(m_pMdiArea->currentSubWindow());
    return pFrame && !pFrame->isClosed() ? pFrame : nullptr;
}

bool MainFrame::hasOpenFrames() const
{
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
    return std::any_of(windows.begin(), windows.end(), [](QMdiSubWindow* pWindow) {
        auto* pFrame = qobject_cast<ChildFrame*>(pWindow);
        return pFrame && !pFrame->isClosed();
    });
}

DocumentView* MainFrame::activeView() const
{
    ChildFrame* pFrame = activeFrame();
    return pFrame ? pFrame->activeView() : nullptr;
}

Document* MainFrame::activeDocument() const
{
    ChildFrame* pFrame = activeFrame();
    return pFrame ? pFrame->document() : nullptr;
}

QList<CommandTarget*> MainFrame::commandRoute() const
{
    QList<CommandTarget*> route;
    if (ChildFrame* pFrame = activeFrame()) {
        if (DocumentView* pView = pFrame->activeView())
            route.append(pView);
        if (Document* pDocument = pFrame->document()) {
            route.append(pDocument);
            route.append(pDocument->docTemplate());
        }
        route.append(pFrame);
    }
    route.append(const_cast<MainFrame*>(this));
    route.append(currentModuleTarget());
    route.append(m_pApplication);
    return route;
}

bool MainFrame::executeCommand(int nId)
{
    return m_pCommands->execute(nId);
}

void MainFrame::updateToolBars()
{
    QList<QToolBar*> bars = findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (ChildFrame* pFrame = activeFrame())
        bars += pFrame->toolBars();
    for (QToolBar* pBar : std::as_const(bars))
        m_pCommands->updateActions(pBar->actions());
}

void MainFrame::updateMenus()
{
    ChildFrame* pFrame = activeFrame();
    const DocumentTemplate* pTemplate = pFrame ? pFrame->docTemplate() : nullptr;
    if (m_bMenusShown && pTemplate == m_pShownTemplate)
        return;
    m_bMenusShown = true;
    m_pShownTemplate = pTemplate;

    menuBar()->clear();
    for (const RoleMenu& entry : mergedMenus(pTemplate))
        menuBar()->addMenu(entry.menu);

    // The type's keys first; a default key stays only where the type has none.
    const QList<QAction*> noShortcuts;
    const QList<QAction*>& typeKeys = pTemplate ? typeCommands(pTemplate).shortcuts : noShortcuts;
    for (const TypeCommands& commands : std::as_const(m_typeCommands))
        for (QAction* pAction : commands.shortcuts)
            removeAction(pAction);
    const QList<QAction*> defaultKeys = m_shortcuts + QList<QAction*>{m_pCloseWindowKey};
    for (QAction* pAction : defaultKeys)
        removeAction(pAction);
    addActions(typeKeys);
    for (QAction* pAction : defaultKeys) {
        const bool bTaken = std::any_of(typeKeys.begin(), typeKeys.end(), [pAction](const QAction* pKey) {
            return pKey->shortcut() == pAction->shortcut();
        });
        if (!bTaken)
            addAction(pAction);
    }
}

bool MainFrame::saveAllModified()
{
    for (DocumentTemplate* pTemplate : std::as_const(m_templates)) {
        const QList<Document*> documents = pTemplate->documents();
        for (Document* pDocument : documents) {
            if (ChildFrame* pFrame = pTemplate->frames(pDocument).value(0); pFrame && pDocument->isModified())
                pFrame->activateFrame();
            // A save the engine fails keeps the program, as a refused one does:
            // thrown past the close event, the close would go on.
            bool bSaved = false;
            RunAtBoundary([&] { bSaved = pDocument->saveModified(); });
            if (!bSaved)
                return false;
        }
    }
    return true;
}

void MainFrame::closeAllDocuments()
{
    for (DocumentTemplate* pTemplate : std::as_const(m_templates)) {
        const QList<Document*> documents = pTemplate->documents();
        for (Document* pDocument : documents)
            pDocument->closeDocument();
    }
}

// While a document window's own status bar stands in for the hidden main
// one, the menus' prompts go there.
bool MainFrame::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::StatusTip && statusBar()->isHidden())
        if (ChildFrame* pFrame = activeFrame()) {
            pFrame->ShowPrompt(static_cast<QStatusTipEvent*>(pEvent)->tip());
            return true;
        }
    return QMainWindow::event(pEvent);
}

void MainFrame::closeEvent(QCloseEvent* pEvent)
{
    if (!saveAllModified()) {
        pEvent->ignore();
        return;
    }
    closeAllDocuments();
    QMainWindow::closeEvent(pEvent);
}

QList<MainFrame::RoleMenu> MainFrame::mergedMenus(const DocumentTemplate* pTemplate)
{
    if (!pTemplate)
        return m_menus;
    QList<RoleMenu> defaults = m_menus;
    const auto isWindowMenu = [](const RoleMenu& entry) { return entry.role == MenuRole::Window; };
    const QList<RoleMenu> typeMenus = typeCommands(pTemplate).menus;
    // A document window always has a window menu; this one when nobody gives one.
    if (std::none_of(defaults.begin(), defaults.end(), isWindowMenu) &&
        std::none_of(typeMenus.begin(), typeMenus.end(), isWindowMenu))
        defaults.append({MenuRole::Window, m_pWindowMenu});
    // The type's menus in its order; each default menu of a role the type
    // neither fills nor drops goes before the first type menu of a later role.
    // Default menus without a role stay away while a document window is active.
    QList<RoleMenu> result = typeMenus;
    for (const RoleMenu& entry : std::as_const(defaults)) {
        if (entry.role == MenuRole::Other || pTemplate->droppedMainMenus().contains(entry.role))
            continue;
        const auto sameRole = [&entry](const RoleMenu& other) { return other.role == entry.role; };
        if (std::any_of(result.begin(), result.end(), sameRole))
            continue;
        qsizetype nPos = 0;
        while (nPos < result.size() &&
               (result[nPos].role == MenuRole::Other || result[nPos].role < entry.role))
            ++nPos;
        result.insert(nPos, entry);
    }
    return result;
}

void MainFrame::watchWindowMenu(QMenu* pMenu)
{
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { fillWindowList(pMenu); });
}

void MainFrame::fillWindowList(QMenu* pMenu)
{
    const QList<QAction*> old = pMenu->actions();
    for (QAction* pAction : old) {
        if (pAction->property(kWindowListItem).toBool())
            delete pAction;
    }
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    QList<ChildFrame*> frames;
    for (QMdiSubWindow* pWindow : windows) {
        auto* pFrame = qobject_cast<ChildFrame*>(pWindow);
        if (pFrame && !pFrame->isClosed())
            frames.append(pFrame);
    }
    if (frames.isEmpty())
        return;
    QAction* pSeparator = pMenu->addSeparator();
    pSeparator->setProperty(kWindowListItem, true);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        ChildFrame* pFrame = frames[i];
        // One key for each of the first nine; past them "1" would be shared.
        // A title's own "&" is a letter, not a key.
        const QString number = (i < 9 ? QStringLiteral("&") : QString()) + QString::number(i + 1);
        QAction* pAction = pMenu->addAction(QStringLiteral("%1 %2").arg(
            number, QString(pFrame->windowTitle()).replace(u'&', QStringLiteral("&&"))));
        pAction->setProperty(kWindowListItem, true);
        // Only the active window carries a mark; the others no empty box.
        pAction->setCheckable(pFrame == activeFrame());
        pAction->setChecked(pFrame == activeFrame());
        connect(pAction, &QAction::triggered, pFrame, &ChildFrame::activateFrame);
    }
}

// Ctrl+Tab and Ctrl+F6 go to the next document window, with Shift to the
// previous one; the view of the window gets the keys.
void MainFrame::activateNextFrame(bool bPrevious)
{
    if (bPrevious)
        m_pMdiArea->activatePreviousSubWindow();
    else
        m_pMdiArea->activateNextSubWindow();
    focusActiveView();
}

void MainFrame::focusActiveView()
{
    if (ChildFrame* pFrame = activeFrame())
        if (auto* pView = dynamic_cast<QWidget*>(pFrame->activeView()))
            pView->setFocus();
}

// Side by side as the area's own tiling lays them out; the active window's
// view keeps the keys, not the first box of its toolbars.
void MainFrame::tileFrames()
{
    m_pMdiArea->tileSubWindows();
    focusActiveView();
}

// One over another, each a title bar lower and further right than the one
// behind it, all as large as that leaves of the area (no less than two
// thirds of it, starting again at the top when more would not fit); the
// active window in front.
void MainFrame::cascadeFrames()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList(QMdiArea::StackingOrder))
        if (!pWindow->isMinimized() && !pWindow->isHidden())
            windows.append(pWindow);
    if (windows.isEmpty())
        return;
    QMdiSubWindow* pActive = m_pMdiArea->activeSubWindow();
    const QSize area = m_pMdiArea->viewport()->size();
    const int nStep = qMax(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()));
    const int nRoom = qMin(area.width(), area.height()) / 3;
    const int nPlaces = qMin(int(windows.size()), 1 + nRoom / nStep);
    const QSize size = area - QSize(nStep, nStep) * (nPlaces - 1);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* pWindow = windows[i];
        pWindow->showNormal();
        pWindow->setGeometry(QRect(QPoint(nStep, nStep) * (i % nPlaces), size));
        pWindow->raise();
    }
    if (pActive)
        m_pMdiArea->setActiveSubWindow(pActive);
    focusActiveView();
}

// The minimised windows in a row along the bottom of the window area.
void MainFrame::arrangeIcons()
{
    int x = 0;
    const int nBottom = m_pMdiArea->viewport()->height();
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!pWindow->isMinimized())
            continue;
        pWindow->move(x, nBottom - pWindow->height());
        x += pWindow->width();
    }
}

void MainFrame::openNewWindow()
{
    ChildFrame* pFrame = activeFrame();
    if (!pFrame || !pFrame->document())
        return;
    DocumentTemplate* pTemplate = pFrame->docTemplate();
    ChildFrame* pNew = pTemplate->createFrame(pFrame->document());
    pTemplate->initialUpdateFrame(pNew);
}
