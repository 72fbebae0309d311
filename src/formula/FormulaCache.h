#pragma once

#include "formula/FormulaProgram.h"

#include <QString>

// A formula text read in comment mode: its comments removed, its note and
// label taken, and what is left parsed.
struct CCommentedFormula : CLocalShared
{
    int nError = 0; // -13 when a string is not closed
    QString strNote;
    int nLabel = 0;
    bool bBlank = false; // nothing left to evaluate
    CLocalPtr<const CFormulaProgram> pProgram;
};

// The parsed forms of the texts evaluated lately, so that a formula evaluated
// on every row of a table is read only once. Per thread; when it grows past
// its bound it starts afresh (forms still in use stay alive).
class CFormulaCache
{
public:
    static CLocalPtr<const CFormulaProgram> Plain(const QString& text);
    static CLocalPtr<const CCommentedFormula> Commented(const QString& text);
};
