/*
 * Converts between a report's page fields, the page-setup dialog's working values and the texts
 * typed or shown there, and checks the values before they are accepted. FromReport turns the paper
 * upright and ToReport turns it back, so everything between them works on an upright sheet.
 * ParseSize and ParseCount return -1 for input they cannot take, and Validate then refuses it. The
 * functions keep no state of their own.
 */
#include "report/BbPageSetupRules.h"

#include "common/QkNumber.h"
#include "common/QkString.h"

#include <cmath>

BbPageValues CBbPageSetupRules::FromReport(const CQkbbContent& data)
{
    BbPageValues v;
    // bIsRowFirst packs two flags: bit 0 is the page order and bit 1 the landscape sheet. 3 gives
    // both, 2 landscape alone.
    v.bLandscape = data.bIsRowFirst / 2 != 0;
    v.bColFirst = data.bIsRowFirst % 2 != 0;
    // The report stores the paper as it is turned for printing: (2970, 2100) in landscape becomes
    // width 2100 and length 2970 here.
    v.nPaperWidth = v.bLandscape ? data.sizePaper.second : data.sizePaper.first;
    v.nPaperLength = v.bLandscape ? data.sizePaper.first : data.sizePaper.second;
    v.rectBound = data.rectBound;
    v.rectStatic = data.rectStatic;
    v.arrColBreaks = data.arrColBreaks;
    v.arrRowBreaks = data.arrRowBreaks;
    v.nLpFact = ClampScale(data.nLpFact);
    v.nRowNum = data.nRowNum;
    v.nColNum = data.nColNum;
    // The totals are at 100 percent; the labels apply the scale.
    for (const int h : data.arrRowHeight)
        v.nTableLength += h;
    for (const int w : data.arrColWidth)
        v.nTableWidth += w;
    return v;
}

// Row and column counts and the table totals are not written back; they are only read from the
// report.
void CBbPageSetupRules::ToReport(const BbPageValues& v, CQkbbContent& data)
{
    data.sizePaper =
        v.bLandscape ? BbPair{v.nPaperLength, v.nPaperWidth} : BbPair{v.nPaperWidth, v.nPaperLength};
    data.rectBound = v.rectBound;
    data.rectStatic = v.rectStatic;
    data.arrColBreaks = v.arrColBreaks;
    data.arrRowBreaks = v.arrRowBreaks;
    data.nLpFact = ClampScale(v.nLpFact);
    data.bIsRowFirst = (v.bColFirst ? 1 : 0) + 2 * (v.bLandscape ? 1 : 0);
}

QString CBbPageSetupRules::FormatSize(int nLength, bool bCm)
{
    // 2100 reads "210.00" in millimetres and "21.00" in centimetres.
    return QString::asprintf("%.2f", nLength * (bCm ? 0.01 : 0.1));
}

int CBbPageSetupRules::ParseSize(const QString& strText, bool bCm)
{
    if (HasNonAsciiDigit(strText))
        return -1;
    // The product of a decimal text and 100 may fall just short of a whole
    // number (18.4 x 100 = 1839.999...): that is still 1840.
    const double dSize = std::trunc(NudgedAwayFromZero(StrToDouble(strText) * (bCm ? 100 : 10), 0));
    // The range is tested while the value is still a double, since casting one outside int is
    // undefined. A small negative size passes through, -5 mm as -50, and is left for Validate to
    // refuse.
    return std::fabs(dSize) <= kMaxSize ? int(dSize) : -1;
}

int CBbPageSetupRules::ParseCount(const QString& strText)
{
    return HasNonAsciiDigit(strText) ? -1 : StrToIntDef(strText, 0);
}

QString CBbPageSetupRules::ConvertUnit(const QString& strText, bool bToCm)
{
    if (HasNonAsciiDigit(strText))
        return strText;
    // "210.00" becomes "21.00" for centimetres, and the reverse for millimetres.
    return QString::asprintf("%.2f", StrToDouble(strText) * (bToCm ? 0.1 : 10));
}

QStringList CBbPageSetupRules::ScaleItems()
{
    QStringList items;
    // ScaleItemIndex relies on this start and step: 100 percent is item (100 - 10) / 5 = 18. A
    // change here must be made there too.
    for (int n = kMinScale; n <= kMaxScale; n += 5)
        items.append(QString::asprintf("%3d", n) + QStringLiteral("％"));
    return items;
}

int CBbPageSetupRules::ScaleItemIndex(int nScale)
{
    if (nScale < kMinScale || nScale > kMaxScale || nScale % 5 != 0)
        return -1;
    return (nScale - kMinScale) / 5;
}

int CBbPageSetupRules::ScaleFromItem(const QString& strItem)
{
    // The trim removes the padding of "%3d", so " 95％" gives 95. Without a "％" the whole text is
    // read, so a typed 95 works too. The result is not clamped here.
    return StrToIntDef(strItem.section(QStringLiteral("％"), 0, 0).trimmed(), 0);
}

