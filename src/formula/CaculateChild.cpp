/*
 * Adds named variables, data functions and their error texts to the base evaluator. A #name is
 * looked up in m_varList and its expression run in a nested evaluator, while a function call tries
 * the evaluator's own table, the formula host and the base class in turn. Nested work relies on
 * CreateNested for an object of this class and on CopyContextTo for the variables, report
 * references and depth count it needs. Failures found here go through fail into m_nError, from
 * which GetError builds the message. Prepare comes after m_varList is filled and before formulas
 * that need the default report.
 */
#include "formula/CaculateChild.h"

#include "formula/FormulaArgs.h"
#include "formula/FormulaFunctions.h"
#include "formula/FormulaHost.h"

CCaculateChild::CCaculateChild() = default;

CCaculateChild::~CCaculateChild() = default;

std::unique_ptr<CCaculate> CCaculateChild::CreateNested() const
{
    // GetVariable and CopyContextTo cast nested evaluators to CCaculateChild without a check, so
    // an override in a further derived class must still return an object derived from this one.
    return std::make_unique<CCaculateChild>();
}

bool CCaculateChild::fail(int nError)
{
    m_nError = nError;
    // Otherwise a later plain -213 would show the detail of an earlier query.
    m_strQueryFailure.clear();
    return false;
}

bool CCaculateChild::FailQuery(const QString& strWhat)
{
    // Must come before the detail is stored, because fail clears m_strQueryFailure.
    fail(ERR_QUERY);
    m_strQueryFailure = strWhat;
    return false;
}

QString CCaculateChild::GetChildErrorText(int nCode)
{
    switch (nCode) {
    case ERR_AREA:
        return QStringLiteral("报表区域参数出错！");
    case ERR_NO_DEFAULT:
        return QStringLiteral("未设置默认报表！");
    case ERR_NO_REPORT:
        return QStringLiteral("无此报表！");
    case ERR_TWO_FILES:
        return QStringLiteral("文件名参数不能多于两个文件！");
    case ERR_OPEN_DB:
        return QStringLiteral("打开数据库失败！");
    case ERR_MONTH:
        return QStringLiteral("月参数出错！");
    case ERR_MONTH_RANGE:
        return QStringLiteral("不能使用块参数！");
    case ERR_MONTH_LIST:
        return QStringLiteral("不能使用并列参数！");
    case -210:
        return QStringLiteral("同类分录出错！");
    case ERR_DEFAULT_REPORT:
        return QStringLiteral("默认表名出错！");
    case ERR_ACCOUNT_FILE:
        return QStringLiteral("默认账务文件名出错！");
    case ERR_QUERY:
        return QStringLiteral("查询语句出错！");
    case ERR_VARIABLE_LOOP:
        return QStringLiteral("变量循环引用！");
    case -16:
    case -17:
        return GetErrorText(nCode);
    default:
        return QString();
    }
}

// The codes of this evaluator, and the two of day(), give their text alone,
// without the token in front; a variable loop names the variable.
bool CCaculateChild::GetError(int& nCode, QString& strText, int& nPos)
{
    // The base call comes first because it fills nCode, which the tests below read, and puts the
    // token in strText, to which the loop message is appended.
    const bool bError = CCaculate::GetError(nCode, strText, nPos);
    if (nCode == ERR_VARIABLE_LOOP) {
        strText += GetChildErrorText(nCode);
        return true;
    }
    // The codes are negative, so the range runs from -213 up to -200; -214 lies outside it and was
    // handled above.
    if ((nCode >= ERR_QUERY && nCode <= ERR_AREA) || nCode == -16 || nCode == -17) {
        strText = GetChildErrorText(nCode);
        if (nCode == ERR_QUERY)
            strText += m_strQueryFailure;
        return true;
    }
    return bError;
}

bool CCaculateChild::GetVariable(const QString& strName, QString& strValue, int& nType)
{
    CQkVar var;
    if (!m_varList.Find(strName, var))
        return CCaculate::GetVariable(strName, strValue, nType);
    // The depth starts at 0 and grows by one per variable, so a #a defined as #a is entered at
    // depths 0 to 31 and refused at 32. The failing evaluator's error is then taken over level by
    // level on the way back.
    if (m_nVarDepth >= kMaxVariableDepth)
        return fail(ERR_VARIABLE_LOOP);
    auto* pNested = static_cast<CCaculateChild*>(GetNested());
    if (!pNested)
        return false;
    // GetNested has just reset the flags and copied this evaluator's own depth, so both settings
    // must follow it and be repeated for each variable.
    pNested->m_nVarDepth = m_nVarDepth + 1;
    pNested->m_bCommentMode = true;
    if (!pNested->Evaluate(strValue, nType, var.m_strExp)) {
        CopyErrorFrom(pNested);
        return false;
    }
    // A declared type must match the type of the value: a variable declared 4 whose expression
    // gives a string (5) fails with -14. TYPE_AUTO accepts whatever comes out.
    if (var.m_nType != CQkVar::TYPE_AUTO && var.m_nType != nType)
        return fail(-14);
    return true;
}

// The functions of this evaluator. pzt only when no module gives it: no
// module gives the current business month, which the default variables #y
// and #y1 ask for.
struct CCaculateChild::OwnFunction
{
    const char16_t* name;
    bool (*call)(CCaculateChild& eval, const QString& strName, const QString& strArgs, QString& strValue,
                 int& nType);
    bool bAfterModules;
};

