#pragma once

#include <QString>

#include <functional>

class Database;

// Runs an operator's SQL text on the year data file as exactly one statement
// inside a transaction, and commits only when bCommit() answers true. Running
// the operator's text is the purpose; it is never split or rewritten. False
// (with the file unchanged) when the database refuses the statement; the
// refusal's text goes to *pError, for the dialog to show. Every statement
// run is written to the operation log with its text and whether it was
// committed; the values of one that names a password column show as
// "***". A statement whose effect a rollback cannot undo (PRAGMA, ATTACH,
// DETACH, VACUUM, transaction control) is refused before it runs, with
// NotUndoableMessage() as the error. bStop is asked now and then while the
// statement runs: true stops it, the file unchanged, with StoppedMessage().
bool RunMaintenanceSql(Database* pDb, const QString& strSql, const std::function<bool()>& bCommit,
                       QString* pError = nullptr, const std::function<bool()>& bStop = {});

QString NotUndoableMessage();
QString StoppedMessage();
