#include "platform/Statement.h"

#include "platform/EngineError.h"
#include "platform/FaultHook.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace {
// Whether the text after the first statement holds more than blanks,
// semicolons and comments: the engine's parser tells, so "; -- note" is no
// second statement. A tail it cannot parse counts as one.
bool holdsAnotherStatement(sqlite3* db, const char* tail, const char* end)
{
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next)
            return true;
        if (rest == tail)
            return false;
        tail = rest;
    }
    return false;
}
} // namespace

Statement::Statement(sqlite3* db, const QString& strSql) : m_db(db)
{
    if (!db)
        throw DatabaseError(-1, QStringLiteral("database not open"));
    const QByteArray sql = strSql.toUtf8();
    // The engine stops reading at a NUL: what follows, a Where clause say,
    // would be left out unseen.
    if (sql.contains('\0'))
        throw DatabaseError::WithText(-1, QStringLiteral("SQL语句中含有空字符！"),
                                      QStringLiteral("NUL in statement"));
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        throw EngineFailure(db, rc, strSql);
    if (!m_stmt)
        throw DatabaseError::WithText(-1, QStringLiteral("SQL语句为空！"), QStringLiteral("empty statement"));
    if (holdsAnotherStatement(db, tail, sql.constData() + sql.size())) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DatabaseError::WithText(-1, QStringLiteral("一次只能执行一条SQL语句！"),
                                      QStringLiteral("more than one statement: ") + strSql);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void Statement::check(int rc, const char* what) const
{
    if (rc != SQLITE_OK)
        throw EngineFailure(m_db, rc, QString::fromUtf8(what));
}

void Statement::bind(int nIndex, qint64 nValue)
{
    check(sqlite3_bind_int64(m_stmt, nIndex, nValue), "bind");
}

void Statement::bind(int nIndex, double dValue)
{
    check(sqlite3_bind_double(m_stmt, nIndex, dValue), "bind");
}

namespace {
// BEGIN IMMEDIATE takes the write lock, so the engine does not call it
// read-only; it writes nothing all the same.
bool writesFile(sqlite3_stmt* stmt)
{
    return !sqlite3_stmt_readonly(stmt) && qstrnicmp(sqlite3_sql(stmt), "BEGIN", 5) != 0;
}

// Binds the nBytes of UTF-8 at pUtf8, which a NUL follows, as a terminated
// text unless it holds a NUL of its own: the engine's copy then keeps the
// terminator, and a function that reads the value (the length check of a
// text column) does not make another copy to terminate it.
int bindTerminated(sqlite3_stmt* stmt, int nIndex, const char* pUtf8, qsizetype nBytes)
{
    const bool bInnerNul = std::memchr(pUtf8, 0, size_t(nBytes)) != nullptr;
    return sqlite3_bind_text(stmt, nIndex, pUtf8, bInnerNul ? int(nBytes) : -1, SQLITE_TRANSIENT);
}

// Writes text as UTF-8 into utf8, which has room for three bytes a unit and
// the NUL that ends it; the number of bytes before the NUL. The ASCII head,
// nearly always the whole text, needs no encoder.
qsizetype encodeShort(const QString& text, char* utf8)
{
    // One a thread: an encoder keeps its state while it works.
    static thread_local QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QChar* units = text.constData();
    const qsizetype nUnits = text.size();
    qsizetype i = 0;
    for (; i < nUnits && units[i].unicode() < 0x80; ++i)
        utf8[i] = char(units[i].unicode());
    char* end = i == nUnits ? utf8 + i : encoder.appendToBuffer(utf8 + i, QStringView(units + i, nUnits - i));
    *end = '\0';
    return end - utf8;
}
} // namespace

void Statement::bind(int nIndex, const QString& strValue)
{
    // A short text, as nearly all are, is encoded on the stack: the engine
    // copies it anyway, and a write of many rows allocates nothing for it.
    constexpr qsizetype kStackUnits = 256;
    if (strValue.size() <= kStackUnits) {
        char utf8[kStackUnits * 3 + 1];
        const qsizetype nBytes = encodeShort(strValue, utf8);
        check(bindTerminated(m_stmt, nIndex, utf8, nBytes), "bind");
        return;
    }
    const QByteArray text = strValue.toUtf8();
    check(bindTerminated(m_stmt, nIndex, text.constData(), text.size()), "bind");
}

void Statement::bindUtf8(int nIndex, const char* pUtf8)
{
    // Terminated, the engine need not copy the text to terminate it when a
    // function reads it.
    check(sqlite3_bind_text(m_stmt, nIndex, pUtf8, -1, SQLITE_STATIC), "bind");
}

void Statement::bindNull(int nIndex)
{
    check(sqlite3_bind_null(m_stmt, nIndex), "bind");
}

void Statement::bindValue(int nIndex, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        bindNull(nIndex);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        bind(nIndex, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bind(nIndex, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray blob = value.toByteArray();
        check(sqlite3_bind_blob(m_stmt, nIndex, blob.constData(), int(blob.size()), SQLITE_TRANSIENT),
              "bind");
        break;
    }
    default:
        if (value.isNull())
            bindNull(nIndex);
        else
            bind(nIndex, value.toString());
    }
}

void Statement::bindValues(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bindValue(i + 1, values[i]);
}

bool Statement::step()
{
    if (FaultHook::StatementFaultSet() && !sqlite3_stmt_busy(m_stmt) &&
        FaultHook::TakeStatementFault(writesFile(m_stmt)))
        throw DatabaseError(SQLITE_IOERR,
                            QStringLiteral("forced failure: ") + QString::fromUtf8(sqlite3_sql(m_stmt)));
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const DatabaseError error = EngineFailure(m_db, rc);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::exec()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int nColumn) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, nColumn));
}

