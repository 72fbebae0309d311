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
