#include "platform/Database.h"

#include "platform/CipherKey.h"
#include "platform/EngineError.h"
#include "platform/FileReplace.h"
#include "platform/FileUse.h"
#include "platform/JetDialect.h"
#include "platform/PageCipher.h"
#include "platform/QueryFunctions.h"
#include "platform/SqlName.h"
#include "platform/Statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

namespace {
constexpr int kBusyTimeoutMs = 3000;
// A writer's page cache, in KiB: a month of a large office as the open
// reads it (10,000 employees of 96 items: 52,000 pages, 66 MB), kept
// decrypted for the save that rewrites it. One smaller than the month keeps
// nothing the save needs, as both go through it in the same order. The
// engine takes the memory only as pages are read.
constexpr int kWriterCacheKiB = 128 * 1024;
// A connection and its statements are used by one thread at a time (a
// reader is handed to its thread before that thread starts), so the
// engine's lock on every call buys nothing (a thirteenth of the
// instructions of a clerk's road).
constexpr int kOneThreadAtATime = SQLITE_OPEN_NOMUTEX;

// The cipher must really be linked: a plain SQLite would take the key calls
// and write files anyone can read.
void checkCipherLinked(sqlite3* db)
{
    static std::atomic<bool> checked = false;
    if (checked)
        return;
    sqlite3_stmt* stmt = nullptr;
    bool linked = false;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        linked = sqlite3_column_text(stmt, 0) != nullptr;
    sqlite3_finalize(stmt);
    if (!linked)
        throw DatabaseError::WithText(-1, QStringLiteral("数据库加密组件不可用，请重新安装软件！"),
                                      QStringLiteral("the database cipher is not available"));
    // SQLCipher 4 writes every failed page check to stderr; a wrong password,
    // and the probe of a plain file with one, fail so as a matter of course.
    sqlite3_exec(db, "PRAGMA cipher_log_source = NONE", nullptr, nullptr, nullptr);
    checked = true;
}

// Reads the schema: the first statement that needs the key to be right.
int probe(sqlite3* db)
{
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

int authorize(void* pLimits, int nAction, const char* pArg1, const char* pArg2, const char* pDatabase,
              const char*);
int checkProgress(void* pLimits);
} // namespace

struct Database::Limits
{
    StatementLimits limits;
    QElapsedTimer clock;
    QList<std::pair<int, int>> engineLimits; // the engine's own limits, put back when the limits end
    bool bSelects = false;                   // the statement being prepared selected something
    bool bDenied = false;                    // the authorizer refused a part of it
    bool bVirtualTables = false;             // the file has virtual tables: no query runs on it
    bool bDefended = false;                  // the engine's defences were put on for the limits
};

namespace {
// The engine's own tables that are functions in the place of a table: the
// pragma_* ones run a PRAGMA, the others parse or show what no query needs.
bool isFunctionTable(const char* pTable)
{
    static const char* const kPrefixes[] = {
        "pragma_",      "json_", "dbstat",          "sqlite_dbpage", "sqlite_stmt", "sqlite_dbdata",
        "sqlite_dbptr", "fts",   "generate_series", "carray",        "completion"};
    for (const char* prefix : kPrefixes)
        if (qstrnicmp(pTable, prefix, qstrlen(prefix)) == 0)
            return true;
    return false;
}

// What a query may do: select, read a table (not a function table), call a
// function of the query functions, recurse.
bool isQueryAction(int nAction, const char* pTable, const char* pFunction)
{
    switch (nAction) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return true;
    case SQLITE_FUNCTION:
        return IsQueryFunction(pFunction);
    case SQLITE_READ:
        return !isFunctionTable(pTable);
    default:
        return false;
    }
}

// The engine's limits on a query's connection: every statement, value and
// expression small, so that nothing a query asks for allocates without
// bound. The length limit comes from StatementLimits::nMaxValueBytes.
struct EngineLimit
{
    int nId;
    int nValue;
};
constexpr int kQuerySqlBytes = 16 * 1024;
constexpr EngineLimit kQueryEngineLimits[] = {
    {SQLITE_LIMIT_SQL_LENGTH, kQuerySqlBytes},
    {SQLITE_LIMIT_EXPR_DEPTH, 100},
    {SQLITE_LIMIT_COMPOUND_SELECT, 20},
    {SQLITE_LIMIT_FUNCTION_ARG, 16},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 500},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 0},
    {SQLITE_LIMIT_ATTACHED, 0},
    {SQLITE_LIMIT_VDBE_OP, 100000},
};

