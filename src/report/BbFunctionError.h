#pragma once

#include "formula/CaculateChild.h"

// What the report functions fail with: the evaluator's error code, and -1 as
// the function's result.
constexpr int kTypeMismatch = -14; // "数据类型不匹配！"

inline int FailWith(CCaculateChild* pEval, int nCode)
{
    pEval->m_nError = nCode;
    return -1;
}
