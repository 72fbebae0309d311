/*
 * Keeps the in-memory report grid consistent and moves cell strings in and out of it as block
 * text. The checks report a broken grid as text and change nothing, while the repair methods bring
 * spans, view state, scales and number formats into range in place. Both address cells row-major,
 * so the row and column counts and the array sizes must be right before spans are checked or
 * dropped. For undo, DiffRange builds block text from two reports, and CopyRangeText writes such
 * text and returns the text that reverses it; BlockPiece and BlockCell keep a cell's own tabs and
 * line breaks from splitting it.
 */
#include "report/QkbbData.h"

#include <algorithm>

namespace {
// Lines and tab fields of block text, line breaks normalised as the table
// text helpers do: the line count is the number of breaks (at least 1), the
// column count that of the first line's fields.
struct BlockText
{
    QList<QList<QByteArray>> lines;
    int nRows = 0;
    int nCols = 0;

    explicit BlockText(QByteArray text)
    {
        // The two-byte breaks must be folded before the lone carriage return, or one CR LF would
        // count as two lines.
        text.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n');
        // Text closed by a line feed splits into one more, empty line, which this count leaves
        // out: "a\nb\n" splits into three but has 2 rows. Without the closing feed, "a\nb" has 1
        // row and the b is not used.
        nRows = std::max(int(text.count('\n')), 1);
        for (const QByteArray& line : text.split('\n'))
            lines.append(line.split('\t'));
        nCols = int(lines.first().size());
    }

    // A line with fewer fields than the first gives empty pieces here, and CopyRangeText writes
    // those as empty cells; only 0x03 leaves a cell alone.
    QByteArray cell(int nRow, int nCol) const
    {
        if (nRow >= lines.size() || nCol >= lines[nRow].size())
            return {};
        return lines[nRow][nCol];
    }
};

// The bytes of a cell string block text escapes, each with its letter.
constexpr char kBlockEscape = 0x10;
// The escape byte must be in the table itself: a cell holding 0x10 and then t is written as 0x10,
// 0, t and so does not come back as a tab. Bytes and letters must each stay unique, as BlockPiece
// searches by byte and BlockCell by letter.
constexpr struct
{
    char cByte;
    char cLetter;
} kBlockEscapes[] = {{kBlockEscape, '0'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}, {CELL_UNCHANGED, '3'}};

// The per-cell and per-grid-point arrays against the grid.
QString arrayProblem(const CQkbbData& d)
{
    // Tested first, so the products in CellCount and GridCount below stay small: at most 54000
    // cells and 901 x 61 grid points.
    if (d.nRowNum < 0 || d.nRowNum > kMaxReportRows || d.nColNum < 0 || d.nColNum > kMaxReportCols)
        return QStringLiteral("grid %1 x %2 outside the limits").arg(d.nRowNum).arg(d.nColNum);
    // A size set past the last row or column grows its list: at least one a row (column).
    if (d.arrRowHeight.size() < d.nRowNum || d.arrColWidth.size() < d.nColNum)
        return QStringLiteral("%1 heights and %2 widths for a grid %3 x %4")
            .arg(d.arrRowHeight.size())
            .arg(d.arrColWidth.size())
            .arg(d.nRowNum)
            .arg(d.nColNum);
    const struct
    {
        const char* name;
        qsizetype nSize;
        int nWanted;
    } sizes[] = {
        {"arrLineStyle", d.arrLineStyle.size(), d.GridCount()},
        {"arrLineColor", d.arrLineColor.size(), d.GridCount()},
        {"arrBackColor", d.arrBackColor.size(), d.CellCount()},
        {"arrAlign", d.arrAlign.size(), d.CellCount()},
        {"arrSpanFrom", d.arrSpanFrom.size(), d.CellCount()},
        {"arrSpanTo", d.arrSpanTo.size(), d.CellCount()},
        {"arrNumFormat", d.arrNumFormat.size(), d.CellCount()},
        {"arrCellText", d.arrCellText.size(), d.CellCount()},
    };
    for (const auto& s : sizes)
        if (s.nSize != s.nWanted)
            return QStringLiteral("%1 holds %2, the grid %3 x %4 wants %5")
                .arg(QLatin1String(s.name))
                .arg(s.nSize)
                .arg(d.nRowNum)
                .arg(d.nColNum)
                .arg(s.nWanted);
    return {};
}

// The current cell lies in the grid (at 0 in an empty one). The caret and the
// ends of the text selection count bytes: never negative; they may lie past a
// shorter text, as a move to another cell keeps them.
QString cursorProblem(const CQkbbData& d)
{
    const auto inside = [](int n, int nCount) { return n >= 0 && n <= qMax(0, nCount - 1); };
    if (!inside(d.nCurCol, d.nColNum) || !inside(d.nCurRow, d.nRowNum))
        return QStringLiteral("current cell (%1, %2) outside the grid %3 x %4")
            .arg(d.nCurCol)
            .arg(d.nCurRow)
            .arg(d.nRowNum)
            .arg(d.nColNum);
    if (d.nCaretPos < 0 || d.nSelStart < 0 || d.nSelEnd < 0 || d.nTextScroll < 0)
        return QStringLiteral("caret %1, text selection %2 to %3, scroll %4")
            .arg(d.nCaretPos)
            .arg(d.nSelStart)
            .arg(d.nSelEnd)
            .arg(d.nTextScroll);
    return {};
}

// Whether a span from nFirst to nLast holds nAt and lies in a grid of nCount.
bool inside(int nAt, int nFirst, int nLast, int nCount)
{
    return 0 <= nFirst && nFirst <= nAt && nAt <= nLast && nLast < nCount;
}

// A cell of a span (alignment code 4 and up on an axis) lies between the
// span's first and last column (row), both in the grid.
QString spanProblem(const CQkbbData& d)
{
    // Indexes the per-cell arrays without a size check, so arrayProblem must have passed. The axes
    // are judged apart: a cell may be spanned across columns only, and its row bounds are then not
    // looked at.
    for (int r = 0; r < d.nRowNum; ++r)
        for (int c = 0; c < d.nColNum; ++c) {
            const int i = c + r * d.nColNum;
            const BbPair align = d.arrAlign[i];
            const BbPair from = d.arrSpanFrom[i];
            const BbPair to = d.arrSpanTo[i];
            if ((align.first >= 4 && !inside(c, from.first, to.first, d.nColNum)) ||
                (align.second >= 4 && !inside(r, from.second, to.second, d.nRowNum)))
                return QStringLiteral("cell (%1, %2) outside its span (%3, %4) to (%5, %6)")
                    .arg(c)
                    .arg(r)
                    .arg(from.first)
                    .arg(from.second)
                    .arg(to.first)
                    .arg(to.second);
        }
    return {};
}
} // namespace