// Whether the action makes an object in the temporary schema: "temp." names
// it without the TEMP keyword, and every such object is first inserted into
// the schema's table. The engine's own statements of an ALTER TABLE read and
// change what the temporary schema says of the table, which makes nothing.
bool makesTemporaryObject(int nAction, const char* pDatabase)
{
    if (!pDatabase || qstricmp(pDatabase, "temp") != 0)
        return false;
    switch (nAction) {
    case SQLITE_INSERT:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
        return true;
    default:
        return false;
    }
}

int decide(Database::Limits* p, int nAction, const char* pArg1, const char* pArg2, const char* pDatabase)
{
    const StatementLimits& limits = p->limits;
    if (limits.bQueryOnly && !isQueryAction(nAction, pArg1, pArg2))
        return SQLITE_DENY;
    if (limits.bUndoableOnly && makesTemporaryObject(nAction, pDatabase))
        return SQLITE_DENY;
    switch (nAction) {
    case SQLITE_SELECT:
        p->bSelects = true;
        return SQLITE_OK;
    // A column added with a check has the engine check the rows through
    // quick_check, which only reads.
    case SQLITE_PRAGMA:
        if (qstricmp(pArg1, "quick_check") == 0)
            return SQLITE_OK;
        [[fallthrough]];
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    // A temporary object outlives the statement on the program's own
    // connection, where a view named like a table hides it from every query.
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
        return limits.bUndoableOnly ? SQLITE_DENY : SQLITE_OK;
    // The cipher's functions write the schema past the engine's defences
    // (sqlcipher_export copies views and triggers into it unchecked).
    case SQLITE_FUNCTION:
        return limits.bUndoableOnly && qstrnicmp(pArg2, "sqlcipher_", 10) == 0 ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_READ: {
        const QString column = QString::fromUtf8(pArg1) + QLatin1Char('.') + QString::fromUtf8(pArg2);
        return limits.deniedColumns.contains(column, Qt::CaseInsensitive) ? SQLITE_DENY : SQLITE_OK;
    }
    default:
        return SQLITE_OK;
    }
}

int authorize(void* pLimits, int nAction, const char* pArg1, const char* pArg2, const char* pDatabase,
              const char*)
{
    auto* p = static_cast<Database::Limits*>(pLimits);
    const int nDecision = decide(p, nAction, pArg1, pArg2, pDatabase);
    if (nDecision == SQLITE_DENY)
        p->bDenied = true;
    return nDecision;
}

int checkProgress(void* pLimits)
{
    const auto* p = static_cast<Database::Limits*>(pLimits);
    if (p->limits.nTimeLimitMs > 0 && p->clock.hasExpired(p->limits.nTimeLimitMs))
        return 1;
    return p->limits.stop && p->limits.stop() ? 1 : 0;
}

