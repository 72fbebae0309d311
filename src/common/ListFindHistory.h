#pragma once

#include <QString>
#include <QStringList>

// The texts a list's find dialog offers again, kept in the settings store per
// owner window (ListFindHistoryPath of its caption) as values "1", "2", ...

inline constexpr int kListFindHistoryMax = 50;

// The stored texts in the order of their numbers; empty when the key is missing.
QStringList LoadListFindHistory(const QString& strOwner);

// Whether history already holds strText, in any letter case.
bool ListFindHistoryHas(const QStringList& history, const QString& strText);

// Writes history with strText appended, its first kListFindHistoryMax texts,
// creating the key when missing; stops at the first write that fails. A full
// history thus keeps its texts and does not take the new one.
void SaveListFindHistory(const QString& strOwner, const QStringList& history, const QString& strText);
