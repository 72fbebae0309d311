#pragma once

#include "report/QkbbData.h"

#include <QList>
#include <QString>
#include <QStringList>

class CBbTableRef;
class Database;

// The report module's side of the report reference that formulas read
// (formula/BbTableRef.h): how a reference text is loaded, how a cell text read
// through a reference is cleaned, and how one reference is added into another.

// Loads the report named by strRef: a .QRX or .BSJ file (extension in any
// case), or, without extension, a report or child table kept in the data file
// the text names. Cells are the whole cell strings of a .QRX, the strings of a
// .BSJ and the values of a data-file table. False when the file is missing or
// unreadable, the extension is another, or the data file cannot be opened or
// read.
// pYearFile: the open year data file, read in place of opening it again.
bool LoadReportTable(const QString& strRef, Database* pYearFile, int& nRows, int& nCols, QStringList& cells);

// Makes LoadReportTable the loader of every report reference.
void InstallReportLoader();

// A cell text as the report functions read it: for a reference loaded from a
// .QRX file part 0 without its inline codes, for any other source unchanged.
QString CleanCellText(const CBbTableRef& ref, const QString& strText);
// Whether CleanCellText changes the cells of ref: it was loaded from a .QRX
// file. Walks over many cells ask once.
bool HasCodedCells(const CBbTableRef& ref);
// Part 0 of a whole .QRX cell string without its inline codes.
QString CleanCodedCellText(const QString& strText);

// Adds pSource into target over their common rows and columns: each source
// number times 10^-nScale added to the target's number, stored with 0 to
// nDecimals decimals, no separators, a zero as the empty text. A target cell
// whose format marks text, or a cell of either side that is not a number
// text, is left as it is.
void AddScaled(CBbTableRef& target, const CBbTableRef& source, const QList<BbPair>& numFormats, int nScale,
               int nDecimals);
