#pragma once

#include <QString>

struct sqlite3;

// The text of the engine's last error on db (null: out of memory), for the
// result code rc. A file busy with another program's work (SQLITE_BUSY,
// SQLITE_LOCKED, after the connection has waited its time) gets the
// program's own words instead of the engine's, as the clerk reads them.
QString EngineErrorMessage(sqlite3* db, int rc);

// Whether rc says the file is busy with another connection's work.
bool IsBusyCode(int rc);

// "数据文件正忙，请稍后再试。"
QString BusyFileMessage();
