#include "formula/CaculateChild.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "common/QkNumber.h"
#include "common/SysCsTabRow.h"
#include "formula/FormulaFunctions.h"
#include "formula/FormulaHost.h"
#include "formula/FormulaNumber.h"
#include "platform/Statement.h"

namespace {
// Far above any stored value (the widest column holds 250 characters), low
// enough that no single function call of a query runs long.
constexpr int kQueryMaxValueBytes = 4000;

// File names written with either separator name the same file, in any case.
bool isSameFile(const QString& a, const QString& b)
{
    QString left = a;
    QString right = b;
    left.replace(u'\\', u'/');
    right.replace(u'\\', u'/');
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

// The reader of the year data file pYear: kept while it reads that file.
bool readYearFile(Database* pYear, Database* pReader)
{
    if (pReader->isOpen() && pReader->path() == pYear->path())
        return true;
    try {
        pReader->openReader(*pYear);
        pReader->keepPagesRead(); // each payroll sum reads its month again
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}
} // namespace

bool CCaculateChild::SelectAccountDatabase(const QString& strFile)
{
    if (Database* pYear = YearDatabase(); pYear && isSameFile(strFile, pYear->path())) {
        m_pQueryDb = readYearFile(pYear, &m_dbYear) ? &m_dbYear : nullptr;
        return m_pQueryDb != nullptr;
    }
    if (m_pQueryDb && m_pQueryDb->isOpen() && isSameFile(strFile, m_pQueryDb->path()))
        return true;
    m_pQueryDb = nullptr;
    // Without #z every other file is opened as the other database.
    CQkVar var;
    QString strZ;
    if (m_varList.Find(QStringLiteral("#z"), var)) {
        int nType = 0;
        if (!EvaluateSub(QStringLiteral("#z"), strZ, &nType, false, false))
            return fail(ERR_ACCOUNT_FILE);
        if (isSameFile(strFile, strZ)) {
            // #z may have changed since the file was opened.
            if (m_dbAccount.isOpen() && !isSameFile(strFile, m_dbAccount.path()))
                m_dbAccount.close();
            if (!OpenDatabaseReadOnly(&m_dbAccount, QString(strFile).replace(u'\\', u'/')))
                return false;
            m_dbAccount.keepPagesRead();
            m_pQueryDb = &m_dbAccount;
            return true;
        }
    }
    m_dbOther.close();
    if (!OpenDatabaseReadOnly(&m_dbOther, QString(strFile).replace(u'\\', u'/')))
        return false;
    m_dbOther.keepPagesRead();
    m_pQueryDb = &m_dbOther;
    return true;
}

bool CCaculateChild::OpenAccountDatabase(const QString& strFile)
{
    if (SelectAccountDatabase(strFile))
        return true;
    return fail(ERR_OPEN_DB);
}

// co([n [, file]]): the unit (NA), supervisor (KJ, n 1) or legal
// representative (T1, n 2) of a data file, or the operator's name (n 3).
bool CCaculateChild::callCo(const QString& strArgs, QString& strValue, int& nType)
{
    if (!CheckArgRange(strArgs, 0, 2))
        return false;
    int nStart = 0;
    int nEnd = 0;
    const QString nArg = GetArg(strArgs, 0, nStart, nEnd);
    int n = 0;
    if (!nArg.trimmed().isEmpty()) {
        QString number;
        if (!EvaluateSub(nArg, number, nullptr, true, false))
            return false;
        // A number past int is none of the three: the unit.
        if (!TruncateToInt(ReadNumber(number), n))
            n = 0;
    }
    QString strFile;
    if (!evaluateArg(strArgs, 1, QStringLiteral("#z"), strFile, nullptr) || !OpenAccountDatabase(strFile))
        return false;
    try {
        QK_Dbset rs(0, 0, 3, m_pQueryDb);
        rs.m_aTextName = {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002")};
        rs.Open(QStringLiteral("SELECT rtrim(NA),rtrim(KJ),rtrim(T1) FROM SYSTAB"));
        strValue.clear();
        if (!rs.IsEOF()) {
            if (n == 3) {
                const CFormulaHost& host = GetFormulaHost();
                strValue = host.operatorName ? host.operatorName() : QString();
            } else {
                strValue = rs.m_aText[n == 1 ? 1 : n == 2 ? 2 : 0];
            }
        }
    } catch (const DatabaseError& e) {
        return FailQuery(e.message());
    }
    nType = 5;
    return true;
}

// sql(query [, kind [, file]]): the first value of the query's first row;
// kind 0 an integer, 1 a number, any other a text.
bool CCaculateChild::callSql(const QString& strArgs, QString& strValue, int& nType)
{
    if (!CheckArgRange(strArgs, 1, 3))
        return false;
    QString strQuery;
    QString strKind;
    QString strFile;
    if (!evaluateArg(strArgs, 0, QString(), strQuery, nullptr))
        return false;
    if (strQuery.trimmed().isEmpty())
        return fail(ERR_QUERY);
    if (!evaluateArg(strArgs, 1, QStringLiteral("0"), strKind, nullptr) ||
        !evaluateArg(strArgs, 2, QStringLiteral("#z"), strFile, nullptr) || !OpenAccountDatabase(strFile))
        return false;
    // A kind that computes to zero has the empty text.
    if (strKind.trimmed().isEmpty())
        strKind = QStringLiteral("0");
    try {
        // A formula reads data, never the operators' passwords or the modules'
        // secrets, and ends; anything but a query is refused before it can act.
        const CFormulaHost& host = GetFormulaHost();
        StatementLimits limits;
        limits.deniedColumns = {QStringLiteral("OPR.PSD"), QStringLiteral("OPR.PSDHASH")};
        if (host.secretColumns)
            host.secretColumns(m_pQueryDb, &limits.deniedColumns);
        limits.nTimeLimitMs = host.nQueryTimeLimitMs;
        limits.nMaxValueBytes = kQueryMaxValueBytes;
        limits.bQueryOnly = true;
        LimitedStatements scope(*m_pQueryDb, limits);
        Statement statement = m_pQueryDb->prepare(strQuery);
        const bool bRow = statement.step();
        if (strKind == QLatin1String("0")) {
            // A sum past the range of int is shown whole, not wrapped round.
            const qint64 nValue = bRow ? statement.longValue(0) : 0;
            strValue = nValue == int(nValue) ? FormatIntNumber(int(nValue), 0, 0, 0, false).remove(u',')
                                             : QString::number(nValue);
            nType = 4;
        } else if (strKind == QLatin1String("1")) {
            strValue = DoubleToText(bRow ? statement.doubleValue(0) : 0.0);
            nType = 4;
        } else {
            strValue = bRow ? statement.textValue(0) : QString();
            qsizetype end = strValue.size();
            while (end > 0 && strValue.at(end - 1).isSpace())
                --end;
            strValue.truncate(end);
            nType = 5;
        }
    } catch (const DatabaseError&) {
        return fail(ERR_QUERY);
    }
    return true;
}

// pzt(1): the business month in which the default report's date falls.
bool CCaculateChild::callPzt(const QString& strArgs, QString& strValue, int& nType)
{
    if (!CheckArgCount(strArgs, 1))
        return false;
    QString strWhat;
    if (!EvaluateSub(strArgs, strWhat, nullptr, true, false))
        return false;
    if (ReadNumber(strWhat) != 1)
        return fail(-15);
    strValue = QString::number(currentBusinessMonth());
    nType = 4;
    return true;
}

// The month of the year data file's business-month calendar whose start is
// the last on or before the date of the default report (1 before the year, 12
// after it); the calendar month of that date when no complete calendar can
// be read.
int CCaculateChild::currentBusinessMonth()
{
    const CBbTableRef& date = m_defaultRef;
    const QString strDate = QString::asprintf("%04d%02d%02d", date.m_nYear, date.m_nMonth, date.m_nDay);
    CSysCsTabRowArray rows;
    try {
        if (Database* pYear = YearDatabase())
            CSysCsTabRow().ReadAll(CS_MONTH_START, &rows, pYear);
    } catch (const DatabaseError&) {
        rows.clear();
    }
    bool bComplete = rows.size() == 13;
    for (int i = 0; bComplete && i < 13; ++i)
        bComplete = rows[i].m_nCsN == i + 1 && rows[i].m_strCsVal.size() == 8;
    if (!bComplete)
        return date.m_nMonth;
    int nMonth = 1;
    for (int i = 1; i < 12; ++i)
        if (strDate >= rows[i].m_strCsVal)
            nMonth = i + 1;
    return nMonth;
}
