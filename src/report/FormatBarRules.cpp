/*
 * Supplies the toolbar's fixed lists and decides what a press of a style button does to the font
 * state and the selected text. ToggleStyle asks IsStyleOn for the present state, flips it through
 * SetStyle and returns the matching code. Nothing is kept between calls; the caller owns the font
 * and the mixed codes.
 */
#include "report/FormatBarRules.h"

#include "report/RichText.h"

namespace {
// The letters of each style's on and off codes.
constexpr char kOn[] = {'G', 'A', 'C'};
// Indexed by Style like kOn, so the letters must stay in the order bold, italic, underline.
constexpr char kOff[] = {'H', 'B', 'D'};

bool HasStyle(const BbFontState& font, int nStyle)
{
    switch (nStyle) {
    case FormatBarRules::STYLE_BOLD:
        return font.nWeight == 700;
    case FormatBarRules::STYLE_ITALIC:
        return font.bItalic;
    default:
        return font.bUnderline;
    }
}

void SetStyle(BbFontState& font, int nStyle, bool bOn)
{
    switch (nStyle) {
    case FormatBarRules::STYLE_BOLD:
        font.nWeight = bOn ? 700 : 400;
        break;
    case FormatBarRules::STYLE_ITALIC:
        font.bItalic = bOn;
        break;
    default:
        font.bUnderline = bOn;
        break;
    }
}
} // namespace

QStringList FormatBarRules::OwnFaces()
{
    return {QStringLiteral("宋体"), QStringLiteral("黑体")};
}

QStringList FormatBarRules::SizeTexts()
{
    return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
            QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
}

QStringList FormatBarRules::ZoomTexts()
{
    return {QStringLiteral(" 25%"), QStringLiteral(" 50%"), QStringLiteral(" 75%"), QStringLiteral("100%"),
            QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("175%"), QStringLiteral("200%")};
}

int FormatBarRules::ZoomIndex(int nScrFact)
{
    if (nScrFact < 25 || nScrFact > 200 || nScrFact % 25 != 0)
        return -1;
    // 125 gives entry 4, which ZoomOfIndex turns back into 125; 130 is refused above.
    return nScrFact / 25 - 1;
}

bool FormatBarRules::IsStyleOn(const BbFontState& font, const QByteArray& mixed, int nStyle)
{
    const QByteArray on = QByteArray(1, RICH_TEXT_ESC) + kOn[nStyle];
    return !mixed.contains(on) && HasStyle(font, nStyle);
}

QByteArray FormatBarRules::ToggleStyle(BbFontState& font, const QByteArray& mixed, int nStyle, bool& bTool)
{
    // The clamp keeps the index inside kOn and kOff, here and in IsStyleOn.
    nStyle = qBound(0, nStyle, 2);
    // A bold reference point with ESC G among the mixed codes counts as off, so the first press
    // makes everything bold; once nothing is mixed, the next press sets weight 400 and returns ESC
    // H.
    bTool = !IsStyleOn(font, mixed, nStyle);
    SetStyle(font, nStyle, bTool);
    return QByteArray(1, RICH_TEXT_ESC) + (bTool ? kOn[nStyle] : kOff[nStyle]);
}
