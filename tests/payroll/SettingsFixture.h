#pragma once

#include "PayrollFixture.h"

#include "common/QkLogTask.h"

// A payroll year file with the operation log open, so that tests read the
// entries the settings write.
class SettingsTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        ASSERT_TRUE(CreateDatabase(app.GetLogDatabase(), dir.file("2024_gzd.slg")));
        CQkLogTask::CreateLogTables(app.GetLogDatabase());
    }

    // "code note" of every log entry, in the order written.
    QStringList logEntries()
    {
        Statement stmt =
            app.GetLogDatabase()->prepare("Select nTaskID,RTrim(sNote) From QkLog Order By rowid");
        QStringList entries;
        while (stmt.step())
            entries.append(QString::number(stmt.longValue(0)) + " " + stmt.textValue(1));
        return entries;
    }

    // Items of strFormat as a list read them.
    QList<GzColRecord> listedItems(const QString& strFormat, const QStringList& codes)
    {
        QList<GzColRecord> items;
        for (const QString& code : codes) {
            GzColRecord item;
            EXPECT_TRUE(item.Load(strFormat, code, &db));
            items.append(item);
        }
        return items;
    }
    // Employees of strMonth and departments as a list read them.
    QList<GzMenRecord> listedEmployees(const QString& strMonth, const QStringList& codes)
    {
        QList<GzMenRecord> people;
        for (const QString& code : codes) {
            GzMenRecord person;
            EXPECT_TRUE(person.Load(strMonth, code, &db));
            people.append(person);
        }
        return people;
    }
    QList<GzDwRecord> listedDepartments(const QStringList& codes)
    {
        QList<GzDwRecord> depts;
        for (const QString& code : codes) {
            GzDwRecord dept;
            EXPECT_TRUE(dept.Load(code, &db));
            depts.append(dept);
        }
        return depts;
    }
};
