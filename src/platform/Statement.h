#pragma once

#include "platform/DatabaseError.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement with bound parameters and its result rows. Move-only;
// lives no longer than its Database, which alone makes one (Database::prepare),
// so that no raw engine handle leaves the platform layer.
class Statement
{
public:
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    void bind(int nIndex, qint64 nValue);
    void bind(int nIndex, int nValue) { bind(nIndex, qint64(nValue)); }
    void bind(int nIndex, double dValue);
    void bind(int nIndex, const QString& strValue);
    // Binds a NUL-terminated UTF-8 text with no conversion and no copy: it
    // must stay as it is until the statement has run.
    void bindUtf8(int nIndex, const char* pUtf8);
    void bindNull(int nIndex);
    void bindValue(int nIndex, const QVariant& value);
    void bindValues(const QVariantList& values);

    // Advances to the next row; false when there is none. Throws on error.
    bool step();
    // Runs a statement that returns no rows.
    void exec();
    // Makes the statement ready to run again; bindings stay.
    void reset();

    // True when running the statement writes nothing to the database file
    // (SQLite's own judgement; ATTACH, PRAGMA and BEGIN count as read-only).
    bool isReadOnly() const;

    int columnCount() const;
    QString columnName(int nColumn) const;
    // Position of a result column by name, compared without case; an unnamed
    // expression column is also found by Jet's name "Expr100N" (N its
    // position). -1 when there is no such column.
    int columnIndex(const QString& strName) const;

    bool isNull(int nColumn) const;
    qint64 longValue(int nColumn) const;
    double doubleValue(int nColumn) const;
    QString textValue(int nColumn) const;
    // textValue into text, in its own buffer when that is unshared and large
    // enough: a recordset that reads row after row allocates nothing.
    void readText(int nColumn, QString& text) const;
    // The column's text as UTF-8 bytes, valid until the next step or reset.
    QByteArrayView utf8Value(int nColumn) const;
    // The same text ending in a NUL, without its length (one engine call
    // fewer); null for a NULL.
    const char* utf8Text(int nColumn) const;
    QVariant value(int nColumn) const;

private:
    friend class Database;
    Statement(sqlite3* db, const QString& strSql);

    void check(int rc, const char* what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};