CQkbbData::CQkbbData()
{
    SetDefaults();
}

// Copies the base alone; varList and util are default-constructed.
CQkbbData::CQkbbData(const CQkbbData& other) : CQkbbContent(other) {}

CQkbbData& CQkbbData::operator=(const CQkbbData& other)
{
    CQkbbContent::operator=(other);
    return *this;
}

void CQkbbData::AssignWithVariables(const CQkbbData& other)
{
    *this = other;
    varList = other.varList;
}

void CQkbbData::SetDefaults()
{
    // Assigns a fresh base part, not a CQkbbData(), whose constructor calls this method and would
    // recurse without end. The fresh line lists hold one grid point, which is what GridCount gives
    // for a 0 x 0 grid.
    static_cast<CQkbbContent&>(*this) = CQkbbContent();
    varList.Clear();
}

QByteArray CQkbbData::GetCellPart(const QByteArray& cell, int nPart)
{
    const QByteArrayView part = GetCellPartView(cell, nPart);
    // The null test comes first because the offset is taken from the view's pointer, which means
    // nothing for a missing part.
    return part.isNull() ? QByteArray() : cell.mid(part.data() - cell.constData(), part.size());
}

// Skips nPart separators, then takes the bytes up to the next one or the end. In A, 0x01, 0x01, B,
// part 1 starts and ends at byte 2 and is empty but not null, part 2 is B, and part 3 is null. The
// view points into cell's bytes and must not outlive them.
QByteArrayView CQkbbData::GetCellPartView(QByteArrayView cell, int nPart)
{
    qsizetype nStart = 0;
    for (int i = 0; i < nPart; ++i) {
        nStart = cell.indexOf(CELL_PART_SEPARATOR, nStart);
        if (nStart < 0)
            return {};
        ++nStart;
    }
    const qsizetype nEnd = cell.indexOf(CELL_PART_SEPARATOR, nStart);
    return cell.sliced(nStart, (nEnd < 0 ? cell.size() : nEnd) - nStart);
}

