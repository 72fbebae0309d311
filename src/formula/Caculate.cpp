#include "formula/Caculate.h"

#include "formula/FormulaArgs.h"
#include "formula/FormulaCache.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaComments.h"
#include "formula/FormulaFunctions.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaOperators.h"
#include "formula/FormulaProgram.h"
#include "formula/NumberFormula.h"

#include <QVarLengthArray>

#include <cmath>
#include <typeinfo>
#include <iterator>

CCaculate::CCaculate() = default;

CCaculate::~CCaculate() = default;

bool CCaculate::Evaluate(QString& strResult, int& nType, const QString& strExpr)
{
    CFormulaValue value;
    const bool bOk = evaluateValue(value, strExpr);
    strResult = value.TakeText();
    nType = value.Type();
    return bOk;
}

bool CCaculate::EvaluateNumber(double& dResult, const QString& strExpr)
{
    dResult = 0;
    CFormulaValue value;
    if (!evaluateValue(value, strExpr))
        return false;
    m_strToken = lastToken();
    if (value.Type() != CFormulaValue::Number) {
        m_nError = -14;
        m_nErrorPos = m_pProgram ? m_pProgram->GbkPosition(m_pProgram->FinalPosition()) : 0;
        return false;
    }
    dResult = value.NumberValue();
    if (!std::isfinite(dResult)) {
        // A literal too long for a double.
        dResult = 0;
        m_nError = -3;
        return false;
    }
    return true;
}

// The steps of one evaluation. The error code of an earlier evaluation stays
// until this one comes to run a program.
void CCaculate::startEvaluation(CFormulaValue& result)
{
    result = CFormulaValue();
    m_strNote.clear();
    m_strToken.clear();
    m_nLabel = 0;
    m_pProgram.reset();
}

CLocalPtr<const CFormulaProgram> CCaculate::Compile(const QString& strExpr)
{
    return CFormulaCache::Plain(strExpr);
}

bool CCaculate::Evaluate(CFormulaValue& result, const CLocalPtr<const CFormulaProgram>& program)
{
    Q_ASSERT(!m_bCommentMode);
    startEvaluation(result);
    if (program->Text().isEmpty())
        return true;
    // The local share keeps the program alive through the run, whatever a
    // hook does to this evaluator meanwhile.
    const CLocalPtr<const CFormulaProgram> running = program;
    m_pProgram = running;
    return runProgram(*running, result);
}

bool CCaculate::evaluateValue(CFormulaValue& result, const QString& strExpr)
{
    if (!m_bCommentMode && !strExpr.isEmpty())
        return Evaluate(result, CFormulaCache::Plain(strExpr));
    startEvaluation(result);
    if (strExpr.isEmpty())
        return true;
    CLocalPtr<const CFormulaProgram> program;
    const CLocalPtr<const CCommentedFormula> formula = CFormulaCache::Commented(strExpr);
    if (formula->nError != 0) {
        m_nError = formula->nError;
        m_nErrorPos = 0;
        return false;
    }
    if (!formula->strNote.isNull())
        m_strNote = formula->strNote;
    m_nLabel = formula->nLabel;
    if (m_bLabelFilter && m_nLabel != m_nWantedLabel)
        return true;
    if (formula->bBlank) {
        result.SetType(CFormulaValue::Empty);
        return true;
    }
    m_pProgram = program = formula->pProgram;
    return runProgram(*program, result);
}

bool CCaculate::runProgram(const CFormulaProgram& program, CFormulaValue& result)
{
    m_nError = 0;
    m_nErrorPos = 0;
    if (program.IsLiteral()) {
        result = CFormulaValue::Borrow(program.Literal(0));
        return true;
    }
    if (m_pSlotNumbers) {
        const CNumberFormula* pCompiled = numberFormula(program);
        if (pCompiled && pCompiled->Run(m_pSlotNumbers, m_nSlotNumbers, result))
            return true;
    } else if (double dValue = 0; program.ArithmeticDepth() > 0 && runNumbers(program, dValue)) {
        result = CFormulaValue::FromCanonical(dValue);
        return true;
    }
    const bool bOk = runSteps(program, result);
    if (!bOk)
        m_nErrorPos = program.GbkPosition(m_nErrorPos);
    return bOk;
}

// The program compiled on this class's slots, made on its first run by the
// class; null when it does not compile or its calls would nest beyond the
// limit from here.
const CNumberFormula* CCaculate::numberFormula(const CFormulaProgram& program) const
{
    CFormulaProgram::Compiled& compiled = program.NumberFormula();
    const void* pKind = &typeid(*this);
    if (compiled.pKind != pKind) {
        compiled.pFormula = CNumberFormula::Compile(
            program, [this](const QString& strName) { return VariableSlot(strName); });
        compiled.pKind = pKind;
    }
    const CNumberFormula* pCompiled = compiled.pFormula.get();
    return pCompiled && m_nDepth + pCompiled->Depth() < kMaxNesting ? pCompiled : nullptr;
}

