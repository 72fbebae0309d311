#include "platform/FaultHook.h"

namespace {
int g_nStatementsLeft = 0; // statements until the failing one; 0 when off
bool g_bFailRename = false;
} // namespace

namespace FaultHook {

void FailStatement(int nNth)
{
    g_nStatementsLeft = nNth > 0 ? nNth : 0;
}

void FailNextRename()
{
    g_bFailRename = true;
}

bool Clear()
{
    const bool pending = g_nStatementsLeft > 0;
    g_nStatementsLeft = 0;
    g_bFailRename = false;
    return pending;
}

bool TakeStatementFault()
{
    return g_nStatementsLeft > 0 && --g_nStatementsLeft == 0;
}

bool TakeRenameFault()
{
    const bool fail = g_bFailRename;
    g_bFailRename = false;
    return fail;
}

} // namespace FaultHook
