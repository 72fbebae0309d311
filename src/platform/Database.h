#pragma once

#include "platform/DatabaseError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;
class Statement;

// The type of a table field as the program's CREATE TABLE declared it.
enum class FieldType
{
    Long,
    Integer,
    Double,
    Single,
    Currency,
    Text,
    Memo,
    Date,
    Boolean,
    Byte,
    Binary,
    Other
};

struct FieldInfo
{
    QString name;
    QString declaredType; // as written, e.g. "CHAR(200)"
    FieldType type = FieldType::Other;
    int size = 0; // declared length of a text column, 0 when none
};

// What statements may do while SQL written by an operator runs (SQL
// maintenance, a formula's sql()). A refused statement fails to prepare with
// code SQLITE_AUTH; one that runs past the time limit, or is stopped, fails
// with SQLITE_INTERRUPT.
struct StatementLimits
{
    bool bUndoableOnly = false; // refuse what a rollback cannot undo: PRAGMA, ATTACH, DETACH,
                                // VACUUM, transaction control; and what reaches past the
                                // file's tables: temporary objects, the cipher's functions
    bool bQueryOnly = false;    // refuse all but a query: only SELECT, reading and the functions
                                // of IsQueryFunction pass, so every PRAGMA (the cipher's key
                                // pragmas and the pragma_* tables too), ATTACH, DETACH,
                                // transaction control, write, VACUUM and every other function
                                // fails while it compiles, before it can act; the engine's
                                // limits on statements, expressions and arguments are low, and
                                // its defences hold (defensive mode, an untrusted schema whose
                                // views and triggers reach only harmless functions)
    QStringList deniedColumns;  // "TABLE.COLUMN" that may not be read, compared without case
    int nParameters = 0;        // query-only: the parameters a statement may bind (the
                                // program's own statements bind what they are given)
    int nTimeLimitMs = 0;       // from setLimits() on; 0 for none
    std::function<bool()> stop; // asked every thousand steps of a running statement: true
                                // stops it (SQLITE_INTERRUPT) as the time limit does
    int nMaxValueBytes = 0;     // longest text or blob a statement may read or make; 0 for the
                                // engine's own limit. The time limit is not asked within one
                                // function call, so this bounds the longest call.
};

// How the file's rows stood for one connection at one moment: a later mark
// differs when rows were written in between, by this connection or another
// one, or when the connection was opened anew. A mark taken inside a
// transaction holds until its commit, as no other connection commits
// meanwhile.
struct ChangeMark
{
    qint64 nConnection = -1; // which opening of a connection
    qint64 nOthers = -1;     // the engine's data version: commits of other connections
    qint64 nOwn = -1;        // rows this connection has inserted, changed or deleted

    bool operator==(const ChangeMark& other) const = default;
};

// A connection to one data file, in the place of a DAO database. Files are
// SQLCipher databases keyed with a password; a plain SQLite file opens whatever
// password is given (as a file without a password did).
//
// Every call that fails throws DatabaseError; a failing statement changes
// nothing. Statements are written in the program's Jet dialect where SQLite
// allows it: the layer supplies Jet's functions, Like wildcards, case-blind
// text columns and Jet's names for unnamed expression columns.
//
// A connection and its statements serve one thread at a time; only
// interrupt() may come from another.
class Database
{
public:
    enum class Mode
    {
        Shared,
        Exclusive,
        ReadOnly // nothing run on the connection writes the file
    };

    // The code of the error open throws when the file's lock file is there but
    // cannot be opened (FileUse.h); a layer's own check, like -1.
    static constexpr int kLockFileUnusable = -2;

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file. Throws when it is missing, is not a database or
    // the password does not fit; Exclusive fails when another connection holds
    // the file. The connection holds a shared use of the file (FileUse.h) while
    // open, a ReadOnly one without making a lock file: when another instance
    // has the file for itself, the error's code is SQLITE_BUSY, as it is when
    // the file stays locked by another's write; kLockFileUnusable when the
    // file's lock file cannot be opened.
    void open(const QString& strPath, const QString& strPassword, Mode mode = Mode::Shared);

    // Opens the file source has open, read-only (Mode::ReadOnly), with the key
    // source opened it with: no key is derived again, so a reader costs little
    // more than the file's schema. For statements that must never reach
    // source's own connection, whose settings they could change. Throws as
    // open does.
    void openReader(const Database& source);
    // Gives a reader the page cache a writer has, for one whose queries read
    // the same pages again and again (a formula's); a reader keeps little
    // otherwise, as most read their pages once.
    void keepPagesRead();

