#pragma once

#include <QString>

enum class EngineCheck
{
    Works,
    NoScratchFolder, // nothing can be made in the folder given: the engine is not to blame
    Fails,
};

// Tests the database engine on a scratch file in a private folder of a unique
// name made in strFolder: a keyed file is created, written, closed and read
// back, and must not be readable as a plain SQLite file (the cipher really
// encrypts). The folder is removed.
EngineCheck TestDatabaseEngine(const QString& strFolder);
