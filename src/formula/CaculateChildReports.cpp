#include "formula/CaculateChild.h"

#include "common/BbUtil.h"
#include "common/QkPathName.h"
#include "common/ScanInts.h"
#include "formula/FormulaArgs.h"
#include "formula/FormulaHost.h"
#include "formula/FormulaNumber.h"

#include <algorithm>

namespace {
bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// True when text holds a ";" outside double quotes.
bool hasSemicolon(const QString& text)
{
    bool bQuoted = false;
    for (QChar c : text) {
        if (c == u'"')
            bQuoted = !bQuoted;
        else if (c == u';' && !bQuoted)
            return true;
    }
    return false;
}
} // namespace

bool CCaculateChild::ParseCellRef(const QString& strRef, QPoint& cell)
{
    int nLetters = 0;
    while (nLetters < strRef.size() && isCapital(strRef.at(nLetters)))
        ++nLetters;
    const qsizetype nRest = strRef.size() - nLetters;
    if (nLetters < 1 || nLetters > 2 || nRest < 1 || nRest > 3)
        return fail(ERR_AREA);
    // Every formula of a report names cells: plain digits after capitals are
    // read in place.
    const QStringView rest = QStringView(strRef).sliced(nLetters);
    const bool bDigits =
        std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    int nRow = 0;
    if (bDigits)
        nRow = ReadInt(rest);
    else
        ScanInts(strRef.mid(nLetters), &nRow, 1);
    if (nRow < 1)
        return fail(ERR_AREA);
    int nCol = 0;
    for (int i = 0; i < nLetters; ++i)
        nCol = nCol * 26 + (strRef.at(i).unicode() - u'A') + 1;
    cell = QPoint(nCol - 1, nRow - 1);
    return true;
}

bool CCaculateChild::ParseArea(const QString& strArea, QPoint& first, QPoint& last)
{
    const qsizetype colon = strArea.indexOf(u':');
    if (colon < 0) {
        if (!ParseCellRef(strArea, first))
            return false;
        last = first;
        return true;
    }
    return ParseCellRef(strArea.left(colon), first) && ParseCellRef(strArea.mid(colon + 1), last);
}

// Keeps a loaded current reference other than the default in cache slot 0,
// the older ones moving down a slot, before the current one is replaced, so
// that going back to it finds it without loading it again.
void CCaculateChild::keepCurrent()
{
    const QString& strName = m_currentRef.m_strRef;
    if (!m_currentRef.m_bLoaded || (m_defaultRef.m_bLoaded && strName == m_defaultRef.m_strRef))
        return;
    for (const CBbTableRef& cached : m_cachedRef)
        if (cached.m_bLoaded && cached.m_strRef == strName)
            return;
    for (int i = std::size(m_cachedRef) - 1; i > 0; --i)
        m_cachedRef[i] = m_cachedRef[i - 1];
    m_cachedRef[0].SetTable(strName, m_currentRef.m_nRows, m_currentRef.m_nCols, m_currentRef.m_aCell);
}

void CCaculateChild::SetDefaultCell(int nIndex, const QString& strValue)
{
    releaseDefaultCopies(true);
    for (auto* p = dynamic_cast<CCaculateChild*>(KeptNested()); p;
         p = dynamic_cast<CCaculateChild*>(p->KeptNested()))
        p->releaseDefaultCopies(false);
    m_defaultRef.m_aCell[nIndex] = strValue;
}

// Assigning an empty list lets a shared table go; clear() would allocate a
// new one of the same capacity, once per cell of a calculation.
void CCaculateChild::releaseDefaultCopies(bool bOwn)
{
    if (m_currentRef.m_strRef == m_defaultRef.m_strRef) {
        m_currentRef.m_aCell = QStringList();
        m_currentRef.m_bLoaded = false;
    }
    if (!bOwn)
        m_defaultRef.m_aCell = QStringList();
}

