/*
 * Copy construction and assignment both go through CopyPairs, which sizes the target before
 * assigning by index; assigning a list to itself changes nothing.
 */
#include "common/IntPairList.h"

CIntPairList::CIntPairList(const CIntPairList& other)
{
    CopyPairs(other);
}

CIntPairList& CIntPairList::operator=(const CIntPairList& other)
{
    CopyPairs(other);
    return *this;
}

CIntPairList::~CIntPairList() = default;

void CIntPairList::CopyPairs(const CIntPairList& other)
{
    m_arrPairs.resize(other.m_arrPairs.size());
    for (int i = 0; i < other.m_arrPairs.size(); ++i)
        m_arrPairs[i] = other.m_arrPairs[i];
}
