/*
 * Compiles a formula's text into a list of steps in which operands come before their operator.
 * There is one method per precedence level, from parseLogic, which binds loosest, down to
 * parseOperand. Each starts with the scanner on its first token and, on success, leaves it on the
 * token after its part, so the caller can look for an operator. An error becomes a Fail step
 * behind the steps already written, and false then travels up through the callers.
 */
#include "formula/FormulaParser.h"

#include "formula/FormulaArgs.h"
#include "formula/FormulaFunctions.h"
#include "formula/FormulaNumber.h"

namespace {
using Op = CFormulaProgram::Op;
using B = CFormulaProgram::BinaryOp;

// Indexed by the operator's enum value, so the order here must match the declaration of BinaryOp.
QStringView binaryText(B op)
{
    static const char16_t* const texts[] = {u"||", u"&&", u">", u"<", u">=", u"<=", u"=",
                                            u"!=", u"+",  u"-", u"*", u"/",  u"%",  u"^"};
    return QStringView(texts[op]);
}

// Function and variable names: ASCII letters, digits and "_".
bool isPlainName(QStringView name)
{
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}
} // namespace

// The scanner is built on the program's own copy of the text, which the body fills in before Run
// reads the first token.
CFormulaParser::CFormulaParser(CFormulaProgram& program, const QString& text)
    : m_program(program), m_scanner(program.m_strText)
{
    m_program.m_strText = text;
    // Entry 0 is an empty token, so the first one read gets index 1.
    m_program.m_tokens.append(QString());
}

void CFormulaParser::Run()
{
    // On failure nothing more is recorded, since the Fail step is already in the program.
    if (next() && parseLogic()) {
        m_program.m_nFinalToken = m_nToken;
        m_program.m_nFinalPos = m_scanner.Position();
    }
}

// Reads the next token. An operator, name or call read whole becomes the last
// token, which heads error messages; literals and the end do not.
bool CFormulaParser::next()
{
    int nError = 0;
    if (!m_scanner.Next(nError))
        return fail(nError);
    const auto type = m_scanner.Type();
    if (type == CFormulaScanner::Operator || type == CFormulaScanner::Call ||
        (type == CFormulaScanner::Name && !m_scanner.AtEnd())) {
        m_program.m_tokens.append(m_scanner.Text().toString());
        m_nToken = int(m_program.m_tokens.size() - 1);
    }
    return true;
}

// Returns false so that callers can pass it straight on. They add no steps after a false, so a
// program gets at most one Fail step.
bool CFormulaParser::fail(int nError)
{
    addStep(Op::Fail, 0, nError);
    return false;
}

// nIndex depends on the step: an error code for Fail, or a position in the literals, names or
// calls. The step is stamped with the latest recorded token and the current scanner position,
// which for an operator already lies past its right operand.
void CFormulaParser::addStep(Op op, int nSub, int nIndex)
{
    m_program.m_instructions.push_back({op, quint8(nSub), nIndex, m_nToken, m_scanner.Position()});
}

// Only looks at the current token; the caller moves on with next(). op is written only on a match.
bool CFormulaParser::binaryOp(B& op, std::initializer_list<B> ops) const
{
    if (m_scanner.Type() != CFormulaScanner::Operator)
        return false;
    for (B candidate : ops) {
        if (m_scanner.Text() == binaryText(candidate)) {
            op = candidate;
            return true;
        }
    }
    return false;
}

// "||" and "&&" share one level and group from the left, so 1||0&&0 is (1||0)&&0, which is 0. The
// steps of both sides are written without any jump, so the right side is not skipped.
bool CFormulaParser::parseLogic()
{
    if (!parseCompare())
        return false;
    B op;
    while (binaryOp(op, {B::Or, B::And})) {
        if (!next() || !parseCompare())
            return false;
        addStep(Op::Binary, op, 0);
    }
    return true;
}

// Comparisons chain from the left as well: 3>2>1 compares the 1 from 3>2 with 1 and is false.
bool CFormulaParser::parseCompare()
{
    if (!parseSum())
        return false;
    B op;
    while (binaryOp(op, {B::Greater, B::Less, B::GreaterEqual, B::LessEqual, B::Equal, B::NotEqual})) {
        if (!next() || !parseSum())
            return false;
        addStep(Op::Binary, op, 0);
    }
    return true;
}

bool CFormulaParser::parseSum()
{
    if (!parseProduct())
        return false;
    B op;
    while (binaryOp(op, {B::Add, B::Subtract})) {
        if (!next() || !parseProduct())
            return false;
        // Writing the step inside the loop makes the operator group from the left: 7-2-1 becomes
        // 7, 2, -, 1, -, which gives 4.
        addStep(Op::Binary, op, 0);
    }
    return true;
}

