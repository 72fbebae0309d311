#pragma once

#include <QString>
#include <QStringList>

struct LogFont;

// The page setup dialog's rules without its widgets: reading its seven
// numbers, the checks of OK, the steps of its spin buttons and the texts of
// its font list. Numbers are millimetres.
namespace PageSetupRules {

// The seven number edits, in the order the checks take them.
enum Field
{
    Width,
    Length,
    Spacing,
    Top,
    Bottom,
    Left,
    Right,
    FieldCount
};

// A text of ASCII digits and "." only is read as a number (true). Empty gives
// 0, anything else (a minus sign or a full-width digit included) -1; both false.
bool ReadNumber(const QString& strText, double& dValue);

// The first failed check of the seven texts (in Field order): its message,
// and in nField the field to focus. "" when all pass.
QString Check(const QStringList& texts, int& nField);

// Whether a spin of field nField may step up (or down) from the numbers.
bool CanStep(int nField, bool bUp, const double* pNumbers);

// Millimetres as stored, 0.1 mm, truncated toward zero.
int ToTenthMm(double dMm);

// The font list's 字样 and 颜色 cells.
QString FontStyleText(const LogFont& lf);
QString ColorName(int nColor); // 0x00BBGGRR; "自定义色" for an unnamed colour

} // namespace PageSetupRules
