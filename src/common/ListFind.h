#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Finding an item of a list by a text of one column.

// The first item after nStart, going on from the top and ending with nStart
// itself, whose text contains strFind (case-sensitive). With bInitials each
// text is first turned into its pinyin initials, so that typed letters "GZ"
// find "工资". -1 when texts is empty or nothing matches. nStart may be stale
// (outside the list); the search then starts at the top.
int FindListText(const QStringList& texts, const QString& strFind, int nStart, bool bInitials);

// The column under x (pixels from the left edge of column 0): the first
// whose running total of widths exceeds x; 0 when x lies right of them all.
int ColumnAtX(const QList<int>& widths, int x);

// The message shown when a find has no hit.
QString ListFindFailedText(const QString& strFind);
