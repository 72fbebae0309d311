#pragma once

#include <QString>

#include <utility>

// One value of the evaluator: a text and a type. A number is its text; the
// value of that text as "%lf" reads it is kept beside it once known, and a
// number made by an operation writes its text only when someone asks for it.
class CFormulaValue
{
public:
    enum Type
    {
        Number = 4,
        String = 5,
        Empty = 100
    };

    CFormulaValue() = default;
    CFormulaValue(QString text, int nType) : m_strText(std::move(text)), m_nType(nType) {}

    // A number made by an operation: its text is DoubleToText(value).
    static CFormulaValue FromNumber(double value);
    // The same for a value that is already what its text reads back as
    // (CanonicalNumber's result).
    static CFormulaValue FromCanonical(double value);
    // A number whose text, written when asked for, is RoundedText(value,
    // nMinDecimals, nMaxDecimals); value must read back from that text (see
    // RoundedAsText). FromCanonical's text has 0 to 6 decimals.
    static CFormulaValue FromRounded(double value, int nMinDecimals, int nMaxDecimals);
    // A text together with the value "%lf" reads from it.
    static CFormulaValue FromTextAndNumber(const QString& text, double value);
    // A copy of literal whose text stays with literal (no copy of the text);
    // literal must outlive it.
    static CFormulaValue Borrow(const CFormulaValue& literal);

    int Type() const { return m_nType; }
    void SetType(int nType) { m_nType = nType; }

    const QString& Text();
    // The text, moved out when the value owns it.
    QString TakeText();
    // The value "%lf" reads from the text (0 when nothing reads).
    double NumberValue();

private:
    QString m_strText;
    const QString* m_pText = nullptr; // a borrowed text, used when set
    double m_dNumber = 0;
    int m_nType = Number;
    bool m_bHasText = true;
    bool m_bHasNumber = false;
    quint8 m_nMinDecimals = 0; // of the text still to write
    quint8 m_nMaxDecimals = 6;
};
