/*
 * Picks a paper from a printer's list, turns device measurements into a page description and tests
 * that against the wanted page. MakePageAxis works out one axis in 0.001 mm, StorePageMetrics cuts
 * both axes to 0.1 mm, and CheckPrinterPage compares the result with the request. Storing
 * overwrites wanted values with measured ones, so the check needs the request kept in a separate
 * structure.
 */
#include "common/PrinterPaper.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {
// Sizes closer than 1 mm are the same paper.
bool isNear(int a, int b)
{
    // In 0.1 mm: a difference of 9 is still near, 10 is not.
    return std::abs(a - b) < 10;
}

// A paper of tens of metres, typed by mistake, overflows the thousandths of
// a millimetre an int holds; it is then refused as a paper the printer lacks.
int thousandths(double dMm)
{
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return int(std::clamp(dMm * 1000.0, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}
} // namespace

int FindPaperEntry(const QList<PaperEntry>& papers, int nWidth, int nLength)
{
    for (int i = 0; i < papers.size(); ++i) {
        const PaperEntry& p = papers[i];
        // A user-defined entry serves any size, so it wins even when an exact match stands later
        // in the list.
        if (p.nPaper == kUserDefinedPaper || (isNear(p.nWidth, nWidth) && isNear(p.nLength, nLength)))
            return i;
    }
    return -1;
}

PageAxisInfo MakePageAxis(int nDpi, int nPhysicalDots, int nOffsetDots, int nPrintableMm)
{
    PageAxisInfo axis;
    // Dots per mm are dpi / 25.4: at 600 dpi about 23.62, so 4960 dots make about 209.97 mm. A dpi
    // of 0 leaves the whole axis at zero instead of dividing by it.
    const double dDotsPerMm = nDpi * 0.0393699996901581;
    if (dDotsPerMm <= 0)
        return axis;
    axis.nPhysical = thousandths(nPhysicalDots / dDotsPerMm);
    axis.nPrintable = thousandths(nPrintableMm);
    axis.nNearOffset = thousandths(nOffsetDots / dDotsPerMm);
    // Subtracted in 64 bits because the clamped values can lie at the limits of int. The printable
    // size comes in whole mm, so rounding can push the difference below zero.
    axis.nFarMargin = int(qMax(qint64(0), qint64(axis.nPhysical) - axis.nNearOffset - axis.nPrintable));
    return axis;
}

void StorePageMetrics(const PageAxisInfo& horz, const PageAxisInfo& vert, int nDpiX, int nDpiY,
                      PrinterPaperInfo* pInfo)
{
    pInfo->nWidth = horz.nPhysical / 100;
    pInfo->nLength = vert.nPhysical / 100;
    pInfo->nPrintableWidth = horz.nPrintable / 100;
    pInfo->nPrintableLength = vert.nPrintable / 100;
    pInfo->nLeft = horz.nNearOffset / 100;
    pInfo->nTop = vert.nNearOffset / 100;
    pInfo->nRight = horz.nFarMargin / 100;
    pInfo->nBottom = vert.nFarMargin / 100;
    pInfo->nOrientation = nDpiX;
    pInfo->nDpiY = nDpiY;
}

QString CheckPrinterPage(const PrinterPaperInfo& wanted, const PrinterPaperInfo& measured)
{
    int nWidth = wanted.nWidth;
    int nLength = wanted.nLength;
    if (wanted.nOrientation != 0)
        std::swap(nWidth, nLength);
    // A4 wanted as landscape becomes 2970 x 2100 and also matches a sheet measured as 2100 x 2970,
    // crosswise.
    const bool bDirect = isNear(nWidth, measured.nWidth) && isNear(nLength, measured.nLength);
    const bool bCrosswise = isNear(nWidth, measured.nLength) && isNear(nLength, measured.nWidth);
    if (!bDirect && !bCrosswise)
        return QStringLiteral("打印机不支持这种规格的纸张！");

    if (wanted.nLeft == -1 && wanted.nTop == -1 && wanted.nRight == -1 && wanted.nBottom == -1)
        return {};
    const struct
    {
        int nWanted;
        int nUnprintable;
        const char16_t* pszSide;
    } sides[] = {{wanted.nLeft, measured.nLeft, u"左"},
                 {wanted.nTop, measured.nTop, u"上"},
                 {wanted.nRight, measured.nRight, u"右"},
                 {wanted.nBottom, measured.nBottom, u"下"}};
    // A margin equal to the unprintable edge is refused too; the first side that fails, from left
    // to bottom, gives the message.
    for (const auto& side : sides)
        if (side.nUnprintable >= side.nWanted)
            return QStringLiteral("%1边距太小！").arg(QString::fromUtf16(side.pszSide));
    return {};
}

QString FormatPaperList(const QList<PaperEntry>& papers)
{
    QString strText = QStringLiteral("宽×长(mm)\t名称\n");
    for (const PaperEntry& p : papers)
        strText += QStringLiteral("%1×%2\t%3\n")
                       .arg(p.nWidth / 10.0, 0, 'f', 1)
                       .arg(p.nLength / 10.0, 0, 'f', 1)
                       .arg(p.strName);
    return strText;
}

int PixelsPerQuarterMm(bool bPrinting, int nHorzRes, int nHorzSizeMm)
{
    if (bPrinting && nHorzSizeMm > 0) {
        // 4800 pixels over 203 mm give 4800 / 812 = 5; a coarse device that gives 0 falls through
        // to 1.
        const int nPixels = nHorzRes / (nHorzSizeMm * 4);
        if (nPixels > 0)
            return nPixels;
    }
    return 1;
}
