#include "common/QkLogTask.h"

#include "common/DbAccess.h"
#include "common/QkDate.h"
#include "common/QkLogHost.h"
#include "common/QkString.h"
#include "common/QkSysInfo.h"
#include "common/SysCsTabRow.h"
#include "platform/Database.h"
#include "platform/EngineError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
CQkLogHost* s_pHost = nullptr;

constexpr int kOpBeginWork = 0;
constexpr int kOpEndWork = 1;
constexpr int kNoteBytes = 230;

// A login whose entries the log could not take, as another program held the
// file past the wait: they are written, with the login's time, before the
// next entry or the end of the run, instead of nothing being logged till the
// next login.
struct PutOffLogin
{
    QString strPath; // the log of the year file logged into
    QString strPrevLabel;
    QString strLabel;
    QString sTime;
};
QList<PutOffLogin> s_putOff;

enum class Begun
{
    Done,
    Busy,
    Failed
};

QString currentLabel()
{
    return CQkLogTask::GetOperatorLabel(s_pHost->GetLogOperatorName(), s_pHost->GetLogOperatorNo());
}

bool sameFile(const QString& a, const QString& b)
{
    return QDir::cleanPath(ResolvePathCase(a)) == QDir::cleanPath(ResolvePathCase(b));
}

QString endOfWork(const QString& label)
{
    return QStringLiteral("操作员：") + label + QStringLiteral(" 结束工作");
}

// A backup holds no log, and the data check reads the year file only: a new
// log begins where the damaged one is put aside.
const QString kDamagedLogAdvice =
    QStringLiteral("日志文件已损坏！可将它改名保存，下次注册时将建立新的日志文件。");

// Why a log could not be written or read.
QString failureReason(const DatabaseError& e)
{
    return IsDamageCode(e.code()) ? kDamagedLogAdvice : e.message();
}

// The log cannot be used in this login: the operator is told, and the
// commands that need the log repeat it. The switch keeps its stored state.
void giveUpLog(const QString& text)
{
    ShowMessage(text, Msg::IconError);
    s_pHost->SetLogUnusableText(text);
}

void reportWriteFailure(const QString& path, const DatabaseError& e, bool bLogOff)
{
    QString text = QStringLiteral("写入日志文件 “") + path + QStringLiteral("” 失败");
    text += bLogOff ? QStringLiteral("，本次注册期间不记录操作日志！") : QStringLiteral("！");
    text += QLatin1Char('\n') + failureReason(e);
    if (bLogOff)
        giveUpLog(text);
    else
        ShowMessage(text, Msg::IconError);
}

// Each code's name is looked up once: a module builds its whole list for it.
void nameOperations(CQkLogEntryArray* pEntries)
{
    QHash<int, QString> names;
    for (CQkLogEntry& entry : *pEntries) {
        auto it = names.constFind(entry.nTaskID);
        if (it == names.constEnd())
            it = names.insert(entry.nTaskID, CQkLogTask::GetOperationName(entry.nTaskID));
        entry.sOpName = *it;
    }
}

void tellLogBusy(const QString& path)
{
    ShowMessage(QStringLiteral("写入日志文件 “") + path + QStringLiteral("” 失败！\n") + BusyFileMessage(),
                Msg::IconError);
}

// The run as the log records it: a new one at the first login, or when the
// switch is turned on again.
void startRun(CQkLogTask* pTask)
{
    pTask->sComputer = GetComputerNameText();
    pTask->sUser = GetUserNameText();
    pTask->nThreadID = int(QCoreApplication::applicationPid());
    pTask->sT1 = CQkLogTask::GetTimeStamp();
    pTask->sT2 = pTask->sT1;
}

// Records the end of strLabel's work and the run's end time at sTime, and
// closes the log.
void endTask(const QString& strLabel, const QString& sTime)
{
    Database* pDb = s_pHost->GetLogDatabase();
    if (!pDb->isOpen())
        return;
    CQkLogTask* pTask = s_pHost->GetLogTask();
    try {
        const QString& now = sTime;
        Transaction trans(*pDb);
        // Another program may have cleared the run's task meanwhile: an entry
        // under a number no task holds shows nowhere, and the next run to take
        // that number would show it as its own.
        if (s_pHost->IsLogOn())
            CQkLogTask::RegisterTask(pTask, pDb);
        const QVariantList run{pTask->nThreadID, pTask->sT1};
        if (QueryScalarInt(pDb, QStringLiteral("Select Count(*) From QkTask Where nThreadID=? And sT1=?"),
                           run) > 0)
            pDb->execute(QStringLiteral("Update QkTask Set sT2=? Where nThreadID=? And sT1=?"),
                         {now, pTask->nThreadID, pTask->sT1});
        const QString label = strLabel.isEmpty() ? currentLabel() : strLabel;
        CQkLogTask::InsertEntry(pTask->nTask, label, now, kOpEndWork, endOfWork(label), pDb);
        trans.commit();
    } catch (const DatabaseError& e) {
        reportWriteFailure(pDb->path(), e, false);
    }
    pDb->close();
}