const CCaculateChild::OwnFunction* CCaculateChild::findOwnFunction(QStringView strName)
{
    // Shared by six table entries; the name is passed on so that CallReportFunction can tell them
    // apart.
    constexpr auto report = [](CCaculateChild& eval, const QString& strName, const QString& strArgs,
                               QString& strValue, int& nType) {
        return eval.CallReportFunction(strName, strArgs, strValue, nType);
    };
    static const OwnFunction kFunctions[] = {
        {u"zw", report, false},
        {u"bb", report, false},
        {u"qrx", report, false},
        {u"bsj", report, false},
        {u"rownum", report, false},
        {u"colnum", report, false},
        {u"co",
         [](CCaculateChild& eval, const QString&, const QString& strArgs, QString& strValue, int& nType) {
             return eval.callCo(strArgs, strValue, nType);
         },
         false},
        {u"sql",
         [](CCaculateChild& eval, const QString&, const QString& strArgs, QString& strValue, int& nType) {
             return eval.callSql(strArgs, strValue, nType);
         },
         false},
        {u"pzt",
         [](CCaculateChild& eval, const QString&, const QString& strArgs, QString& strValue, int& nType) {
             return eval.callPzt(strArgs, strValue, nType);
         },
         true},
    };
    // The comparison is exact, including case. Null means the name is not in the table.
    for (const OwnFunction& function : kFunctions)
        if (strName == QStringView(function.name))
            return &function;
    return nullptr;
}

bool CCaculateChild::CallFunction(const QString& strName, const QString& strArgs, QString& strValue,
                                  int& nType)
{
    const OwnFunction* pOwn = findOwnFunction(strName);
    if (pOwn && !pOwn->bAfterModules)
        return pOwn->call(*this, strName, strArgs, strValue, nType);
    if (const CFormulaHost& host = GetFormulaHost(); host.callFunction) {
        // 1 means the module delivered the value and 0 that no module took the name. Another
        // answer is a failure and ends the search, so neither pzt below nor the base class is
        // tried.
        const int nAnswer = host.callFunction(this, strName, strArgs, &strValue, &nType);
        if (nAnswer == 1)
            return true;
        if (nAnswer != 0)
            return false;
    }
    if (pOwn)
        return pOwn->call(*this, strName, strArgs, strValue, nType);
    return CCaculate::CallFunction(strName, strArgs, strValue, nType);
}

bool CCaculateChild::IsKnownFunction(const QString& strName)
{
    // Has to accept the same names that evaluation can reach. New entries in the own table are
    // covered by themselves; module functions count as unknown when the host sets no
    // knowsFunction.
    if (FindBuiltinFunction(strName) >= 0 || findOwnFunction(strName))
        return true;
    const CFormulaHost& host = GetFormulaHost();
    return host.knowsFunction && host.knowsFunction(strName);
}

QString CCaculateChild::FindUnknownFunction(const QString& strExpr)
{
    // Held in a local so that the parsed form outlives the reference to its call during the
    // recursion below.
    const CLocalPtr<const CFormulaProgram> program = Compile(strExpr);
    for (int i = 0; i < program->CallCount(); ++i) {
        const CFormulaProgram::FunctionCall& call = program->Call(i);
        if (!IsKnownFunction(call.strName))
            return call.strName;
        // A built-in call carries its arguments already split, other calls only their joined text.
        // Each argument is searched as a formula of its own, so foo(bar(1)) with foo known and bar
        // unknown returns bar.
        const QStringList args = call.nBuiltin >= 0 ? call.args : SplitFormulaArgs(call.strArgs);
        for (const QString& arg : args)
            if (QString strName = FindUnknownFunction(arg); !strName.isEmpty())
                return strName;
    }
    return QString();
}

void CCaculateChild::CopyContextTo(CCaculate* pNested)
{
    auto* pChild = static_cast<CCaculateChild*>(pNested);
    pChild->m_nPos1 = m_nPos1;
    pChild->m_nPos2 = m_nPos2;
    pChild->m_varList = m_varList;
    pChild->m_defaultRef = m_defaultRef;
    for (int i = 0; i < 5; ++i)
        pChild->m_cachedRef[i] = m_cachedRef[i];
    pChild->m_currentRef = m_currentRef;
    // Copied unchanged, so a variable used inside a function argument still counts towards the
    // limit; only GetVariable adds one.
    pChild->m_nVarDepth = m_nVarDepth;
}

bool CCaculateChild::Prepare()
{
    if (m_defaultRef.m_bLoaded)
        return true;
    CQkVar var;
    if (!m_varList.Find(QStringLiteral("#d"), var))
        return true;
    QString strRef;
    int nType = 0;
    // Evaluates the name rather than the stored expression, so the type check and depth limit of
    // GetVariable apply. Whatever fails, evaluation or loading, is reported as -211 in place of
    // the nested code.
    if (!EvaluateSub(QStringLiteral("#d"), strRef, &nType, false, false) ||
        !m_defaultRef.LoadReport(strRef, YearDatabase()))
        return fail(ERR_DEFAULT_REPORT);
    return true;
}

bool CCaculateChild::evaluateArg(const QString& strArgs, int nIndex, const QString& strDefault,
                                 QString& strValue, int* pType)
{
    int nStart = 0;
    int nEnd = 0;
    QString arg = GetArg(strArgs, nIndex, nStart, nEnd);
    // The default is evaluated like a written argument, so it must itself be a formula text; a
    // string default needs its quotes.
    if (IsBlankText(arg))
        arg = strDefault;
    return EvaluateSub(arg, strValue, pType, false, false);
}
