#include "formula/CaculateChild.h"

#include "formula/FormulaArgs.h"
#include "formula/FormulaHost.h"

CCaculateChild::CCaculateChild() = default;

CCaculateChild::~CCaculateChild() = default;

std::unique_ptr<CCaculate> CCaculateChild::CreateNested() const
{
    return std::make_unique<CCaculateChild>();
}

bool CCaculateChild::fail(int nError)
{
    m_nError = nError;
    m_strQueryFailure.clear();
    return false;
}

bool CCaculateChild::FailQuery(const QString& strWhat)
{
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
    case -16:
    case -17:
        return GetErrorText(nCode);
    default:
        return QString();
    }
}

// The codes of this evaluator, and the two of day(), give their text alone,
// without the token in front.
bool CCaculateChild::GetError(int& nCode, QString& strText, int& nPos)
{
    const bool bError = CCaculate::GetError(nCode, strText, nPos);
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
    if (m_nVarDepth >= kMaxVariableDepth)
        return fail(-6);
    auto* pNested = static_cast<CCaculateChild*>(GetNested());
    if (!pNested)
        return false;
    pNested->m_nVarDepth = m_nVarDepth + 1;
    pNested->m_bCommentMode = true;
    if (!pNested->Evaluate(strValue, nType, var.m_strExp)) {
        CopyErrorFrom(pNested);
        return false;
    }
    if (var.m_nType != CQkVar::TYPE_AUTO && var.m_nType != nType)
        return fail(-14);
    return true;
}

bool CCaculateChild::CallFunction(const QString& strName, const QString& strArgs, QString& strValue,
                                  int& nType)
{
    static const QString reportFunctions[] = {QStringLiteral("zw"),     QStringLiteral("bb"),
                                              QStringLiteral("qrx"),    QStringLiteral("bsj"),
                                              QStringLiteral("rownum"), QStringLiteral("colnum")};
    for (const QString& name : reportFunctions)
        if (strName == name)
            return CallReportFunction(strName, strArgs, strValue, nType);
    if (strName == QLatin1String("co"))
        return callCo(strArgs, strValue, nType);
    if (strName == QLatin1String("sql"))
        return callSql(strArgs, strValue, nType);
    if (const CFormulaHost& host = GetFormulaHost(); host.callFunction) {
        const int nAnswer = host.callFunction(this, strName, strArgs, &strValue, &nType);
        if (nAnswer == 1)
            return true;
        if (nAnswer != 0)
            return false;
    }
    // No module gives the current business month, which the default
    // variables #y and #y1 ask for.
    if (strName == QLatin1String("pzt"))
        return callPzt(strArgs, strValue, nType);
    return CCaculate::CallFunction(strName, strArgs, strValue, nType);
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
    if (IsBlankText(arg))
        arg = strDefault;
    return EvaluateSub(arg, strValue, pType, false, false);
}
