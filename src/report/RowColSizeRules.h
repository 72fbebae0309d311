#pragma once

#include "report/QkbbData.h"

#include <QString>

// The fields of the row height and column width dialog as typed.
struct RowColSizeFields
{
    QString startRow; // 1-based
    QString endRow;
    QString height;   // mm
    QString startCol; // letters
    QString endCol;
    QString width; // mm
    bool bKeepHeights = false;
    bool bKeepWidths = false;
};

// What the dialog orders when its fields pass the checks.
struct RowColSizeOrder
{
    BbRect rc;       // columns and rows, 0-based
    int nWidth = 0;  // 0.1 mm
    int nHeight = 0; // 0.1 mm
    bool bSetWidth = false;
    bool bSetHeight = false;
};

// The checks, spin steps and texts of the row height and column width dialog.
class RowColSizeRules
{
public:
    static constexpr int kMaxSize = 2000; // 0.1 mm

    // Millimetre text to 0.1 mm, truncated toward zero; and back with "%.1f".
    static int TenthsOf(const QString& mm);
    static QString MmText(int nTenths);

    // The OK check: 0 with order filled when the fields pass, else the id of
    // the field to focus (1004 rows, 1024 columns, 1009 height, 1032 width)
    // and the message in strMessage.
    static int Check(const RowColSizeFields& f, int nTotalRows, int nTotalCols, RowColSizeOrder& order,
                     QString& strMessage);

    // Spin steps on a field's text; false, the text unchanged, for a refused step.
    static bool StepSize(QString& text, bool bUp);
    static bool StepRow(QString& text, bool bUp, int nTotalRows);
    static bool StepCol(QString& text, bool bUp, int nTotalCols);

    // Leaving a field: false (a beep) when its value is out of range.
    static bool IsSizeInRange(const QString& text);
    static bool IsRowInRange(const QString& text, int nTotalRows);
    static bool IsColInRange(const QString& text, int nTotalCols);
};
