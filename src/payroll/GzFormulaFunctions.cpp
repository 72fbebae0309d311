/*
 * Runs the payroll's formula functions by name. Call finds the name in one constant table and
 * hands the raw argument text to the function listed there. The two sums open the data file their
 * last argument names, then turn the codes, the items and the months into one condition each and
 * run a single query over GzVal with the values bound. A step that fails ends the sum with -1 and
 * no result.
 */
#include "payroll/GzFormulaFunctions.h"

#include "common/QkData.h"
#include "common/QkField.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaArgs.h"
#include "formula/FormulaValue.h"
#include "payroll/GzTaxFunctions.h"
#include "platform/Database.h"
#include "platform/Statement.h"

#include <QRegularExpression>

namespace {
// A list of numbers and ranges as the month-condition builder reads it: each
// entry evaluated, each "a-b" written "a:b", each handed over as a quoted
// literal of digits and ":". A "-" range counts only as written, plain or
// quoted: a computed "02-1" (the month "02" joined with "-1") is no range.
// -207 for anything else.
bool normaliseRanges(CCaculateChild* pEval, const QString& strList, QString& strOut)
{
    // Takes "5", "1-3" and "1:3"; the two numbers are captured apart, so both spellings of a range
    // end as "1:3".
    static const QRegularExpression written(QStringLiteral("^(\\d+)(?:[-:](\\d+))?$"));
    static const QRegularExpression computed(QStringLiteral("^(\\d+)(?::(\\d+))?$"));
    static const QRegularExpression quoted(QStringLiteral("^\"[^\"]*\"$"));
    QStringList entries;
    const int nCount = CountFields(strList, u';', u'"');
    for (int i = 0; i < nCount; ++i) {
        QString value = GetField(strList, i, u';', u'"').trimmed();
        // Decided before EvaluateSub overwrites value with its result: afterwards a quoted "1-3"
        // and a computed one would look the same.
        const bool bWritten = written.match(value).hasMatch() || quoted.match(value).hasMatch();
        int nType = 0;
        // A plain 1-3 must not be evaluated, or it would be taken as a subtraction and give -2.
        if (!written.match(value).hasMatch() && !pEval->EvaluateSub(value, value, &nType, false, false))
            return false;
        if (nType == CFormulaValue::Number && value.isEmpty())
            value = QStringLiteral("0"); // the engine writes the number 0 as ""
        const QRegularExpression& number = bWritten ? written : computed;
        // One evaluated entry may hold a whole list: the quoted text "1;3-5" gives the two entries
        // "1" and "3:5". An empty part matches neither pattern and is refused.
        for (const QString& part : value.split(u';')) {
            const QRegularExpressionMatch m = number.match(part.trimmed());
            if (!m.hasMatch()) {
                pEval->m_nError = CCaculateChild::ERR_MONTH;
                return false;
            }
            entries.append(u'"' + m.captured(1) + (m.hasCaptured(2) ? u':' + m.captured(2) : QString()) +
                           u'"');
        }
    }
    strOut = entries.join(u';');
    return true;
}

// A list of codes as quoted literals, each entry evaluated unless it is a
// plain code, so that a quoted list "01;03" names two departments. -207 for a
// code holding a double quote.
bool quoteCodes(CCaculateChild* pEval, const QString& strList, QString& strOut)
{
    // Digits with "*", "?" or "-" stand as typed; evaluated, 1-2 would become a number. An empty
    // entry matches too and becomes an empty literal.
    static const QRegularExpression plain(QStringLiteral("^[0-9*?-]*$"));
    QStringList entries;
    const int nCount = CountFields(strList, u';', u'"');
    for (int i = 0; i < nCount; ++i) {
        QString value = GetField(strList, i, u';', u'"').trimmed();
        int nType = 0;
        if (!plain.match(value).hasMatch() && !pEval->EvaluateSub(value, value, &nType, false, false))
            return false;
        for (const QString& code : value.split(u';')) {
            // A quote inside a code would end its literal early and upset the rest of the list.
            if (code.contains(u'"')) {
                pEval->m_nError = CCaculateChild::ERR_MONTH;
                return false;
            }
            entries.append(u'"' + code.trimmed() + u'"');
        }
    }
    strOut = entries.join(u';');
    return true;
}

// Text and parameters must grow in the same order, so that each value stays with its place in the
// joined condition.
void appendClause(QkSqlClause& where, const QkSqlClause& part)
{
    where.strText += (where.strText.isEmpty() ? QString() : QStringLiteral(" AND ")) + part.strText;
    where.params += part.params;
}

// The codes a sum of salary values goes by.
enum SumBy
{
    ByDepartment, // gzb: DW
    ByEmployee    // gzz: KNO
};

// nBy picks the column the codes are matched on, KNO for ByEmployee and otherwise DW; the rest is
// the same for both sums. pResult and pType are written only after the query has succeeded.
int sumValues(CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType, int nBy)
{
    if (!pEval->CheckArgRange(strArgs, 2, 4))
        return -1;
    QString args[4];
    for (int i = 0; i < 4; ++i) {
        int nStart = 0, nEnd = 0;
        args[i] = pEval->GetArg(strArgs, i, nStart, nEnd);
    }
    // The defaults are put in as formula text, not as values: "#y" is no written number, so
    // normaliseRanges evaluates it like any other entry.
    if (IsBlankText(args[2]))
        args[2] = QStringLiteral("#y");
    if (IsBlankText(args[3]))
        args[3] = QStringLiteral("#z");
    QString strFile, codes, items, months;
    int nType = 0;
    // The file comes first although it is the last argument: one that cannot be opened ends the
    // call before any condition is built.
    if (!pEval->EvaluateSub(args[3], strFile, &nType, false, false) || !pEval->OpenAccountDatabase(strFile))
        return -1;
    QkSqlClause where, part;
    if (!quoteCodes(pEval, args[0], codes) ||
        !pEval->BuildCodeCondition(codes, QLatin1String(nBy == ByEmployee ? "KNO" : "DW"), QString(), part))
        return -1;
    appendClause(where, part);
    if (!normaliseRanges(pEval, args[1], items) || !pEval->BuildMonthCondition(items, 0, "COL", {}, part))
        return -1;
    appendClause(where, part);
    if (!normaliseRanges(pEval, args[2], months) || !pEval->BuildMonthCondition(months, 0, "TT", {}, part))
        return -1;
    appendClause(where, part);
    double dSum = 0.0;
    try {
        // SUM over no rows is NULL in SQL; the count turns that into 0, so finding no values is no
        // error.
        Statement stmt = pEval->GetQueryDatabase()->prepare(
            QStringLiteral("SELECT iif(COUNT(*)>0,SUM(My),0) FROM GzVal WHERE ") + where.strText);
        stmt.bindValues(where.params);
        dSum = stmt.step() ? stmt.doubleValue(0) : 0.0;
    } catch (const DatabaseError& e) {
        // A file without salary values is the formula's fault, not the table's.
        pEval->FailQuery(e.message());
        return -1;
    }
    *pResult = RemoveChars(FormatNumber(dSum, 0, 0, 6, false), QStringLiteral(","));
    *pType = 4;
    return 1;
}

// One row of the table. nVariant is passed through to the function, which lets sumValues serve
// both gzb and gzz.
struct PayrollFunction
{
    const char16_t* name;
    int (*function)(CCaculateChild*, const QString& strArgs, QString* pResult, int* pType, int nVariant);
    int nVariant;
};

const PayrollFunction kPayrollFunctions[] = {
    {u"gzb", sumValues, ByDepartment},       {u"gzz", sumValues, ByEmployee},
    {u"gs", GzTaxFunctions::Withholding, 0}, {u"lj", GzTaxFunctions::YearToDate, 0},
    {u"nzj", GzTaxFunctions::Bonus, 0},
};

// The result points into the constant table: it stays valid and is not to be freed. Null when no
// name matches.
const PayrollFunction* findFunction(const QString& strName)
{
    for (const PayrollFunction& function : kPayrollFunctions)
        if (strName == QStringView(function.name))
            return &function;
    return nullptr;
}
} // namespace

bool GzFormulaFunctions::Has(const QString& strName)
{
    return findFunction(strName) != nullptr;
}

QStringList GzFormulaFunctions::Names()
{
    QStringList names;
    for (const PayrollFunction& function : kPayrollFunctions)
        names.append(QString::fromUtf16(function.name));
    return names;
}

// For an unknown name nothing is evaluated and pResult and pType stay as they were.
int GzFormulaFunctions::Call(CCaculateChild* pEval, const QString& strName, const QString& strArgs,
                             QString* pResult, int* pType)
{
    const PayrollFunction* pFunction = findFunction(strName);
    return pFunction ? pFunction->function(pEval, strArgs, pResult, pType, pFunction->nVariant) : 0;
}
