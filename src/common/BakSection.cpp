/*
 * Reads the table sections of an archive body. A head is parsed and its counts checked first;
 * ReadBatch then tells how many rows follow, and the caller reads or skips exactly those, since
 * each call continues where the last one left the reader.
 */
#include "common/BakSection.h"

#include "common/BakStream.h"
#include "platform/Gbk.h"

namespace {
// The bytes of a row's integers and doubles.
qint64 numberBytes(const BakSectionHead& s)
{
    return 4 * qint64(s.nLongs) + 8 * qint64(s.nDoubles);
}

// The fewest bytes a row takes: every text at least its length byte.
qint64 fixedRowBytes(const BakSectionHead& s)
{
    return numberBytes(s) + s.nTexts;
}

// A row count that the bytes left can hold.
qint32 checkedRows(const BakSectionHead& s, const BakReader& ar, qint32 nRows)
{
    // Dividing avoids an overflowing product. With 2 integers, 1 double and 3 texts a row takes at
    // least 19 bytes, so 190 bytes left allow 10 rows. The divisor is at least 1, as the head
    // check demands one item per column and split gives at least one column.
    if (nRows < 0 || nRows > ar.remaining() / fixedRowBytes(s))
        throw BakFormatError();
    return nRows;
}
} // namespace

BakSectionHead ReadSectionHead(BakReader& ar, bool bBatchesAllowed)
{
    BakSectionHead s;
    s.strHead = FromGbk(ar.readText());
    const qint32 nColumns = ar.readInt();
    s.nLongs = ar.readInt();
    s.nDoubles = ar.readInt();
    s.nTexts = ar.readInt();
    s.nRows = ar.readInt();
    const qsizetype open = s.strHead.indexOf(QLatin1Char('('));
    if (open <= 0 || !s.strHead.endsWith(QLatin1Char(')')))
        throw BakFormatError();
    s.strTable = s.strHead.left(open);
    // "T(A,B)" has its bracket at 1, giving table T and the three characters "A,B", two columns.
    s.columns = s.strHead.mid(open + 1, s.strHead.size() - open - 2).split(QLatin1Char(','));
    if (s.nLongs < 0 || s.nDoubles < 0 || s.nTexts < 0 ||
        qint64(s.nLongs) + s.nDoubles + s.nTexts != s.columns.size() || nColumns != s.columns.size())
        throw BakFormatError();
    // Where batches are not allowed, -1 goes on to checkedRows and is refused.
    s.bBatched = bBatchesAllowed && s.nRows == kBatchedRows;
    if (!s.bBatched)
        checkedRows(s, ar, s.nRows);
    return s;
}

qint32 ReadBatch(const BakSectionHead& s, BakReader& ar, bool bFirst)
{
    if (!s.bBatched)
        return bFirst ? s.nRows : 0;
    return checkedRows(s, ar, ar.readInt());
}

void SkipRow(const BakSectionHead& s, BakReader& ar)
{
    ar.skip(numberBytes(s));
    for (qint32 t = 0; t < s.nTexts; ++t)
        ar.skipText();
}

void ScanTables(qint32 nTables, BakReader& ar)
{
    for (qint32 i = 0; i < nTables; ++i) {
        const BakSectionHead s = ReadSectionHead(ar, false);
        // Rows without texts have one fixed size, so the section is skipped in a single step.
        if (s.nTexts == 0) {
            ar.skip(numberBytes(s) * s.nRows);
            continue;
        }
        for (qint32 r = 0; r < s.nRows; ++r)
            SkipRow(s, ar);
    }
}
