#pragma once

#include "platform/CommandState.h"

#include <QList>

#include <functional>

// An object that carries out commands and decides their state: a view, a
// document, a document template, a frame or the application. Each target keeps
// one table of handlers, filled in its constructor; a command is routed along a
// chain of targets (RouteCommand) and the first target that has a handler for it
// carries it out. A handler added later replaces an earlier one for the same
// id, so a derived class overrides its base's handler by adding its own.
class CommandTarget
{
public:
    virtual ~CommandTarget();

    // Carries out command nId; false when this target has no handler for it.
    virtual bool onCommand(int nId);
    // Fills state for command nId; false when this target has no update handler for it.
    virtual bool onUpdateCommand(int nId, CommandState& state);
    // Whether onCommand would carry out nId.
    virtual bool hasCommand(int nId) const;

protected:
    void addCommand(int nId, std::function<void()> handler);
    // One handler for the ids nFirst..nLast; it is given the id.
    void addCommandRange(int nFirst, int nLast, std::function<void(int)> handler);
    void addUpdate(int nId, std::function<void(CommandState&)> handler);
    // One update handler for the ids nFirst..nLast; state.id tells which.
    void addUpdateRange(int nFirst, int nLast, std::function<void(CommandState&)> handler);

private:
    struct CommandEntry
    {
        int first;
        int last;
        std::function<void(int)> handler;
    };
    struct UpdateEntry
    {
        int first;
        int last;
        std::function<void(CommandState&)> handler;
    };
    const CommandEntry* findCommand(int nId) const;

    QList<CommandEntry> m_commands;
    QList<UpdateEntry> m_updates;
};

// Carries out nId by the first target of route that has a handler for it.
// Null entries are skipped. False when no target handled it.
bool RouteCommand(const QList<CommandTarget*>& route, int nId);

// The state of nId: the first target with an update handler decides; without
// one the command is enabled exactly when some target of the route handles it,
// so a command nobody would carry out is never offered.
CommandState RouteUpdate(const QList<CommandTarget*>& route, int nId);