// Runs the steps of a program into result: a program of one function call
// straight into it, any other on the stack.
bool CCaculate::runSteps(const CFormulaProgram& program, CFormulaValue& result)
{
    const std::vector<CFormulaProgram::Instruction>& steps = program.Instructions();
    if (steps.size() == 1 && steps[0].op == CFormulaProgram::Op::Call)
        return callFunction(program, steps[0].nIndex, result) || failStep(program, steps[0], 0);
    const size_t base = m_stack.size();
    const bool bOk = run(program);
    if (bOk)
        result = std::move(m_stack.back());
    m_stack.resize(base);
    return bOk;
}

// Runs an arithmetic program (ArithmeticDepth above 0) on plain numbers,
// which gives what run gives when every variable is a number and no step
// fails. False, with no error set, when that is not so: run then gives the
// value or the error, and the variables read here (plain reads) are read
// again.
bool CCaculate::runNumbers(const CFormulaProgram& program, double& dResult)
{
    using Op = CFormulaProgram::Op;
    const int nDepth = program.ArithmeticDepth();
    Q_ASSERT(nDepth > 0);
    if (program.HasVariables() && !m_pSlotNumbers)
        return false;
    const int* pSlots = program.HasVariables() ? variableSlots(program) : nullptr;
    QVarLengthArray<double, 64> stack(nDepth);
    double* top = stack.data() - 1;
    for (const CFormulaProgram::Instruction& step : program.Instructions()) {
        switch (step.op) {
        case Op::Push:
            *++top = program.LiteralNumber(step.nIndex);
            break;
        case Op::Variable: {
            const int nSlot = pSlots[step.nIndex];
            if (nSlot < 0 || nSlot >= m_nSlotNumbers || std::isnan(m_pSlotNumbers[nSlot]))
                return false;
            *++top = m_pSlotNumbers[nSlot];
            break;
        }
        case Op::Binary:
            --top;
            if (ApplyNumberOperator(CFormulaProgram::BinaryOp(step.nSub), top[0], top[1], top[0]) != 0)
                return false;
            break;
        case Op::Prefix:
            if (ApplyNumberPrefix(CFormulaProgram::PrefixOp(step.nSub), *top, *top) != 0)
                return false;
            break;
        default:
            return false;
        }
    }
    dResult = *top;
    return true;
}

// The slots of the program's variables for this class of evaluator, worked
// out when another class ran it last.
const int* CCaculate::variableSlots(const CFormulaProgram& program) const
{
    CFormulaProgram::Binding& binding = program.VariableBinding();
    const void* pKind = &typeid(*this);
    if (binding.pKind != pKind) {
        binding.items.clear();
        for (int i = 0; i < program.VariableCount(); ++i)
            binding.items.push_back(VariableSlot(program.VariableName(i)));
        binding.pKind = pKind;
    }
    return binding.items.data();
}

// A built-in function's number argument as evaluateNested and the type check
// would give it, for a number literal or an arithmetic program that runs on
// numbers alone; false when it is neither, which the full way then takes.
bool CCaculate::numberArgument(const CFormulaProgram& program, double& dValue)
{
    if (program.IsLiteral()) {
        if (program.Literal(0).Type() != CFormulaValue::Number)
            return false;
        dValue = program.LiteralNumber(0);
        return true;
    }
    return program.ArithmeticDepth() > 0 && m_nDepth < kMaxNesting && runNumbers(program, dValue);
}

// Runs the steps of a program; on success its value is on top of the stack.
// On failure m_nErrorPos holds the character position of the failing step
// (runProgram turns it into bytes).
bool CCaculate::run(const CFormulaProgram& program)
{
    using Op = CFormulaProgram::Op;
    for (const CFormulaProgram::Instruction& step : program.Instructions()) {
        int nError = 0;
        switch (step.op) {
        case Op::Push:
            m_stack.push_back(CFormulaValue::Borrow(program.Literal(step.nIndex)));
            continue;
        case Op::Variable: {
            CFormulaValue value;
            if (GetVariableValue(program.VariableName(step.nIndex), value)) {
                m_stack.push_back(std::move(value));
                continue;
            }
            break;
        }
        case Op::Call: {
            CFormulaValue value;
            if (callFunction(program, step.nIndex, value)) {
                m_stack.push_back(std::move(value));
                continue;
            }
            break;
        }
        case Op::Binary: {
            CFormulaValue right = std::move(m_stack.back());
            m_stack.pop_back();
            nError = ApplyBinaryOperator(CFormulaProgram::BinaryOp(step.nSub), m_stack.back(), right);
            if (nError == 0)
                continue;
            break;
        }
        case Op::Prefix:
            nError = ApplyPrefixOperator(CFormulaProgram::PrefixOp(step.nSub), m_stack.back());
            if (nError == 0)
                continue;
            break;
        case Op::Fail:
            nError = step.nIndex;
            break;
        }
        return failStep(program, step, nError);
    }
    return true;
}

