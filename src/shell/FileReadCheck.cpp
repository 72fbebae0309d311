#include "shell/FileReadCheck.h"

#include "platform/Database.h"
#include "platform/EngineError.h"
#include "platform/SqlName.h"
#include "platform/Statement.h"

#include <limits>

namespace {
// Rows read in one read transaction: a few milliseconds, so that a writer's
// commit waits no longer than that.
constexpr int kRowsAtOnce = 2000;

const QString kDamaged = QStringLiteral("数据文件已损坏");

// Reads every column, so that long values reach their overflow pages.
void readColumns(const Statement& stmt)
{
    for (int i = 1; i < stmt.columnCount(); ++i)
        (void)stmt.utf8Value(i);
}

qint64 scalar(Database* pDb, const QString& strSql)
{
    Statement stmt = pDb->prepare(strSql);
    stmt.step();
    return stmt.longValue(0);
}

qint64 dataVersion(Database* pDb)
{
    return pDb->changeMark().nOthers;
}
} // namespace

QList<CFileReadCheck::Tree> CFileReadCheck::readSchema(Database* pReader)
{
    QList<Tree> trees;
    Statement tables = pReader->prepare(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type='table' AND sql NOT LIKE 'CREATE VIRTUAL%' "
        "ORDER BY name"));
    while (tables.step())
        trees.append({tables.textValue(0),
                      {},
                      !tables.textValue(1).contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive)});
    // A partial index holds only some rows: nothing to count it against.
    Statement indexes =
        pReader->prepare(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type='index' AND "
                                        "(sql IS NULL OR sql NOT LIKE '% WHERE %') ORDER BY name"));
    while (indexes.step())
        for (Tree& tree : trees)
            if (tree.strTable == indexes.textValue(1))
                tree.indexes.append(indexes.textValue(0));
    return trees;
}

qint64 CFileReadCheck::readRows(Database* pReader, const Tree& tree, const std::atomic_bool& stop)
{
    qint64 rows = 0;
    if (!tree.bRowid) {
        Statement all = pReader->prepare(QStringLiteral("SELECT 0, * FROM ") + QuotedSqlName(tree.strTable));
        while (all.step()) {
            readColumns(all);
            ++rows;
        }
        return rows;
    }
    Statement slice =
        pReader->prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid>? ORDER BY rowid LIMIT %2")
                             .arg(QuotedSqlName(tree.strTable))
                             .arg(kRowsAtOnce));
    qint64 last = std::numeric_limits<qint64>::min();
    for (int read = kRowsAtOnce; read == kRowsAtOnce && !stop;) {
        slice.reset();
        slice.bind(1, last);
        for (read = 0; slice.step(); ++read) {
            last = slice.longValue(0);
            readColumns(slice);
        }
        rows += read;
    }
    return rows;
}

// The entries of an index counted a group of equal first keys at a time, each
// in a read transaction of its own, so that a big index (a year's values)
// holds no writer up for long.
qint64 CFileReadCheck::countIndex(Database* pReader, const QString& strTable, const QString& strIndex,
                                  const std::atomic_bool& stop)
{
    const QString from =
        QStringLiteral(" FROM %1 INDEXED BY %2").arg(QuotedSqlName(strTable), QuotedSqlName(strIndex));
    Statement info = pReader->prepare(QStringLiteral("PRAGMA index_info(%1)").arg(QuotedSqlName(strIndex)));
    const QString first = info.step() && !info.isNull(2) ? QuotedSqlName(info.textValue(2)) : QString();
    if (first.isEmpty())
        return scalar(pReader, QStringLiteral("SELECT Count(*)") + from + QStringLiteral(" WHERE 1"));
    qint64 entries = scalar(pReader, QStringLiteral("SELECT Count(*)") + from + QStringLiteral(" WHERE ") +
                                         first + QStringLiteral(" IS NULL"));
    Statement lowest = pReader->prepare(
        QStringLiteral("SELECT %1%2 WHERE %1 IS NOT NULL ORDER BY %1 LIMIT 1").arg(first, from));
    Statement next =
        pReader->prepare(QStringLiteral("SELECT %1%2 WHERE %1>? ORDER BY %1 LIMIT 1").arg(first, from));
    Statement group = pReader->prepare(QStringLiteral("SELECT Count(*)%1 WHERE %2=?").arg(from, first));
    for (Statement* pKey = &lowest; pKey->step() && !stop; pKey = &next) {
        const QVariant key = pKey->value(0);
        pKey->reset();
        group.reset();
        group.bindValue(1, key);
        group.step();
        entries += group.longValue(0);
        next.bindValue(1, key);
    }
    return entries;
}

QStringList CFileReadCheck::countIndexes(Database* pReader, const Tree& tree, qint64 nRows, qint64 nVersion,
                                         const std::atomic_bool& stop)
{
    QStringList findings;
    for (const QString& index : tree.indexes) {
        // Counted from the index alone: each of its pages is read.
        const qint64 entries = countIndex(pReader, tree.strTable, index, stop);
        if (stop)
            return findings;
        // Rows written meanwhile by another connection make the counts of
        // two moments: nothing to compare.
        if (dataVersion(pReader) != nVersion)
            return findings;
        if (entries != nRows)
            findings.append(QStringLiteral("索引“%1”与表中的数据不符").arg(index));
    }
    return findings;
}

QStringList CFileReadCheck::Findings(Database* pReader, const std::atomic_bool& stop)
{
    QStringList findings;
    try {
        for (const Tree& tree : readSchema(pReader)) {
            if (stop)
                return {};
            const qint64 version = dataVersion(pReader);
            const qint64 rows = readRows(pReader, tree, stop);
            if (!stop)
                findings += countIndexes(pReader, tree, rows, version, stop);
        }
    } catch (const DatabaseError& e) {
        if (IsDamageCode(e.code()))
            return QStringList{kDamaged} + findings;
        // Stopped, busy with another's long write, or a table dropped
        // meanwhile: nothing found.
    }
    return stop ? QStringList() : findings;
}

QString CFileReadCheck::Message(const QString& strFile, const QStringList& findings)
{
    if (findings.isEmpty())
        return {};
    QString text = DamagedFileMessage(strFile);
    QStringList beyond = findings;
    beyond.removeAll(kDamaged);
    if (!beyond.isEmpty())
        text += QStringLiteral("\n\n检查发现：\n") + beyond.join(QLatin1Char('\n'));
    return text;
}