int CBbPageSetupRules::ClampScale(int nScale)
{
    return qBound(kMinScale, nScale, kMaxScale);
}

QString CBbPageSetupRules::WidthLabel(int nTableWidth, int nScale, int nLeft, int nRight)
{
    // The table is in 0.1 mm times percent, hence 0.0001 to reach centimetres; the margins are not
    // scaled. 1800 at 50 percent with margins of 200 each gives 9.0 + 4.0 = 13.0.
    return QString::asprintf("表宽+左右边距=%.1f(厘米)",
                             nTableWidth * nScale * 0.0001 + (nLeft + nRight) * 0.01);
}

QString CBbPageSetupRules::LengthLabel(int nTableLength, int nScale, int nTop, int nBottom)
{
    return QString::asprintf("表长+上下边距=%.1f(厘米)",
                             nTableLength * nScale * 0.0001 + (nTop + nBottom) * 0.01);
}

QString CBbPageSetupRules::BreakFailure(const QList<int>& breaks, int nFirst, int nCount, int nLast,
                                        bool bRows)
{
    // With 10 rows, 2 fixed at the top and 1 at the bottom, breaks 2 to 8 pass. Separate loops let
    // a break in the leading area be reported first, wherever it stands in the list.
    for (const int n : breaks)
        if (n < nFirst)
            return bRows ? QStringLiteral("上边固定参照行不能选为行分页线！")
                         : QStringLiteral("左边固定参照栏不能选为栏分页线！");
    for (const int n : breaks)
        if (n >= nCount - nLast)
            return bRows ? QStringLiteral("下边固定参照行不能选为行分页线！")
                         : QStringLiteral("右边固定参照栏不能选为栏分页线！");
    return {};
}

BbPageCheck CBbPageSetupRules::Validate(const BbPageValues& v)
{
    const BbRect& m = v.rectBound;
    const BbRect& f = v.rectStatic;
    // The order of the entries decides which message the user sees when several tests fail, and
    // nFocus is the control that gets the focus with it.
    const struct
    {
        bool bFails;
        const char* text;
        int nFocus;
    } tests[] = {
        // A paper longer than a report file holds would leave the file unreadable;
        // the margins are held within the paper below.
        {v.nPaperWidth <= 0 || v.nPaperWidth > kMaxReportLength, "纸张宽度不合理！", 1005},
        {v.nPaperLength <= 0 || v.nPaperLength > kMaxReportLength, "纸张长度不合理！", 1007},
        {m.top < 0, "页面上边距不合理！", 1008},
        {m.bottom < 0, "页面下边距不合理！", 1009},
        {m.left < 0, "页面左边距不合理！", 1010},
        {m.right < 0, "页面右边距不合理！", 1011},
        {v.nPaperWidth < m.left + m.right, "纸张宽、页面左边距、右边距三个数字互相矛盾！", 1005},
        {v.nPaperLength < m.top + m.bottom, "纸张长、页面上边距、下边距三个数字互相矛盾！", 1007},
        {f.top < 0 || f.top > v.nRowNum, "上边固定行数不合理！", 1017},
        {f.bottom < 0 || f.bottom > v.nRowNum, "下边固定行数不合理！", 1018},
        // Every test is taken before the first failure is found: a count
        // typed on past int is summed wide.
        {qint64(f.top) + f.bottom > v.nRowNum, "上边固定行数、下边固定行数、总行数三个数字互相矛盾！", 1017},
        {f.left < 0 || f.left > v.nColNum, "左边固定栏数不合理！", 1019},
        {f.right < 0 || f.right > v.nColNum, "右边固定栏数不合理！", 1020},
        {qint64(f.left) + f.right > v.nColNum, "左边固定栏数、右边固定栏数、总栏数三个数字互相矛盾！", 1019},
    };
    for (const auto& t : tests)
        if (t.bFails)
            return {QString::fromUtf8(t.text), t.nFocus};
    // Consecutive breaks of both lists come before the fixed-area tests.
    for (const bool bRows : {true, false}) {
        const QList<int>& breaks = bRows ? v.arrRowBreaks : v.arrColBreaks;
        // Only neighbours in the list are compared, so this relies on breaks in ascending order: 4
        // followed by 5 is refused, 4 followed by 6 passes.
        for (int i = 0; i + 1 < breaks.size(); ++i)
            if (breaks[i + 1] - breaks[i] == 1)
                return {bRows ? QStringLiteral("行分页线不能连续！") : QStringLiteral("栏分页线不能连续！"),
                        bRows ? 1032 : 1033};
    }
    // The fixed counts have passed the table above by now, so each lies between 0 and its total
    // and the subtraction in BreakFailure cannot overflow.
    const QString strRows = BreakFailure(v.arrRowBreaks, f.top, v.nRowNum, f.bottom, true);
    if (!strRows.isEmpty())
        return {strRows, 1032};
    const QString strCols = BreakFailure(v.arrColBreaks, f.left, v.nColNum, f.right, false);
    if (!strCols.isEmpty())
        return {strCols, 1033};
    return {};
}
