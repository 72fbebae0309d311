/*
 * Checks and steps the typed fields of the size dialog, using 0-based cells and whole tenths of a
 * millimetre. Check turns the texts into an order and tests just the parts that are to be set,
 * with RowsValid, ColsValid and SizeValid. The step and range functions work on the text of a
 * single field and need no order.
 */
#include "report/RowColSizeRules.h"

#include "common/QkColumn.h"
#include "common/QkNumber.h"
#include "common/QkString.h"

#include <cmath>

namespace {
// A reversed range is refused, not swapped, and with 0 rows no range passes.
bool RowsValid(const BbRect& rc, int nTotalRows)
{
    return rc.top <= rc.bottom && rc.top >= 0 && rc.bottom >= 0 && rc.top <= nTotalRows - 1 &&
           rc.bottom <= nTotalRows - 1;
}

bool ColsValid(const BbRect& rc, int nTotalCols)
{
    return rc.left <= rc.right && rc.left >= 0 && rc.right >= 0 && rc.left <= nTotalCols - 1 &&
           rc.right <= nTotalCols - 1;
}

// Well inside the range of int, so the conversion in TenthsOf cannot overflow.
constexpr double kMaxTypedTenths = 1e9;

// 0 is a valid size; the -1 that stands for an unreadable text is not.
bool SizeValid(int nTenths)
{
    return nTenths >= 0 && nTenths <= RowColSizeRules::kMaxSize;
}
} // namespace

int RowColSizeRules::TenthsOf(const QString& mm)
{
    // A text that is no number (full-width digits, "15毫米") would read as 0
    // and hide the rows without a word.
    if (!IsNumberText(mm, -1, -1))
        return -1;
    // The product of a decimal text and 10 may fall just short of a whole
    // number (2.3 x 10 = 22.999...): that is still 23.
    const double v = StrToDouble(mm) * 10.0;
    // Digits typed on past any row read as no size, which the checks refuse.
    if (!(std::fabs(v) < kMaxTypedTenths))
        return -1;
    // The second decimal is cut off: 2.37 becomes 23.7, then 23. The nudge follows the sign, so
    // -2.3 gives -23.
    return int(std::trunc(v + (v < 0 ? -1e-6 : 1e-6)));
}

QString RowColSizeRules::MmText(int nTenths)
{
    return QString::asprintf("%.1f", nTenths * 0.1);
}

int RowColSizeRules::Check(const RowColSizeFields& f, int nTotalRows, int nTotalCols, RowColSizeOrder& order,
                           QString& strMessage)
{
    // Filled before the checks: after a refusal, or for a size that is kept, order can hold
    // unusable values, so go by the return value and the bSet flags.
    order.rc = BbRect{ColumnNameToIndex(f.startCol), StrToIntDef(f.startRow, 0) - 1,
                      ColumnNameToIndex(f.endCol), StrToIntDef(f.endRow, 0) - 1};
    order.nWidth = TenthsOf(f.width);
    order.nHeight = TenthsOf(f.height);
    order.bSetWidth = !f.bKeepWidths;
    order.bSetHeight = !f.bKeepHeights;
    const auto fail = [&strMessage](const char* text, int nField) {
        strMessage = QString::fromUtf8(text);
        return nField;
    };
    if (order.bSetHeight && !RowsValid(order.rc, nTotalRows))
        return fail("开始行或终止行不合理！", 1004);
    if (order.bSetWidth && !ColsValid(order.rc, nTotalCols))
        return fail("开始栏或终止栏不合理！", 1024);
    // With both sizes set, one message covers them and the focus goes to the height, even if just
    // the width is bad.
    if (order.bSetHeight && order.bSetWidth && !(SizeValid(order.nWidth) && SizeValid(order.nHeight)))
        return fail("行高或栏宽不合理！", 1009);
    if (order.bSetHeight && !order.bSetWidth && !SizeValid(order.nHeight))
        return fail("行高不合理！", 1009);
    if (order.bSetWidth && !order.bSetHeight && !SizeValid(order.nWidth))
        return fail("栏宽不合理！", 1032);
    return 0;
}

bool RowColSizeRules::StepSize(QString& text, bool bUp)
{
    const double v = StrToDouble(text);
    if (bUp ? v >= 200 : v <= 0.00001)
        return false;
    text = QString::asprintf("%.1f", v + (bUp ? 0.1 : -0.1));
    return true;
}

bool RowColSizeRules::StepRow(QString& text, bool bUp, int nTotalRows)
{
    // A text that is no number counts as 0: up gives 1, down is refused.
    const int n = StrToIntDef(text, 0);
    if (bUp ? n >= nTotalRows : n <= 1)
        return false;
    text = QString::number(n + (bUp ? 1 : -1));
    return true;
}

bool RowColSizeRules::StepCol(QString& text, bool bUp, int nTotalCols)
{
    const int n = ColumnNameToIndex(text);
    // Indexes are 0-based here, unlike the rows, so the last one is nTotalCols - 1.
    if (bUp ? n >= nTotalCols - 1 : n < 1)
        return false;
    text = GetColumnName(n + (bUp ? 1 : -1));
    return true;
}

bool RowColSizeRules::IsSizeInRange(const QString& text)
{
    // Needed because such a text would read as 0, which is in range.
    if (!IsNumberText(text, -1, -1))
        return false;
    const double v = StrToDouble(text);
    return v >= 0 && v <= 200;
}

bool RowColSizeRules::IsRowInRange(const QString& text, int nTotalRows)
{
    const int n = StrToIntDef(text, 0);
    return n >= 1 && n <= nTotalRows;
}

bool RowColSizeRules::IsColInRange(const QString& text, int nTotalCols)
{
    const int n = ColumnNameToIndex(text);
    return n >= 0 && n <= nTotalCols - 1;
}
