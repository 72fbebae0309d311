/*
 * Holds one host for the whole process; setting replaces it, getting returns a reference.
 */
#include "formula/FormulaHost.h"

#include <utility>

namespace {
CFormulaHost& host()
{
    static CFormulaHost s_host;
    return s_host;
}
} // namespace

void SetFormulaHost(CFormulaHost newHost)
{
    host() = std::move(newHost);
}

const CFormulaHost& GetFormulaHost()
{
    return host();
}
