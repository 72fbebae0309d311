#pragma once

#include "common/QkMDBBak.h"
#include "platform/Database.h"

#include <QTemporaryDir>

#include <memory>

// A database file of its own in a private temporary folder, for packing and
// unpacking archives: the file and the folder go with it.
class CTempDatabase
{
public:
    // Creates strFileName in a new private folder with createTables' tables;
    // shows "建立临时数据库“…”失败！" and gives null when either fails.
    static std::unique_ptr<CTempDatabase> Create(const QString& strFileName,
                                                 const BakCreateTables& createTables);

    QTemporaryDir dir;
    Database db; // closed before the folder goes
    QString strPath;
};
