/*
 * Keeps the pending faults in shared state: a countdown of statement runs and a flag for the next
 * rename, each used up by the call that reports it.
 */
#include "platform/FaultHook.h"

#include <atomic>

namespace {
// Counted runs until the failing one; 0 when off. Statements run on readers'
// threads too.
std::atomic<int> g_nRunsLeft = 0;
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
    if (g_runs == Runs::Writing && !bWriting)
        return false;
    int nLeft = g_nRunsLeft;
    // A failed exchange reloads nLeft and tries again, so no two runs take the same count. After
    // FailStatement(3) the runs take 3, 2 and 1, and the last fails.
    while (nLeft > 0 && !g_nRunsLeft.compare_exchange_weak(nLeft, nLeft - 1)) {
    }
    return nLeft == 1;
}

bool TakeRenameFault()
{
    const bool fail = g_bFailRename;
    g_bFailRename = false;
    return fail;
}

} // namespace FaultHook
