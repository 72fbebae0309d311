#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The tab-separated text files that form views import and export.
//
// A file is GBK text. Rows are separated by a line break (CR LF, LF CR, LF
// or CR); within a row, cells are separated by one TAB. There is no header,
// quoting or escaping. A last line without a line break is a row (the export
// writes none after its last row); an empty rest after the last break is
// none, and an empty file has no rows.
class TextTable
{
public:
    // The rows of bytes, each a list of its cells (at least one).
    static QList<QStringList> Parse(const QByteArray& bytes);
    // rows written as a file: CR LF between rows, none after the last.
    static QByteArray Format(const QList<QStringList>& rows);
};
