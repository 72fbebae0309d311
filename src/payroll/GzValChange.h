#pragma once

#include <QString>

// A salary table cell's stored value before and after an edit: what GzVal
// held when the table was read (bOld) and what it is to hold now (bNew).
// Where bOld and bNew are both false nothing is stored either side.
struct GzValChange
{
    QString strCode; // KNO
    QString strName; // the employee's name as the table read it
    QString strDept; // DW written with a new value
    int nCol = 0;
    bool bText = false;      // a text item: Sy holds the value, else My
    bool bHeldTwice = false; // GzVal held the old value in more than one row (an old file)
    bool bOld = false;
    qint64 nRowid = 0; // the row read with the old value; 0 when not known
    double dOldMy = 0;
    QString strOldSy;
    bool bNew = false;
    double dMy = 0;
    QString strSy;
};
