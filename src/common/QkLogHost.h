#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CQkLogTask;
class Database;

// What the operation log needs of the application, which owns the log switch,
// the log database and the current task, and knows the open year data file,
// the operator and the modules. The application installs itself with
// CQkLogTask::SetLogHost; every logging call reads the state through it, so
// nothing has to be kept in step at login.
class CQkLogHost
{
public:
    virtual ~CQkLogHost() = default;

    // The log switch as the parameters file holds it.
    virtual bool IsLogOn() const = 0;
    virtual void SetLogOn(bool bOn) = 0;
    // What the operator was told when the log file could not be used in this
    // login although the switch is on; "" while the log is in use.
    virtual QString LogUnusableText() const = 0;
    virtual void SetLogUnusableText(const QString& strText) = 0;
    virtual Database* GetLogDatabase() = 0; // open while a task runs
    virtual CQkLogTask* GetLogTask() = 0;   // the current task

    // The open year data file: its folder, its year and the data-file
    // extension without the dot ("gzd").
    virtual QString GetLogDataFolder() const = 0;
    virtual int GetLogDataYear() const = 0;
    virtual QString GetLogDataExt() const = 0;

    // The operator logged in: OPR.NA and OPR.OPNO.
    virtual QString GetLogOperatorName() const = 0;
    virtual QString GetLogOperatorNo() const = 0;

    // Appends the operation numbers (below 100) and names of module nModule in
    // parallel; nModule 0 means the application's shared list. False when no
    // module has that number.
    virtual bool GetModuleLogOperations(int nModule, QList<int>* pCodes, QStringList* pNames) = 0;
    // Appends the number and tab label of every registered module, in
    // registration order.
    virtual void GetLogModules(QList<int>* pNumbers, QStringList* pLabels) = 0;
};
