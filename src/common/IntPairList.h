#pragma once

#include <QList>

#include <utility>

// A growable array of pairs of ints; form printing keeps one per head or
// foot line.
class CIntPairList
{
public:
    CIntPairList() = default;
    CIntPairList(const CIntPairList& other);
    CIntPairList& operator=(const CIntPairList& other);
    virtual ~CIntPairList();

    // Makes this array a copy of other's, pair by pair.
    void CopyPairs(const CIntPairList& other);

    QList<std::pair<int, int>> m_arrPairs;
};
