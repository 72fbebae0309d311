#pragma once

#include "report/QkbbData.h"

#include <QList>
#include <QString>
#include <QStringList>

// The page-setup dialog's working values: copies of a report's page fields
// with the sheet upright.
struct BbPageValues
{
    int nPaperWidth = 0;  // 0.1 mm, the sheet upright
    int nPaperLength = 0; // 0.1 mm
    BbRect rectBound;     // margins left, top, right, bottom, 0.1 mm
    BbRect rectStatic;    // fixed columns left, rows top, columns right, rows bottom
    QList<int> arrColBreaks;
    QList<int> arrRowBreaks;
    int nLpFact = 100;       // percent, 10..400
    bool bColFirst = false;  // 先栏后行 (pages taken down first)
    bool bLandscape = false; // 横向
    int nRowNum = 0;
    int nColNum = 0;
    int nTableWidth = 0;  // 0.1 mm, all columns
    int nTableLength = 0; // 0.1 mm, all rows
};

// What 确认 of the page setup found wrong: the message and the control to focus.
struct BbPageCheck
{
    QString strMessage; // empty: the values pass
    int nFocus = 0;
};

// The conversions and checks of the page-setup dialog, without its widgets.
class CBbPageSetupRules
{
public:
    static constexpr int kMinScale = 10;
    static constexpr int kMaxScale = 400;
    static constexpr int kMaxSize = 10'000'000; // a kilometre, in 0.1 mm

    static BbPageValues FromReport(const CQkbbContent& data);
    // Writes the values back; the paper turns again for landscape.
    static void ToReport(const BbPageValues& values, CQkbbContent& data);

    // A length in 0.1 mm as typed in the unit: "%.2f" of millimetres or centimetres.
    static QString FormatSize(int nLength, bool bCm);
    // A typed size in 0.1 mm, truncated toward zero; not a number reads 0.
    // A size beyond any paper (a run of digits typed too long) or one written
    // in full-width digits reads -1, which every size check refuses; the
    // checks' sums then stay inside int.
    static int ParseSize(const QString& strText, bool bCm);
    // A typed fixed-row or -column count; not a number reads 0, full-width
    // digits -1, which the count checks refuse.
    static int ParseCount(const QString& strText);
    // A size text rewritten for the other unit ("%.2f"); one in full-width
    // digits stays as typed, to be refused at 确认 rather than turn into 0.
    static QString ConvertUnit(const QString& strText, bool bToCm);

    // "%3d％" for 10 to 400 in steps of 5.
    static QStringList ScaleItems();
    // The item of a scale; -1 for a scale the list does not hold.
    static int ScaleItemIndex(int nScale);
    // The number before "％"; 0 when there is none.
    static int ScaleFromItem(const QString& strItem);
    static int ClampScale(int nScale);

    // "表宽+左右边距=%.1f(厘米)" and "表长+上下边距=%.1f(厘米)".
    static QString WidthLabel(int nTableWidth, int nScale, int nLeft, int nRight);
    static QString LengthLabel(int nTableLength, int nScale, int nTop, int nBottom);

    // The checks of 确认 in their order; the first failure.
    static BbPageCheck Validate(const BbPageValues& values);

private:
    // A break on a fixed row (column) at either end; empty when none.
    static QString BreakFailure(const QList<int>& breaks, int nFirst, int nCount, int nLast, bool bRows);
};
