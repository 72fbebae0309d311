/*
 * Adds and drops columns by composing SQL text from the stored schema. Both entry points first
 * find the table's stored spelling and check the field against the schema, so these refusals throw
 * before anything is written. Adding is one ALTER TABLE; dropping edits the field out of the
 * stored CREATE text, then rebuilds the table inside one Transaction while the old one waits under
 * a temporary name.
 */
#include "platform/TableFields.h"

#include "platform/Database.h"
#include "platform/JetDialect.h"
#include "platform/SqlName.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QRegularExpression>

namespace {
[[noreturn]] void refuse(const QString& strWhat)
{
    throw DatabaseError(-1, strWhat);
}

// The table's name as the schema spells it.
QString schemaTable(Database& db, const QString& strTable)
{
    for (const QString& name : db.tableNames())
        if (name.compare(strTable, Qt::CaseInsensitive) == 0)
            return name;
    refuse(QStringLiteral("no such table: ") + strTable);
}

bool hasField(Database& db, const QString& strTable, const QString& strField)
{
    for (const FieldInfo& field : db.fields(strTable))
        if (field.name.compare(strField, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The statements that define the table (first) and its indexes and triggers,
// as stored. Indexes made by the table's own constraints have no statement.
QStringList definitions(Database& db, const QString& strTable)
{
    // The = compares case exactly, so strTable must be spelled as schemaTable returns it.
    // type<>'table' is 0 for the table and 1 for the rest, which puts the table first; rowid
    // orders the others.
    Statement stmt =
        db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name=? AND sql IS NOT "
                                  "NULL ORDER BY type<>'table', rowid"));
    stmt.bind(1, strTable);
    QStringList sql;
    while (stmt.step())
        sql.append(stmt.textValue(0));
    return sql;
}

// Refuses a field that an index of the table covers (those of its own
// constraints included).
void checkNotIndexed(Database& db, const QString& strTable, const QString& strField)
{
    QStringList indexes;
    Statement list = db.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(QuotedSqlName(strTable)));
    while (list.step())
        indexes.append(list.textValue(list.columnIndex(QStringLiteral("name"))));
    for (const QString& index : indexes) {
        Statement info = db.prepare(QStringLiteral("PRAGMA index_info(%1)").arg(QuotedSqlName(index)));
        while (info.step())
            if (info.textValue(2).compare(strField, Qt::CaseInsensitive) == 0)
                refuse(QStringLiteral("the field %1 is part of the index %2").arg(strField, index));
    }
}

// strCreate without the definition of strField.
QString withoutField(const QString& strCreate, const QString& strField)
{
    const qsizetype open = strCreate.indexOf(QLatin1Char('('));
    const qsizetype close = strCreate.lastIndexOf(QLatin1Char(')'));
    // Whole words only: dropping ID must not trip over PID in a constraint. The Unicode option
    // makes \b treat Chinese characters as parts of words too.
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(strField)),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::UseUnicodePropertiesOption);
    QStringList kept;
    int nColumns = 0;
    for (const QString& element : SplitTableElements(strCreate.mid(open + 1, close - open - 1))) {
        const QString column = ColumnNameOf(element);
        if (column.compare(strField, Qt::CaseInsensitive) == 0)
            continue;
        // An element without a column name is taken as a table constraint; one kept while it
        // mentions the field could leave the new CREATE naming a missing column.
        if (column.isEmpty() && word.match(element).hasMatch())
            refuse(QStringLiteral("the field %1 is used by a table constraint").arg(strField));
        // Constraints do not count, so a table left with nothing but them is refused below.
        nColumns += column.isEmpty() ? 0 : 1;
        kept.append(element);
    }
    if (nColumns == 0)
        refuse(QStringLiteral("the field %1 is the table's only field").arg(strField));
    // From t(a LONG,b LONG,c LONG), dropping b gives t(a LONG,c LONG); text after the last
    // parenthesis is kept.
    return strCreate.left(open + 1) + kept.join(QLatin1Char(',')) + strCreate.mid(close);
}
} // namespace

void AddField(Database& db, const QString& strTable, const QString& strField, const QString& strType)
{
    const QString table = schemaTable(db, strTable);
    if (hasField(db, table, strField))
        refuse(QStringLiteral("the field %1 exists already in %2").arg(strField, table));
    // strType enters as bare SQL, since quotes would turn it into an identifier.
    db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                   .arg(QuotedSqlName(table), QuotedSqlName(strField), strType));
}

void DropField(Database& db, const QString& strTable, const QString& strField)
{
    const QString table = schemaTable(db, strTable);
    if (!hasField(db, table, strField))
        refuse(QStringLiteral("no such field: %1.%2").arg(table, strField));
    checkNotIndexed(db, table, strField);
    // Read before the rename, which changes tbl_name and the stored statements.
    const QStringList sql = definitions(db, table);
    const QString create = withoutField(sql.first(), strField);
    QStringList columns;
    for (const FieldInfo& field : db.fields(table))
        if (field.name.compare(strField, Qt::CaseInsensitive) != 0)
            columns.append(QuotedSqlName(field.name));
    const QString old = table + QStringLiteral("__dropping");
    if (db.tableNames().contains(old, Qt::CaseInsensitive))
        refuse(QStringLiteral("table exists: ") + old);

    // Renamed first, so that the table is made again by its own statement.
    Transaction trans(db);
    db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuotedSqlName(table), QuotedSqlName(old)));
    db.execute(create);
    // %2 fills both lists, so each value returns to the column of the same name.
    db.execute(QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM %3")
                   .arg(QuotedSqlName(table), columns.join(QLatin1Char(',')), QuotedSqlName(old)));
    // The old table's indexes keep their names through the rename; dropping it frees those names
    // for the statements below.
    db.execute(QStringLiteral("DROP TABLE %1").arg(QuotedSqlName(old)));
    for (qsizetype i = 1; i < sql.size(); ++i)
        db.execute(sql[i]);
    trans.commit();
}
