#pragma once

#include <QString>

// Tests the database engine on a scratch file in a private folder of a unique
// name made in strFolder: a keyed file is created, written, closed and read
// back, and must not be readable as a plain SQLite file (the cipher really
// encrypts). The folder is removed. True when everything worked.
bool TestDatabaseEngine(const QString& strFolder);
