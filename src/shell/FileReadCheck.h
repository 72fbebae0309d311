#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

class Database;

// A check of a year data file that never holds its writers up long: every
// row of every table is read (so the engine reads, and the cipher checks,
// each page of them) in short read transactions, and each index is counted
// against its table, a group of equal first keys at a time. A damaged page fails its read; an index that
// misses rows of its table counts fewer. Runs on a read-only connection of its own, on any thread; stop ends
// it between two reads (with Database::interrupt, within one).
class CFileReadCheck
{
public:
    // The findings in the clerk's words: "数据文件已损坏" for a page that
    // could not be read, one line for each index that disagrees with its
    // table; none for a sound file, or when stopped, or when another's write
    // kept the file busy.
    static QStringList Findings(Database* pReader, const std::atomic_bool& stop);

    // The message for findings: the damaged-file message, and what was
    // found beyond a damaged page. Empty for none.
    static QString Message(const QString& strFile, const QStringList& findings);

private:
    struct Tree
    {
        QString strTable;
        QStringList indexes;
        bool bRowid = true;
    };
    static QList<Tree> readSchema(Database* pReader);
    static qint64 readRows(Database* pReader, const Tree& tree, const std::atomic_bool& stop);
    static QStringList countIndexes(Database* pReader, const Tree& tree, qint64 nRows, qint64 nVersion,
                                    const std::atomic_bool& stop);
    static qint64 countIndex(Database* pReader, const QString& strTable, const QString& strIndex,
                             const std::atomic_bool& stop);
};