// Makes the loaded reference named strRef current: the current one itself
// (taking the default's table again when it is the default), the default, or
// a cached one. False when none holds it.
bool CCaculateChild::takeSelected(const QString& strRef)
{
    const bool bDefault = m_defaultRef.m_bLoaded && strRef == m_defaultRef.m_strRef;
    if (!bDefault && m_currentRef.m_bLoaded && strRef == m_currentRef.m_strRef)
        return true;
    if (bDefault) {
        keepCurrent();
        m_currentRef.SetTable(m_defaultRef.m_strRef, m_defaultRef.m_nRows, m_defaultRef.m_nCols,
                              m_defaultRef.m_aCell);
        return true;
    }
    for (const CBbTableRef& cached : m_cachedRef) {
        if (cached.m_bLoaded && strRef == cached.m_strRef) {
            const CBbTableRef found = cached;
            keepCurrent();
            m_currentRef.SetTable(found.m_strRef, found.m_nRows, found.m_nCols, found.m_aCell);
            return true;
        }
    }
    return false;
}

// A formula on every cell of a report names the same other report again and
// again: the last resolution is kept.
const QString& CCaculateChild::resolvedRef(const QString& strRef)
{
    if (strRef != m_strAskedRef || m_defaultRef.m_strRef != m_strAskedBase || m_strAskedRef.isNull()) {
        m_strAskedRef = strRef;
        m_strAskedBase = m_defaultRef.m_strRef;
        m_strResolvedRef = strRef;
        CBbUtil().ResolveReportRef(m_strResolvedRef, m_strAskedBase);
    }
    return m_strResolvedRef;
}

bool CCaculateChild::SelectReport(const QString& strRef)
{
    if (!takeSelected(strRef)) {
        // A reference relative to the default report is held under its full
        // name once loaded.
        const QString strFull = resolvedRef(strRef);
        if (strFull == strRef || !takeSelected(strFull)) {
            keepCurrent();
            if (!m_currentRef.LoadReport(strFull, YearDatabase()))
                return fail(ERR_NO_REPORT);
        }
    }
    if (!m_defaultRef.m_bLoaded)
        m_defaultRef.SetTable(m_currentRef.m_strRef, m_currentRef.m_nRows, m_currentRef.m_nCols,
                              m_currentRef.m_aCell);
    return true;
}

Database* CCaculateChild::YearDatabase() const
{
    const CFormulaHost& host = GetFormulaHost();
    Database* pDb = host.dataFile ? host.dataFile() : nullptr;
    return pDb && pDb->isOpen() ? pDb : nullptr;
}

bool CCaculateChild::CallReportFunction(const QString& strName, const QString& strArgs, QString& strResult,
                                        int& nType)
{
    if (strName == QLatin1String("zw")) {
        if (!CheckArgCount(strArgs, 0))
            return false;
        const Database* pDb = YearDatabase();
        strResult = pDb ? pDb->path() : QString();
        nType = 5;
        return true;
    }
    if (!CheckArgRange(strArgs, 0, 1))
        return false;
    QString strRef = m_defaultRef.m_strRef;
    if (!IsBlankText(strArgs)) {
        if (hasSemicolon(strArgs))
            return fail(ERR_TWO_FILES);
        int nRefType = 0;
        if (!EvaluateSub(strArgs, strRef, &nRefType, false, false))
            return false;
        // One report only, however the reference was written.
        if (strRef.contains(u';'))
            return fail(ERR_TWO_FILES);
    }
    if (!SelectReport(strRef))
        return false;

    const QString& strCurrent = m_currentRef.m_strRef;
    nType = 5;
    if (strName == QLatin1String("bb")) {
        strResult = strCurrent;
    } else if (strName == QLatin1String("rownum") || strName == QLatin1String("colnum")) {
        strResult =
            QString::number(strName == QLatin1String("rownum") ? m_currentRef.m_nRows : m_currentRef.m_nCols);
        nType = 4;
    } else {
        const bool bQrx = strName == QLatin1String("qrx");
        const QString ext = GetPathExt(strCurrent);
        if (ext == QLatin1String("QRX"))
            strResult = bQrx ? strCurrent : QString();
        else if (ext == QLatin1String("BSJ"))
            strResult = bQrx ? CBbUtil().FindMotherFile(strCurrent) : strCurrent;
        else if (ext.isEmpty())
            strResult = GetPathTitle(bQrx ? GetPathFolder(strCurrent) : strCurrent);
        else
            return fail(ERR_ACCOUNT_FILE);
    }
    return true;
}
