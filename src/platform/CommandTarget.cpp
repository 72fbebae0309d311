/*
 * Keeps handlers by id range and passes a command or a question about its state along a list of
 * targets until one answers. Handlers are appended and searched from the end, which is how a later
 * one wins. RouteCommand stops at the first target that reports the command as handled, while
 * RouteUpdate looks for an update handler first and falls back on hasCommand.
 */
#include "platform/CommandTarget.h"

CommandTarget::~CommandTarget() = default;

bool CommandTarget::onCommand(int nId)
{
    const CommandEntry* entry = findCommand(nId);
    if (!entry)
        return false;
    // The handler may close the target; keep a copy to run from.
    const std::function<void(int)> handler = entry->handler;
    handler(nId);
    return true;
}

bool CommandTarget::onUpdateCommand(int nId, CommandState& state)
{
    // Later entries first, so that a derived class's handler replaces its base's.
    for (auto it = m_updates.crbegin(); it != m_updates.crend(); ++it) {
        if (nId >= it->first && nId <= it->last) {
            // The handler can tell its id only from state.id, which RouteUpdate fills in; a direct
            // caller must set it too.
            it->handler(state);
            return true;
        }
    }
    return false;
}

bool CommandTarget::hasCommand(int nId) const
{
    return findCommand(nId) != nullptr;
}

void CommandTarget::addCommand(int nId, std::function<void()> handler)
{
    // A single id is stored as a range of one, so the lookup has one case.
    m_commands.append({nId, nId, [h = std::move(handler)](int) { h(); }});
}

void CommandTarget::addCommandRange(int nFirst, int nLast, std::function<void(int)> handler)
{
    Q_ASSERT(nFirst <= nLast);
    m_commands.append({nFirst, nLast, std::move(handler)});
}

void CommandTarget::addUpdate(int nId, std::function<void(CommandState&)> handler)
{
    m_updates.append({nId, nId, std::move(handler)});
}

void CommandTarget::addUpdateRange(int nFirst, int nLast, std::function<void(CommandState&)> handler)
{
    Q_ASSERT(nFirst <= nLast);
    m_updates.append({nFirst, nLast, std::move(handler)});
}

const CommandTarget::CommandEntry* CommandTarget::findCommand(int nId) const
{
    // The pointer returned leads into m_commands and may dangle once another handler is added.
    for (auto it = m_commands.crbegin(); it != m_commands.crend(); ++it) {
        if (nId >= it->first && nId <= it->last)
            return &*it;
    }
    return nullptr;
}

bool RouteCommand(const QList<CommandTarget*>& route, int nId)
{
    for (CommandTarget* target : route) {
        if (target && target->onCommand(nId))
            return true;
    }
    return false;
}

CommandState RouteUpdate(const QList<CommandTarget*>& route, int nId)
{
    CommandState state;
    state.id = nId;
    for (CommandTarget* target : route) {
        if (target && target->onUpdateCommand(nId, state))
            return state;
    }
    state.enabled = false;
    for (CommandTarget* target : route) {
        // Asks hasCommand because onCommand would carry the command out.
        if (target && target->hasCommand(nId)) {
            state.enabled = true;
            break;
        }
    }
    return state;
}
