#pragma once

#include <QString>

// Where a report is kept: a report of the year data file (its number and,
// for a child table, its child path) or report files (a .QRX, or a .BSJ
// child table with its mother .QRX).
struct CQkbbPlace
{
    int bSaveToDatabase = 1;
    int nNo = -1;
    QString sSubNo;       // "\" between levels, at most 15 characters
    QString strFilePath;  // the .QRX; for a child kept in files its mother
    QString strChildPath; // the .BSJ of a child kept in files
    int bIsChild = 0;

    // Report nNo of the year data file; a child table when sSubNo is given.
    static CQkbbPlace InDataFile(int nNo, const QString& sSubNo = {})
    {
        CQkbbPlace place;
        place.nNo = nNo;
        place.sSubNo = sSubNo;
        place.bIsChild = !sSubNo.isEmpty();
        return place;
    }

    friend bool operator==(const CQkbbPlace&, const CQkbbPlace&) = default;
};