// A step failed with nError, or 0 when a hook or function failed and set
// its own error. False.
bool CCaculate::failStep(const CFormulaProgram& program, const CFormulaProgram::Instruction& step, int nError)
{
    // A failing hook or function names its own token unless a nested
    // evaluation has already named one.
    if (nError != 0)
        m_nError = nError;
    if (nError != 0 || m_strToken.isEmpty())
        m_strToken = program.Token(step.nToken);
    m_nErrorPos = int(step.nPos);
    return false;
}

bool CCaculate::callFunction(const CFormulaProgram& program, int nCall, CFormulaValue& result)
{
    const CFormulaProgram::FunctionCall& call = program.Call(nCall);
    if (call.nBuiltin >= 0) {
        CFormulaCall builtin(*this, call);
        return CallBuiltinFunction(call.nBuiltin, builtin, result);
    }
    QString strValue;
    int nType = CFormulaValue::Number;
    if (!CallFunction(call.strName, call.strArgs, strValue, nType))
        return false;
    result = CFormulaValue(strValue, nType);
    return true;
}

CCaculate* CCaculate::GetNested()
{
    if (m_nDepth >= kMaxNesting) {
        m_nError = kErrTooDeep;
        return nullptr;
    }
    if (!m_pNested)
        m_pNested = CreateNested();
    CCaculate* pNested = m_pNested.get();
    pNested->m_nDepth = m_nDepth + 1;
    pNested->m_bCommentMode = false;
    pNested->m_bLabelFilter = false;
    pNested->m_nWantedLabel = 0;
    pNested->m_nLabel = 0;
    CopyContextTo(pNested);
    return pNested;
}

// A built-in function's argument, already parsed, evaluated as EvaluateSub
// would evaluate its text with comment mode off.
bool CCaculate::evaluateNested(const CFormulaProgram& program, CFormulaValue& result)
{
    if (program.CallsOnlyBuiltins())
        return evaluateInPlace(program, result);
    CCaculate* pNested = GetNested();
    if (!pNested)
        return false;
    result = CFormulaValue();
    pNested->m_strNote.clear();
    pNested->m_strToken.clear();
    pNested->m_pProgram.reset();
    pNested->m_nLabel = 0;
    if (program.Text().isEmpty())
        return true;
    if (pNested->runProgram(program, result))
        return true;
    CopyErrorFrom(pNested);
    return false;
}

// An argument that calls only built-in functions cannot change the context a
// nested evaluator would be given, so it runs here, on this evaluator's stack
// one level deeper, with the outcome the nested evaluator would have had.
bool CCaculate::evaluateInPlace(const CFormulaProgram& program, CFormulaValue& result)
{
    if (m_nDepth >= kMaxNesting) {
        m_nError = kErrTooDeep;
        return false;
    }
    result = CFormulaValue();
    if (program.Text().isEmpty())
        return true;
    if (double dValue = 0; program.ArithmeticDepth() > 0 && runNumbers(program, dValue)) {
        result = CFormulaValue::FromCanonical(dValue);
        return true;
    }
    ++m_nDepth;
    const bool bOk = runSteps(program, result);
    --m_nDepth;
    return bOk;
}

bool CCaculate::EvaluateSub(const QString& strExpr, QString& strValue, int* pType, bool bNumberMode,
                            bool bCommentMode)
{
    // A report function's cell or area argument is mostly a bare word: its
    // value is the literal, as a nested evaluator would give it, without
    // handing the report context to one.
    if (!bNumberMode && !bCommentMode && !strExpr.isEmpty() && m_nDepth < kMaxNesting) {
        const CLocalPtr<const CFormulaProgram> program = CFormulaCache::Plain(strExpr);
        if (!program->Text().isEmpty() && program->IsLiteral()) {
            CFormulaValue value = CFormulaValue::Borrow(program->Literal(0));
            strValue = value.TakeText();
            if (pType)
                *pType = value.Type();
            return true;
        }
    }
    CCaculate* pNested = GetNested();
    if (!pNested)
        return false;
    pNested->m_bCommentMode = bCommentMode;
    bool bOk = false;
    if (bNumberMode) {
        double dValue = 0;
        bOk = pNested->EvaluateNumber(dValue, strExpr);
        if (bOk)
            strValue = NumberText(dValue);
    } else {
        int nType = CFormulaValue::Number;
        bOk = pNested->Evaluate(strValue, pType ? *pType : nType, strExpr);
    }
    if (!bOk)
        CopyErrorFrom(pNested);
    return bOk;
}