// Opens the log file at path, creating it with its tables when missing. A
// file that exists but does not open is kept and reported; false then, and
// when the switch is off or the file cannot be created, and when another
// program holds the file past the wait (*pBusy true then).
bool openLogFileAt(const QString& path, bool* pBusy)
{
    if (!s_pHost || !s_pHost->IsLogOn())
        return false;
    Database* pDb = s_pHost->GetLogDatabase();
    s_pHost->SetLogUnusableText(QString());
    if (!QFileInfo::exists(ResolvePathCase(path))) {
        if (!CreateDatabase(pDb, path)) {
            giveUpLog(QStringLiteral("无法创建日志文件 “") + path +
                      QStringLiteral("”，本次注册期间不记录操作日志！"));
            return false;
        }
        CQkLogTask::CreateLogTables(pDb);
        // Opened again as every log is, so that the connection holds the
        // file's use: another program's compaction must not replace it.
        pDb->close();
    }
    // An existing log is the audit trail: never replace it, whatever is wrong.
    const OpenResult result = OpenDatabaseChecked(pDb, path);
    if (result == OpenResult::Busy) {
        tellLogBusy(path);
        if (pBusy)
            *pBusy = true;
        return false;
    }
    if (result != OpenResult::Opened) {
        QString text =
            QStringLiteral("日志文件 “") + path + QStringLiteral("” 无法打开，本次注册期间不记录操作日志！");
        if (result == OpenResult::Damaged)
            text += QLatin1Char('\n') + kDamagedLogAdvice;
        giveUpLog(text);
        return false;
    }
    // A file left without any table by an interrupted creation holds nothing.
    if (pDb->tableNames().isEmpty())
        CQkLogTask::CreateLogTables(pDb);
    return true;
}

// Writes one login's entries: the end of the previous operator's work in the
// same file, the run's task and the new operator's beginning, all or none.
Begun beginLogin(const PutOffLogin& login)
{
    Database* pDb = s_pHost->GetLogDatabase();
    CQkLogTask* pTask = s_pHost->GetLogTask();
    const QString& path = login.strPath;
    const bool bSameFile = pDb->isOpen() && sameFile(pDb->path(), path);
    if (bSameFile && login.strPrevLabel == login.strLabel)
        return Begun::Done;
    if (!bSameFile) {
        endTask(login.strPrevLabel, login.sTime);
        bool bBusy = false;
        if (!openLogFileAt(path, &bBusy))
            return bBusy ? Begun::Busy : Begun::Failed;
    }
    try {
        Transaction trans(*pDb);
        CQkLogTask::RegisterTask(pTask, pDb); // found again, or anew if cleared
        if (bSameFile)
            CQkLogTask::InsertEntry(pTask->nTask, login.strPrevLabel, login.sTime, kOpEndWork,
                                    endOfWork(login.strPrevLabel), pDb);
        CQkLogTask::InsertEntry(pTask->nTask, login.strLabel, login.sTime, kOpBeginWork,
                                QStringLiteral("操作员：") + login.strLabel + QStringLiteral(" 开始工作"),
                                pDb);
        CQkLogTask::AddOperatorLabel(login.strLabel, pDb);
        trans.commit();
        return Begun::Done;
    } catch (const DatabaseError& e) {
        // Tried again from the same place: a log this login opened is
        // opened again.
        if (!bSameFile)
            pDb->close();
        if (IsBusyCode(e.code())) {
            tellLogBusy(path);
            return Begun::Busy;
        }
        pDb->close();
        reportWriteFailure(path, e, true);
        return Begun::Failed;
    }
}
// A login into another year file does not wait for the log of the year left:
// what that log could not take yet is given up, and the clerk told.
void giveUpOtherLogs(const QString& path)
{
    QStringList lost;
    s_putOff.removeIf([&](const PutOffLogin& login) {
        if (sameFile(login.strPath, path))
            return false;
        if (!lost.contains(login.strPath))
            lost.append(login.strPath);
        return true;
    });
    Database* pDb = s_pHost->GetLogDatabase();
    if (!lost.isEmpty() && pDb->isOpen() && !sameFile(pDb->path(), path))
        pDb->close();
    for (const QString& old : std::as_const(lost))
        ShowMessage(QStringLiteral("日志文件 “") + old +
                        QStringLiteral("” 仍然正忙，本次注册在其中的记录未能写入！"),
                    Msg::IconError);
}
} // namespace

