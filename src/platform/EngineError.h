#pragma once

#include "platform/DatabaseError.h"

#include <QString>
#include <QStringList>

struct sqlite3;

// The one place where the database engine's errors become what the clerk
// reads. The engine's own words (English) never reach a message box: every
// result code has a Chinese text here, and where the trouble lies in the file
// itself (damaged, disk full, read-only, unreadable) the text names the file.

// The clerk's text for an error of the database layer. nCode is a SQLite
// result code (primary or extended) or -1 for the layer's own checks;
// strDetail is the engine's words, of which the few that tell the author of
// a statement what is wrong with it are given in Chinese; strFile is the file
// concerned, "" when unknown.
QString EngineErrorText(int nCode, const QString& strDetail, const QString& strFile);

// The error of the engine's last failure on db (null: out of memory) with
// result code rc. strWhat says what failed, for the detail; the file named is
// strFile, or else the main file of db.
DatabaseError EngineFailure(sqlite3* db, int rc, const QString& strWhat = QString(),
                            const QString& strFile = QString());

// Whether rc says the file is busy with another connection's work.
bool IsBusyCode(int rc);

// Whether rc says the table's own rules refused the row (a text too long
// for its field, a taken key): the statement alone failed.
bool IsRowRefusedCode(int rc);

// Whether rc says the file's content is damaged (SQLITE_CORRUPT, SQLITE_NOTADB).
bool IsDamageCode(int rc);

// "数据文件正忙，请稍后再试。"
QString BusyFileMessage();

// The file is damaged: named, with where to turn (restore from a backup, or
// the data check; not the check where the check itself tells it).
QString DamagedFileMessage(const QString& strFile, bool bOfferCheck = true);

// The engine's integrity findings (Database::checkIntegrity) in the clerk's
// words, one line each, repeats dropped: a damaged page, an index that
// disagrees with its table, an empty or out-of-rule value.
QStringList IntegrityFindingTexts(const QStringList& findings);
