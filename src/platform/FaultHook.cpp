#include "platform/FaultHook.h"

namespace {
int g_nRunsLeft = 0; // counted runs until the failing one; 0 when off
FaultHook::Runs g_runs = FaultHook::Runs::Every;
bool g_bFailRename = false;
} // namespace

namespace FaultHook {

void FailStatement(int nNth, Runs runs)
{
    g_nRunsLeft = nNth > 0 ? nNth : 0;
    g_runs = runs;
}

void FailNextRename()
{
    g_bFailRename = true;
}

bool Clear()
{
    const bool pending = g_nRunsLeft > 0;
    g_nRunsLeft = 0;
    g_bFailRename = false;
    return pending;
}

bool StatementFaultSet()
{
    return g_nRunsLeft > 0;
}

bool TakeStatementFault(bool bWriting)
{
    if (g_nRunsLeft == 0 || (g_runs == Runs::Writing && !bWriting))
        return false;
    return --g_nRunsLeft == 0;
}

bool TakeRenameFault()
{
    const bool fail = g_bFailRename;
    g_bFailRename = false;
    return fail;
}

} // namespace FaultHook
