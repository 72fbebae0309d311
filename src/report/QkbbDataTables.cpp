// CQkbbData in the report tables bbInfo to bbInfo7 of a year data file.
// Every value goes in as a bound parameter; texts are the report's GBK bytes
// converted at this edge.
#include "report/QkbbData.h"

#include "common/ScanInts.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "report/ReportPassword.h"
#include "report/ReportSaveCount.h"
#include "report/ReportText.h"

#include <algorithm>
#include <optional>

namespace {
// Moves a report between CQkbbData and table rows keyed by nNo, mostly with a reader, a writer and
// a comparison per table. ReadBbInfo must run first, as its row and column counts size the arrays
// the other readers fill; ReadBbInfo6 follows ReadBbInfo5 when the child text is to be appended to
// the mother's. Writers delete the old rows and insert new ones, and leave the transaction to
// their caller. Positions are 1-based in the tables and 0-based in the arrays. Formats equal to
// the default get no row, so reading starts by restoring the defaults.
constexpr char kStoredQuote = 0x0F; // a "'" of a bbInfo5 text; also ends a summary piece
constexpr int kSumPieceBytes = 27;  // a summary piece holds 27 or 28 bytes before its end mark

QString pairText(const BbPair& p)
{
    return QStringLiteral("%1 %2").arg(p.first).arg(p.second);
}

QString rectText(const BbRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

// The numbers start from the present values of p, so one that ScanInts does not set keeps what it
// was, such as the default put there by ResetFormats.
void scanPair(const QString& text, BbPair& p)
{
    int v[2] = {p.first, p.second};
    ScanInts(text, v, 2);
    p = {v[0], v[1]};
}

void scanRect(const QString& text, BbRect& r)
{
    int v[4] = {r.left, r.top, r.right, r.bottom};
    ScanInts(text, v, 4);
    r = {v[0], v[1], v[2], v[3]};
}

BbPair swapped(const BbPair& p)
{
    return {p.second, p.first};
}

void deleteRows(Database* pDb, QLatin1String table, int nNo)
{
    // A table name cannot be a bound parameter, so it goes into the statement text; callers pass
    // fixed literals, and nNo is bound.
    pDb->execute(QStringLiteral("Delete From %1 Where nNo=?").arg(table), {nNo});
}

// Inserts rows through one prepared statement.
class RowInserter
{
public:
    RowInserter(Database* pDb, const QString& strSql) : m_st(pDb->prepare(strSql)) {}
    // Binds the values to the parameters by position, starting at 1. The comma fold runs from left
    // to right, so the arguments must come in the order of the question marks and match their
    // number.
    template <typename... Values> void insert(const Values&... values)
    {
        int n = 0;
        (m_st.bind(++n, values), ...);
        m_st.exec();
        // The statement has to be reset before the next row can be bound and run.
        m_st.reset();
    }

private:
    Statement m_st;
};

// The bbInfo5 rows of one cell: its non-empty parts 0 to 2, "'" as 0x0F.
void insertCellParts(RowInserter& rows, int nNo, int nx, int ny, const QByteArray& cell)
{
    static const QString flags[3] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    const QList<QByteArray> parts = cell.split(CELL_PART_SEPARATOR);
    // A cell with the parts "A", "", "B", "C" gives two rows, flag 0 with "A" and flag 2 with "B".
    // The empty part needs no row because ReadBbInfo5 starts from empty parts, and the fourth part
    // belongs to bbInfo6.
    for (int n = 0; n < 3 && n < parts.size(); ++n)
        if (!parts[n].isEmpty())
            rows.insert(nNo, flags[n], nx, ny,
                        CellBytesToText(QByteArray(parts[n]).replace('\'', kStoredQuote)));
}

// For columns a report cannot be read without: a missing one throws instead of passing -1 on as an
// index.
int columnOf(const Statement& st, const char* name)
{
    const int n = st.columnIndex(QLatin1String(name));
    if (n < 0)
        throw DatabaseError(-1, QStringLiteral("bbInfo has no column ") + QLatin1String(name));
    return n;
}

// For columns that may be absent from a file: a missing column and a null both read as an empty
// text.
QString optionalText(const Statement& st, const char* name)
{
    const int n = st.columnIndex(QLatin1String(name));
    return n < 0 || st.isNull(n) ? QString() : RightTrimmed(st.textValue(n));
}

// The 0-based index of (nx, ny) in an array of nWidth columns; -1 when it
// falls outside nCount elements.
int arrayIndex(qint64 nx, qint64 ny, int nWidth, int nCount)
{
    // With a width of 5, (nx 3, ny 2) gives 5 * 1 + 3 - 1 = 7. The range test is made on the
    // 64-bit value, before it is narrowed to int.
    const qint64 n = qint64(nWidth) * (ny - 1) + nx - 1;
    return n >= 0 && n < nCount ? int(n) : -1;
}

// Pieces of at least 27 bytes, never splitting a two-byte character.
QList<QByteArray> summaryPieces(const QByteArray& program)
{
    // Sixty single-byte characters give pieces of 27, 27 and 6 bytes: the last may be shorter. An
    // empty program gives no piece.
    QList<QByteArray> pieces;
    qsizetype nStart = 0;
    while (nStart < program.size()) {
        qsizetype n = nStart;
        // A byte of 0x80 or more starts a two-byte character and moves n by 2. After 26 single
        // bytes such a character takes the piece to 28 bytes.
        while (n < program.size() && n - nStart < kSumPieceBytes)
            n += uchar(program[n]) >= 0x80 ? 2 : 1;
        // A lead byte at the very end of the program carries n one past it; this brings it back.
        n = std::min(n, program.size());
        pieces.append(program.mid(nStart, n - nStart));
        nStart = n;
    }
    return pieces;
}

// The 上报表号 a catalogue row holds; none without the row.
std::optional<QString> storedReportNo(int nNo, const QString& sSubNo, Database* pDb)
{
    Statement st = pDb->prepare(QStringLiteral("Select rtrim(srptNo) From bbInfo7 Where nNo=? And sSubNo=?"));
    st.bind(1, nNo);
    st.bind(2, sSubNo);
    // A missing row and a row with an empty number are kept apart, because WriteBbInfo falls back
    // on its own number only for the former.
    if (!st.step())
        return std::nullopt;
    return st.textValue(0);
}

// Replaces a catalogue row, keeping its save count.
void writeCatalogRow(int nNo, const QString& sSubNo, const QString& sName, const QString& strReportNo,
                     Database* pDb)
{
    // The count must be read before the delete takes the row away; the insert does not name it,
    // and RaiseFrom gets it once the new row is there.
    const qint64 nCount = ReportSaveCount::Read(pDb, nNo, sSubNo);
    pDb->execute(QStringLiteral("Delete From bbInfo7 Where nNo=? And sSubNo=?"), {nNo, sSubNo});
    pDb->execute(QStringLiteral("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,?,?)"),
                 {nNo, sSubNo, sName, strReportNo});
    ReportSaveCount::RaiseFrom(pDb, nNo, sSubNo, nCount);
}
} // namespace

// Returns false for an unknown report or one beyond the size limits, in both cases before any
// member is changed. sTableName starts as the report's own name, and ReadBbInfo7 replaces it for a
// child table.
bool CQkbbData::ReadBbInfo(int nNo, Database* pDb)
{
    // All columns are selected because the two hash columns may be absent, and a statement naming
    // them could then not be prepared.
    Statement st = pDb->prepare(QStringLiteral("Select * From bbInfo Where nNo=?"));
    st.bind(1, nNo);
    if (!st.step())
        return false;
    // WriteBbInfo stores the counts negated, 12 rows as -12, so the sign is dropped here.
    const qint64 nRows = qAbs(st.longValue(columnOf(st, "nRowNum")));
    const qint64 nCols = qAbs(st.longValue(columnOf(st, "nColNum")));
    // Tested while still 64 bits wide, so that a huge count is not cut down to a plausible int
    // first.
    if (nRows > kMaxReportRows || nCols > kMaxReportCols)
        return false;
    nRowNum = int(nRows);
    nColNum = int(nCols);
    sNa = RightTrimmed(st.textValue(columnOf(st, "sNa")));
    sCopyRight = RightTrimmed(st.textValue(columnOf(st, "sCopyRight")));
    const QString writeHash = optionalText(st, "sWritePsdHash");
    const QString readHash = optionalText(st, "sReadPsdHash");
    // The hash column wins when it holds something; otherwise the value comes from sWritePsd,
    // which WriteBbInfo leaves empty. The read password follows the same rule.
    sWritePsd = writeHash.isEmpty() ? optionalText(st, "sWritePsd") : writeHash;
    sReadPsd = readHash.isEmpty() ? optionalText(st, "sReadPsd") : readHash;
    sTableName = sNa;
    return true;
}

// Writes the report's row and also the mother's row in the catalogue bbInfo7. sSubNo serves only
// to tell whose srptNo this object holds.
void CQkbbData::WriteBbInfo(int nNo, const QString& sSubNo, Database* pDb) const
{
    deleteRows(pDb, QLatin1String("bbInfo"), nNo);
    pDb->execute(QStringLiteral("Insert into bbInfo(nNo,sNa,sCopyRight,sWritePsd,sReadPsd,nRowNum,nColNum,"
                                "sWritePsdHash,sReadPsdHash) Values(?,?,?,'','',?,?,?,?)"),
                 {nNo, sNa, sCopyRight, -qAbs(nRowNum), -qAbs(nColNum), StoredReportPassword(sWritePsd),
                  StoredReportPassword(sReadPsd)});
    // A child's 上报表号 is its own: the mother's row keeps the one it holds.
    QString strMotherNo = srptNo;
    // Without a stored mother row there is nothing to keep, and strMotherNo remains this object's
    // srptNo.
    if (!sSubNo.isEmpty())
        if (const std::optional<QString> stored = storedReportNo(nNo, QString(), pDb))
            strMotherNo = *stored;
    writeCatalogRow(nNo, QString(), sNa, strMotherNo, pDb);
}

// srptNo is compared although bbInfo does not hold it, because WriteBbInfo writes it to the
// catalogue row. As in the other comparisons, pOther must not be null; SaveChangedToDatabase tests
// for that first.
bool CQkbbData::IsSameBbInfo(const CQkbbData* pOther) const
{
    return sNa == pOther->sNa && srptNo == pOther->srptNo && sCopyRight == pOther->sCopyRight &&
           sWritePsd == pOther->sWritePsd && sReadPsd == pOther->sReadPsd && nRowNum == pOther->nRowNum &&
           nColNum == pOther->nColNum;
}

// Without a row it returns false and leaves the members as they are.
bool CQkbbData::ReadBbInfo1(int nNo, Database* pDb)
{
    Statement st = pDb->prepare(QStringLiteral("Select rtrim(rectBound),rtrim(rectStatic),rtrim(sizePaper),"
                                               "bIsRowFirst,nScrFact,nLpFact From bbInfo1 Where nNo=?"));
    st.bind(1, nNo);
    if (!st.step())
        return false;
    bIsRowFirst = int(st.longValue(3));
    nScrFact = int(st.longValue(4));
    nLpFact = int(st.longValue(5));
    scanRect(st.textValue(0), rectBound);
    scanRect(st.textValue(1), rectStatic);
    scanPair(st.textValue(2), sizePaper);
    // Lengths no file may hold are brought into range, as sizes are.
    for (int* p : {&rectBound.left, &rectBound.top, &rectBound.right, &rectBound.bottom, &sizePaper.first,
                   &sizePaper.second})
        *p = std::clamp(*p, 0, kMaxReportLength);
    // The table keeps the size unturned, as WriteBbInfo1 swaps it before writing. bIsRowFirst is
    // already read above, so the size can be turned at once.
    if (bIsRowFirst / 2 != 0)
        sizePaper = swapped(sizePaper);
    // Cursor, scroll position and selection are not in the table, so a loaded report starts with
    // them at zero.
    nCurCol = nCurRow = nTextScroll = nCaretPos = nSelMode = nSelStart = nSelEnd = 0;
    rectSel = BbRect();
    ClampScales();
    return true;
}

void CQkbbData::WriteBbInfo1(int nNo, Database* pDb) const
{
    deleteRows(pDb, QLatin1String("bbInfo1"), nNo);
    const BbPair paper = bIsRowFirst / 2 != 0 ? swapped(sizePaper) : sizePaper;
    pDb->execute(
        QStringLiteral("Insert into bbInfo1(nNo,bIsRowFirst,nScrFact,nLpFact,rectBound,rectStatic,"
                       "sizePaper) Values(?,?,?,?,?,?,?)"),
        {nNo, bIsRowFirst, nScrFact, nLpFact, rectText(rectBound), rectText(rectStatic), pairText(paper)});
}

// Compares just what bbInfo1 holds: moving the cursor or the selection does not make the row
// differ.
bool CQkbbData::IsSameBbInfo1(const CQkbbData* pOther) const
{
    return bIsRowFirst == pOther->bIsRowFirst && nScrFact == pOther->nScrFact && nLpFact == pOther->nLpFact &&
           rectBound == pOther->rectBound && rectStatic == pOther->rectStatic &&
           sizePaper == pOther->sizePaper;
}

// Returns the number of rows read. arrRanges is emptied too, although bbInfo2 has no rows for it,
// so that no ranges of an earlier report remain.
int CQkbbData::ReadBbInfo2(int nNo, Database* pDb)
{
    arrColBreaks.clear();
    arrRowBreaks.clear();
    arrRanges.clear();
    Statement st = pDb->prepare(QStringLiteral("Select rtrim(sFlg),rtrim(sValue) From bbInfo2 Where nNo=?"));
    st.bind(1, nNo);
    int nRead = 0;
    for (; st.step(); ++nRead) {
        // Set to 0 for each row, so a text without a number cannot repeat the previous row's
        // break.
        int nValue = 0;
        ScanInts(st.textValue(1), &nValue, 1);
        (st.textValue(0) == u"0" ? arrColBreaks : arrRowBreaks).append(nValue);
    }
    return nRead;
}

// Flag "0" marks a column break and "1" a row break. ReadBbInfo2 takes any flag other than "0" as
// a row break, so a third kind would need a change there first.
void CQkbbData::WriteBbInfo2(int nNo, Database* pDb) const
{
    deleteRows(pDb, QLatin1String("bbInfo2"), nNo);
    RowInserter rows(pDb, QStringLiteral("Insert into bbInfo2(nNo,sFlg,sValue) Values(?,?,?)"));
    for (int n : arrColBreaks)
        rows.insert(nNo, QStringLiteral("0"), QString::number(n));
    for (int n : arrRowBreaks)
        rows.insert(nNo, QStringLiteral("1"), QString::number(n));
}

bool CQkbbData::IsSameBbInfo2(const CQkbbData* pOther) const
{
    return arrColBreaks == pOther->arrColBreaks && arrRowBreaks == pOther->arrRowBreaks;
}

int CQkbbData::ReadBbInfo3(int nNo, Database* pDb)
{
    // A size without a row in the table keeps its value from before the call, and elements added
    // by the resize are 0.
    arrRowHeight.resize(nRowNum);
    arrColWidth.resize(nColNum);
    Statement st = pDb->prepare(QStringLiteral("Select rtrim(sFlg),nxy,nValue From bbInfo3 Where nNo=?"));
    st.bind(1, nNo);
    int nRead = 0;
    for (; st.step(); ++nRead) {
        const qint64 nxy = st.longValue(1), nValue = st.longValue(2);
        // nxy counts from 1, so 0 or less would index before the array. Such rows are skipped but
        // still counted in the result.
        if (nxy <= 0)
            continue;
        // A size no file may hold is a new row's or column's: a height of
        // 2^31 - 1 overflowed the drawing's arithmetic.
        const bool bFits = nValue >= 0 && nValue <= kMaxReportLength;
        if (st.textValue(0) == u"1") {
            // A row number beyond the grid is ignored: the arrays have just nRowNum and nColNum
            // elements.
            if (nxy <= nRowNum)
                arrRowHeight[nxy - 1] = bFits ? int(nValue) : kNewRowHeight;
        } else if (nxy <= nColNum) {
            arrColWidth[nxy - 1] = bFits ? int(nValue) : kNewColWidth;
        }
    }
    return nRead;
}

// Each size gets a row, with no default left out, since ReadBbInfo3 does not put defaults in place
// of missing rows. Element 0 is stored as nxy 1.
void CQkbbData::WriteBbInfo3(int nNo, Database* pDb) const
{
    deleteRows(pDb, QLatin1String("bbInfo3"), nNo);
    RowInserter rows(pDb, QStringLiteral("Insert into bbInfo3(nNo,sFlg,nxy,nValue) Values(?,?,?,?)"));
    const QString row = QStringLiteral("1"), column = QStringLiteral("0");
    for (int i = 0; i < arrRowHeight.size(); ++i)
        rows.insert(nNo, row, i + 1, arrRowHeight[i]);
    for (int i = 0; i < arrColWidth.size(); ++i)
        rows.insert(nNo, column, i + 1, arrColWidth[i]);
}

bool CQkbbData::IsSameBbInfo3(const CQkbbData* pOther) const
{
    return arrRowHeight == pOther->arrRowHeight && arrColWidth == pOther->arrColWidth;
}

// These are the values WriteBbInfo4 treats as not worth a row, so a default must be changed in
// both methods together. Changing one here also changes how stored reports without such rows are
// read. fill() sets the size of each array as well as its content.
void CQkbbData::ResetFormats()
{
    const int nGrid = GridCount(), nCells = CellCount();
    arrLineStyle.fill(kDefaultLineStyle, nGrid);
    arrLineColor.fill(BbPair{0, 0}, nGrid);
    arrBackColor.fill(kDefaultBack, nCells);
    arrAlign.fill(BbPair(), nCells);
    arrSpanFrom.fill(BbPair(), nCells);
    arrSpanTo.fill(BbPair(), nCells);
    arrNumFormat.fill(kDefaultNumFormat, nCells);
}

// Applies the stored rows over the defaults. A row whose flag is unknown or whose position lies
// outside the grid has no effect, yet counts in the returned number.
int CQkbbData::ReadBbInfo4(int nNo, Database* pDb)
{
    const int nGrid = GridCount(), nCells = CellCount();
    ResetFormats();
    sSumProgram.clear();
    Statement st = pDb->prepare(
        QStringLiteral("Select rtrim(sFlg),rtrim(sValue),nx,ny From bbInfo4 Where nNo=? Order By nx,ny"));
    st.bind(1, nNo);
    int nRead = 0;
    for (; st.step(); ++nRead) {
        const QString flag = st.textValue(0);
        // flag[0] is read below, so an empty flag must not get that far.
        if (flag.size() != 1)
            continue;
        const QString value = st.textValue(1);
        if (flag == u"7") {
            // Takes off the end mark, a space and 0x0F, that WriteBbInfo4 puts after each piece.
            sSumProgram += TextToCellBytes(value).replace(QByteArray(" ") + kStoredQuote, QByteArray());
            continue;
        }
        const qint64 nx = st.longValue(2), ny = st.longValue(3);
        // Lines lie on a grid one wider than the cells, so a position has two indices and the flag
        // decides which is used. With 4 columns, (nx 2, ny 3) is line element 5 * 2 + 1 = 11 but
        // cell 4 * 2 + 1 = 9.
        const int g = arrayIndex(nx, ny, nColNum + 1, nGrid);
        const int t = arrayIndex(nx, ny, nColNum, nCells);
        switch (flag[0].unicode()) {
        case u'0':
            if (g >= 0)
                scanPair(value, arrLineStyle[g]);
            break;
        case u'1':
            if (g >= 0)
                scanPair(value, arrLineColor[g]);
            break;
        case u'2':
            if (t >= 0)
                ScanInts(value, &arrBackColor[t], 1);
            break;
        case u'3':
            if (t >= 0)
                scanPair(value, arrAlign[t]);
            break;
        case u'4':
            if (t >= 0)
                scanPair(value, arrSpanFrom[t]);
            break;
        case u'5':
            if (t >= 0)
                scanPair(value, arrSpanTo[t]);
            break;
        case u'6':
            if (t >= 0)
                scanPair(value, arrNumFormat[t]);
            break;
        default:
            break;
        }
    }
    // The two ends of a span come from separate rows, so spans can be judged only after the last
    // row.
    DropSpansOutsideTheGrid();
    KeepNumFormatsInRange();
    return nRead;
}

// Writes one row for each format that differs from its default, then the summary program in
// pieces.
void CQkbbData::WriteBbInfo4(int nNo, Database* pDb) const
{
    deleteRows(pDb, QLatin1String("bbInfo4"), nNo);
    RowInserter rows(pDb, QStringLiteral("Insert into bbInfo4(nNo,sFlg,nx,ny,sValue) Values(?,?,?,?,?)"));
    const auto put = [&](char flag, int nx, int ny, const QString& value) {
        rows.insert(nNo, QString(QLatin1Char(flag)), nx, ny, value);
    };
    // Both loops run one past the last row and column to cover the closing lines: 2 rows and 3
    // columns have 3 * 4 = 12 line elements but 6 cells.
    for (int i = 0; i <= nRowNum; ++i)
        for (int j = 0; j <= nColNum; ++j) {
            const int g = i * (nColNum + 1) + j;
            // An element past the end of a short array reads as the default and gets no row, so
            // arrLineStyle[g] is reached only for an index that exists. The tests below work the
            // same way.
            if (arrLineStyle.value(g, kDefaultLineStyle) != kDefaultLineStyle)
                put('0', j + 1, i + 1, pairText(arrLineStyle[g]));
            if (arrLineColor.value(g) != BbPair{0, 0})
                put('1', j + 1, i + 1, pairText(arrLineColor[g]));
            // The extra row and column have lines but no cell; going on would give t the index of
            // another cell or one past the end.
            if (i == nRowNum || j == nColNum)
                continue;
            const int t = i * nColNum + j;
            if (arrBackColor.value(t, kDefaultBack) != kDefaultBack)
                put('2', j + 1, i + 1, QString::number(arrBackColor[t]));
            if (arrAlign.value(t) != BbPair())
                put('3', j + 1, i + 1, pairText(arrAlign[t]));
            if (arrSpanFrom.value(t) != BbPair())
                put('4', j + 1, i + 1, pairText(arrSpanFrom[t]));
            if (arrSpanTo.value(t) != BbPair())
                put('5', j + 1, i + 1, pairText(arrSpanTo[t]));
            if (arrNumFormat.value(t, kDefaultNumFormat) != kDefaultNumFormat)
                put('6', j + 1, i + 1, pairText(arrNumFormat[t]));
        }
    const QList<QByteArray> pieces = summaryPieces(sSumProgram);
    // The piece number goes into ny to keep the order. The end mark also shields spaces at the end
    // of a piece from the rtrim used in reading: "SUM " is stored as "SUM", two spaces and 0x0F.
    for (int k = 0; k < pieces.size(); ++k)
        put('7', 0, k, CellBytesToText(pieces[k] + ' ' + kStoredQuote));
}

// The counts are compared along with the arrays because an index stands for another nx and ny once
// nColNum differs.
bool CQkbbData::IsSameBbInfo4(const CQkbbData* pOther) const
{
    return nRowNum == pOther->nRowNum && nColNum == pOther->nColNum && arrLineStyle == pOther->arrLineStyle &&
           arrLineColor == pOther->arrLineColor && arrBackColor == pOther->arrBackColor &&
           arrAlign == pOther->arrAlign && arrSpanFrom == pOther->arrSpanFrom &&
           arrSpanTo == pOther->arrSpanTo && arrNumFormat == pOther->arrNumFormat &&
           sSumProgram == pOther->sSumProgram;
}

// Collects the three parts of each cell separately, as the rows come in no set order, and joins
// them at the end.
void CQkbbData::ReadBbInfo5(int nNo, Database* pDb)
{
    const int nCells = CellCount();
    QList<QByteArray> parts[3];
    for (QList<QByteArray>& layer : parts)
        layer.resize(nCells);
    Statement st =
        pDb->prepare(QStringLiteral("Select rtrim(sFlg),rtrim(sValue),nx,ny From bbInfo5 Where nNo=?"));
    st.bind(1, nNo);
    while (st.step()) {
        const QString flag = st.textValue(0);
        const int nLayer = flag == u"0" ? 0 : flag == u"1" ? 1 : flag == u"2" ? 2 : -1;
        const int t = arrayIndex(st.longValue(2), st.longValue(3), nColNum, nCells);
        // Several rows for the same part of a cell are appended to one another, and 0x0F becomes
        // the quote again.
        if (nLayer >= 0 && t >= 0)
            parts[nLayer][t] += TextToCellBytes(st.textValue(1)).replace(kStoredQuote, '\'');
    }
    arrCellText.resize(nCells);
    // Both separators are written even around empty parts. ReadBbInfo6 counts on this when it adds
    // one more separator to make the child text the fourth part.
    for (int t = 0; t < nCells; ++t)
        arrCellText[t] = parts[0][t] + CELL_PART_SEPARATOR + parts[1][t] + CELL_PART_SEPARATOR + parts[2][t];
}

void CQkbbData::WriteBbInfo5(int nNo, Database* pDb) const
{
    deleteRows(pDb, QLatin1String("bbInfo5"), nNo);
    RowInserter rows(pDb, QStringLiteral("Insert into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(?,?,?,?,?)"));
    // The test of nColNum guards the division and remainder. With 5 columns, t = 7 gives nx 7 % 5
    // + 1 = 3 and ny 7 / 5 + 1 = 2, the reverse of arrayIndex.
    for (int t = 0; t < arrCellText.size() && nColNum > 0; ++t) {
        insertCellParts(rows, nNo, t % nColNum + 1, t / nColNum + 1, arrCellText[t]);
    }
}

// Replaces the rows of the changed cells and leaves the others alone. writeChangedTexts chooses
// this way for at most a quarter of the cells.
void CQkbbData::WriteChangedBbInfo5(int nNo, const CQkbbData* pSaved, Database* pDb) const
{
    // The same t must mean the same cell in both reports. The assertion vanishes from release
    // builds, so the caller has to ensure it.
    Q_ASSERT(pSaved->nRowNum == nRowNum && pSaved->nColNum == nColNum);
    RowInserter rows(pDb, QStringLiteral("Insert into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(?,?,?,?,?)"));
    Statement remove = pDb->prepare(
        QStringLiteral("Delete From bbInfo5 Where nNo=? And sFlg In ('0','1','2') And nx=? And ny=?"));
    for (int t = 0; t < arrCellText.size() && nColNum > 0; ++t) {
        if (IsSameStoredCell(arrCellText[t], pSaved->arrCellText.value(t)))
            continue;
        const int nx = t % nColNum + 1, ny = t / nColNum + 1;
        // All three parts are removed before the insert, because a part that has become empty gets
        // no new row and its old one would otherwise stay.
        remove.bindValues({nNo, nx, ny});
        remove.exec();
        remove.reset();
        insertCellParts(rows, nNo, nx, ny, arrCellText[t]);
    }
}

// Compares the part of a cell text that bbInfo5 stores and ignores the child text, which is kept
// in bbInfo6. A change in a child table therefore does not rewrite the mother's texts.
bool CQkbbData::IsSameStoredCell(const QByteArray& a, const QByteArray& b)
{
    const auto stored = [](const QByteArray& cell) {
        const QByteArrayView child = GetCellPartView(cell, EDIT_MODE_CHILD_TEXT);
        // The view points into cell, so the difference of the two pointers is the child part's
        // offset. With | as the separator, "A|B|C|D" has D at offset 6, and the first 6 - 1 = 5
        // bytes "A|B|C" remain.
        return child.isNull() ? QByteArrayView(cell)
                              : QByteArrayView(cell).first(child.data() - cell.data() - 1);
    };
    return stored(a) == stored(b);
}

bool CQkbbData::IsSameBbInfo5(const CQkbbData* pOther) const
{
    // The sizes are compared as well, since the loop below indexes both arrays with the same t.
    if (nRowNum != pOther->nRowNum || nColNum != pOther->nColNum ||
        arrCellText.size() != pOther->arrCellText.size())
        return false;
    for (int t = 0; t < arrCellText.size(); ++t)
        if (!IsSameStoredCell(arrCellText[t], pOther->arrCellText[t]))
            return false;
    return true;
}

// Adds a child table's texts to cells already sized by ReadBbInfo. With bCellsOnly the cells hold
// nothing but the bbInfo6 text; otherwise it becomes the fourth part, so ReadBbInfo5 must have
// run. A child without rows reads as empty texts. sSubNo must come with "\" between its levels, as
// stored.
void CQkbbData::ReadBbInfo6(int nNo, const QString& sSubNo, bool bCellsOnly, Database* pDb)
{
    const int nCells = CellCount();
    arrCellText.resize(nCells);
    for (QByteArray& cell : arrCellText) {
        if (bCellsOnly)
            cell.clear();
        else
            cell += CELL_PART_SEPARATOR;
    }
    Statement st =
        pDb->prepare(QStringLiteral("Select rtrim(sValue),nx,ny From bbInfo6 Where nNo=? And sSubNo=?"));
    st.bind(1, nNo);
    st.bind(2, sSubNo);
    while (st.step())
        if (const int t = arrayIndex(st.longValue(1), st.longValue(2), nColNum, nCells); t >= 0)
            arrCellText[t] += TextToCellBytes(st.textValue(0));
    ReadBbInfo7(nNo, sSubNo, pDb);
}

void CQkbbData::WriteBbInfo6(int nNo, const QString& sSubNo, bool bWholeText, Database* pDb) const
{
    // The same converted key is used for the delete, the inserts and the catalogue row, so a "/"
    // from the caller cannot split one child over two keys.
    const QString sub = QString(sSubNo).replace(u'/', u'\\');
    pDb->execute(QStringLiteral("Delete From bbInfo6 Where nNo=? And sSubNo=?"), {nNo, sub});
    RowInserter rows(pDb, QStringLiteral("Insert into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(?,?,?,?,?)"));
    for (int t = 0; t < arrCellText.size() && nColNum > 0; ++t) {
        // With bWholeText the complete cell text is stored, separators included; otherwise just
        // the fourth part. CheckColumnLengths measures the same choice, so both must be given the
        // same flag.
        const QByteArray value = bWholeText ? arrCellText[t] : GetCellPart(arrCellText[t], 3);
        // An empty text needs no row, as ReadBbInfo6 leaves a cell without one empty.
        if (!value.isEmpty())
            rows.insert(nNo, sub, t % nColNum + 1, t / nColNum + 1, CellBytesToText(value));
    }
    WriteBbInfo7(nNo, sub, pDb);
}

// Without a catalogue row both names stay as they are: for a child, sTableName is then still the
// mother's name from ReadBbInfo.
void CQkbbData::ReadBbInfo7(int nNo, const QString& sSubNo, Database* pDb)
{
    Statement st =
        pDb->prepare(QStringLiteral("Select rtrim(sNa),rtrim(srptNo) From bbInfo7 Where nNo=? And sSubNo=?"));
    st.bind(1, nNo);
    st.bind(2, sSubNo);
    if (!st.step())
        return;
    // The mother's name comes from bbInfo, so the catalogue's copy of it is not used.
    sTableName = sSubNo.isEmpty() ? sNa : st.textValue(0);
    srptNo = st.textValue(1);
}

// Unlike WriteBbInfo, this stores srptNo as it stands, since here it belongs to the table that
// sSubNo names.
void CQkbbData::WriteBbInfo7(int nNo, const QString& sSubNo, Database* pDb) const
{
    writeCatalogRow(nNo, sSubNo, sSubNo.isEmpty() ? sNa : sTableName, srptNo, pDb);
}

// A false result makes SaveChangedToDatabase save the whole variable list and also counts as a
// change to the mother.
bool CQkbbData::IsSameVarList(const CQkbbData* pOther) const
{
    return varList == pOther->varList;
}