// The engine's defences against statements and files not to be trusted, for
// a formula's query: nothing may write the schema even through a crafted
// file, the file's own views and triggers reach no function that is not
// marked harmless, and no extension loads. Off again puts the engine's
// defaults back.
void defendConnection(sqlite3* db, bool bOn)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, bOn ? 1 : 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, bOn ? 0 : 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}
} // namespace

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::openConnection(const QString& strPath, int nFlags, const QByteArray* pKeyText)
{
    const QByteArray path = QFile::encodeName(strPath);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.constData(), &db, nFlags, nullptr);
    if (rc != SQLITE_OK) {
        const DatabaseError error = EngineFailure(db, rc, QStringLiteral("open"), strPath);
        sqlite3_close(db);
        throw error;
    }
    // Another connection may be writing: wait for it rather than fail the
    // probe below as if the key were wrong.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    try {
        checkCipherLinked(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    if (pKeyText) {
        InstallPageCipher();
        rc = sqlite3_key(db, pKeyText->constData(), int(pKeyText->size()));
        if (rc == SQLITE_OK)
            rc = UseFileCipherSettings(db);
        if (rc != SQLITE_OK) {
            const DatabaseError error = EngineFailure(db, rc, QStringLiteral("key"), strPath);
            sqlite3_close(db);
            throw error;
        }
    }
    m_db = db;
    static std::atomic<qint64> s_nOpenings{0};
    m_nConnection = ++s_nOpenings;
}

void Database::configureConnection()
{
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 0);
    RegisterJetFunctions(m_db);
    if (m_mode != Mode::ReadOnly)
        keepPagesRead();
}

void Database::keepPagesRead()
{
    if (m_db)
        sqlite3_exec(m_db, ("PRAGMA cache_size=-" + std::to_string(kWriterCacheKiB)).c_str(), nullptr,
                     nullptr, nullptr);
}

// A read-only connection makes no lock file: it only looks at the file.
void Database::takeUse(const QString& strPath, Mode mode)
{
    if (!QFileInfo(strPath).isFile())
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("no such file: ") + strPath, strPath);
    switch (
        AcquireSharedFileUse(strPath, mode == Mode::ReadOnly ? LockFile::ExistingOnly : LockFile::Create)) {
    case SharedFileUse::Taken:
        break;
    case SharedFileUse::InUse:
        throw DatabaseError(SQLITE_BUSY, QStringLiteral("in use by another instance: ") + strPath);
    case SharedFileUse::LockFileUnusable:
        throw DatabaseError::WithText(kLockFileUnusable, LockFileUnusableMessage(strPath),
                                      QStringLiteral("lock file unusable: ") + FileUseLockPath(strPath));
    }
    m_strUsePath = strPath;
}

