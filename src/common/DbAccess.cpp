/*
 * Opens databases by trying the known passwords, and adds scalar queries, schema lookups, password
 * changes and a table copy on top of Database. Opening runs through openWithPasswords, which
 * judges by tryOpenChecked's result whether another password is worth trying. The table copy sorts
 * the source's columns by type, then streams the rows through prepared statements inside a target
 * transaction. The scalar queries and existence checks let DatabaseError pass to their caller.
 */
#include "common/DbAccess.h"

#include "common/DbPasswords.h"
#include "platform/PathCase.h"
#include "platform/SqlName.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <optional>

namespace {
// Without a result row the value is a default one of read's return type: 0, 0.0 or an empty
// string, which the caller cannot tell from a stored one.
template <typename Read>
auto queryScalar(Database* pDb, const QString& strSql, const QVariantList& params, Read read)
{
    Statement stmt = pDb->prepare(strSql);
    stmt.bindValues(params);
    return stmt.step() ? read(stmt) : decltype(read(stmt))();
}

constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCorrupt = 11; // a wrong password gives SQLITE_NOTADB instead

// Sorts failures by error code. Failed is the remainder, a wrong password among them, and the one
// result that makes openWithPasswords go on to the next password.
OpenResult tryOpenChecked(Database* pDb, const QString& strPath, const QString& strPassword,
                          Database::Mode mode)
{
    try {
        pDb->open(strPath, strPassword, mode);
        return OpenResult::Opened;
    } catch (const DatabaseError& e) {
        if (e.code() == kSqliteCorrupt)
            return OpenResult::Damaged;
        if (e.code() == Database::kLockFileUnusable)
            return OpenResult::LockFileUnusable;
        return e.code() == kSqliteBusy || e.code() == kSqliteLocked ? OpenResult::Busy : OpenResult::Failed;
    }
}

bool tryOpen(Database* pDb, const QString& strPath, const QString& strPassword, Database::Mode mode)
{
    return tryOpenChecked(pDb, strPath, strPassword, mode) == OpenResult::Opened;
}

// Both lists share one index: isKey[i] belongs to fields[i], which is also column i of the source
// query and parameter i + 1 of the insert.
struct CopyColumns
{
    QList<FieldInfo> fields; // Long columns, then Double, then Text, each in definition order
    QList<bool> isKey;
};

// Orders the copyable columns as the copy writes them; false when a column
// has a type the copy cannot carry, or there is none.
bool collectColumns(Database* pSrc, const QString& strTable, const QStringList& keys, CopyColumns& out)
{
    const QList<FieldInfo> fields = pSrc->fields(strTable);
    if (fields.isEmpty())
        return false;
    QList<FieldInfo> longs, doubles, texts;
    for (const FieldInfo& f : fields) {
        switch (f.type) {
        case FieldType::Long:
        case FieldType::Integer:
            longs.append(f);
            break;
        case FieldType::Double:
            doubles.append(f);
            break;
        case FieldType::Text:
            texts.append(f);
            break;
        // One unsupported column rejects the whole table, so that no copy silently lacks a
        // column's data.
        default:
            return false;
        }
    }
    out.fields = longs + doubles + texts;
    for (const FieldInfo& f : out.fields)
        out.isKey.append(keys.contains(f.name, Qt::CaseInsensitive));
    return true;
}

QVariant copiedValue(const Statement& row, int column, FieldType type)
{
    if (row.isNull(column))
        return {};
    if (type == FieldType::Double)
        return row.doubleValue(column);
    if (type == FieldType::Text) {
        // Trailing white space is dropped, from key values too: "AB  " is both stored and looked
        // up as "AB".
        QString text = row.textValue(column);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
        return text;
    }
    return row.longValue(column);
}

void copyRows(Database* pSrc, Database* pDst, const QString& strTable, const CopyColumns& cols,
              const CopyStatus& status)
{
    QStringList names, marks, keyTerms;
    for (int i = 0; i < cols.fields.size(); ++i) {
        names.append(QuotedSqlName(cols.fields[i].name));
        marks.append(QStringLiteral("?"));
        if (cols.isKey[i])
            keyTerms.append(QuotedSqlName(cols.fields[i].name) + QStringLiteral("=?"));
    }
    const QString columnList = names.join(QLatin1Char(','));
    Statement source =
        pSrc->prepare(QStringLiteral("Select %1 From %2").arg(columnList, QuotedSqlName(strTable)));
    Statement insert =
        pDst->prepare(QStringLiteral("Insert Into %1(%2) Values(%3)")
                          .arg(QuotedSqlName(strTable), columnList, marks.join(QLatin1Char(','))));
    // Stays empty when no key names a source column; each row is then inserted without a duplicate
    // check.
    std::optional<Statement> count;
    if (!keyTerms.isEmpty())
        count.emplace(
            pDst->prepare(QStringLiteral("Select Count(*) From %1 Where %2")
                              .arg(QuotedSqlName(strTable), keyTerms.join(QStringLiteral(" And ")))));
    while (source.step()) {
        QString keyText;
        int keyIndex = 0;
        for (int i = 0; i < cols.fields.size(); ++i) {
            const QVariant value = copiedValue(source, i, cols.fields[i].type);
            insert.bindValue(i + 1, value);
            if (cols.isKey[i]) {
                // Key parameters are numbered on their own: with columns A, B, C and keys B and C,
                // the insert binds 2 and 3 while the lookup binds 1 and 2.
                count->bindValue(++keyIndex, value);
                keyText += value.toString() + QStringLiteral("  ");
            }
        }
        // Called before the lookup, so rows that turn out to be skipped are reported too.
        if (status)
            status(keyText);
        // The lookup sees rows inserted earlier in this loop, so of several source rows with one
        // key only the first is copied. A null key value matches nothing, since = is never true
        // for null in SQL, and its row is inserted.
        if (count) {
            const bool exists = count->step() && count->longValue(0) > 0;
            // SQLite refuses new bindings on a stepped statement until it is reset, so this must
            // precede the continue.
            count->reset();
            if (exists)
                continue;
        }
        insert.exec();
        insert.reset();
    }
}
} // namespace

