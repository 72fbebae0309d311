#pragma once

#include <QString>

// Spreadsheet column letters and the number format handed to it on export.

// Letters of a 0-based column: 0 A, 25 Z, 26 AA, 701 ZZ; empty when negative.
QString GetColumnName(int nCol);

// GetColumnName of |nCol|.
QString GetColumnNameAbs(int nCol);

// 0-based column of letters (A 0, ZZ 701; empty -1).
int ColumnNameToIndex(const QString& letters);

// "#,##0" plus "." and nDecimals zeros when nDecimals > 0.
QString GetExcelNumberFormat(int nDecimals);

// A number as the program shows it ("27,861.15", "-3"), for a spreadsheet: its
// value as shown and the format that shows as many decimals. False for a text
// that is no number (blank, "-", a word).
struct ExcelNumber
{
    double dValue = 0;
    QString strFormat;
};
bool GetExcelNumber(const QString& shownText, ExcelNumber& number);
