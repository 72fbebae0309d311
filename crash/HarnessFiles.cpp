/*
 * Builds the harness's year files and judges what a run left in them. MakeYear gives all Bulk rows
 * one V, so BulkState can later read the file's state from the row count and the lowest and
 * highest V. The checks open files through OpenStrict, so one that no longer takes the standard
 * password is reported. Trouble travels as text, and an empty string means none.
 */
#include "crash/HarnessApp.h"
#include "crash/WritePaths.h"

#include "common/DbPasswords.h"
#include "platform/Statement.h"

namespace Harness {
QString YearFile(const QString& folder, int year)
{
    return QStringLiteral("%1/%2.gzd").arg(folder).arg(year);
}

bool OpenStrict(Database& db, const QString& path)
{
    try {
        db.open(path, GetStandardPassword());
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void MakeYear(HarnessApp& app, const QString& path, int year, int v)
{
    Database db;
    CreateDatabase(&db, path);
    Transaction trans(db);
    app.CreateSystemTables(&db);
    app.InitSystemTables(&db, year);
    Statement bulk = db.prepare(QStringLiteral("INSERT INTO Bulk VALUES (?, ?, ?)"));
    Statement waste = db.prepare(QStringLiteral("INSERT INTO Waste VALUES (?, ?)"));
    for (int i = 0; i < HarnessModule::kRows; ++i) {
        bulk.bindValues({i, v, QStringLiteral("行%1").arg(i)});
        bulk.exec();
        bulk.reset();
        waste.bindValues({i, QString(150, u'w')});
        waste.exec();
        waste.reset();
    }
    trans.commit();
    db.execute(QStringLiteral("DELETE FROM Waste"));
}

// The list is built before the call, so all checks in it have run even when the first already
// failed.
QString FirstError(std::initializer_list<QString> errors)
{
    for (const QString& e : errors)
        if (!e.isEmpty())
            return e;
    return {};
}
// Returns the V shared by all rows, or -1 with the reason in pWhy. A half-done change, say 20000
// rows with V 0..1, gives -1, and so does a wrong row count.
int BulkState(const QString& path, QString* pWhy)
{
    Database db;
    if (!OpenStrict(db, path)) {
        *pWhy = path + QStringLiteral(": does not open with its password");
        return -1;
    }
    try {
        Statement s = db.prepare(QStringLiteral("SELECT count(*), min(V), max(V) FROM Bulk"));
        s.step();
        if (s.longValue(0) == HarnessModule::kRows && s.longValue(1) == s.longValue(2))
            return int(s.longValue(1));
        *pWhy = path + QStringLiteral(": Bulk holds %1 rows, V %2..%3")
                           .arg(s.longValue(0))
                           .arg(s.longValue(1))
                           .arg(s.longValue(2));
    } catch (const DatabaseError& e) {
        *pWhy = path + QStringLiteral(": ") + e.message();
    }
    return -1;
}

QString YearAndLogOpen(const QString& folder)
{
    QString why;
    if (BulkState(YearFile(folder, 2024), &why) < 0)
        return why;
    const QString log = folder + QStringLiteral("/2024_gzd.slg");
    Database db;
    if (!OpenStrict(db, log))
        return log + QStringLiteral(": does not open with its password");
    // The counts are dropped; the queries are there to read both tables, and a database error
    // becomes the result.
    try {
        QueryScalarInt(&db, QStringLiteral("SELECT count(*) FROM QkLog"));
        QueryScalarInt(&db, QStringLiteral("SELECT count(*) FROM QkTask"));
    } catch (const DatabaseError& e) {
        return log + QStringLiteral(": ") + e.message();
    }
    return {};
}
} // namespace Harness