void CQkbbData::ClampScales()
{
    if (nScrFact <= 0 || nScrFact > 400)
        nScrFact = 100;
    nLpFact = std::clamp(nLpFact, 10, 400);
}

QString CQkbbData::checkInvariants() const
{
    // The order matters: spanProblem reads arrays whose sizes arrayProblem has to confirm.
    QString problem = arrayProblem(*this);
    if (problem.isEmpty())
        problem = cursorProblem(*this);
    if (problem.isEmpty())
        problem = spanProblem(*this);
    return problem;
}

void CQkbbData::KeepViewStateInTheGrid()
{
    // The inner qMax keeps the upper bound at 0 or more for an empty grid, as std::clamp needs a
    // low bound not above the high one.
    const auto col = [this](int n) { return std::clamp(n, 0, qMax(0, nColNum - 1)); };
    const auto row = [this](int n) { return std::clamp(n, 0, qMax(0, nRowNum - 1)); };
    // Each corner is clamped on its own and none are swapped, so rectSel keeps its anchor and
    // moving corner. With 5 columns, a right of 9 becomes 4.
    const auto inGrid = [&](const BbRect& r) {
        return BbRect{col(r.left), row(r.top), col(r.right), row(r.bottom)};
    };
    nCurCol = col(nCurCol);
    nCurRow = row(nCurRow);
    rectSel = inGrid(rectSel);
    for (BbRect& r : arrRanges)
        r = inGrid(r);
    if (nSelMode < SEL_NONE || nSelMode > SEL_CELLS)
        nSelMode = SEL_NONE;
    for (int* p : {&nTextScroll, &nCaretPos, &nSelStart, &nSelEnd})
        *p = qMax(0, *p);
}

void CQkbbData::KeepNumFormatsInRange()
{
    constexpr int kMaxDecimals = 6;
    // A negative first marks text and leaves the pair untouched; otherwise (8, 50) becomes (6, 6).
    for (BbPair& format : arrNumFormat)
        if (format.first >= 0)
            format = {std::min(format.first, kMaxDecimals), std::clamp(format.second, 0, kMaxDecimals)};
}

void CQkbbData::DropSpansOutsideTheGrid()
{
    for (int r = 0; r < nRowNum; ++r)
        for (int c = 0; c < nColNum; ++c) {
            const int i = c + r * nColNum;
            BbPair& align = arrAlign[i];
            BbPair& from = arrSpanFrom[i];
            BbPair& to = arrSpanTo[i];
            // The remainder takes off the span and keeps the alignment below it. With 5 columns, a
            // cell in column 3 with code 6 and a span from 3 to 7 fails, as 7 is past column 4,
            // and its code becomes 2.
            if (align.first >= 4 && !inside(c, from.first, to.first, nColNum))
                align.first %= 4;
            // Not an else of the test above: it also has to clear the bounds of a cell whose span
            // was just dropped.
            if (align.first < 4)
                from.first = to.first = 0;
            if (align.second >= 4 && !inside(r, from.second, to.second, nRowNum))
                align.second %= 4;
            if (align.second < 4)
                from.second = to.second = 0;
        }
}

// Needs nRowNum and nColNum set beforehand. Added elements are zero or (0, 0), not the kDefault
// values, and old ones keep their index, so after a change of column count they belong to other
// cells.
void CQkbbData::SizeAttributes()
{
    const int nCells = CellCount();
    const int nGrid = GridCount();
    arrLineStyle.resize(nGrid);
    arrLineColor.resize(nGrid);
    arrBackColor.resize(nCells);
    arrAlign.resize(nCells);
    arrSpanFrom.resize(nCells);
    arrSpanTo.resize(nCells);
    arrNumFormat.resize(nCells);
    arrColWidth.resize(nColNum);
    arrRowHeight.resize(nRowNum);
    arrCellText.resize(nCells);
}

