#pragma once

#include "common/BbUtil.h"
#include "formula/QkVarList.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

class BakReader;
class BakWriter;
class Database;

// The four text layers of a cell are joined by this byte: mother-table text,
// fetch formula, audit formula, child-table text.
inline constexpr char CELL_PART_SEPARATOR = 0x01;
// A piece of block text (undo, paste) that leaves its cell as it was.
inline constexpr char CELL_UNCHANGED = 0x03;

enum EditMode : int
{
    EDIT_MODE_MOTHER_TEXT = 0,
    EDIT_MODE_FETCH_FORMULA = 1,
    EDIT_MODE_AUDIT_FORMULA = 2,
    EDIT_MODE_CHILD_TEXT = 3,
};

enum SelMode : int
{
    SEL_NONE = 0,
    SEL_TEXT = 1,
    SEL_CELLS = 2,
};

inline constexpr int kMaxReportRows = 900;
inline constexpr int kMaxReportCols = 60;
// The longest column width, row height, paper side or margin a report file
// may hold, 0.1 mm (10 m): far beyond any paper, and small enough that pixels
// at any zoom fit an int.
inline constexpr int kMaxReportLength = 100000;
inline constexpr char kReportVersionMark[] = "Qkbb-> 1.0";

struct BbPair
{
    int first = 0;
    int second = 0;
    friend bool operator==(const BbPair&, const BbPair&) = default;
};

// What a cell holds until it is given more: thin lines in the grid's grey,
// the window's background (which stores no attribute row) and two decimals.
inline constexpr BbPair kDefaultLineStyle{1, 1};
inline constexpr BbPair kDefaultLineColor{0xC0C0C0, 0xC0C0C0};
inline constexpr int kDefaultBack = 0xFFFFFF;
inline constexpr BbPair kDefaultNumFormat{2, 2};
// The size of a row or column added to a report, 0.1 mm.
inline constexpr int kNewRowHeight = 70;
inline constexpr int kNewColWidth = 300;

// A report's variables are kept under the report module's number.
inline constexpr int kReportModule = 3;
// Characters of a child table's path (sSubNo of bbInfo6 and bbInfo7).
inline constexpr int kMaxSubNo = 15;
// GBK bytes of a report's or child table's name (sNa of bbInfo and bbInfo7).
inline constexpr int kMaxName = 60;

// A rectangle of four ints as the report keeps them (margins, fixed area,
// ranges); not normalised.
struct BbRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const BbRect&, const BbRect&) = default;
};

// Everything of a report that copies with it: all but its variables.
struct CQkbbContent
{
    QString sTableName;     // the mother's sNa, or the child's name from the catalogue
    QString srptNo;         // at most 20 GBK bytes when stored
    QByteArray sSumProgram; // GBK; stored in 27-byte pieces
    QString sNa;            // at most 60 GBK bytes when stored
    QString sCopyRight = QString::fromLatin1(kReportVersionMark);
    QString sWritePsd; // stored form: a password hash, or an old clear password
    QString sReadPsd;  // as sWritePsd
    int nRowNum = 0;
    int nColNum = 0;
    QList<int> arrRowHeight;                                // 0.1 mm, one per row; 0 hides the row
    QList<int> arrColWidth;                                 // 0.1 mm, one per column
    QList<BbPair> arrLineStyle{BbPair{1, 1}};               // per grid point: (down, right) line codes 0..3
    QList<BbPair> arrLineColor{BbPair{0xC0C0C0, 0xC0C0C0}}; // per grid point: COLORREF pair
    QList<int> arrBackColor;                                // per cell: COLORREF
    QList<BbPair> arrAlign;                                 // per cell: (horizontal 0..7, vertical 0,1,2,4)
    QList<BbPair> arrSpanFrom;                              // per cell: (first column, first row) or 0
    QList<BbPair> arrSpanTo;                                // per cell: (last column, last row) or 0
    QList<BbPair> arrNumFormat;           // per cell: (least, most decimals); first < 0 text
    QList<QByteArray> arrCellText;        // per cell: GBK parts joined by CELL_PART_SEPARATOR
    BbRect rectBound{200, 250, 200, 200}; // page margins, 0.1 mm
    BbRect rectStatic{1, 2, 1, 1};        // fixed columns left, rows top, columns right, rows bottom
    BbPair sizePaper{2100, 2970};         // (width, height) 0.1 mm, in the orientation in use
    QList<int> arrColBreaks;
    QList<int> arrRowBreaks;
    int bIsRowFirst = 0; // % 2 page order, / 2 landscape
    int nScrFact = 100;  // screen zoom, percent
    int nLpFact = 100;   // print scale, percent, 10..400
    int nCurCol = 0;
    int nCurRow = 0;
    int nTextScroll = 0; // GBK byte of the visible text
    int nCaretPos = 0;   // GBK byte of the visible text
    int nSelMode = SEL_NONE;
    QList<BbRect> arrRanges; // earlier ranges of a multi-range selection, normalised
    BbRect rectSel;          // anchor (left, top) and moving corner (right, bottom)
    int nSelStart = 0;
    int nSelEnd = 0;
};

