#pragma once

#include "platform/CommandItem.h"
#include "platform/CommandState.h"

#include <QObject>
#include <QSet>

#include <functional>

class CommandTarget;
class QAction;
class QMenu;
class QToolBar;
class QWidget;

// Turns command tables into QActions and back: every action it makes carries
// its command id, carries the command out along the current route when
// triggered, and takes its enabled, checked and text state from the route's
// update handlers before its menu shows (and, for toolbars, when the owner
// calls updateActions from its idle timer). A DatabaseError escaping a
// handler or an update handler stops at the table (ErrorBoundary.h): the
// operator sees the engine's message and a command whose update step failed
// shows disabled, its message shown once until its update succeeds again.
class CommandTable : public QObject
{
    Q_OBJECT

public:
    using RouteFunction = std::function<QList<CommandTarget*>()>;

    explicit CommandTable(RouteFunction route, QObject* pParent = nullptr);

    // The command id an action carries; 0 for an action this table did not make.
    static int commandId(const QAction* pAction);

    QAction* createAction(const CommandItem& item, QObject* pParent);
    // Appends the items to pMenu; its state is brought up to date before it shows.
    void fillMenu(QMenu* pMenu, const QList<CommandItem>& items);
    QMenu* createMenu(const QString& strTitle, const QList<CommandItem>& items, QWidget* pParent);
    void fillToolBar(QToolBar* pToolBar, const QList<CommandItem>& items);
    // An action for each key of the table, to be added to the window whose keys they are.
    QList<QAction*> createShortcuts(const QList<ShortcutItem>& items, QObject* pParent);

    // Carries out nId along the route, unless its update step disables it (a
    // key or a stale toolbar button does nothing for a disabled command).
    // True when a target carried it out to its end.
    bool execute(int nId);
    // Brings the state of the command actions among actions up to date.
    void updateActions(const QList<QAction*>& actions) const;

signals:
    // After every command carried out; toolbars refresh on it.
    void commandExecuted(int nId);

private:
    CommandState stateOf(const QList<CommandTarget*>& route, int nId) const;

    RouteFunction m_route;
    mutable QSet<int> m_failedUpdates; // ids whose update step threw and was reported
};
