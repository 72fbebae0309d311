#pragma once

#include <QString>

// A formula variable: a named expression, written #name in formulas, whose
// value is computed where a formula uses it. Kept in the table QKVAR, whose
// columns limit the texts (GBK bytes).
class CQkVar
{
public:
    enum Type
    {
        TYPE_NUMBER = 4, // 数值
        TYPE_STRING = 5, // 字符
        TYPE_AUTO = 100, // 自动: any result accepted
    };
    enum Limit
    {
        MAX_NAME = 10, // SVAR CHAR(10)
        MAX_EXP = 200, // SEXP CHAR(200)
        MAX_NOTE = 60, // SNOTE CHAR(60)
    };

    CQkVar() = default;
    CQkVar(const QString& strName, const QString& strExp, int nType, const QString& strNote);
    virtual ~CQkVar() = default;
    CQkVar(const CQkVar&) = default;
    CQkVar& operator=(const CQkVar&) = default;

    // Texts compare exactly, case-sensitively.
    bool operator==(const CQkVar& other) const;
    bool operator!=(const CQkVar& other) const { return !(*this == other); }

    // True when name, expression and note fit their columns.
    bool FitsTable() const;

    QString m_strName; // with its leading "#"
    QString m_strExp;  // evaluated with comment mode on
    int m_nType = 0;   // TYPE_NUMBER, TYPE_STRING or TYPE_AUTO
    QString m_strNote;
};
