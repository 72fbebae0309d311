#pragma once

#include <QString>
#include <QStringList>

class Database;

// The word histories of the find and replace dialog, kept in SysCsTab of the
// year data file: one row per word (CsNa empty, the word in CsVal), CsN 0 the
// newest, at most kMaxWords rows per group.
namespace FindWordHistory {

enum : int
{
    CS_FIND = 1000,         // search texts of Find
    CS_REPLACE_FIND = 1001, // search texts of Replace
    CS_REPLACE_WITH = 1002, // replacement texts of Replace
    CS_WHOLE_CELL = 1003,   // CsN 0: "1" or "0"
};
constexpr int kMaxWords = 51;
constexpr int kMaxWordBytes = 200; // GBK bytes of CsVal

// The words of group nCs, newest first.
QStringList Read(Database* pDb, int nCs);
// Puts strWord first in group nCs, unless the group holds it already (letter
// case aside) or the word is empty, dropping the oldest beyond kMaxWords, in one transaction. A
// word longer than kMaxWordBytes is cut to fit.
void Add(Database* pDb, int nCs, const QString& strWord);

// The stored whole-cell flag; false when none is stored.
bool ReadWholeCell(Database* pDb);
void WriteWholeCell(Database* pDb, bool bWholeCell);

} // namespace FindWordHistory
