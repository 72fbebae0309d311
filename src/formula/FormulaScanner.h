#pragma once

#include <QString>
#include <QStringView>

// Blanks between tokens. Line breaks also end numbers and names, so that a
// formula written over several lines reads as it would on one.
bool IsFormulaBlank(QChar c);

// Splits a formula text into tokens.
//
// Kinds: an operator or bracket (one of + - * / % ^ ( ) [ ] ! = < > and the
// pairs != >= <= || &&), a name (a bare word or #variable; also the end of the
// text, as an empty name), a function call (a name followed by its bracketed
// argument text, taken whole), a number literal (digits with at most one
// point) and a string literal (between double quotes, without them).
class CFormulaScanner
{
public:
    enum TokenType
    {
        None = 0,
        Operator = 1,
        Name = 2,
        Call = 3,
        Number = 4,
        String = 5
    };

    // Deeper bracket nesting is refused rather than risk the stack.
    static constexpr int kMaxDepth = 200;

    explicit CFormulaScanner(const QString& text);

    // Reads the next token; false with the error code (-1 brackets, -5 an
    // unclosed call, -9 a single "&" or "|", -13 an unclosed string) when it
    // is not a good token.
    bool Next(int& nError);

    TokenType Type() const { return m_type; }
    QStringView Text() const { return QStringView(m_text).mid(m_start, m_length); }
    bool IsOperator(QStringView op) const { return m_type == Operator && Text() == op; }
    bool AtEnd() const { return m_type == Name && m_length == 0; }
    // Where scanning stands, in characters from the start of the text.
    qsizetype Position() const { return m_pos; }

private:
    bool readOperator(int& nError);
    bool readString(int& nError);
    void readNumber();
    bool readName(int& nError);

    const QString& m_text;
    qsizetype m_pos = 0;
    int m_nDepth = 0;
    TokenType m_type = None;
    qsizetype m_start = 0;
    qsizetype m_length = 0;
};
