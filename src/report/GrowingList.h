#pragma once

#include <QList>

#include <type_traits>

// Sets values[nIndex], growing the list with default values to reach it. A
// negative index, or one beyond a million (a damaged record), changes nothing.
template <typename T> void SetGrowing(QList<T>& values, int nIndex, const std::type_identity_t<T>& value)
{
    if (nIndex < 0 || nIndex > 1 << 20)
        return;
    if (nIndex >= values.size())
        values.resize(nIndex + 1);
    values[nIndex] = value;
}
