#pragma once

#include <QList>
#include <QString>

class Database;
class HarnessApp;

// One write path of the program as the harness drives it, in a folder of
// its own: setUp makes the files (the "old" state), run does the write (to
// the "new" state) in the child process that gets killed, and check tells
// what is wrong with the folder afterwards ("" when the files open with their
// password and hold all of their old data or all of their new data). After
// an uninterrupted run, check(..., true) also demands the new state and no
// leftovers. A path that logs in has the child open the folder's 2024 year
// file as operator 101 with the operation log on before its run starts; the
// run finds the file open in the application's login environment.
struct WritePath
{
    const char* name;
    void (*setUp)(HarnessApp& app, const QString& strFolder);
    bool (*run)(HarnessApp& app, const QString& strFolder);
    QString (*check)(HarnessApp& app, const QString& strFolder, bool bCompleted);
    bool bLogsIn = false;
};

const QList<WritePath>& WritePaths();
const WritePath* FindWritePath(const QString& strName);

// The paths of the payroll and of the report module.
QList<WritePath> PayrollWritePaths();
QList<WritePath> ReportWritePaths();

// What the paths share.
namespace Harness {
QString YearFile(const QString& strFolder, int nYear);
// Opens strictly with the standard password.
bool OpenStrict(Database& db, const QString& strPath);
// A year file with the harness module's rows, V = nV.
void MakeYear(HarnessApp& app, const QString& strPath, int nYear, int nV);
// "" when the year file opens with its password and its Bulk rows are
// whole, and the operation log beside it opens and reads.
QString YearAndLogOpen(const QString& strFolder);
QString FirstError(std::initializer_list<QString> errors);
// 0 or 1 when every Bulk row of the year file has that V, else -1 (*pWhy
// says why).
int BulkState(const QString& strPath, QString* pWhy);
} // namespace Harness