// One report: its grid of cells with their four layers, sizes, lines and cell
// attributes, page data, view state, summary program and formula variables.
// Per-cell arrays hold nRowNum x nColNum elements (row-major), per-grid-point
// arrays (nRowNum + 1) x (nColNum + 1) (checkInvariants).
//
// A copy or an assignment carries everything but the variables: a copy starts
// with none, an assignment keeps the target's.
class CQkbbData : public CQkbbContent
{
public:
    CQkbbData();
    CQkbbData(const CQkbbData& other);
    CQkbbData& operator=(const CQkbbData& other);
    virtual ~CQkbbData() = default;
    // The assignment that carries the variables too.
    void AssignWithVariables(const CQkbbData& other);

    int CellCount() const { return nRowNum * nColNum; }
    int GridCount() const { return (nRowNum + 1) * (nColNum + 1); }
    // Every grid line and cell of nRowNum x nColNum as a report stored
    // without formats has them.
    void ResetFormats();

    // Part n (0..3) of a cell string; empty when the string has fewer parts.
    static QByteArray GetCellPart(const QByteArray& cell, int nPart);
    // The same part seen in place; null when the cell has no such part.
    static QByteArrayView GetCellPartView(QByteArrayView cell, int nPart);

    // A cell string as a piece of block text, and the piece back: a tab, a
    // line break, 0x03 or the escape byte 0x10 a cell holds is written as
    // 0x10 and a letter, so that the cell stays one piece.
    static QByteArray BlockPiece(const QByteArray& cell);
    static QByteArray BlockCell(const QByteArray& piece);
    // Writes block text (BlockPiece of each cell, tabs between cells, line
    // feeds between lines) into the cells from (nCol, nRow) and returns what
    // they held, 0x03 for a cell that stayed the same. Only cells inside the
    // report are touched or reported; a piece 0x03 leaves its cell alone.
    QByteArray CopyRangeText(const QByteArray& block, int nCol, int nRow);
    // Block text of other's strings over the smallest rectangle of common
    // cells that differ, 0x03 where equal; see the report content rules for
    // rcChanged when nothing is common or nothing differs.
    QByteArray DiffRange(const CQkbbData& other, QRect& rcChanged) const;

    // Empty when the per-cell and per-grid-point arrays have the sizes the
    // grid asks for, the heights and widths at least one a row (column), the
    // grid its limits, the current cell lies in the grid, the caret and text
    // selection are not negative and every cell of a span lies inside it;
    // else what is wrong, for a debug assertion or a test.
    QString checkInvariants() const;

    // Brings a zoom outside 1..400 to 100 and a print scale into 10..400, as
    // pagination and the pixel setters divide by them.
    void ClampScales();