CQkLogTask::CQkLogTask(int nOp, const QString& strNote)
{
    WriteEntry(nOp, strNote);
}

CQkLogTask::CQkLogTask(int nModule, int nOp, const QString& strNote)
{
    WriteEntry(nModule * 100 + nOp, strNote);
}

CQkLogTask::~CQkLogTask() = default;

void CQkLogTask::SetLogHost(CQkLogHost* pHost)
{
    s_pHost = pHost;
}

CQkLogHost* CQkLogTask::GetLogHost()
{
    return s_pHost;
}

QString CQkLogTask::GetLogFilePath()
{
    if (!s_pHost)
        return {};
    const QString name =
        QStringLiteral("%1_%2.slg").arg(s_pHost->GetLogDataYear()).arg(s_pHost->GetLogDataExt());
    return QDir(s_pHost->GetLogDataFolder()).filePath(name);
}

QString CQkLogTask::GetOperatorLabel(const QString& strName, const QString& strNo)
{
    return strName + QLatin1Char('(') + strNo + QLatin1Char(')');
}

QString CQkLogTask::GetTimeStamp()
{
    return GetNowText(QStringLiteral("%Y%m%d%H%M%S"));
}

QString CQkLogTask::GetOperationName(int nOp)
{
    if (!s_pHost)
        return {};
    QList<int> codes;
    QStringList names;
    if (!s_pHost->GetModuleLogOperations(nOp / 100, &codes, &names))
        return {};
    const qsizetype i = codes.indexOf(nOp % 100);
    return i >= 0 ? names.value(i) : QString();
}

bool CQkLogTask::CheckLogInUse(CQkLogHost* pHost)
{
    if (!pHost || !pHost->IsLogOn()) {
        ShowMessage(QStringLiteral("日志开关未打开！"), Msg::IconError);
        return false;
    }
    if (pHost == s_pHost ? BeginPendingTask() : pHost->GetLogDatabase()->isOpen())
        return true;
    if (pHost == s_pHost && !s_putOff.isEmpty())
        return false; // busy, and told so: the log goes on once the file is free
    const QString text = pHost->LogUnusableText();
    ShowMessage(text.isEmpty() ? QStringLiteral("日志文件未打开，本次注册期间不记录操作日志！") : text,
                Msg::IconError);
    return false;
}

bool CQkLogTask::ReadLogSwitch(Database* pParamDb)
{
    return CSysCsTabRow(pParamDb).GetValue(CS_GENERAL, 0) != QLatin1String("0");
}

void CQkLogTask::ChangeLogSwitch(bool bOn, Database* pParamDb)
{
    CSysCsTabRow row(pParamDb);
    if (bOn) {
        row.Delete(CS_GENERAL, 0);
    } else {
        row.Set(CS_GENERAL, 0, QStringLiteral("日志开关"), QStringLiteral("0"));
        row.Replace(row);
    }
    if (s_pHost)
        s_pHost->SetLogOn(bOn);
    if (bOn)
        BeginTask(QString());
    else
        EndTask(QString());
}

void CQkLogTask::CreateLogTables(Database* pDb)
{
    Transaction trans(*pDb);
    pDb->execute(QStringLiteral("Create Table QkTask(nTask Long,nThreadID Long,\t\tsT1 Char(14),sT2 Char(14),"
                                "sComputer Char(240),sUser Char(240))"));
    pDb->execute(QStringLiteral(
        "Create Table QkLog(nTask Long,\t\tsOp Char(20),sT Char(14),nTaskID Long,sNote Char(240))"));
    pDb->execute(QStringLiteral("Create Table QkLogOp(sOp Char(20))"));
    trans.commit();
}

void CQkLogTask::BeginTask(const QString& strPrevLabel)
{
    if (!s_pHost || !s_pHost->IsLogOn())
        return;
    const QString path = GetLogFilePath();
    const QString sTime = GetTimeStamp(); // before any wait or box
    if (!s_pHost->GetLogDatabase()->isOpen() && s_putOff.isEmpty())
        startRun(s_pHost->GetLogTask());
    else if (!s_putOff.isEmpty() && !sameFile(s_putOff.last().strPath, path) && !BeginPendingTask())
        giveUpOtherLogs(path);
    s_putOff.append({path, strPrevLabel, currentLabel(), sTime});
    BeginPendingTask();
}

