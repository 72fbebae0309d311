#include "platform/EngineError.h"

#include <sqlite3.h>

QString EngineErrorMessage(sqlite3* db, int rc)
{
    if (IsBusyCode(rc))
        return BusyFileMessage();
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

bool IsBusyCode(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString BusyFileMessage()
{
    return QStringLiteral("数据文件正忙，请稍后再试。");
}
