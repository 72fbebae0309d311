/*
 * Gives each test a fresh small year file in a temporary directory and points the two global hooks
 * of the formula code, the host and the report loader, at the fixture. Tests put reports into the
 * map, run formulas, and read from loads which references were asked for. Tests of a derived class
 * that override SetUp or TearDown need to call these.
 */
#pragma once

#include "common/DbAccess.h"
#include "formula/BbTableRef.h"
#include "formula/FormulaHost.h"
#include "platform/Database.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QMap>

// A year data file with the tables formulas read (unit, operators, variables,
// business months, a coded table), installed as the application's open file,
// and reports served from memory in place of the report module's files.
class YearFileTest : public ::testing::Test
{
protected:
    // Size and cells are handed over just as the test wrote them, so they have to match each
    // other.
    struct Report
    {
        int nRows;
        int nCols;
        QStringList cells;
    };

    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
        for (const char* sql : {
                 "CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 "
                 "CHAR(8),"
                 "T13 CHAR(8))",
                 "INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) "
                 "VALUES('红星厂','王主管',2024,0,'031','李法人','')",
                 "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))",
                 "CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
                 "INSERT INTO OPR VALUES('101','系统','')",
                 "INSERT INTO OPR VALUES('102','张三','')",
                 "INSERT INTO OPR VALUES('103','李四','')",
                 "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE "
                 "LONG)",
                 "CREATE TABLE GzDw(KNo CHAR(10),NA CHAR(20))",
             })
            db.execute(QString::fromUtf8(sql));
        // The codes are unsorted, differ in length, and some begin with another one, so sorting
        // and matching by prefix show in a result.
        for (const char* code : {"101", "1011", "102", "10", "2", "201", "3", "2A"})
            db.execute("INSERT INTO GzDw VALUES(?, ?)", {QString::fromUtf8(code), QString::fromUtf8(code)});

        CFormulaHost host;
        // The functions hold a pointer to this fixture, so they must not stay installed after it.
        host.dataFile = [this] { return &db; };
        host.operatorName = [] { return QStringLiteral("张三"); };
        SetFormulaHost(host);
        CBbTableRef::SetLoader(
            [this](const QString& strRef, Database*, int& nRows, int& nCols, QStringList& cells) {
                // Noted before the lookup, so references that lead to no report are listed too.
                loads.append(strRef);
                const auto it = reports.constFind(strRef);
                if (it == reports.constEnd())
                    return false;
                nRows = it->nRows;
                nCols = it->nCols;
                cells = it->cells;
                return true;
            });
    }

    void TearDown() override
    {
        // Both hooks outlive the fixture, so they are emptied while db still exists.
        SetFormulaHost({});
        CBbTableRef::SetLoader({});
    }

    // The business-month calendar of 2024 with March starting on the 5th.
    void WriteCalendar()
    {
        // Row n holds the first day of month n: 20240201 for February but 20240305 for March.
        for (int n = 1; n <= 12; ++n)
            db.execute("INSERT INTO SysCsTab VALUES(4, ?, '', ?)",
                       {n, QString::asprintf("2024%02d%02d", n, n == 3 ? 5 : 1)});
        // The thirteenth row closes the calendar with the last day of the year.
        db.execute("INSERT INTO SysCsTab VALUES(4, 13, '', '20241231')");
    }

    // Declared before db so that it is destroyed after it: the database is closed before its
    // directory is removed.
    TempDir dir;
    Database db;
    QMap<QString, Report> reports;
    QStringList loads; // every reference the loader was asked for
};
