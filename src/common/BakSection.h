#pragma once

#include <QString>
#include <QStringList>

class BakReader;

// The items of a table section before its rows (layout in QkMDBBak.h),
// checked against each other and against the bytes that remain.
struct BakSectionHead
{
    QString strHead;
    QString strTable;
    QStringList columns;
    qint32 nLongs = 0;
    qint32 nDoubles = 0;
    qint32 nTexts = 0;
    qint32 nRows = 0;      // R of a plain section
    bool bBatched = false; // the rows follow in batches (sealed bodies only)
};

// In place of R: the rows follow in batches.
constexpr qint32 kBatchedRows = -1;

// Reads a section's head; bBatchesAllowed in a sealed body. Throws
// BakFormatError.
BakSectionHead ReadSectionHead(BakReader& ar, bool bBatchesAllowed);

// The row count of the section's next batch, 0 at its end; a plain section
// is one batch of R rows. Throws BakFormatError.
qint32 ReadBatch(const BakSectionHead& s, BakReader& ar, bool bFirst);

// Calls row() for every row of the section, which reads it; stops when it
// returns false, and then returns false.
template <typename Row> bool ForEachRow(const BakSectionHead& s, BakReader& ar, Row row)
{
    for (qint32 n = ReadBatch(s, ar, true); n > 0; n = ReadBatch(s, ar, false))
        for (qint32 r = 0; r < n; ++r)
            if (!row())
                return false;
    return true;
}

void SkipRow(const BakSectionHead& s, BakReader& ar);

// Reads the nTables sections of a plain body through: the whole is there and
// consistent, so that a damaged archive is refused before anything is built.
// (A sealed body needs no scan: its tag proves it whole.)
void ScanTables(qint32 nTables, BakReader& ar);
