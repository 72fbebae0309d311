/*
 * Builds a temporary database in steps, each tried only if the one before succeeded, and reports
 * any failure with a single message.
 */
#include "common/TempDatabase.h"

#include "common/DbAccess.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"

#include <QDir>

std::unique_ptr<CTempDatabase> CTempDatabase::Create(const QString& strFileName,
                                                     const BakCreateTables& createTables)
{
    auto pTemp = std::make_unique<CTempDatabase>();
    pTemp->strPath = QDir(pTemp->dir.path()).filePath(strFileName);
    bool bCreated = pTemp->dir.isValid() && CreateDatabase(&pTemp->db, pTemp->strPath);
    try {
        if (bCreated && createTables)
            createTables(&pTemp->db);
    } catch (const DatabaseError&) {
        bCreated = false;
    }
    // Returning null here destroys pTemp, which closes the database and then removes its folder.
    if (!bCreated) {
        ShowMessage(QStringLiteral("建立临时数据库“%1”失败！").arg(pTemp->strPath), Msg::IconError);
        return nullptr;
    }
    return pTemp;
}
