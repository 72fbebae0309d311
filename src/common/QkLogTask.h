#pragma once

#include "common/QkLogEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CQkLogHost;
class CQkLogTask;
class Database;
class DatabaseError;

using CQkLogTaskArray = QList<CQkLogTask>;

// One run of the program recorded in a year's log file (a row of QkTask), and
// the operation log itself. Each log file sits beside its year data file as
// "<year>_<ext>.slg" and holds three tables:
//
//   QkTask   nTask Long, nThreadID Long, sT1 Char(14), sT2 Char(14),
//            sComputer Char(240), sUser Char(240)        one row per run
//   QkLog    nTask Long, sOp Char(20), sT Char(14), nTaskID Long,
//            sNote Char(240)                             one row per entry
//   QkLogOp  sOp Char(20)                                each operator label once
//
// Times are local "yyyymmddhhmmss". An operator label is "name(number)". An
// entry's nTaskID holds its operation code: module number * 100 + operation,
// module 0 being the application's shared operations.
//
// The usual way to log an action is a temporary: CQkLogTask(13, strTitle).
// Operations without a database argument use the installed host's switch, log
// database and current task; without a host, logging is off.
class CQkLogTask
{
public:
    CQkLogTask() = default;
    // Write an entry with code nOp, or nModule * 100 + nOp.
    CQkLogTask(int nOp, const QString& strNote);
    CQkLogTask(int nModule, int nOp, const QString& strNote);
    CQkLogTask(const CQkLogTask&) = default;
    CQkLogTask& operator=(const CQkLogTask&) = default;
    virtual ~CQkLogTask();

    static void SetLogHost(CQkLogHost* pHost);
    static CQkLogHost* GetLogHost();

    static QString GetLogFilePath();
    static QString GetOperatorLabel(const QString& strName, const QString& strNo);
    static QString GetTimeStamp();
    // Name of an operation code from its module's list; "" when none names it.
    static QString GetOperationName(int nOp);

    // Whether the log file is open for pHost's login; otherwise the operator
    // is told why not: the switch is off, or what the login said of a log it
    // could not use.
    static bool CheckLogInUse(CQkLogHost* pHost);

    // The log switch in the parameters file: off only when row 0/0 holds "0".
    static bool ReadLogSwitch(Database* pParamDb);
    // Turns the switch on or off: the row of the parameters file, then the
    // application's switch and the task (begun, or ended with its end time).
    // A row the file refuses throws DatabaseError with nothing changed.
    static void ChangeLogSwitch(bool bOn, Database* pParamDb);

    static void CreateLogTables(Database* pDb);

    // Starts or carries on the task after a login; strPrevLabel is the label
    // of the operator logged in before ("" at the first login). When the log
    // file cannot be used the operator is told and nothing is logged until a
    // later login opens it. A file busy in another program is told too, and
    // the login's entries, with its time, are written before the next entry.
    static void BeginTask(const QString& strPrevLabel);
    // Writes the entries of logins a busy log put off; whether the log file
    // is open with none left.
    static bool BeginPendingTask();
    // Records the end of work of strLabel ("" the current operator) and closes
    // the log file; logins put off are recorded first when the file lets them.
    static void EndTask(const QString& strLabel);

    // Records pTask's run in the file under a new number, or finds the number
    // it got there earlier in this run (true then). Throws DatabaseError.
    static bool RegisterTask(CQkLogTask* pTask, Database* pLogDb);
    // Writes an entry of the current task and operator; a failure is reported.
    static void WriteEntry(int nOp, const QString& strNote);
    // Writes one row of QkLog while the switch is on and pLogDb open. An empty
    // note takes the operation's name; a note over 230 GBK bytes is cut and
    // ends in "...". Throws DatabaseError.
    static void InsertEntry(int nTask, const QString& sOp, const QString& sT, int nTaskID,
                            const QString& sNote, Database* pLogDb);
    static void AddOperatorLabel(const QString& sOp, Database* pLogDb);

    // The error of a query on pLogDb as the operator should read it: a damaged
    // log is named with the log's own remedy, not the year file's.
    static DatabaseError ReadFailure(const DatabaseError& e, const Database* pLogDb);

    // Queries of the log viewer. strWhere is a condition without "Where" whose
    // values are '?' placeholders bound from params. They throw DatabaseError.
    static bool ReadTask(int nTask, CQkLogTask* pOut, Database* pLogDb);
    static int ReadTasks(const QString& strWhere, const QVariantList& params, CQkLogTaskArray* pOut,
                         Database* pLogDb);
    static int ReadOperatorLabels(QStringList* pOut, Database* pLogDb);
    static int ReadComputers(QStringList* pOut, Database* pLogDb);
    // *pList = " n " per matching entry; "all" and -1 for an empty condition.
    static int FindTaskNumbers(const QString& strWhere, const QVariantList& params, QString* pList,
                               Database* pLogDb);
    // Entries in time order, those of one second by descending code.
    static int ReadEntries(int nTask, CQkLogEntryArray* pOut, Database* pLogDb);
    static void DeleteTask(int nTask, Database* pLogDb);

    int nTask = 0;
    int nThreadID = 0; // process id of the run
    QString sT1;       // start of the run
    QString sT2;       // end of the run; sT1 until it ends
    QString sComputer;
    QString sUser;
};