int QueryScalarInt(Database* pDb, const QString& strSql, const QVariantList& params)
{
    return queryScalar(pDb, strSql, params, [](const Statement& s) { return int(s.longValue(0)); });
}

double QueryScalarDouble(Database* pDb, const QString& strSql, const QVariantList& params)
{
    return queryScalar(pDb, strSql, params, [](const Statement& s) { return s.doubleValue(0); });
}

QString QueryScalarString(Database* pDb, const QString& strSql, const QVariantList& params)
{
    return queryScalar(pDb, strSql, params, [](const Statement& s) {
        QString text = s.textValue(0);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
        return text;
    });
}

bool SetDatabasePassword(Database* pDb, const QString& strOld, const QString& strNew)
{
    try {
        pDb->changePassword(strOld, strNew);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

namespace {
// An already open pDb is left as it is, whatever strPath and mode say. An empty password list
// gives Failed.
OpenResult openWithPasswords(Database* pDb, const QString& strPath, Database::Mode mode)
{
    if (pDb->isOpen())
        return OpenResult::Opened;
    const QString path = ResolvePathCase(strPath);
    QStringList passwords;
    GetDatabasePasswords(passwords);
    for (const QString& password : passwords) {
        // A busy file answers busy to every password, and a damaged one was
        // keyed right: no use trying the next.
        const OpenResult result = tryOpenChecked(pDb, path, password, mode);
        if (result != OpenResult::Failed)
            return result;
    }
    return OpenResult::Failed;
}
} // namespace

bool OpenDatabase(Database* pDb, const QString& strPath)
{
    return OpenDatabaseChecked(pDb, strPath) == OpenResult::Opened;
}

bool OpenDatabaseReadOnly(Database* pDb, const QString& strPath)
{
    return openWithPasswords(pDb, strPath, Database::Mode::ReadOnly) == OpenResult::Opened;
}

OpenResult OpenDatabaseChecked(Database* pDb, const QString& strPath)
{
    return openWithPasswords(pDb, strPath, Database::Mode::Shared);
}

bool CreateDatabase(Database* pDb, const QString& strPath)
{
    pDb->close();
    try {
        pDb->create(strPath, GetStandardPassword());
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

bool ReopenDatabase(Database* pDb)
{
    if (!pDb->isOpen())
        return false;
    // Taken before close(), for the reopening. The password is searched for anew in the list, and
    // the mode becomes Shared whatever it was.
    const QString path = pDb->path();
    pDb->close();
    return OpenDatabase(pDb, path);
}

// Brings the file to the first password of the list. The first candidate that opens in Exclusive
// mode decides whether a change is needed. If none does, a Shared open with the first password
// decides: true means the file, perhaps in use elsewhere, already has it.
bool RekeyDatabase(Database* pDb)
{
    if (!pDb->isOpen())
        return false;
    const QString path = pDb->path();
    pDb->close();
    QStringList passwords;
    GetDatabasePasswords(passwords);
    const QString standard = passwords.value(0);
    const QString older = passwords.value(1);
    const QString third = GetThirdPassword();

    // Kept apart from the reopening: the return runs ReopenDatabase first, so the file goes back
    // to Shared mode even after a failed change, which is still reported.
    bool changed = true;
    if (tryOpen(pDb, path, third, Database::Mode::Exclusive))
        changed = third == standard || SetDatabasePassword(pDb, QString(), standard);
    else if (tryOpen(pDb, path, standard, Database::Mode::Exclusive))
        changed = true;
    else if (tryOpen(pDb, path, older, Database::Mode::Exclusive))
        changed = SetDatabasePassword(pDb, older, standard);
    else
        return tryOpen(pDb, path, standard, Database::Mode::Shared);
    // Never leave the file held exclusively.
    return ReopenDatabase(pDb) && changed;
}

bool TableExists(Database* pDb, const QString& strTable)
{
    return pDb->tableNames().contains(strTable, Qt::CaseInsensitive);
}

bool FieldExists(Database* pDb, const QString& strTable, const QString& strField)
{
    for (const FieldInfo& f : pDb->fields(strTable))
        if (f.name.compare(strField, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A missing table or a column type that cannot be copied gives false with pError untouched; only a
// DatabaseError fills it. The insert names the source's columns alone, so further target columns
// take their defaults.
bool CopyTableRows(Database* pSrc, Database* pDst, const QString& strTable, const CopyStatus& status,
                   const QStringList& keys, QString* pError)
{
    try {
        if (!TableExists(pSrc, strTable) || !TableExists(pDst, strTable))
            return false;
        CopyColumns cols;
        if (!collectColumns(pSrc, strTable, keys, cols))
            return false;
        Transaction trans(*pDst);
        copyRows(pSrc, pDst, strTable, cols, status);
        trans.commit();
        return true;
    } catch (const DatabaseError& e) {
        if (pError)
            *pError = e.message();
        return false;
    }
}
