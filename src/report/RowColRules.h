#pragma once

#include <QString>

// What dialog 825 (行、栏操作) reads and checks: the report's counts, the
// start row (1-based text) and start column (letters), and the two counts.
struct RowColInput
{
    bool bInsert = true;
    int nRows = 0; // the report's rows and columns
    int nCols = 0;
    QString strStartRow; // 1-based
    QString strStartCol; // column letters
    QString strRowCount;
    QString strColCount;
};

// The dialog's results: 0-based starts and the counts.
struct RowColResult
{
    int nStartRow = 0;
    int nStartCol = 0;
    int nRowCount = 0;
    int nColCount = 0;
};

// Reads the texts (a malformed number counts as 0) and checks them in the
// dialog's order. Returns 0 when accepted, else the id of the edit to focus
// (1025 start row, 1027 start column, 1029 row count, 1031 column count)
// with the warning in strMessage.
int CheckRowColInput(const RowColInput& in, RowColResult& out, QString& strMessage);