void Database::open(const QString& strPath, const QString& strPassword, Mode mode)
{
    close();
    takeUse(strPath, mode);
    try {
        openKeyed(strPath, strPassword,
                  (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      kOneThreadAtATime);
    } catch (const DatabaseError&) {
        releaseUse();
        throw;
    }
    m_mode = mode;
    configureConnection();
    if (mode == Mode::Exclusive)
        takeExclusiveLock();
}

void Database::openReader(const Database& source)
{
    if (!source.isOpen())
        throw DatabaseError(-1, QStringLiteral("database not open"));
    const QString path = source.m_strPath;
    const QString password = source.m_strKey;
    // Derived once for the run: this finds the key the source was opened with.
    const QByteArray keyText = source.m_bEncrypted ? CipherKeyText(path, password) : QByteArray();
    const bool bEncrypted = source.m_bEncrypted;
    close();
    takeUse(path, Mode::ReadOnly);
    try {
        openConnection(path, SQLITE_OPEN_READONLY | kOneThreadAtATime, bEncrypted ? &keyText : nullptr);
        if (const int rc = probe(m_db); rc != SQLITE_OK)
            closeAfterProbe(rc, path);
    } catch (const DatabaseError&) {
        releaseUse();
        throw;
    }
    m_strPath = path;
    m_strKey = password;
    m_bEncrypted = bEncrypted;
    m_mode = Mode::ReadOnly;
    configureConnection();
}

void Database::openKeyed(const QString& strPath, const QString& strPassword, int flags)
{
    // A keyed file opens with its key; a plain file opens with none whatever
    // password is given. Anything else (a wrong key, not a database) fails.
    const QByteArray keyText = strPassword.isEmpty() ? QByteArray() : CipherKeyText(strPath, strPassword);
    openConnection(strPath, flags, strPassword.isEmpty() ? nullptr : &keyText);
    int rc = probe(m_db);
    bool encrypted = !strPassword.isEmpty();
    if (rc == SQLITE_NOTADB) {
        sqlite3_close(m_db);
        m_db = nullptr;
        openConnection(strPath, flags, nullptr);
        rc = probe(m_db);
        encrypted = false;
    }
    if (rc != SQLITE_OK)
        closeAfterProbe(rc, strPath);
    m_strPath = strPath;
    m_strKey = encrypted ? strPassword : QString();
    m_bEncrypted = encrypted;
}

// Closes the connection to strPath whose probe failed with rc and throws why.
void Database::closeAfterProbe(int rc, const QString& strPath)
{
    const DatabaseError error = EngineFailure(m_db, rc, QStringLiteral("open"), strPath);
    sqlite3_close(m_db);
    m_db = nullptr;
    throw error;
}

void Database::releaseUse()
{
    if (m_strUsePath.isEmpty())
        return;
    ReleaseSharedFileUse(m_strUsePath);
    m_strUsePath.clear();
}

void Database::takeExclusiveLock()
{
    sqlite3_busy_timeout(m_db, 0);
    const int rc = sqlite3_exec(m_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                                nullptr, nullptr);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (rc != SQLITE_OK) {
        const DatabaseError error = EngineFailure(m_db, rc, QStringLiteral("exclusive lock"));
        close();
        throw error;
    }
}

void Database::create(const QString& strPath, const QString& strPassword)
{
    close();
    // The empty file a new database starts from is the owner's alone, and
    // SQLite gives its journals the same rights.
    if (!PathFitsEngine(strPath))
        throw DatabaseError::WithText(SQLITE_CANTOPEN,
                                      QStringLiteral("数据文件“%1”的路径太长！").arg(strPath),
                                      QStringLiteral("path too long: ") + strPath);
    if (QFileInfo::exists(strPath) || !CreatePrivateFile(strPath))
        throw DatabaseError::WithText(SQLITE_CANTOPEN, QStringLiteral("数据文件“%1”已存在！").arg(strPath),
                                      QStringLiteral("file exists: ") + strPath);
    const QByteArray keyText = strPassword.isEmpty() ? QByteArray() : CipherKeyText(strPath, strPassword);
    try {
        openConnection(strPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOneThreadAtATime,
                       strPassword.isEmpty() ? nullptr : &keyText);
    } catch (const DatabaseError&) {
        QFile::remove(strPath); // the empty file made above
        throw;
    }
    // Writing the header page makes the file exist, keyed, on disk.
    const int rc = sqlite3_exec(m_db, "PRAGMA application_id=1448043625", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const DatabaseError error = EngineFailure(m_db, rc, QStringLiteral("create"), strPath);
        sqlite3_close(m_db);
        m_db = nullptr;
        QFile::remove(strPath);
        throw error;
    }
    m_strPath = strPath;
    m_strKey = strPassword;
    m_bEncrypted = !strPassword.isEmpty();
    m_mode = Mode::Shared;
    configureConnection();
}

void Database::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_pLimits.reset();
    releaseUse();
    m_strPath.clear();
    m_strKey.clear();
    m_bEncrypted = false;
    m_nTransDepth = 0;
}

void Database::throwError(const QString& strWhat) const
{
    throw EngineFailure(m_db, sqlite3_errcode(m_db), strWhat);
}

