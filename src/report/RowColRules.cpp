/*
 * Turns the typed start and counts into numbers, derives how many rows and columns may be inserted
 * or deleted, and reports the first failing test of a table; out is filled even when the input is
 * refused.
 */
#include "report/RowColRules.h"

#include "common/QkColumn.h"
#include "common/QkNumber.h"
#include "report/QkbbData.h"

int CheckRowColInput(const RowColInput& in, RowColResult& out, QString& strMessage)
{
    out.nStartRow = StrToIntDef(in.strStartRow, 0) - 1;
    out.nStartCol = ColumnNameToIndex(in.strStartCol);
    out.nRowCount = StrToIntDef(in.strRowCount, 0);
    out.nColCount = StrToIntDef(in.strColCount, 0);
    // Deleting from row 4 of 10 gives nStartRow 3 and at most 7 rows. A start equal to nRows
    // passes below, but leaves 0 to delete.
    const int nMaxRows = in.bInsert ? kMaxReportRows - in.nRows : in.nRows - out.nStartRow;
    const int nMaxCols = in.bInsert ? kMaxReportCols - in.nCols : in.nCols - out.nStartCol;
    const struct
    {
        bool bBad;
        int nFocus;
        const char16_t* pText;
    } tests[] = {
        {out.nStartRow > in.nRows || out.nStartRow < 0, 1025, u"开始行不合理！"},
        {out.nStartCol > in.nCols || out.nStartCol < 0, 1027, u"开始栏不合理！"},
        {out.nRowCount > nMaxRows || out.nRowCount < 0, 1029,
         in.bInsert ? u"企图增加的行数太多！" : u"企图删除的行数太多！"},
        {out.nColCount > nMaxCols || out.nColCount < 0, 1031,
         in.bInsert ? u"企图增加的栏数太多！" : u"企图删除的栏数太多！"},
    };
    for (const auto& t : tests)
        if (t.bBad) {
            strMessage = QString::fromUtf16(t.pText);
            return t.nFocus;
        }
    return 0;
}
