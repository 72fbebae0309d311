/*
 * Keeps a value's text and number in step while working out the missing one only on demand. Text
 * writes from the number, NumberValue reads from the text, and each result is cached, which is why
 * neither getter is const.
 */
#include "formula/FormulaValue.h"

#include "formula/FormulaNumber.h"

CFormulaValue CFormulaValue::FromNumber(double value)
{
    return FromCanonical(CanonicalNumber(value));
}

CFormulaValue CFormulaValue::FromCanonical(double value)
{
    CFormulaValue result;
    result.m_dNumber = value;
    result.m_bHasNumber = true;
    result.m_bHasText = false;
    return result;
}

CFormulaValue CFormulaValue::FromRounded(double value, int nMinDecimals, int nMaxDecimals)
{
    CFormulaValue result = FromCanonical(value);
    result.m_nMinDecimals = quint8(nMinDecimals);
    result.m_nMaxDecimals = quint8(nMaxDecimals);
    return result;
}

CFormulaValue CFormulaValue::FromTextAndNumber(const QString& text, double value)
{
    // The pair is taken as given; nothing here checks that the text reads back as value.
    CFormulaValue result(text, Number);
    result.m_dNumber = value;
    result.m_bHasNumber = true;
    return result;
}

CFormulaValue CFormulaValue::Borrow(const CFormulaValue& literal)
{
    CFormulaValue result;
    // Borrowing from a borrowed value points at the original text, so that text's owner must live
    // on. The literal's own text must already be written, since a pending one is not carried over.
    result.m_pText = literal.m_pText ? literal.m_pText : &literal.m_strText;
    result.m_dNumber = literal.m_dNumber;
    result.m_nType = literal.m_nType;
    result.m_bHasNumber = literal.m_bHasNumber;
    return result;
}

const QString& CFormulaValue::Text()
{
    if (m_pText)
        return *m_pText;
    if (!m_bHasText) {
        m_strText = RoundedText(m_dNumber, m_nMinDecimals, m_nMaxDecimals);
        m_bHasText = true;
    }
    return m_strText;
}

QString CFormulaValue::TakeText()
{
    if (m_pText)
        return *m_pText;
    // Writes a pending text before the move. Afterwards the value's own text is spent, so don't
    // read it again.
    Text();
    return std::move(m_strText);
}

double CFormulaValue::NumberValue()
{
    if (!m_bHasNumber) {
        m_dNumber = ReadNumber(Text());
        m_bHasNumber = true;
    }
    return m_dNumber;
}
