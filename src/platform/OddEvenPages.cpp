#include "platform/OddEvenPages.h"

#include "platform/PrintInfo.h"

#include <algorithm>

int OddEvenPage(const PrintInfo& info, PageParity parity)
{
    const int nMin = info.m_nMinPage;
    const int nMax = std::max(info.m_nMaxPage, nMin);
    const int nFrom = std::clamp(info.m_nFromPage, nMin, nMax);
    const int nTo = std::clamp(info.m_nToPage, nMin, nMax);
    if (parity == PageParity::All)
        return info.m_nCurPage;
    const int nStep = nTo < nFrom ? -1 : 1;
    const bool bFromOdd = nFrom % 2 == 1;
    const int nStart = bFromOdd == (parity == PageParity::Odd) ? nFrom : nFrom + nStep;
    const int nPage = nStart + 2 * (info.m_nCurPage - nFrom);
    // Compared as signed numbers: a page counted below 1 in a descending run
    // is past the end, not a page to print.
    const bool bPast = nStep > 0 ? nPage > nTo : nPage < nTo;
    if (bPast || nPage < nMin || nPage > nMax)
        return 0;
    return nPage;
}
