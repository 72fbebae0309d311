#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One text placed on a printed page for overlay printing onto pre-printed
// forms: where, in which font, and how it wraps.
class Database;
class CSysCsTabRow;

// Stored form: a print item is a SysCsTab group Cs of the caller's choice.
// Row CsN 0 holds the paper size (CsNa "纸张尺寸", CsVal "width length" in
// 0.1 mm); each field is the row CsN = its number, CsNa = its name and CsVal
//   "x y height weight italic packed face"
// with packed = underline + 10 * characters per line; the blank before the
// face is always written.
class CQkPrintField
{
public:
    CQkPrintField();

    // Number 0, no name or text, position 0, 0, the default cell font, no wrapping.
    void Reset();

    // Rebuilds the field from a stored row. Numbers are read in turn, each up
    // to the next blank; the first one without a blank after it ends the
    // reading and it and the ones after keep their defaults. The face is the
    // rest after all six, if any.
    void FromRow(const CSysCsTabRow& row);
    // Writes CsN, CsNa and CsVal of row; the caller sets Cs.
    void ToRow(CSysCsTabRow& row) const;

    // Rebuilds the field from row (nCs, nNo), a default field when it is
    // missing. Returns 1 found, 0 missing, -1 without a database.
    int Load(int nCs, int nNo, Database* pDb);
    // Appends a copy of every field of group nCs (CsN above 0, in CsN order)
    // to arr, which is not emptied first; this object keeps the last row
    // read. Returns arr's size.
    int LoadAll(int nCs, QList<CQkPrintField>& arr, Database* pDb);
    // Inserts the field's row into group nCs; a row of the same number must
    // be deleted first.
    void Save(int nCs, Database* pDb) const;

    // The lines to print (the name for a user field, else the text) cut to
    // m_nCharsPerLine GBK bytes without splitting a character; always at
    // least one line. Returns their number.
    int SplitLines(QStringList& lines) const;

    QString m_strName;   // a user field prints its name
    QString m_strText;   // set by the caller before printing; never stored
    int m_nNumber;       // 1..999 the program's fields, from 1000 user fields
    int m_nX;            // 0.1 mm from the printable area's left edge
    int m_nY;            // 0.1 mm from the printable area's top edge
    int m_nHeight;       // font height, hundredths of an inch
    int m_nWeight;       // 400 normal, 700 bold
    int m_nItalic;       // 0 or 1
    int m_nUnderline;    // 0 or 1
    int m_nCharsPerLine; // line length in GBK bytes; 0 no wrapping
    QString m_strFace;   // at most 31 GBK bytes reach the font
};

using CQkPrintFieldArray = QList<CQkPrintField>;
