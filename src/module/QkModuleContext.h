#pragma once

#include "common/QkMDBBak.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDlgPlacementStore;
class CQkPageSet;
class CQkYearFile;
class CQkLogHost;
class Database;

// What a module may use of the application, handed to its widget side at
// Attach: the year data file logged into with its operator, the parameters
// file, the dialog placements, the rights check, the messages to all modules
// and the operation log. A module reaches nothing else of the application.
class CQkModuleContext
{
public:
    virtual ~CQkModuleContext() = default;

    // The year data file logged into and its operator; reopened at each login.
    virtual const CQkYearFile& YearFile() const = 0;
    virtual Database& ParamFile() = 0;
    virtual CDlgPlacementStore& Placements() = 0;
    // The extension of year data files, without the dot.
    virtual QString DataExt() const = 0;
    // The settings key of the year data files (the modules' tab labels).
    virtual QString DataFileSettingsKey() const = 0;

    // Rights of the operator logged in.
    virtual bool HasRight(const QString& strCode) const = 0;
    virtual bool HasModuleRight(int nModule, const QString& strCode) const = 0;

    // Messages to every module (OnBroadcast).
    virtual void BroadcastToModules(int nEvent, const QString& strText) = 0;
    // The operation log, and the export right and its log entry.
    virtual CQkLogHost& LogHost() = 0;
    virtual bool CanExportDocuments() const = 0;
    virtual void LogExport(const QString& strNote) = 0;

    // What archives and new files of the program need.
    virtual QkBakIdentity BakIdentity() = 0;
    virtual void CreateSystemTables(Database* pDb) = 0;
    virtual QString ProgramSettingsKey() const = 0;
    virtual void GetSpecialPrintItems(int nMode, int nItem, QList<int>* pIds, QStringList* pNames,
                                      Database* pDb) = 0;
    // The modules' own page defaults for (nFlag, key), given in the stored (portrait) form.
    virtual void GetDefaultPageSet(int nFlag, const QString& strFieldMode, CQkPageSet* pPageSet) = 0;

protected:
    CQkModuleContext() = default;
    CQkModuleContext(const CQkModuleContext&) = default;
    CQkModuleContext& operator=(const CQkModuleContext&) = default;
};