void Database::changePassword(const QString& strOld, const QString& strNew)
{
    if (!m_db)
        throw DatabaseError(-1, QStringLiteral("database not open"));
    if (m_mode != Mode::Exclusive)
        throw DatabaseError(-1, QStringLiteral("the password changes only on a file open exclusively"));
    if (strOld != m_strKey)
        throw DatabaseError::WithText(SQLITE_AUTH, QStringLiteral("数据库口令不符！"),
                                      QStringLiteral("wrong password"));
    if (strNew == m_strKey)
        return;
    if (m_bEncrypted && !strNew.isEmpty()) {
        const QByteArray key = strNew.toUtf8();
        if (sqlite3_rekey(m_db, key.constData(), int(key.size())) != SQLITE_OK)
            throwError(QStringLiteral("rekey"));
        m_strKey = strNew;
        return;
    }
    exportTo(strNew);
}

// Moves the file between plain and keyed: SQLCipher cannot rekey across that
// line, so the data goes into a fresh copy with the new key, which then
// replaces the file in one rename. The original stays until the copy is whole.
void Database::exportTo(const QString& strKey)
{
    const QString copy = m_strPath + QStringLiteral(".rekey");
    QFile::remove(copy);
    // The connection may not create files, so the copy starts as an empty file.
    if (!CreatePrivateFile(copy))
        throw DatabaseError::WithText(-1, QStringLiteral("无法写入文件“%1”！").arg(copy),
                                      QStringLiteral("cannot write ") + copy);
    try {
        Statement attach(m_db, QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"));
        attach.bind(1, copy);
        attach.bind(2, strKey);
        attach.exec();
    } catch (const DatabaseError&) {
        QFile::remove(copy);
        throw;
    }
    int rc = strKey.isEmpty() ? SQLITE_OK : UseFileCipherSettings(m_db, "rekeyed");
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "SELECT sqlcipher_export('rekeyed')", nullptr, nullptr, nullptr);
    const DatabaseError error = EngineFailure(m_db, rc, QStringLiteral("export"));
    sqlite3_exec(m_db, "DETACH DATABASE rekeyed", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        QFile::remove(copy);
        throw error;
    }
    reopenAfterExport(strKey);
}

void Database::reopenAfterExport(const QString& strKey)
{
    const QString path = m_strPath;
    const QString copy = path + QStringLiteral(".rekeyed");
    QFile::remove(copy);
    QFile::rename(path + QStringLiteral(".rekey"), copy);
    const Mode mode = m_mode;
    close();
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(copy);
        open(path, strKey, mode);
        throw DatabaseError::WithText(-1, QStringLiteral("无法替换文件“%1”！").arg(path),
                                      QStringLiteral("cannot replace ") + path);
    }
    open(path, strKey, mode);
}

