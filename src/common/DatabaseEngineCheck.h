#pragma once

#include <QString>

// Tests the database engine on a scratch file in strFolder: a keyed file is
// created, written, closed and read back, and must not be readable as a plain
// SQLite file (the cipher really encrypts). The scratch file lies in a new
// folder of its own, removed with it.
// True when everything worked.
bool TestDatabaseEngine(const QString& strFolder);