bool CQkLogTask::BeginPendingTask()
{
    while (!s_putOff.isEmpty()) {
        const Begun begun = beginLogin(s_putOff.first());
        if (begun == Begun::Busy)
            return false;
        if (begun == Begun::Failed) {
            s_putOff.clear();
            return false;
        }
        s_putOff.removeFirst();
    }
    return s_pHost->GetLogDatabase()->isOpen();
}

void CQkLogTask::EndTask(const QString& strLabel)
{
    if (!s_pHost)
        return;
    const bool bStillBusy = s_pHost->IsLogOn() && !BeginPendingTask() && !s_putOff.isEmpty();
    s_putOff.clear();
    if (bStillBusy)
        s_pHost->GetLogDatabase()->close(); // told once is enough
    else
        endTask(strLabel, GetTimeStamp());
}

bool CQkLogTask::RegisterTask(CQkLogTask* pTask, Database* pLogDb)
{
    const QVariantList run{pTask->nThreadID, pTask->sT1};
    const int n = QueryScalarInt(
        pLogDb, QStringLiteral("SELECT Max(nTask) FROM QkTask Where nThreadID=? And sT1=?"), run);
    if (n != 0) {
        pTask->nTask = n;
        return true;
    }
    // The number is taken and the row written by one statement under the
    // file's write lock, so instances sharing the file cannot take the same.
    Transaction trans(*pLogDb);
    pLogDb->execute(QStringLiteral("Insert into QkTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) "
                                   "Select Coalesce(Max(nTask),0)+1,?,?,?,?,? From QkTask"),
                    {pTask->nThreadID, pTask->sT1, pTask->sT2, pTask->sComputer, pTask->sUser});
    const int nNew = QueryScalarInt(
        pLogDb, QStringLiteral("SELECT Max(nTask) FROM QkTask Where nThreadID=? And sT1=?"), run);
    if (QueryScalarInt(pLogDb, QStringLiteral("Select Count(*) From QkTask Where nTask=?"), {nNew}) != 1)
        throw DatabaseError(-1, QStringLiteral("QkTask: task number %1 taken twice").arg(nNew));
    trans.commit();
    pTask->nTask = nNew;
    return false;
}

void CQkLogTask::WriteEntry(int nOp, const QString& strNote)
{
    if (!s_pHost || !s_pHost->IsLogOn() || !BeginPendingTask())
        return;
    Database* pDb = s_pHost->GetLogDatabase();
    CQkLogTask* pTask = s_pHost->GetLogTask();
    try {
        Transaction trans(*pDb);
        RegisterTask(pTask, pDb); // found again, or anew if cleared
        InsertEntry(pTask->nTask, currentLabel(), GetTimeStamp(), nOp, strNote, pDb);
        trans.commit();
    } catch (const DatabaseError& e) {
        reportWriteFailure(pDb->path(), e, false);
    }
}

void CQkLogTask::InsertEntry(int nTask, const QString& sOp, const QString& sT, int nTaskID,
                             const QString& sNote, Database* pLogDb)
{
    if (!s_pHost || !s_pHost->IsLogOn() || !pLogDb || !pLogDb->isOpen())
        return;
    QString note = sNote.isEmpty() ? GetOperationName(nTaskID) : sNote;
    if (GbkLength(note) > kNoteBytes)
        note = LeftGbkBytes(note, kNoteBytes) + QStringLiteral("...");
    pLogDb->execute(QStringLiteral("Insert Into QkLog(nTask,sOp,sT,nTaskID,sNote) Values(?,?,?,?,?)"),
                    {nTask, sOp, sT, nTaskID, note});
}

void CQkLogTask::AddOperatorLabel(const QString& sOp, Database* pLogDb)
{
    Transaction trans(*pLogDb);
    pLogDb->execute(QStringLiteral("Insert Into QkLogOp(sOp) Values(?)"), {sOp});
    if (QueryScalarInt(pLogDb, QStringLiteral("Select Count(*) From QkLogOp Where sOp=?"), {sOp}) < 2)
        trans.commit();
}

DatabaseError CQkLogTask::ReadFailure(const DatabaseError& e, const Database* pLogDb)
{
    if (!IsDamageCode(e.code()))
        return e;
    return DatabaseError::WithText(e.code(),
                                   QStringLiteral("读取日志文件 “") + pLogDb->path() +
                                       QStringLiteral("” 失败！\n") + failureReason(e),
                                   e.detail());
}