// VACUUM rewrites the whole file outside any transaction and meets no
// authorizer check before it runs, so the limits look for it by name.
void Database::checkLimits(const QString& strSql) const
{
    static const QRegularExpression vacuum(QStringLiteral("^\\s*VACUUM\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (m_pLimits && m_pLimits->limits.bUndoableOnly && vacuum.match(strSql).hasMatch())
        throw DatabaseError(SQLITE_AUTH, QStringLiteral("not authorized"));
}

void Database::execute(const QString& strSql, const QVariantList& params)
{
    Statement stmt = prepare(strSql);
    stmt.bindValues(params);
    stmt.exec();
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

void Database::interrupt()
{
    if (m_db)
        sqlite3_interrupt(m_db);
}

qint64 Database::lastInsertRowid() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

ChangeMark Database::changeMark()
{
    if (!m_db)
        return {};
    Statement stmt(m_db, QStringLiteral("PRAGMA data_version"));
    stmt.step();
    return {m_nConnection, stmt.longValue(0), sqlite3_total_changes(m_db)};
}

// A statement that selects nothing (VACUUM, which meets no authoriser check)
// is no query. The engine reports a refused function as a plain error; any
// refusal fails as SQLITE_AUTH, so callers tell it from a mistyped statement.
Statement Database::prepare(const QString& strSql)
{
    checkLimits(strSql);
    if (!m_pLimits)
        return Statement(m_db, AdaptJetStatement(strSql));
    if (m_pLimits->bVirtualTables)
        throw DatabaseError(SQLITE_AUTH, QStringLiteral("not authorized"));
    m_pLimits->bSelects = false;
    m_pLimits->bDenied = false;
    try {
        Statement statement(m_db, AdaptJetStatement(strSql));
        if (m_pLimits->limits.bQueryOnly && !m_pLimits->bSelects)
            throw DatabaseError(SQLITE_AUTH, QStringLiteral("not authorized"));
        return statement;
    } catch (const DatabaseError& e) {
        // The program's own refusals (a second statement) keep their text,
        // whatever the authorizer said of the rest.
        if (m_pLimits->bDenied && e.code() != SQLITE_AUTH && e.code() != -1)
            throw DatabaseError(SQLITE_AUTH, e.detail());
        throw;
    }
}

// The outer transaction takes the write lock at once, waiting for it while
// another program writes: one that first read and then found the file taken
// could not wait for it without a deadlock, and would fail at once.
void Database::beginTransaction()
{
    QString sql = QStringLiteral("SAVEPOINT sp%1").arg(m_nTransDepth);
    if (m_nTransDepth == 0)
        sql = m_db && sqlite3_db_readonly(m_db, "main") == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                                             : QStringLiteral("BEGIN");
    execute(sql);
    ++m_nTransDepth;
}

bool Database::beginRead(bool bWait)
{
    if (!m_db)
        throw DatabaseError(-1, QStringLiteral("database not open"));
    if (m_nTransDepth > 0)
        throw DatabaseError(-1, QStringLiteral("a read begins outside any transaction"));
    if (!bWait)
        sqlite3_busy_timeout(m_db, 0);
    int rc = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = probe(m_db);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) {
        m_nTransDepth = 1;
        return true;
    }
    const DatabaseError error = EngineFailure(m_db, rc, QStringLiteral("begin read"));
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!bWait && IsBusyCode(rc))
        return false;
    throw error;
}

void Database::commit()
{
    if (m_nTransDepth == 0)
        throw DatabaseError(-1, QStringLiteral("no transaction"));
    const int depth = m_nTransDepth - 1;
    execute(depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(depth));
    m_nTransDepth = depth;
}

void Database::rollback()
{
    if (m_nTransDepth == 0)
        throw DatabaseError(-1, QStringLiteral("no transaction"));
    const int depth = m_nTransDepth - 1;
    m_nTransDepth = depth;
    if (depth == 0) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO sp%1").arg(depth));
        execute(QStringLiteral("RELEASE sp%1").arg(depth));
    }
}

// A virtual table runs its module's code on the file's contents, which a
// foreign file may have shaped to reach the older engines' faults in the
// rtree and fts modules. A file of the program has none.
bool Database::hasVirtualTables() const
{
    static const QRegularExpression virtualTable(QStringLiteral("\\bVIRTUAL\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    Statement stmt(m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE coalesce(rootpage,0)=0"));
    while (stmt.step())
        if (virtualTable.match(stmt.textValue(0)).hasMatch())
            return true;
    return false;
}

void Database::setLimits(const StatementLimits& limits)
{
    if (!m_db)
        return;
    const bool bVirtualTables = limits.bQueryOnly && hasVirtualTables();
    m_pLimits = std::make_unique<Limits>();
    m_pLimits->limits = limits;
    m_pLimits->bVirtualTables = bVirtualTables;
    m_pLimits->clock.start();
    sqlite3_set_authorizer(m_db, authorize, m_pLimits.get());
    // Asked every thousand virtual-machine steps: a few microseconds apart.
    if (limits.nTimeLimitMs > 0 || limits.stop)
        sqlite3_progress_handler(m_db, 1000, checkProgress, m_pLimits.get());
    if (limits.nMaxValueBytes > 0)
        lowerEngineLimit(SQLITE_LIMIT_LENGTH, limits.nMaxValueBytes);
    if (limits.bQueryOnly) {
        for (const EngineLimit& limit : kQueryEngineLimits)
            lowerEngineLimit(limit.nId,
                             limit.nId == SQLITE_LIMIT_VARIABLE_NUMBER ? limits.nParameters : limit.nValue);
        defendConnection(m_db, true);
        m_pLimits->bDefended = true;
    }
}