    // Creates a new file keyed with strPassword (plain when it is empty),
    // readable by the owner alone, and leaves it open (shared). Throws, having
    // made nothing, when the file exists already, its path is too long for the
    // engine (PathFitsEngine) or it cannot be opened.
    void create(const QString& strPath, const QString& strPassword);

    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_strPath; }
    Mode mode() const { return m_mode; }
    bool isEncrypted() const { return m_bEncrypted; }

    // Changes the password of a file open exclusively. strOld must be the
    // password in force ("" for a plain file). A plain file is moved to the key
    // by exporting it into a keyed copy that replaces it; an empty strNew moves
    // a keyed file back to plain.
    void changePassword(const QString& strOld, const QString& strNew);

    // Runs one statement. Table definitions are adapted to Jet's text columns.
    void execute(const QString& strSql, const QVariantList& params = {});
    int changes() const;
    // Stops the statement running on the connection, from any thread; it
    // fails with SQLITE_INTERRUPT. The connection must stay open meanwhile.
    void interrupt();
    qint64 lastInsertRowid() const;
    ChangeMark changeMark();

    Statement prepare(const QString& strSql);

    // Nestable transactions; the outer one is a real BEGIN, inner ones savepoints.
    void beginTransaction();
    // Begins a transaction that only reads and takes the file's read lock now,
    // outside any transaction: what its statements read stays as it is until
    // commit(), as no other connection can commit meanwhile. With bWait false
    // it does not wait for another's commit: false, with no transaction, when
    // the file is busy. Other failures throw.
    bool beginRead(bool bWait);
    void commit();
    void rollback();
    int transactionDepth() const { return m_nTransDepth; }

    // Limits on the statements prepared and run from now until clearLimits().
    void setLimits(const StatementLimits& limits);
    void clearLimits();

    // The engine's check of the file: every page of its tables and indexes is
    // read and checked, and with bQuick false each index is also compared with
    // its table's rows, which costs most. Returns the engine's findings in its
    // own words (IntegrityFindingTexts gives the clerk's), at most nMax; none
    // when the file is sound. Damage that stops the check itself is a
    // finding; a file busy with another's write, or no memory, throws.
    QStringList checkIntegrity(bool bQuick, int nMax = 100);

    QStringList tableNames();
    QList<FieldInfo> fields(const QString& strTable); // throws when the table is missing

    struct Limits; // the limits in force and the clock of the time limit

private:
    void openConnection(const QString& strPath, int nFlags, const QByteArray* pKeyText);
    void openKeyed(const QString& strPath, const QString& strPassword, int flags);
    void takeUse(const QString& strPath, Mode mode);
    [[noreturn]] void closeAfterProbe(int rc, const QString& strPath);
    void configureConnection();
    void takeExclusiveLock();
    void exportTo(const QString& strKey);
    void reopenAfterExport(const QString& strKey);
    void throwError(const QString& strWhat) const;
    void releaseUse();
    void checkLimits(const QString& strSql) const;
    void lowerEngineLimit(int nId, int nValue);
    bool hasVirtualTables() const;

    sqlite3* m_db = nullptr;
    QString m_strPath;
    QString m_strKey; // password in force, "" for a plain file
    Mode m_mode = Mode::Shared;
    bool m_bEncrypted = false;
    int m_nTransDepth = 0;
    qint64 m_nConnection = 0; // numbers the openings, for ChangeMark
    QString m_strUsePath;     // the file whose shared use this connection holds
    std::unique_ptr<Limits> m_pLimits;
};

// Limits on a connection for a scope.
class LimitedStatements
{
public:
    LimitedStatements(Database& db, const StatementLimits& limits) : m_db(db) { m_db.setLimits(limits); }
    ~LimitedStatements() { m_db.clearLimits(); }
    LimitedStatements(const LimitedStatements&) = delete;
    LimitedStatements& operator=(const LimitedStatements&) = delete;

private:
    Database& m_db;
};

// Whether the engine can keep a file at strPath: it refuses a file whose full
// name, links resolved, leaves no room for its journal's name within its
// limit (512 bytes on Linux). Neither the file nor its folder need exist.
bool PathFitsEngine(const QString& strPath);
