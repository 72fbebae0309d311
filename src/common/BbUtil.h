#pragma once

#include "platform/LogFont.h"

#include <QString>

// Report files and report cell texts, for those who need them without owning
// a report.
//
// A mother report file has the extension QRX; its child tables are BSJ files
// in a folder beside it named like the mother file without extension (and in
// subfolders of it). Extensions compare without case, and existing files are
// found without regard to case, so a reference typed in any case finds its
// file.
//
// A report reference is one of: a QRX or BSJ file; a report kept in a year
// data file (data file / report number / optional child path); or, relative
// to the current report, a number with an optional child path or a child path
// alone. References written with "\" are accepted; results are composed with
// "/".
class CBbUtil
{
public:
    CBbUtil() = default;
    virtual ~CBbUtil() = default;

    // The mother report file of a child-table file: the child path with the
    // extension QRX, else, one folder level up at a time, the QRX file named
    // like the folder beside it. Empty when none exists.
    QString FindMotherFile(const QString& strChild) const;
    // 1 when the folder named like the mother file (its path without
    // extension) holds a BSJ file at any depth, else 0.
    int FindChildFile(const QString& strMother) const;
    // Depth first from strFolder: in each folder its matching files in name
    // order (the first wins), then its subfolders; symbolic links to folders
    // are not followed. On success strFolder becomes the file's full path.
    // False when nothing matches, strFolder is empty, or the pattern holds a
    // blank, "#", "%", ";", "/" or "\".
    bool SearchFiles(const QString& strPattern, QString& strFolder) const;

    // Cuts a cell text with inline codes (ESC + letter; ESC + O, P or Q with a
    // value ending at FS) to its first nLimit visible GBK bytes, never splitting
    // a two-byte character (one byte over the limit then), and drops every
    // code. nLimit receives the visible bytes taken. Returns the GBK bytes of
    // the given text consumed, codes included. With the limit equal to the
    // text's GBK length it strips the codes.
    int CutFormattedText(QString& strText, int& nLimit) const;

    void GetDefaultFont(LogFont& font) const;

    // Classifies a reference: 2 a QRX file, 3 a BSJ file, -2 a file with any
    // other extension, 1 a report kept in a data file or a relative reference.
    // strPath receives the reference upper-cased with "/" separators, reduced
    // for 1 to the data-file part (empty for a relative reference); nNo the
    // report number (0 when none); strChild the child path below the report.
    int ParseReportRef(const QString& strRef, QString& strPath, int& nNo, QString& strChild) const;
    // Completes a reference written in a formula against the current report's
    // own reference: a relative one names a report or child table at the same
    // depth as the current one. Left as it is (with "/" separators) when
    // either is a file reference or the current one names no data file.
    void ResolveReportRef(QString& strRef, const QString& strCurrent) const;
};
