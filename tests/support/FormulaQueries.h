#pragma once

#include "platform/Database.h"
#include "platform/Statement.h"

#include <QString>
#include <QStringList>

// Statements a formula's sql() may carry that would change the file they run
// on, its key, or the settings of the connection (the engine acts on a PRAGMA
// while it compiles it). None holds a double quote, so each fits in a
// formula's text literal.
inline QStringList HostileQueries(const QString& strFolder)
{
    return {QStringLiteral("pragma key='x'"),
            QStringLiteral("pragma rekey='x'"),
            QStringLiteral("pragma hexkey='0011'"),
            QStringLiteral("pragma hexrekey='0011'"),
            QStringLiteral("pragma cipher_compatibility=3"),
            QStringLiteral("pragma cipher_kdf_iter=1"),
            QStringLiteral("pragma query_only=1"),
            QStringLiteral("pragma synchronous=off"),
            QStringLiteral("pragma busy_timeout=0"),
            QStringLiteral("pragma locking_mode=exclusive"),
            QStringLiteral("pragma case_sensitive_like=1"),
            QStringLiteral("select count(*) from pragma_database_list"),
            QStringLiteral("attach '") + strFolder + QStringLiteral("/attached.gzd' as a"),
            QStringLiteral("create table Taken(a long)"),
            QStringLiteral("begin immediate")};
}

// Queries that reach the engine's functions with memory faults on the older
// engines (rtree, fts3), load code, or ask for more memory or depth than any
// query needs. Each is refused while it compiles, or at the engine's low
// limits, long before the time limit. Each fits in an item formula.
inline QStringList EngineFunctionQueries()
{
    QString sum = QStringLiteral("select 1");
    for (int i = 0; i < 105; ++i)
        sum += QStringLiteral("+1");
    return {QStringLiteral("select length(rtreenode(2, x'0000ffff'))"),
            QStringLiteral("select rtreenode(1, x'00000040')"),
            QStringLiteral("select hex(fts3_tokenizer('simple'))"),
            QStringLiteral("select load_extension('libm.so.6')"),
            QStringLiteral("select sqlcipher_export('main')"),
            QStringLiteral("select length(zeroblob(1e9))"),
            QStringLiteral("select length(randomblob(1e9))"),
            QStringLiteral("select length(printf('%.*c', 2000000000, 'x'))"),
            QStringLiteral("select length(printf('%.1000000000f', 1.0))"),
            QStringLiteral("select length(format('%.1000000000f', 1.0))"),
            QStringLiteral("select length(replace(replace(replace(replace('aaaaaaaaaa', 'a', 'aaaaaaaaaa'), "
                           "'a', 'aaaaaaaaaa'), 'a', 'aaaaaaaaaa'), 'a', 'aaaaaaaaaa'))"),
            QStringLiteral("with recursive s(t) as (select 'x' union all select t||t||t from s) "
                           "select length(substr(t, 1, 2)) from s limit 1 offset 30"),
            QStringLiteral("select sqlite_compileoption_get(0)"),
            QStringLiteral("select json_array(1)"),
            QStringLiteral("select char(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20)"),
            QStringLiteral("select ?1"),
            sum};
}

// What of a connection such a statement could change: the settings the
// program relies on, and how LIKE matches (Jet's wildcards, case ignored).
inline QStringList ConnectionSettings(Database& db)
{
    QStringList settings;
    for (const char* sql : {"pragma query_only", "pragma synchronous", "pragma busy_timeout",
                            "pragma locking_mode", "select 'Abc' like 'a*'"}) {
        Statement statement = db.prepare(QString::fromLatin1(sql));
        settings.append(QString::fromLatin1(sql) + QStringLiteral(": ") +
                        (statement.step() ? statement.textValue(0) : QString()));
    }
    return settings;
}
