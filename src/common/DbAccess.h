#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// The program's data layer on top of the database connection: scalar queries,
// opening, creating and re-keying files with the configured passwords, schema
// tests and the copy of a table between files.

// Scalar queries: the first column of the first row; 0, 0.0 or "" when the
// result is empty. Values are bound as parameters. Errors throw.
int QueryScalarInt(Database* pDb, const QString& strSql, const QVariantList& params = {});
double QueryScalarDouble(Database* pDb, const QString& strSql, const QVariantList& params = {});
QString QueryScalarString(Database* pDb, const QString& strSql, const QVariantList& params = {});

// Changes the password of a database open exclusively; true on success.
bool SetDatabasePassword(Database* pDb, const QString& strOld, const QString& strNew);

// Opens a file of the program with each configured password in turn (shared).
// True at once when pDb is already open. Fails silently: the caller chooses
// the message. The path is found without regard to case.
bool OpenDatabase(Database* pDb, const QString& strPath);

// OpenDatabase read-only (Database::Mode::ReadOnly): nothing run on pDb can
// write the file.
bool OpenDatabaseReadOnly(Database* pDb, const QString& strPath);

// OpenDatabase that tells a file in use from a file that cannot be opened:
// Busy when another instance holds it locked (a long write, or the file taken
// for itself), so that no caller reports it as damaged or missing; Damaged
// when the password fits but the file's table catalogue cannot be read;
// LockFileUnusable when the file's lock file cannot be opened (FileUse.h).
enum class OpenResult
{
    Opened,
    Busy,
    Damaged,
    LockFileUnusable,
    Failed
};
OpenResult OpenDatabaseChecked(Database* pDb, const QString& strPath);

// Creates a new file keyed with the standard password and leaves it open.
bool CreateDatabase(Database* pDb, const QString& strPath);

// Moves an open file to the standard password, leaving it open shared.
bool RekeyDatabase(Database* pDb);

// Closes and opens the same file again; false at once when pDb is not open.
bool ReopenDatabase(Database* pDb);

// Schema tests; names compare without case. FieldExists throws when the table
// is missing.
bool TableExists(Database* pDb, const QString& strTable);
bool FieldExists(Database* pDb, const QString& strTable, const QString& strField);

// Told once per copied row with the key values ("" without keys), so that a
// progress display can advance.
using CopyStatus = std::function<void(const QString& strKeys)>;

// Copies every row of strTable from pSrc into the table of the same name in
// pDst, skipping rows whose key columns' values pDst already holds. Only Long,
// Integer, Double and Text columns can be copied; any other column type, a
// missing table or a failing insert gives false. The copy is one transaction:
// on failure the target table is as it was. pError, when given, gets the
// engine's refusal (empty for a table that cannot be copied).
bool CopyTableRows(Database* pSrc, Database* pDst, const QString& strTable, const CopyStatus& status,
                   const QStringList& keys, QString* pError = nullptr);
