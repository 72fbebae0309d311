#pragma once

#include <QString>

#include <functional>

class Database;

// The outcome of rebuilding a data file into a fresh copy.
struct CCompactResult
{
    bool m_bOk = true;
    QString m_strMessage;      // the failure to show when not ok
    quint32 m_nSizeBefore = 0; // bytes
    quint32 m_nSizeAfter = 0;  // bytes; the lesser of the two sizes when ok
    bool m_bReopened = false;
};

// Rebuilds the file open in pDb: a new keyed file beside it ("<name>_qkCopy")
// gets its tables from createTables and every row of the source; when the
// whole copy is shorter it replaces the file in one rename, so the original
// is never lost. Refused while another connection, of this instance or
// another, has the file open; leftovers of an interrupted run are removed
// first. pDb is closed meanwhile and opened again on the same path.
CCompactResult CompactDatabaseFile(Database* pDb, const std::function<void(Database*)>& createTables);

// The message of work that needs a file no one else has open.
QString FileInUseMessage(const QString& strPath);
