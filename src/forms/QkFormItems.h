#pragma once

#include <QString>

// The three kinds of item a form template holds, one row each of
// QkFormFormula, QkFormTopWord and QkFormHeadNote. Plain values kept in
// arrays; equality compares every field, texts byte for byte.

// One column. sFormula is the column text: caption, value type, alignment,
// totals flag and kind as two digits, scale exponent and formula, joined by
// "/"; the formula is everything after the fifth "/" and may hold "/" itself.
class CQkFormColumn
{
public:
    virtual ~CQkFormColumn() = default;
    bool operator==(const CQkFormColumn& other) const = default;

    void Set(int nType, int nFact, int nLess, int nMore, const QString& sFormula);

    // Splits sFormula. Defaults: empty caption, "MDBSTRING", "LEFT", kind 0,
    // empty formula, scale 0, totals 1; an empty field keeps its default. The
    // totals flag is 0 unless the type is exactly "NUMBER".
    void ParseDefinition(QString& strCaption, QString& strType, QString& strAlign, int& nKind,
                         QString& strFormula, int& nScale, int& nTotals) const;
    // Writes sFormula ("%s/%s/%s/%d%d/%d/%s"). A formula or operation column
    // (kind 1 or 2) is bound to no data field: its kind code is cleared from
    // nType, keeping the shown flag.
    void BuildDefinition(const QString& strCaption, const QString& strType, const QString& strAlign,
                         int nKind, const QString& strFormula, int nScale, int nTotals);

    // The caption: the column text up to its first "/".
    QString Caption() const { return sFormula.section(QLatin1Char('/'), 0, 0); }
    bool IsShown() const { return nType >= 100; }
    int KindCode() const { return nType % 100; }

    int nType = 0; // kind code (0 none, 1-99 a data field) + 100 when shown
    int nFact = 0; // display width * 100 + edit width, characters
    int nLess = 0; // decimals shown at least
    int nMore = 0; // decimals kept at most
    QString sFormula;
};

// One block of the column header, from (nCol1, nRow1) to (nCol2, nRow2)
// inclusive: shown column positions and header rows, both from 1.
class CQkFormTopWord
{
public:
    virtual ~CQkFormTopWord() = default;
    bool operator==(const CQkFormTopWord& other) const = default;

    void Set(int nCol1, int nRow1, int nCol2, int nRow2, const QString& sWords);

    int nCol1 = 0;
    int nRow1 = 0;
    int nCol2 = 0;
    int nRow2 = 0;
    QString sWords; // at most 100 GBK bytes
};

// One head (bIsTail 0) or foot (1) note.
class CQkFormHeadNote
{
public:
    virtual ~CQkFormHeadNote() = default;
    bool operator==(const CQkFormHeadNote& other) const = default;

    void Set(int bIsTail, int nRow, int nColPecent, int bIsUse, int bIsSystem, const QString& sNote,
             const QString& sWords);

    // Position on the line in per cent of the form's width (0 to 99).
    int Position() const { return nColPecent % 100; }
    // Whether the note fits the lines, positions and lengths a head or foot
    // has; one that does not (a pasted or hand-made one) has no place there.
    bool IsOnForm() const;

    static constexpr int kLines = 15;     // lines of a head or a foot
    static constexpr int kMaxLength = 50; // edit length

    int bIsTail = 0;
    int nRow = 0;       // line of the head or foot, from 0
    int nColPecent = 0; // edit length * 100 + position
    int bIsUse = 0;     // printed in overlay printing
    int bIsSystem = 0;  // a system field: the document gives it a cell
    QString sNote;      // field prompt, at most 20 GBK bytes
    QString sWords;     // display content, at most 200 GBK bytes
};