QByteArray CQkbbData::BlockPiece(const QByteArray& cell)
{
    QByteArray piece;
    piece.reserve(cell.size());
    for (const char c : cell) {
        const auto it = std::find_if(std::begin(kBlockEscapes), std::end(kBlockEscapes),
                                     [c](const auto& e) { return e.cByte == c; });
        if (it == std::end(kBlockEscapes)) {
            piece += c;
        } else {
            piece += kBlockEscape;
            piece += it->cLetter;
        }
    }
    return piece;
}

QByteArray CQkbbData::BlockCell(const QByteArray& piece)
{
    if (!piece.contains(kBlockEscape))
        return piece;
    QByteArray cell;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        // No escape letter is 0, so an escape byte at the very end finds no match and is kept as
        // it is, like one before an unknown letter.
        const char cNext = i + 1 < piece.size() ? piece.at(i + 1) : 0;
        const auto it = std::find_if(std::begin(kBlockEscapes), std::end(kBlockEscapes),
                                     [cNext](const auto& e) { return e.cLetter == cNext; });
        if (piece.at(i) == kBlockEscape && it != std::end(kBlockEscapes)) {
            cell += it->cByte;
            ++i;
        } else {
            cell += piece.at(i);
        }
    }
    return cell;
}

// Writing the result back at the same nCol and nRow restores the old strings. An empty block
// counts as one empty piece and empties the cell there, so an empty result of DiffRange must not
// be passed on as "no change".
QByteArray CQkbbData::CopyRangeText(const QByteArray& block, int nCol, int nRow)
{
    Q_ASSERT(nCol >= 0 && nRow >= 0 && arrCellText.size() == CellCount());
    const BlockText text(block);
    QByteArray result;
    for (int i = 0; i < text.nRows && nRow + i < nRowNum; ++i) {
        // Cuts the line at the grid's right edge: with 5 columns, nCol 3 and 4 fields, nLast is
        // min(4, 2) - 1 = 1, and two cells are written. From a start past the last column it is
        // negative and the line adds nothing.
        const int nLast = std::min(text.nCols, nColNum - nCol) - 1;
        for (int j = 0; j <= nLast; ++j) {
            QByteArray& cell = arrCellText[(nRow + i) * nColNum + nCol + j];
            const QByteArray piece = text.cell(i, j);
            // Taken before the write, since cell refers to the stored string itself.
            const QByteArray before = cell;
            // Compared while still escaped: a cell that really holds just 0x03 arrives as 0x10 and
            // 3, and is written.
            if (piece != QByteArray(1, CELL_UNCHANGED))
                cell = BlockCell(piece);
            result += cell == before ? QByteArray(1, CELL_UNCHANGED) : BlockPiece(before);
            result += j < nLast ? '\t' : '\n';
        }
    }
    return result;
}

QByteArray CQkbbData::DiffRange(const CQkbbData& other, QRect& rcChanged) const
{
    const int nRows = std::min(nRowNum, other.nRowNum);
    const int nCols = std::min(nColNum, other.nColNum);
    // Leaves rcChanged as the caller passed it.
    if (nRows == 0 || nCols == 0)
        return {};
    const auto differs = [&](int r, int c) {
        // Each report is indexed with its own column count, as the two grids may differ in width.
        return arrCellText[r * nColNum + c] != other.arrCellText[r * other.nColNum + c];
    };
    // Starts inside out so that the first differing cell sets all four sides. If none differs,
    // rcChanged gets these values: for 4 common rows and 3 columns, left 2, top 3, right 0, bottom
    // 0.
    int nLeft = nCols - 1, nTop = nRows - 1, nRight = 0, nBottom = 0;
    bool bAny = false;
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            if (differs(r, c)) {
                bAny = true;
                nLeft = std::min(nLeft, c);
                nRight = std::max(nRight, c);
                nTop = std::min(nTop, r);
                nBottom = std::max(nBottom, r);
            }
    rcChanged.setCoords(nLeft, nTop, nRight, nBottom);
    if (!bAny)
        return {};
    QByteArray result;
    // Differences at column 1, row 0 and column 2, row 1 give two lines of two pieces: other's
    // string and 0x03, then 0x03 and other's string.
    for (int r = nTop; r <= nBottom; ++r)
        for (int c = nLeft; c <= nRight; ++c) {
            result += differs(r, c) ? BlockPiece(other.arrCellText[r * other.nColNum + c])
                                    : QByteArray(1, CELL_UNCHANGED);
            result += c < nRight ? '\t' : '\n';
        }
    return result;
}