int Statement::columnIndex(const QString& strName) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(strName, Qt::CaseInsensitive) == 0)
            return i;
    // Jet names the unnamed expression in position N "Expr100N".
    if (strName.startsWith(QLatin1String("Expr100"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int pos = strName.mid(7).toInt(&ok);
        if (ok && pos >= 0 && pos < n)
            return pos;
    }
    return -1;
}

bool Statement::isNull(int nColumn) const
{
    return sqlite3_column_type(m_stmt, nColumn) == SQLITE_NULL;
}

qint64 Statement::longValue(int nColumn) const
{
    return sqlite3_column_int64(m_stmt, nColumn);
}

double Statement::doubleValue(int nColumn) const
{
    return sqlite3_column_double(m_stmt, nColumn);
}

QString Statement::textValue(int nColumn) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, nColumn));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, nColumn)) : QString();
}

void Statement::readText(int nColumn, QString& text) const
{
    // The decoder keeps a leading byte-order mark, as QString::fromUtf8 does.
    static thread_local QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, nColumn));
    if (!utf8) {
        text = QString();
        return;
    }
    // No more UTF-16 units than UTF-8 bytes. The ASCII head, nearly always the
    // whole text, needs no decoder.
    const int nBytes = sqlite3_column_bytes(m_stmt, nColumn);
    if (text.size() != nBytes)
        text.resize(nBytes);
    QChar* out = text.data();
    int i = 0;
    for (; i < nBytes && static_cast<unsigned char>(utf8[i]) < 0x80; ++i)
        out[i] = QLatin1Char(utf8[i]);
    if (i == nBytes)
        return;
    const QChar* end = decoder.appendToBuffer(out + i, QByteArrayView(utf8 + i, nBytes - i));
    text.truncate(end - out);
}

QByteArrayView Statement::utf8Value(int nColumn) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, nColumn));
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_stmt, nColumn) : 0);
}

const char* Statement::utf8Text(int nColumn) const
{
    return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, nColumn));
}

QVariant Statement::value(int nColumn) const
{
    switch (sqlite3_column_type(m_stmt, nColumn)) {
    case SQLITE_INTEGER:
        return longValue(nColumn);
    case SQLITE_FLOAT:
        return doubleValue(nColumn);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, nColumn)),
                          sqlite3_column_bytes(m_stmt, nColumn));
    default:
        return textValue(nColumn);
    }
}
