#pragma once

#include <QString>

class Database;

// Copies the rows of every table of the data file strSrcPath into the table of
// the same name in strDstPath, whose tables must exist already (a new file the
// application created its tables in). The copy is one transaction on the
// target and each table's row count is checked after it: the target gets all
// rows or none. Returns "" on success, else the message to show.
QString CopyAllTables(const QString& strSrcPath, const QString& strDstPath);

// The same between two open files.
QString CopyAllTables(Database* pSrc, Database* pDst);