bool CCaculate::StripLineComments(QString& strExpr)
{
    if (RemoveLineComments(strExpr))
        return true;
    m_nError = -13;
    return false;
}

bool CCaculate::StripComments(QString& strExpr)
{
    return StripLineComments(strExpr) && StripBlockComments(strExpr, false) &&
           StripBlockComments(strExpr, true);
}

bool CCaculate::StripBlockComments(QString& strExpr, bool bNotes)
{
    if (RemoveBlockComments(strExpr, bNotes, m_strNote))
        return true;
    m_nError = -13;
    return false;
}

int CCaculate::TakeLabel(QString& strExpr)
{
    return TakeFormulaLabel(strExpr);
}

int CCaculate::CountArgs(const QString& strArgs) const
{
    return CountFormulaArgs(strArgs);
}

QString CCaculate::GetArg(const QString& strArgs, int nIndex, int& nStart, int& nEnd) const
{
    return GetFormulaArg(strArgs, nIndex, nStart, nEnd);
}

bool CCaculate::CheckArgCount(const QString& strArgs, int n)
{
    return CheckArgRange(strArgs, n, n);
}

bool CCaculate::CheckArgRange(const QString& strArgs, int nMin, int nMax)
{
    const int nCount = CountArgs(strArgs);
    if (nCount < nMin)
        m_nError = -11;
    else if (nCount > nMax)
        m_nError = -12;
    else
        return true;
    return false;
}

bool CCaculate::GetError(int& nCode, QString& strText, int& nPos)
{
    nCode = m_nError;
    nPos = m_nError != 0 ? m_nErrorPos : 0;
    const QString token = lastToken();
    if (m_nError == 0) {
        strText = token;
        return false;
    }
    strText = token.isEmpty() ? QString() : token + QStringLiteral("：");
    strText += GetErrorText(m_nError);
    return m_nError < 0;
}

QString CCaculate::GetErrorText(int nCode)
{
    static const char16_t* const texts[] = {
        u"括号出错！",
        u"除数为零！",
        u"数字出错！",
        u"函数名或变量名中有非法字符！",
        u"函数无右括号！",
        u"变量名出错！",
        u"函数名出错！",
        u"符号出错！",
        u"运算符号出错！",
        u"幂运算出错！",
        u"函数参数数目过少！",
        u"函数参数数目过多！",
        u"引号不配对！",
        u"数据类型不匹配！",
        u"数学函数的定义域出错！",
        u"取月末日函数据的年参数出错！",
        u"取月末日函数据的月参数出错！",
        u"公式嵌套层次过多！",
    };
    if (nCode >= 0 || -nCode > int(std::size(texts)))
        return QString();
    return QString::fromUtf16(texts[-nCode - 1]);
}

bool CCaculate::GetVariableValue(const QString& strName, CFormulaValue& value)
{
    QString strValue;
    int nType = CFormulaValue::Number;
    if (!GetVariable(strName, strValue, nType))
        return false;
    value = CFormulaValue(std::move(strValue), nType);
    return true;
}

int CCaculate::VariableSlot(const QString&) const
{
    return -1;
}

bool CCaculate::GetVariable(const QString&, QString&, int&)
{
    m_nError = -6;
    return false;
}

bool CCaculate::CallFunction(const QString&, const QString&, QString&, int&)
{
    m_nError = -7;
    return false;
}

void CCaculate::CopyContextTo(CCaculate*) {}

void CCaculate::CopyErrorFrom(CCaculate* pNested)
{
    m_nError = pNested->m_nError;
    const QString token = pNested->lastToken();
    if (!token.isEmpty())
        m_strToken = token;
    if (!pNested->m_strNote.isEmpty())
        m_strNote = pNested->m_strNote;
}

QString CCaculate::lastToken() const
{
    if (m_nError == 0 && m_pProgram)
        return m_pProgram->Token(m_pProgram->FinalToken());
    return m_strToken;
}

bool CCaculate::Prepare()
{
    return true;
}

std::unique_ptr<CCaculate> CCaculate::CreateNested() const
{
    return std::make_unique<CCaculate>();
}