void Database::lowerEngineLimit(int nId, int nValue)
{
    m_pLimits->engineLimits.append({nId, sqlite3_limit(m_db, nId, nValue)});
}

void Database::clearLimits()
{
    if (!m_db)
        return;
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    if (m_pLimits)
        for (const auto& [nId, nValue] : std::as_const(m_pLimits->engineLimits))
            sqlite3_limit(m_db, nId, nValue);
    if (m_pLimits && m_pLimits->bDefended)
        defendConnection(m_db, false);
    m_pLimits.reset();
}

QStringList Database::checkIntegrity(bool bQuick, int nMax)
{
    const QString sql = QStringLiteral("PRAGMA %1(%2)")
                            .arg(bQuick ? QStringLiteral("quick_check") : QStringLiteral("integrity_check"))
                            .arg(nMax);
    QStringList findings;
    try {
        Statement stmt(m_db, sql);
        // Older engines give all findings in one row, a line each.
        while (stmt.step())
            findings += stmt.textValue(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } catch (const DatabaseError& e) {
        // A page that fails its check can stop the check itself, in more
        // words than one; a busy file or a lack of memory says nothing of it.
        const int primary = e.code() & 0xff;
        if (IsBusyCode(e.code()) || primary == SQLITE_NOMEM || primary == SQLITE_INTERRUPT)
            throw;
        return findings + QStringList{e.detail()};
    }
    if (findings == QStringList{QStringLiteral("ok")})
        return {};
    return findings;
}

QStringList Database::tableNames()
{
    Statement stmt(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                        "'sqlite[_]*' ORDER BY name"));
    QStringList names;
    while (stmt.step())
        names.append(stmt.textValue(0));
    return names;
}

QList<FieldInfo> Database::fields(const QString& strTable)
{
    // PRAGMA arguments cannot be bound; the name is checked against the schema
    // first so that only a real table's name reaches the statement text.
    QString table;
    for (const QString& name : tableNames())
        if (name.compare(strTable, Qt::CaseInsensitive) == 0)
            table = name;
    if (table.isEmpty())
        throw DatabaseError::WithText(-1, QStringLiteral("表“%1”不存在！").arg(strTable),
                                      QStringLiteral("no such table: ") + strTable);
    Statement stmt(m_db, QStringLiteral("PRAGMA table_info(") + QuotedSqlName(table) + QLatin1Char(')'));
    QList<FieldInfo> result;
    while (stmt.step()) {
        FieldInfo info;
        info.name = stmt.textValue(1);
        info.declaredType = stmt.textValue(2);
        info.type = FieldTypeOf(info.declaredType, &info.size);
        result.append(info);
    }
    return result;
}

bool PathFitsEngine(const QString& strPath)
{
    // The part of the path that does not exist yet counts as written; the
    // rest as the engine finds it, through its links.
    QFileInfo existing(QDir::cleanPath(QFileInfo(strPath).absoluteFilePath()));
    QString missing;
    while (!existing.exists() && !existing.isRoot()) {
        missing.prepend(QLatin1Char('/') + existing.fileName());
        existing.setFile(existing.absolutePath());
    }
    const QByteArray name = QFile::encodeName(QDir::cleanPath(existing.canonicalFilePath() + missing));
    const int nJournal = int(sizeof("-journal")) - 1;
    return name.size() + nJournal <= sqlite3_vfs_find(nullptr)->mxPathname;
}
