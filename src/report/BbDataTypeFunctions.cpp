// The report functions the evaluator offers to the report module: the
// report's place in the catalogue, the cell being computed and column letters.
// Sums, counts and single cells are in BbDataTypeRanges.cpp.
#include "report/BbDataType.h"

#include "common/BbUtil.h"
#include "common/DbAccess.h"
#include "common/QkColumn.h"
#include "common/QkField.h"
#include "common/QkPathName.h"
#include "common/ScanInts.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaArgs.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Statement.h"
#include "report/BbFunctionError.h"

namespace {
bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// Argument nIndex, or the empty text when it is blank or absent.
QString argText(CCaculateChild* pEval, const QString& strArgs, int nIndex)
{
    // Counting first means that an absent argument is not asked for; callers see it exactly like a
    // blank one.
    if (nIndex >= pEval->CountArgs(strArgs))
        return {};
    int nStart = 0;
    int nEnd = 0;
    const QString arg = pEval->GetArg(strArgs, nIndex, nStart, nEnd);
    return IsBlankText(arg) ? QString() : arg;
}

// The number argument nIndex (nDefault when blank); -14 unless it gives a
// number. Zero, whose text is empty, reads as 0.
bool numberArg(CCaculateChild* pEval, const QString& strArgs, int nIndex, int nDefault, int& n)
{
    // The default is stored before anything can fail, so n has a value on each way out.
    n = nDefault;
    const QString arg = argText(pEval, strArgs, nIndex);
    if (arg.isEmpty())
        return true;
    QString value;
    int nType = 0;
    if (!pEval->EvaluateSub(arg, value, &nType, false, false))
        return false;
    if (nType != 4) {
        FailWith(pEval, kTypeMismatch);
        return false;
    }
    if (value.isEmpty())
        n = 0;
    else
        ScanInts(value, &n, 1);
    return true;
}

// dir(n, ref): the reference without its last n parts.
bool dirText(CCaculateChild* pEval, const QString& strArgs, QString& strResult)
{
    if (!pEval->CheckArgRange(strArgs, 0, 2))
        return false;
    int n = 0;
    if (!numberArg(pEval, strArgs, 0, 0, n))
        return false;
    // The evaluator's own reference is the starting point, replaced when a second argument is
    // given.
    QString ref = pEval->m_defaultRef.m_strRef;
    if (const QString arg = argText(pEval, strArgs, 1); !arg.isEmpty()) {
        int nType = 0;
        if (!pEval->EvaluateSub(arg, ref, &nType, false, false))
            return false;
    }
    if (!ref.isEmpty() && isSeparator(ref.back()))
        ref.chop(1);
    // Each step takes a part off; a count past the parts climbs no further.
    for (int i = 0; i < n && !ref.isEmpty(); ++i)
        ref = GetPathFolder(ref);
    strResult = ref;
    return true;
}

// The last part of dir(n, ref).
bool dirtText(CCaculateChild* pEval, const QString& strArgs, QString& strResult)
{
    QString dir;
    if (!dirText(pEval, strArgs, dir))
        return false;
    // For Y.dat\12\3 the parent Y.dat\12 has 8 characters, so the text from position 9 is the last
    // part, 3. Without a parent the whole text is the last part, less a leading separator.
    const QString parent = GetPathFolder(dir);
    if (parent.isEmpty())
        strResult = !dir.isEmpty() && isSeparator(dir.front()) ? dir.mid(1) : dir;
    else
        strResult = dir.mid(parent.size() + 1);
    return true;
}

int bbxh(CCaculateChild* pEval, const QString& strArgs, QString& strResult, int& nType)
{
    if (!pEval->CheckArgRange(strArgs, 0, 1))
        return -1;
    int n = 0;
    QString dir;
    QString zw;
    int nZwType = 0;
    if (!numberArg(pEval, strArgs, 0, 0, n) || !dirText(pEval, QString(), dir) ||
        !pEval->CallReportFunction(QStringLiteral("zw"), QString(), zw, nZwType))
        return -1;
    // Cuts the data file off the front of the reference: with zw() giving Y.dat, Y.dat\12\3 leaves
    // 12\3. This relies on the reference beginning with the text of zw(). Slashes are unified
    // because GetField splits at one character.
    const QString place = dir.mid(zw.size() + 1).replace(u'/', u'\\');
    strResult = GetField(place, n, u'\\');
    nType = 100;
    return 1;
}

// The largest catalogue name of report nNo, child strSub, in pDb.
QString catalogueName(Database* pDb, int nNo, const QString& strSub)
{
    Statement st =
        pDb->prepare(QStringLiteral("Select Max(rtrim(sNa)) From bbInfo7 Where nNo=? And sSubNo=?"));
    st.bind(1, nNo);
    st.bind(2, strSub);
    // Max without grouping returns a row even when no record matches, so a successful step does
    // not prove that the report is in the catalogue.
    return st.step() ? st.textValue(0) : QString();
}

// The catalogue is read from the data file the reference names: the open one
// when it names none or that one, else the named file, opened read-only.
bool readCatalogueName(const QString& strRef, Database* pOpen, QString& strName)
{
    QString strPath;
    QString strSub;
    int nNo = 0;
    if (CBbUtil().ParseReportRef(strRef, strPath, nNo, strSub) != 1)
        return false;
    // The query compares the child number as text, so a reference written with slashes must first
    // take the backslash form.
    strSub.replace(u'/', u'\\');
    const bool bOpenFile = pOpen && pOpen->isOpen() &&
                           (strPath.isEmpty() || pOpen->path().compare(strPath, Qt::CaseInsensitive) == 0);
    try {
        if (bOpenFile) {
            strName = catalogueName(pOpen, nNo, strSub);
            return true;
        }
        Database other;
        // Reached with an empty path when the reference names no file and none is open; there is
        // then nothing to read.
        if (strPath.isEmpty() || !OpenDatabaseReadOnly(&other, strPath))
            return false;
        strName = catalogueName(&other, nNo, strSub);
        return true;
    } catch (const DatabaseError&) {
        // Database errors end here as a plain failure, which bbna turns into an evaluator error
        // instead of letting an exception pass through the formula engine.
        return false;
    }
}

int bbna(CCaculateChild* pEval, const QString& strArgs, QString& strResult, int& nType)
{
    if (!pEval->CheckArgRange(strArgs, 0, 1))
        return -1;
    QString ref;
    if (const QString arg = argText(pEval, strArgs, 0); arg.isEmpty()) {
        // Without an argument the name asked for is that of dir(1), one level above the current
        // report: for Y.dat\12\3 it is looked up under Y.dat\12.
        if (!dirText(pEval, QStringLiteral("1"), ref))
            return -1;
    } else {
        int nRefType = 0;
        if (!pEval->EvaluateSub(arg, ref, &nRefType, false, false))
            return -1;
    }
    // The engine needs a message; the nearest of its own is "no such report".
    if (!readCatalogueName(ref, pEval->YearDatabase(), strResult))
        return FailWith(pEval, CCaculateChild::ERR_NO_REPORT);
    nType = 5;
    return 1;
}

int dirFamily(CCaculateChild* pEval, const QString& strName, const QString& strArgs, QString& strResult,
              int& nType)
{
    // dirt and dirn share dirtText; dirn then also insists on digits and returns the same text as
    // a number.
    const bool bOk =
        strName == u"dir" ? dirText(pEval, strArgs, strResult) : dirtText(pEval, strArgs, strResult);
    if (!bOk)
        return -1;
    nType = 5;
    if (strName != u"dirn")
        return 1;
    // Accepts 12 but refuses 3a or -3. An empty text passes the loop, and numberArg reads an empty
    // number as 0.
    for (QChar c : strResult)
        if (c < u'0' || c > u'9')
            return FailWith(pEval, kTypeMismatch);
    nType = 4;
    return 1;
}

// col, row, horz, vert and page, totalpage: no arguments.
int noArgFunction(CCaculateChild* pEval, const QString& strName, const QString& strArgs, QString& strResult,
                  int& nType)
{
    if (!pEval->CheckArgCount(strArgs, 0))
        return -1;
    // Stored positions count from zero and the functions from one, so the first column answers 1.
    // col and row read the cell being computed, held in m_defaultRef; horz and vert read the
    // evaluator's own position, which moves with the cell visited by a group function.
    nType = 4;
    if (strName == u"col")
        strResult = QString::number(pEval->m_defaultRef.m_nPos1 + 1);
    else if (strName == u"row")
        strResult = QString::number(pEval->m_defaultRef.m_nPos2 + 1);
    else if (strName == u"horz")
        strResult = QString::number(pEval->m_nPos1 + 1);
    else if (strName == u"vert")
        strResult = QString::number(pEval->m_nPos2 + 1);
    else {
        // page and totalpage yield a single control character, code 20 or 21, and not a number,
        // hence type 5. This branch takes every name not tested above, so a new function routed
        // here needs a test of its own.
        strResult = QChar(strName == u"page" ? 20 : 21);
        nType = 5;
    }
    return 1;
}

int charFunction(CCaculateChild* pEval, const QString& strArgs, QString& strResult, int& nType)
{
    int n = 1;
    if (!pEval->CheckArgCount(strArgs, 1) || !numberArg(pEval, strArgs, 0, 1, n))
        return -1;
    // Column numbers count from one for the user and from zero in GetColumnName. A number below 1
    // gives an empty text, not an error.
    strResult = n >= 1 ? GetColumnName(n - 1) : QString();
    nType = 5;
    return 1;
}

// Every report function, each called with its own name.
struct ReportFunction
{
    const char16_t* name;
    // All handlers share this signature so that one table can hold them. The name is passed along
    // for handlers that serve several functions; the small wrappers below drop it or turn it into
    // a flag.
    int (*call)(CCaculateChild* pEval, const QString& strName, const QString& strArgs, QString& strResult,
                int& nType);
};

int callBbxh(CCaculateChild* pEval, const QString&, const QString& strArgs, QString& strResult, int& nType)
{
    return bbxh(pEval, strArgs, strResult, nType);
}

int callBbna(CCaculateChild* pEval, const QString&, const QString& strArgs, QString& strResult, int& nType)
{
    return bbna(pEval, strArgs, strResult, nType);
}

int callChar(CCaculateChild* pEval, const QString&, const QString& strArgs, QString& strResult, int& nType)
{
    return charFunction(pEval, strArgs, strResult, nType);
}

int callSumCount(CCaculateChild* pEval, const QString& strName, const QString& strArgs, QString& strResult,
                 int& nType)
{
    return CBbDataType::EvalSumCount(pEval, strArgs, strName == u"sum", strResult, nType);
}

int callGet(CCaculateChild* pEval, const QString&, const QString& strArgs, QString& strResult, int& nType)
{
    return CBbDataType::GetCell(pEval, strArgs, strResult, nType);
}

// HasFunction and CallFunction both look names up here, so one new row makes a function known and
// callable at once.
const ReportFunction kReportFunctions[] = {
    {u"bbxh", callBbxh},      {u"dir", dirFamily},           {u"dirn", dirFamily},
    {u"dirt", dirFamily},     {u"bbna", callBbna},           {u"vert", noArgFunction},
    {u"horz", noArgFunction}, {u"row", noArgFunction},       {u"col", noArgFunction},
    {u"page", noArgFunction}, {u"totalpage", noArgFunction}, {u"char", callChar},
    {u"sum", callSumCount},   {u"count", callSumCount},      {u"get", callGet},
};

const ReportFunction* findFunction(QStringView strName)
{
    // The comparison is exact, including case, so SUM is not found where sum is.
    for (const ReportFunction& function : kReportFunctions)
        if (strName == QStringView(function.name))
            return &function;
    return nullptr;
}
} // namespace

bool CBbDataType::HasFunction(const QString& strName) const
{
    return findFunction(strName) != nullptr;
}

int CBbDataType::CallFunction(CCaculate* pEval, const QString& strName, const QString& strArgs,
                              QString* pResult, int* pType)
{
    auto* pChild = dynamic_cast<CCaculateChild*>(pEval);
    const ReportFunction* pFunction = findFunction(strName);
    // An evaluator of another class gets 0, the same answer as an unknown name, even where
    // HasFunction says true. pResult and pType are dereferenced just when a handler runs, and must
    // then not be null.
    return pChild && pFunction ? pFunction->call(pChild, strName, strArgs, *pResult, *pType) : 0;
}