bool CQkLogTask::ReadTask(int nTask, CQkLogTask* pOut, Database* pLogDb)
{
    Statement stmt = pLogDb->prepare(QStringLiteral("SELECT RTrim(sT1),RTrim(sT2),RTrim(sComputer),\t\t"
                                                    "RTrim(sUser),nThreadID From QkTask Where nTask=?"));
    stmt.bind(1, nTask);
    if (!stmt.step())
        return false;
    pOut->nTask = nTask;
    pOut->sT1 = stmt.textValue(0);
    pOut->sT2 = stmt.textValue(1);
    pOut->sComputer = stmt.textValue(2);
    pOut->sUser = stmt.textValue(3);
    pOut->nThreadID = int(stmt.longValue(4));
    return true;
}

int CQkLogTask::ReadTasks(const QString& strWhere, const QVariantList& params, CQkLogTaskArray* pOut,
                          Database* pLogDb)
{
    QString sql =
        QStringLiteral("SELECT RTrim(sT1),RTrim(sT2),RTrim(sComputer),\t\tRTrim(sUser),nThreadID,nTask "
                       "From QkTask");
    if (!strWhere.isEmpty())
        sql += QStringLiteral(" Where ") + strWhere;
    sql += QStringLiteral(" Order By nTask");
    Statement stmt = pLogDb->prepare(sql);
    stmt.bindValues(params);
    pOut->clear();
    while (stmt.step()) {
        CQkLogTask task;
        task.sT1 = stmt.textValue(0);
        task.sT2 = stmt.textValue(1);
        task.sComputer = stmt.textValue(2);
        task.sUser = stmt.textValue(3);
        task.nThreadID = int(stmt.longValue(4));
        task.nTask = int(stmt.longValue(5));
        pOut->append(task);
    }
    return int(pOut->size());
}

namespace {
int readTexts(Database* pDb, const QString& sql, QStringList* pOut)
{
    Statement stmt = pDb->prepare(sql);
    pOut->clear();
    while (stmt.step())
        pOut->append(stmt.textValue(0));
    return int(pOut->size());
}
} // namespace

int CQkLogTask::ReadOperatorLabels(QStringList* pOut, Database* pLogDb)
{
    return readTexts(pLogDb, QStringLiteral("SELECT RTrim(sOp) From QkLogOp"), pOut);
}

int CQkLogTask::ReadComputers(QStringList* pOut, Database* pLogDb)
{
    return readTexts(pLogDb, QStringLiteral("SELECT distinct RTrim(sComputer) From QkTask"), pOut);
}

int CQkLogTask::FindTaskNumbers(const QString& strWhere, const QVariantList& params, QString* pList,
                                Database* pLogDb)
{
    if (strWhere.isEmpty()) {
        *pList = QStringLiteral("all");
        return -1;
    }
    Statement stmt = pLogDb->prepare(QStringLiteral("SELECT nTask From QkLog Where ") + strWhere);
    stmt.bindValues(params);
    pList->clear();
    int nRows = 0;
    while (stmt.step()) {
        *pList += QStringLiteral(" %1 ").arg(stmt.longValue(0));
        ++nRows;
    }
    return nRows;
}

int CQkLogTask::ReadEntries(int nTask, CQkLogEntryArray* pOut, Database* pLogDb)
{
    pOut->clear();
    {
        Statement stmt =
            pLogDb->prepare(QStringLiteral("SELECT RTrim(sOp),RTrim(sT),RTrim(sNote),nTaskID From QkLog "
                                           "\t\tWhere nTask = ? Order By sT,-1*nTaskID"));
        stmt.bind(1, nTask);
        while (stmt.step()) {
            CQkLogEntry entry;
            entry.nTask = nTask;
            entry.sOp = stmt.textValue(0);
            entry.sT = stmt.textValue(1);
            entry.sNote = stmt.textValue(2);
            entry.nTaskID = int(stmt.longValue(3));
            pOut->append(entry);
        }
    }
    // Named once the statement has let the file go: other programs write
    // their entries meanwhile, and a task holds tens of thousands.
    nameOperations(pOut);
    return int(pOut->size());
}

void CQkLogTask::DeleteTask(int nTask, Database* pLogDb)
{
    Transaction trans(*pLogDb);
    pLogDb->execute(QStringLiteral("Delete From QkTask Where nTask=?"), {nTask});
    pLogDb->execute(QStringLiteral("Delete From QkLog Where nTask=?"), {nTask});
    trans.commit();
}