    // Report tables of the year data file (QkbbDataTables.cpp).
    bool ReadBbInfo(int nNo, Database* pDb);
    // Also the mother's catalogue row; a child's save (sSubNo not empty)
    // keeps the mother's 上报表号 there.
    void WriteBbInfo(int nNo, const QString& sSubNo, Database* pDb) const;
    bool IsSameBbInfo(const CQkbbData* pOther) const;
    bool ReadBbInfo1(int nNo, Database* pDb);
    void WriteBbInfo1(int nNo, Database* pDb) const;
    bool IsSameBbInfo1(const CQkbbData* pOther) const;
    int ReadBbInfo2(int nNo, Database* pDb);
    void WriteBbInfo2(int nNo, Database* pDb) const;
    bool IsSameBbInfo2(const CQkbbData* pOther) const;
    int ReadBbInfo3(int nNo, Database* pDb);
    void WriteBbInfo3(int nNo, Database* pDb) const;
    bool IsSameBbInfo3(const CQkbbData* pOther) const;
    int ReadBbInfo4(int nNo, Database* pDb);
    void WriteBbInfo4(int nNo, Database* pDb) const;
    bool IsSameBbInfo4(const CQkbbData* pOther) const;
    void ReadBbInfo5(int nNo, Database* pDb);
    void WriteBbInfo5(int nNo, Database* pDb) const;
    // The rows of the cells that differ from pSaved, a report of the same
    // shape whose rows the table holds; the same rows as WriteBbInfo5 gives.
    void WriteChangedBbInfo5(int nNo, const CQkbbData* pSaved, Database* pDb) const;
    // Compares the cells' parts 0 to 2, what bbInfo5 holds.
    bool IsSameBbInfo5(const CQkbbData* pOther) const;
    static bool IsSameStoredCell(const QByteArray& a, const QByteArray& b);
    void ReadBbInfo6(int nNo, const QString& sSubNo, bool bCellsOnly, Database* pDb);
    void WriteBbInfo6(int nNo, const QString& sSubNo, bool bWholeText, Database* pDb) const;
    void ReadBbInfo7(int nNo, const QString& sSubNo, Database* pDb);
    void WriteBbInfo7(int nNo, const QString& sSubNo, Database* pDb) const;
    bool IsSameVarList(const CQkbbData* pOther) const;
    // Whether a compared save against pSaved writes any table of the mother
    // report (bbInfo to bbInfo5, its variables).
    bool MotherDiffersFrom(const CQkbbData* pSaved) const;

    // False, the object unchanged, when the report has no bbInfo row.
    // Database errors throw.
    bool LoadFromDatabase(int nNo, const QString& sSubNo, bool bCellsOnly, Database* pDb);
    // Each save is one transaction and writes nothing when a text does not
    // fit its column: it then shows which cell or field and returns false.
    // Database errors throw, with the stored report as it was. The save
    // counts (ReportSaveCount) of the parts written go up.
    bool SaveChangedToDatabase(const CQkbbData* pSaved, bool bCompare, int nNo, const QString& sSubNo,
                               Database* pDb);
    bool SaveToDatabase(int nNo, const QString& sSubNo, bool bWholeText, Database* pDb);
    // The cells of a child table of a report in another data file (or in pDb
    // when the reference names none or pDb's file): only its values.
    bool LoadFromOtherFile(const QString& strRef, Database* pDb);

    // The operator-facing text naming the first text that does not fit its
    // column; empty when all fit.
    QString CheckColumnLengths(const QString& sSubNo, bool bWholeText) const;