bool CFormulaParser::parseProduct()
{
    if (!parsePower())
        return false;
    B op;
    while (binaryOp(op, {B::Multiply, B::Divide, B::Modulo})) {
        if (!next() || !parsePower())
            return false;
        addStep(Op::Binary, op, 0);
    }
    return true;
}

// The operands of a chain of powers, then its powers from the right: a loop,
// so that a long chain does not run the stack out.
bool CFormulaParser::parsePower()
{
    if (!parsePrefix())
        return false;
    int nPowers = 0;
    for (; m_scanner.IsOperator(u"^"); ++nPowers)
        if (!next() || !parsePrefix())
            return false;
    for (; nPowers > 0; --nPowers)
        addStep(Op::Binary, B::Power, 0);
    return true;
}

bool CFormulaParser::parsePrefix()
{
    using P = CFormulaProgram::PrefixOp;
    int op = -1;
    if (m_scanner.IsOperator(u"+"))
        op = P::Plus;
    else if (m_scanner.IsOperator(u"-"))
        op = P::Minus;
    else if (m_scanner.IsOperator(u"!"))
        op = P::Not;
    if (op < 0)
        return parseBracket();
    // A single prefix is accepted; another sign right after it reaches parseOperand as an operator
    // and fails with -8.
    if (!next() || !parseBracket())
        return false;
    addStep(Op::Prefix, op, 0);
    return true;
}

bool CFormulaParser::parseBracket()
{
    if (!m_scanner.IsOperator(u"(") && !m_scanner.IsOperator(u"["))
        return parseOperand();
    if (!next() || !parseLogic())
        return false;
    // Either closing bracket ends either opening one, so (1+2] is accepted.
    if (!m_scanner.IsOperator(u")") && !m_scanner.IsOperator(u"]"))
        return fail(-1);
    return next();
}

bool CFormulaParser::parseOperand()
{
    const QStringView text = m_scanner.Text();
    switch (m_scanner.Type()) {
    case CFormulaScanner::Operator:
        return fail(-8);
    case CFormulaScanner::Number:
        // The literal keeps the text as written next to its value, so 1.50 does not lose its last
        // zero.
        m_program.m_literals.push_back(CFormulaValue::FromTextAndNumber(text.toString(), ReadNumber(text)));
        break;
    case CFormulaScanner::String:
        m_program.m_literals.emplace_back(text.toString(), CFormulaValue::String);
        break;
    case CFormulaScanner::Call:
        if (!parseCall())
            return false;
        return next();
    case CFormulaScanner::Name:
    case CFormulaScanner::None:
        if (m_scanner.AtEnd()) {
            // Nothing where an operand belongs reads as an empty number.
            m_program.m_literals.emplace_back(QString(), CFormulaValue::Number);
            addStep(Op::Push, 0, int(m_program.m_literals.size() - 1));
            // The scanner is already at the end, so unlike the other operands this one does not
            // call next().
            return true;
        }
        if (text.startsWith(u'#')) {
            // The name is checked without its "#" but stored with it.
            if (!isPlainName(text.mid(1)))
                return fail(-4);
            m_program.m_names.append(text.toString());
            addStep(Op::Variable, 0, int(m_program.m_names.size() - 1));
            return next();
        }
        // A bare word is a string.
        m_program.m_literals.emplace_back(text.toString(), CFormulaValue::String);
        break;
    }
    addStep(Op::Push, 0, int(m_program.m_literals.size() - 1));
    return next();
}

// The scanner delivers a call as one token, from the name to the closing bracket. The arguments
// are not compiled into steps here; the Call step only points to the record holding them.
bool CFormulaParser::parseCall()
{
    const QStringView text = m_scanner.Text();
    qsizetype open = 0;
    // The loop has no end test: it relies on a Call token containing an opening bracket.
    while (text[open] != u'(' && text[open] != u'[')
        ++open;
    const QStringView name = text.left(open);
    if (!isPlainName(name))
        return fail(-4);
    CFormulaProgram::FunctionCall call;
    call.strName = name.toString();
    // Drops both brackets: in "abs(-3)" open is 3 and the size 7, so two characters from position
    // 4 give "-3".
    call.strArgs = text.mid(open + 1, text.size() - open - 2).toString();
    call.nBuiltin = FindBuiltinFunction(name);
    // Built-in functions get their arguments split once, at compile time. Other functions keep
    // only the whole argument text, and one such call clears m_bOnlyBuiltins for the program.
    if (call.nBuiltin >= 0)
        call.args = SplitFormulaArgs(call.strArgs);
    else
        m_program.m_bOnlyBuiltins = false;
    m_program.m_calls.push_back(std::move(call));
    addStep(Op::Call, 0, int(m_program.m_calls.size() - 1));
    return true;
}
