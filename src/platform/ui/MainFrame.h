#pragma once

#include "platform/CommandItem.h"
#include "platform/CommandTarget.h"

#include <QHash>
#include <QMainWindow>

class ChildFrame;
class QAction;
class CommandTable;
class Document;
class DocumentTemplate;
class DocumentView;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

// The main window: document windows in an MDI area, the default menu bar,
// toolbars and shortcuts, and the command route. While a document window is
// active the menu bar and the shortcuts are those of its document type merged
// with the defaults by menu role; when none is, the defaults alone.
//
// Commands go to the active view, its document, the document's type, the
// active window's frame, this frame, the current module (when the program has
// one) and the application, in that order; the
// first that handles a command carries it out, and the same route decides the
// state of menu items (before a menu shows) and toolbar buttons (on an idle
// timer and after every command).
class MainFrame : public QMainWindow, public CommandTarget
{
    Q_OBJECT

public:
    explicit MainFrame(QWidget* pParent = nullptr);
    ~MainFrame() override;

    QMdiArea* mdiArea() const { return m_pMdiArea; }
    CommandTable* commandTable() const { return m_pCommands; }

    // The application's commands come last on the route.
    void setApplicationTarget(CommandTarget* pTarget) { m_pApplication = pTarget; }

    // Default command tables. Menus are shown in the order they are added.
    QMenu* addMenu(MenuRole role, const QString& strTitle, const QList<CommandItem>& items);
    QToolBar* addCommandToolBar(const QString& strTitle, const QList<CommandItem>& items);
    void setShortcuts(const QList<ShortcutItem>& items);
    // The default menu of a role, null when there is none.
    QMenu* defaultMenu(MenuRole role) const;

    // Takes pTemplate over; its menus and shortcuts are built when a window
    // of its type first becomes active.
    void addDocumentTemplate(DocumentTemplate* pTemplate);
    const QList<DocumentTemplate*>& documentTemplates() const { return m_templates; }
    // Puts a new document window into the MDI area; the document template calls it.
    void addFrame(ChildFrame* pFrame);

    ChildFrame* activeFrame() const;
    // Whether a document window is open (not closing), active or not: one
    // stays open while the focus is in a dock or the window is minimised.
    bool hasOpenFrames() const;
    DocumentView* activeView() const;
    Document* activeDocument() const;

    QList<CommandTarget*> commandRoute() const;
    // The target between this frame and the application: the module the
    // operator works in; none here.
    virtual CommandTarget* currentModuleTarget() const { return nullptr; }
    // Carries out nId along the route; false when disabled or nobody handles it.
    bool executeCommand(int nId);
    // Brings the state of every visible toolbar button up to date.
    void updateToolBars();
    // Shows the menus and shortcuts of the active window's document type.
    void updateMenus();

    // Asks every modified document whether to save, its window brought to the
    // front: a question that names no document ("当前文档…") is answered for
    // the window the clerk sees. False as soon as one is cancelled.
    bool saveAllModified();
    // Closes every document without asking.
    void closeAllDocuments();

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    struct RoleMenu
    {
        MenuRole role;
        QMenu* menu;
    };
    struct TypeCommands
    {
        QList<RoleMenu> menus;
        QList<QAction*> shortcuts;
    };
    const TypeCommands& typeCommands(const DocumentTemplate* pTemplate);
    QList<RoleMenu> mergedMenus(const DocumentTemplate* pTemplate);
    void watchWindowMenu(QMenu* pMenu);
    void fillWindowList(QMenu* pMenu);
    void openNewWindow();
    void activateNextFrame(bool bPrevious);
    void focusActiveView();
    void tileFrames();
    void cascadeFrames();
    void arrangeIcons();

    QMdiArea* m_pMdiArea;
    CommandTable* m_pCommands;
    QTimer* m_pIdleTimer;
    CommandTarget* m_pApplication = nullptr;
    QList<RoleMenu> m_menus;
    QMenu* m_pWindowMenu; // for document windows whose type has none
    QList<QAction*> m_shortcuts;
    QAction* m_pCloseWindowKey = nullptr; // Ctrl+F4
    QList<DocumentTemplate*> m_templates;
    QHash<const DocumentTemplate*, TypeCommands> m_typeCommands;
    const DocumentTemplate* m_pShownTemplate = nullptr;
    bool m_bMenusShown = false;
};