    // Report files (QkbbDataFiles.cpp), in the encoding of the table archive
    // (common/BakStream.h): 4-byte little-endian ints; a text is its GBK bytes
    // after a length of 1 byte (0..254), FF and 2 bytes (255..65533), or
    // FF FF FF and 4 bytes (65534 and more). Cell strings go whole, with their
    // separators and inline codes.
    //
    // QRX, a whole report:
    //
    //    # | content                                         | form
    //   ---+-------------------------------------------------+---------------------
    //    1 | sCopyRight, exactly "Qkbb-> 1.0"                | text
    //    2 | sWritePsd: a password hash text ("" for none)   | text
    //    3 | sReadPsd, as item 2                             | text
    //    4 | nColNum, 1..60                                  | int
    //    5 | nRowNum, 1..900                                 | int
    //    6 | arrCellText, rows x columns, row-major          | text each
    //    7 | per cell: arrAlign, arrSpanFrom, arrSpanTo      | 3 pairs (24 bytes)
    //    8 | per cell: arrBackColor                          | int
    //    9 | per cell: arrNumFormat                          | pair
    //   10 | per grid point, (rows+1) x (columns+1):         | pair
    //      | arrLineStyle                                    |
    //   11 | per grid point: arrLineColor                    | pair
    //   12 | arrColWidth, one per column, 0..100000          | int each
    //   13 | arrRowHeight, one per row, 0..100000            | int each
    //   14 | nLpFact (read back into 10..400)                | int
    //   15 | nScrFact (outside 1..400 reads back as 100)     | int
    //   16 | nCurCol, nCurRow                                | pair
    //   17 | nTextScroll, nCaretPos, nSelMode, nSelStart,    | 5 ints
    //      | nSelEnd                                         |
    //   18 | rectSel: (left, top), (right, bottom)           | 2 pairs
    //   19 | n, then n rectangles of arrRanges               | int, n x 4 ints
    //   20 | rectBound, each 0..100000                       | 4 ints
    //   21 | rectStatic                                      | 4 ints
    //   22 | sizePaper upright: swapped when bIsRowFirst / 2 | pair
    //      | each 0..100000                                  |
    //   23 | n, then n ints of arrColBreaks                  | int, n ints
    //   24 | n, then n ints of arrRowBreaks                  | int, n ints
    //   25 | bIsRowFirst                                     | int
    //   26 | n variables, then each: name, expression, type, | int; text, text,
    //      | note                                            | int, text
    //
    // A pair is two ints, a rectangle four (left, top, right, bottom). A count
    // of 0 or less in items 19, 23, 24 and 26 reads no element. BSJ, the cells
    // of a child table, is items 4 to 6 alone. sTableName, srptNo, sSumProgram
    // and sNa are in neither.
    //
    // Readers check every count and length against the bytes left before they
    // size anything and refuse more than 900 rows or 60 columns, and lengths
    // outside their ranges above; a damaged or short file gives "打开文档失败。"
    // and leaves the object as it was.
    //
    // WriteFile replaces the file as ReportFileSet does, readable by its
    // owner alone. ReadFile gives in pDigest the digest of the bytes it read
    // (ReportFileSet::Digest), on a refusal too.
    bool WriteFile(const QString& strPath);
    bool ReadFile(const QString& strPath, bool bHeaderOnly, QByteArray* pDigest = nullptr);
    // The bytes of the file strPath would be: a QRX or BSJ layout by its extension, else none.
    QByteArray FileImage(const QString& strPath) const;
    void WriteHeader(BakWriter& ar) const;
    void WriteCells(BakWriter& ar) const;
    void WriteAll(BakWriter& ar) const;
    bool ReadHeader(BakReader& ar);
    bool ReadCells(BakReader& ar);
    bool ReadAll(BakReader& ar);

    CQkVarList varList; // under module 3 and the report's number
    CBbUtil util;

private:
    void SetDefaults();
    void SizeAttributes();
    // A span read from a table or a file that does not hold its own cell
    // inside the grid becomes no span on that axis: the grid would draw,
    // edit and print past its edge. An axis not spanned keeps no bounds,
    // which the Excel export would merge by.
    void DropSpansOutsideTheGrid();
    // The current cell and the selection read from a file brought into the
    // grid: every selection loop runs over them, to 2^31 for a doctored file.
    void KeepViewStateInTheGrid();
    // Number formats read from a file or a table brought to 0 to 6 decimals:
    // a billion decimals took gigabytes to draw one cell.
    void KeepNumFormatsInRange();
};
