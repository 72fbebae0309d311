/*
 * Holds the rules of the page setup fields apart from any window: reading the typed numbers,
 * checking them together, telling whether a field may be stepped, and naming fonts and colours.
 * Check reads the fields through ReadNumber and reports the first rule broken. Lengths are in
 * millimetres, and ToTenthMm gives the whole tenths in which they are stored.
 */
#include "forms/PageSetupRules.h"

#include "platform/LogFont.h"

#include <cmath>

namespace PageSetupRules {

// Empty text gives false with 0, a foreign character false with -1. A minus sign is such a
// character, so a number accepted here is never negative.
bool ReadNumber(const QString& strText, double& dValue)
{
    dValue = 0;
    if (strText.isEmpty())
        return false;
    // ASCII digits only: a full-width or other Unicode digit is no number
    // toDouble reads, and would come out as 0.
    for (QChar ch : strText)
        if ((ch < QLatin1Char('0') || ch > QLatin1Char('9')) && ch != QLatin1Char('.')) {
            dValue = -1;
            return false;
        }
    bool bOk = false;
    dValue = strText.toDouble(&bOk);
    if (!bOk) // "1.2.3": the digits before the second point, as %lf reads
        dValue = strText.section(QLatin1Char('.'), 0, 1).toDouble();
    return true;
}

// Returns the message of the first failed rule with its field in nField, or an empty string and -1
// when all pass. A field missing from texts counts as empty.
QString Check(const QStringList& texts, int& nField)
{
    double d[FieldCount] = {};
    bool ok[FieldCount] = {};
    // All fields are read before any is judged, because the rules compare them with one another.
    for (int i = 0; i < FieldCount; ++i)
        ok[i] = ReadNumber(texts.value(i), d[i]);
    const struct
    {
        int nField;
        bool bPass;
        const char* pMessage;
    } checks[] = {
        {Width, ok[Width] && d[Width] >= 10 && d[Width] <= 999, "无效的页面宽度，\r\r输入另一个数。"},
        {Length, ok[Length] && d[Length] >= 10 && d[Length] <= 999, "无效的页面长度，\r\r输入另一个数。"},
        // Above 0 as stored in 0.1 mm: 0.05 would be kept as 0, which the
        // next OK refuses.
        {Spacing, ok[Spacing] && ToTenthMm(d[Spacing]) >= 1 && d[Spacing] <= 999,
         "打印行间距无效，\r\r输入另一个数。"},
        {Top, ok[Top] && d[Top] < d[Length], "无效的页头长度，\r\r输入另一个数。"},
        {Bottom, ok[Bottom] && d[Length] - (d[Top] + d[Bottom]) >= 10,
         "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。"},
        {Left, ok[Left] && d[Left] <= d[Width], "无效的页左边距，\r\r输入另一个数。"},
        {Right, ok[Right] && d[Right] <= d[Width], "无效的页右边距，\r\r输入另一个数。"},
        // A small tolerance: 0.1 mm steps typed as decimals must not fail on rounding.
        {Width, d[Width] - 50 >= d[Left] + d[Right] - 1e-9,
         "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。"},
    };
    for (const auto& check : checks)
        if (!check.bPass) {
            nField = check.nField;
            return QString::fromUtf8(check.pMessage);
        }
    nField = -1;
    return {};
}

// Tells whether a field may go one step up or down, given all the current values in d, indexed by
// field. Growing the page or shrinking a margin or the spacing gives room; the opposite steps are
// allowed only while the room left on that axis isn't negative.
bool CanStep(int nField, bool bUp, const double* d)
{
    const double dRoomX = d[Width] - d[Left] - d[Right];
    const double dRoomY = d[Length] - d[Top] - d[Bottom] - d[Spacing];
    switch (nField) {
    case Width:
        return bUp ? d[Width] <= 9999 : dRoomX >= 0;
    case Length:
        return bUp ? d[Length] <= 9999 : dRoomY >= 0;
    case Spacing:
    case Top:
    case Bottom:
        // Values come from decimal steps, so anything below 0.00001 is taken as zero and can't go
        // down further.
        return bUp ? dRoomY >= 0 : std::fabs(d[nField]) >= 0.00001;
    case Left:
    case Right:
        return bUp ? dRoomX >= 0 : std::fabs(d[nField]) >= 0.00001;
    default:
        return false;
    }
}

int ToTenthMm(double dMm)
{
    // Cuts off rather than rounds: 25.47 gives 254, and 0.05 gives 0.
    return int(std::trunc(dMm * 10));
}

QString FontStyleText(const LogFont& lf)
{
    const bool bItalic = lf.lfItalic == 1;
    // Only weight 400 is regular; any other weight is named bold.
    if (lf.lfWeight == 400)
        return bItalic ? QStringLiteral("斜体") : QStringLiteral("常规");
    return bItalic ? QStringLiteral("粗斜") : QStringLiteral("粗体");
}

QString ColorName(int nColor)
{
    static const struct
    {
        int r, g, b;
        const char* pName;
    } names[] = {
        {0, 0, 0, "黑色"},       {128, 0, 0, "深红色"},   {255, 0, 0, "红色"},     {0, 128, 0, "绿色"},
        {128, 128, 0, "橄榄色"}, {0, 255, 0, "浅绿色"},   {255, 255, 0, "黄色"},   {0, 0, 128, "藏青色"},
        {128, 0, 128, "紫色"},   {0, 128, 128, "深青色"}, {128, 128, 128, "灰色"}, {192, 192, 192, "银色"},
        {0, 0, 255, "蓝色"},     {255, 0, 255, "紫红色"}, {0, 255, 255, "浅青色"}, {255, 255, 255, "白色"},
    };
    for (const auto& n : names)
        if (nColor == (n.r | (n.g << 8) | (n.b << 16)))
            return QString::fromUtf8(n.pName);
    return QStringLiteral("自定义色");
}

} // namespace PageSetupRules
