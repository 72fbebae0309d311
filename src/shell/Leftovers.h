#pragma once

#include <QString>
#include <QStringList>

// Files that an interrupted compaction, restore, re-keying or new year file
// leaves beside a data file: "<file>_qkCopy", "<file>.<time>-<n>.safe",
// "<file>.restore[N]", "<file>.rekey", "<file>.rekeyed", "<file>.new" and
// their journals. None of them is ever a file of the user's.
QStringList LeftoverFiles(const QString& strPath);

// Removes the leftovers of strPath. Call it only while holding the exclusive
// use of strPath (FileUse.h): then no run that could still need them is
// going on. Returns the ones that could not be removed.
QStringList RemoveLeftovers(const QString& strPath);

// The message naming a leftover that could not be removed.
QString LeftoverMessage(const QString& strLeftover);
