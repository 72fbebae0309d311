// Times the payroll data layer and the read-only payroll documents (pay
// slips, salary summary, annual tables) on a year file of one format with 96
// items, 99 departments and N employees (default 10,000) in each of the 12
// months, with a value for every employee, item and month (N x 1,152 GzVal
// rows), against the same work written with the bare SQLCipher C API on a
// second connection to the same file, opened and keyed before timing, in the
// same run; prints both and their ratio. It also times the engine's checks of
// that file: the quick one every login runs and the full one of the data check.
// The salary table (open, F5, save, the clerk's whole road) is timed on a
// year file of its own: 96 items of which 40 formulas, 10 departments, N
// employees. Exits non-zero when anything fails, a message appears, the
// save of an unchanged table writes or F5 disagrees with the C++ formulas.
//
//   PayrollBench [--employees=N] [benchmark options]
//   VODI_BENCH_SMALL=1 PayrollBench    (10 employees)
#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "forms/QkDocType.h"
#include "forms/QkPageSet.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzSheetDoc.h"
#include "payroll/GzSignalSheetDoc.h"
#include "payroll/GzTables.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollSql.h"
#include "payroll/SumGzDoc.h"
#include "platform/FaultHook.h"
#include "platform/Message.h"
#include "shell/QkApp.h"

#include "BareGbkLength.h"

#include <algorithm>

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int kItems = 96;
constexpr int kDepartments = 99;
constexpr const char* kMonths = "TT IN ('01','02','03','04','05','06','07','08','09','10','11','12')";

constexpr const char* kPassword = "bench";

int g_nEmployees = 10'000;
int g_nMessages = 0;
Database g_db;
sqlite3* g_raw = nullptr; // the baselines' own connection
std::map<std::string, double> g_seconds;

sqlite3* raw()
{
    return g_raw;
}

void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", db ? sqlite3_errmsg(db) : "no connection");
        std::exit(1);
    }
}

// Opens a baselines' connection to the keyed file the layer created, before
// anything is timed.
sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    sqlite3_busy_timeout(db, 3000);
    check(db, sqlite3_key(db, kPassword, int(std::strlen(kPassword))));
    check(db, RegisterBareGbkLength(db));
    return db;
}

void exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(raw(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error);
        std::exit(1);
    }
}

std::string code(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d", i);
    return text;
}

std::string two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

void bindText(sqlite3_stmt* stmt, int n, const std::string& text)
{
    sqlite3_bind_text(stmt, n, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

// Bare insert of a month's values: the fixture and the InsertAll baseline.
void insertMonthBare(const std::string& month)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw(), "INSERT INTO GzVal (TT,KNO,DW,FMT,COL,My,Sy) VALUES (?,?,?,'1',?,?,'')", -1,
                       &stmt, nullptr);
    bindText(stmt, 1, month);
    for (int e = 0; e < g_nEmployees; ++e) {
        bindText(stmt, 2, code(e));
        bindText(stmt, 3, two(e % kDepartments + 1));
        for (int c = 1; c <= kItems; ++c) {
            bindText(stmt, 4, two(c));
            sqlite3_bind_double(stmt, 5, e * 0.01 + c);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
}

void buildYearFile(const QString& path)
{
    g_db.create(path, QString::fromLatin1(kPassword));
    CQkApp app; // system, form and page tables as a new year file has them
    app.SetPageSetHooks(CQkPageSet::AppHooks());
    app.CreateSystemTables(&g_db);
    GzTables::CreateTables(&g_db);
    g_raw = openRaw(path);
    exec("BEGIN");
    exec("INSERT INTO SysCsTab VALUES (9120,1,'length','4')");
    exec("INSERT INTO GzFmt VALUES ('1','format')");
    for (int c = 1; c <= kItems; ++c)
        exec(("INSERT INTO gzCol VALUES ('1','" + two(c) + "','item','" + (c % 2 ? "1" : "0") + "','0','')")
                 .c_str());
    for (int d = 1; d <= kDepartments; ++d)
        exec(("INSERT INTO gzDw VALUES ('" + two(d) + "','dept')").c_str());
    sqlite3_stmt* men = nullptr;
    sqlite3_prepare_v2(raw(), "INSERT INTO GzMen VALUES (?,?,?,'1',?,'')", -1, &men, nullptr);
    for (int m = 1; m <= 12; ++m) {
        for (int e = 0; e < g_nEmployees; ++e) {
            bindText(men, 1, two(m));
            bindText(men, 2, code(e));
            bindText(men, 3, two(e % kDepartments + 1));
            bindText(men, 4, code(e));
            sqlite3_step(men);
            sqlite3_reset(men);
        }
        insertMonthBare(two(m));
    }
    sqlite3_finalize(men);
    exec("COMMIT");
}

double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A measured figure: state's time is the measured part only. Several runs give
// the best time, so that a figure is not one sample of the machine's noise;
// each run prepares afresh.
void measure(benchmark::State& state, const char* name, const std::function<void()>& prepare,
             const std::function<void()>& work, const std::function<void()>& restore, int nRuns = 1)
{
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < nRuns; ++i) {
            prepare();
            const double run = timed(work);
            seconds = i == 0 ? run : std::min(seconds, run);
            if (i + 1 < nRuns)
                restore();
        }
        state.SetIterationTime(seconds);
        g_seconds[name] = seconds;
        restore();
    }
}

void nothing() {}

void deleteMonth12()
{
    exec("DELETE FROM GzVal WHERE TT='12'");
    exec("DELETE FROM GzMen WHERE TT='12'");
}

void refillMonth12()
{
    exec("BEGIN");
    deleteMonth12();
    exec("INSERT INTO GzMen SELECT '12',KNO,DW,Fmt,NA,BANK FROM GzMen WHERE TT='11'");
    insertMonthBare("12");
    exec("COMMIT");
}

// -- InsertAll ---------------------------------------------------------------
GzValRecordArray g_month;

void layerInsertAll(benchmark::State& state)
{
    measure(
        state, "InsertAll layer",
        [] {
            g_month.clear();
            GzValRecord::LoadMonth("12", {}, {}, g_month, &g_db);
            deleteMonth12();
        },
        [] { GzValRecord::InsertAll("12", "1", g_month, &g_db); }, refillMonth12);
}

void bareInsertAll(benchmark::State& state)
{
    measure(
        state, "InsertAll bare", deleteMonth12,
        [] {
            exec("BEGIN");
            insertMonthBare("12");
            exec("COMMIT");
        },
        refillMonth12);
}

// -- LoadForDepartments, SumByDepartment ---------------------------------------
struct BareValue
{
    std::string code, dept, text;
    int col;
    double value;
};

void layerLoadForDepartments(benchmark::State& state)
{
    QStringList depts;
    for (int d = 1; d <= kDepartments; ++d)
        depts.append(QString::fromStdString(two(d)));
    measure(
        state, "LoadForDepartments layer", nothing,
        [&] {
            GzValRecordArray arr;
            GzValRecord::LoadForDepartments("01", depts, "1", arr, &g_db);
            benchmark::DoNotOptimize(arr.size());
        },
        nothing);
}

void bareLoadForDepartments(benchmark::State& state)
{
    measure(
        state, "LoadForDepartments bare", nothing,
        [] {
            std::vector<BareValue> rows;
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(raw(), "SELECT My,KNO,DW,COL,Sy FROM GzVal WHERE TT='01' AND FMT='1'", -1,
                               &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4)),
                                sqlite3_column_int(stmt, 3), sqlite3_column_double(stmt, 0)});
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(rows.size());
        },
        nothing);
}

void layerSumByDepartment(benchmark::State& state)
{
    measure(
        state, "SumByDepartment layer", nothing,
        [] {
            GzValRecordArray arr;
            GzValRecord::SumByDepartment("01", "1", arr, &g_db);
            benchmark::DoNotOptimize(arr.size());
        },
        nothing);
}

void bareSumByDepartment(benchmark::State& state)
{
    measure(
        state, "SumByDepartment bare", nothing,
        [] {
            std::vector<BareValue> rows;
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(raw(),
                               "SELECT DW,COL,Sum(My) FROM GzVal WHERE TT='01' AND FMT='1' GROUP BY DW,COL",
                               -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.push_back({{},
                                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                {},
                                sqlite3_column_int(stmt, 1),
                                sqlite3_column_double(stmt, 2)});
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(rows.size());
        },
        nothing);
}

// -- LoadEmployeeYear ---------------------------------------------------------
int employeeOf(int i)
{
    return g_nEmployees >= 100 ? i * (g_nEmployees / 100) : i % g_nEmployees;
}

void layerLoadEmployeeYear(benchmark::State& state)
{
    measure(
        state, "LoadEmployeeYear x100 layer", nothing,
        [] {
            for (int i = 0; i < 100; ++i) {
                GzMenRecord man;
                man.strCode = QString::fromStdString(code(employeeOf(i)));
                GzColRecordArray items;
                QList<double> numbers;
                QStringList texts;
                GzValRecord::LoadEmployeeYear(man, items, numbers, texts, &g_db);
                benchmark::DoNotOptimize(texts.size());
            }
        },
        nothing);
}

struct BareItem
{
    int number;
    bool text;
};

// Every item code once, as GzColRecord::LoadAllCodes lists them.
std::vector<BareItem> loadItemsBare()
{
    std::vector<BareItem> items;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw(), "SELECT KNO,bSTR FROM gzCol ORDER BY KNO,FMT", -1, &stmt, nullptr);
    std::string last;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string code = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!items.empty() && code == last)
            continue;
        last = code;
        items.push_back({std::atoi(code.c_str()), sqlite3_column_int(stmt, 1) == 1});
    }
    sqlite3_finalize(stmt);
    return items;
}

// One employee's year laid out as LoadEmployeeYear lays it out: the items,
// then per month and item a number (an amount rounded to six decimals) and
// a text item's text.
struct BareYear
{
    std::vector<BareItem> items;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

BareYear loadYearBare(sqlite3_stmt* stmt, const std::string& employee)
{
    BareYear year{loadItemsBare(), {}, {}};
    const size_t n = year.items.size();
    std::vector<int> position(100, -1);
    for (size_t j = n; j-- > 0;)
        if (year.items[j].number >= 0 && year.items[j].number < 100)
            position[size_t(year.items[j].number)] = int(j);
    year.numbers.assign(12 * n, 0.0);
    year.texts.assign(12 * n, std::string());
    bindText(stmt, 1, employee);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int col = sqlite3_column_int(stmt, 2);
        const int month = sqlite3_column_int(stmt, 0);
        if (col < 0 || col >= 100 || position[size_t(col)] < 0 || month < 1 || month > 12)
            continue;
        const size_t j = size_t(position[size_t(col)]);
        const size_t k = size_t(month - 1) * n + j;
        if (year.items[j].text) {
            year.texts[k] = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            year.numbers[k] = std::atof(year.texts[k].c_str());
        } else {
            year.numbers[k] = std::round(sqlite3_column_double(stmt, 1) * 1e6) / 1e6;
        }
    }
    sqlite3_reset(stmt);
    return year;
}

sqlite3_stmt* prepareYearBare()
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw(),
                       (std::string("SELECT CAST(TT AS INTEGER),My,CAST(COL AS INTEGER),RTrim(Sy) FROM GzVal "
                                    "WHERE ") +
                        kMonths + " AND KNO=?")
                           .c_str(),
                       -1, &stmt, nullptr);
    return stmt;
}

void loadYearsBare()
{
    sqlite3_stmt* stmt = prepareYearBare();
    for (int i = 0; i < 100; ++i) {
        const BareYear year = loadYearBare(stmt, code(employeeOf(i)));
        benchmark::DoNotOptimize(year.numbers.data());
    }
    sqlite3_finalize(stmt);
}

// The amount as the table shows it: two decimals, trailing zeros dropped,
// nothing for zero.
std::string amountText(double value)
{
    char text[64];
    int n = std::snprintf(text, sizeof text, "%.2f", value);
    while (n > 0 && text[n - 1] == '0')
        --n;
    if (n > 0 && text[n - 1] == '.')
        --n;
    const std::string result(text, size_t(n));
    return result == "0" || result == "-0" ? std::string() : result;
}

// The annual tables: each employee's year as rows of month and item texts.
void annualTablesBare()
{
    sqlite3_stmt* stmt = prepareYearBare();
    for (int i = 0; i < 100; ++i) {
        const BareYear year = loadYearBare(stmt, code(employeeOf(i)));
        std::vector<std::string> cells(year.numbers.size());
        for (size_t k = 0; k < cells.size(); ++k)
            cells[k] = year.items[k % year.items.size()].text ? year.texts[k] : amountText(year.numbers[k]);
        benchmark::DoNotOptimize(cells.data());
    }
    sqlite3_finalize(stmt);
}

void bareLoadEmployeeYear(benchmark::State& state)
{
    measure(state, "LoadEmployeeYear x100 bare", nothing, loadYearsBare, nothing);
}

// -- CopyMonth, CopyCarriedValues -----------------------------------------------
QStringList g_inserted;

void layerCopyMonth(benchmark::State& state)
{
    measure(
        state, "CopyMonth layer", deleteMonth12,
        [] {
            g_inserted.clear();
            GzMenRecord::CopyMonth("11", "12", &g_db, &g_db, &g_inserted);
        },
        nothing);
}

void layerCopyCarriedValues(benchmark::State& state)
{
    measure(
        state, "CopyCarriedValues layer", nothing,
        [] { GzValRecord::CopyCarriedValues("11", "12", &g_db, &g_db, g_inserted); }, refillMonth12);
}

void bareCopyMonth(benchmark::State& state)
{
    measure(
        state, "CopyMonth bare", deleteMonth12,
        [] { exec("INSERT INTO GzMen SELECT '12',KNO,DW,Fmt,NA,BANK FROM GzMen WHERE TT='11'"); }, nothing);
}

void bareCopyCarriedValues(benchmark::State& state)
{
    measure(
        state, "CopyCarriedValues bare", nothing,
        [] {
            exec("BEGIN");
            exec("INSERT INTO GzVal SELECT '12',KNO,DW,FMT,COL,My,Sy FROM GzVal WHERE TT='11' AND COL IN "
                 "(SELECT KNO FROM gzCol WHERE FMT='1' AND COPY='1')");
            exec("COMMIT");
        },
        refillMonth12);
}

// -- ChangeCodeLength, GzDwRecord::Modify ---------------------------------------
void restoreCodes()
{
    exec("BEGIN");
    exec("UPDATE GzMen SET KNO=substr(KNO,3)");
    exec("UPDATE GzVal SET KNO=substr(KNO,3)");
    exec("UPDATE SysCsTab SET CsVal='4' WHERE Cs=9120");
    exec("COMMIT");
}

void layerChangeCodeLength(benchmark::State& state)
{
    measure(
        state, "ChangeCodeLength layer", nothing, [] { GzMenRecord::ChangeCodeLength(6, &g_db); },
        restoreCodes);
}

void bareChangeCodeLength(benchmark::State& state)
{
    measure(
        state, "ChangeCodeLength bare", nothing,
        [] {
            exec("BEGIN");
            exec("UPDATE GzMen SET KNO='00'||Trim(KNO)");
            exec("UPDATE GzVal SET KNO='00'||Trim(KNO)");
            exec("DELETE FROM SysCsTab WHERE Cs=9120 AND CsN=1");
            exec("INSERT INTO SysCsTab VALUES (9120,1,'length','6')");
            exec("COMMIT");
        },
        restoreCodes);
}

void renameBack()
{
    exec("BEGIN");
    exec("UPDATE gzDw SET KNO='50' WHERE KNO='00'");
    exec((std::string("UPDATE GzMen SET DW='50' WHERE ") + kMonths + " AND DW='00'").c_str());
    exec((std::string("UPDATE GzVal SET DW='50' WHERE ") + kMonths + " AND DW='00'").c_str());
    exec("COMMIT");
}

void layerDepartmentModify(benchmark::State& state)
{
    measure(
        state, "GzDwRecord::Modify layer", nothing,
        [] {
            (GzDwRecord{"00", "dept"}).Modify("50", &g_db);
        },
        renameBack);
}

// The same index-led statements as the layer's: the ratio is the layer's cost.
void bareDepartmentModify(benchmark::State& state)
{
    measure(
        state, "GzDwRecord::Modify bare", nothing,
        [] {
            exec("BEGIN");
            exec("UPDATE gzDw SET KNO='00',NA='dept' WHERE KNO='50'");
            exec((std::string("UPDATE GzMen SET DW='00' WHERE ") + kMonths + " AND DW='50'").c_str());
            exec((std::string("UPDATE GzVal SET DW='00' WHERE ") + kMonths + " AND DW='50'").c_str());
            exec("COMMIT");
        },
        renameBack);
}

// -- Pay slips, salary summary, annual tables ---------------------------------
// The documents open as the program opens them, minus the dialogs: each
// bound to the year file (which stands in for the parameters file too) with
// its choice stored. Their templates are made before the measured run.
template <class Doc> struct OpenDocument
{
    OpenDocument(int nFlag, const QStringList& params) : type(nFlag, nFlag == 173)
    {
        type.m_arrParams = params;
        type.SaveParams(&g_db, 0);
        CQkDocEntry entry;
        if (!doc.BeginOpen(&type, entry, true, false, &g_db, &g_db)) {
            std::fprintf(stderr, "document %d refused to open\n", nFlag);
            std::exit(1);
        }
        doc.FillData();
    }
    CQkDocType type;
    Doc doc;
};

// The slips' department: employees 0000 to 0999 of March gathered in 01.
void gatherDepartment()
{
    exec("BEGIN");
    exec("UPDATE GzMen SET DW='01' WHERE TT='03' AND KNO<'1000'");
    exec("UPDATE GzVal SET DW='01' WHERE TT='03' AND KNO<'1000'");
    exec("COMMIT");
    OpenDocument<CGzSheetDoc> open(148, {"03", "01", "1"});
}

void scatterDepartment()
{
    exec("BEGIN");
    exec("UPDATE GzMen SET DW=printf('%02d',CAST(KNO AS INTEGER)%99+1) WHERE TT='03' AND KNO<'1000'");
    exec("UPDATE GzVal SET DW=printf('%02d',CAST(KNO AS INTEGER)%99+1) WHERE TT='03' AND KNO<'1000'");
    exec("COMMIT");
}

void layerPaySlips(benchmark::State& state)
{
    measure(
        state, "PaySlips 1000 layer", gatherDepartment,
        [] {
            OpenDocument<CGzSheetDoc> open(148, {"03", "01", "1"});
            benchmark::DoNotOptimize(open.doc.Slips().size());
        },
        scatterDepartment);
}

struct BareMan
{
    std::string code, dept, format, name, bank;
};

std::vector<BareMan> selectMen(const char* sql)
{
    std::vector<BareMan> men;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw(), sql, -1, &stmt, nullptr);
    const auto text = [stmt](int i) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    };
    while (sqlite3_step(stmt) == SQLITE_ROW)
        men.push_back({text(0), text(1), text(2), text(3), text(4)});
    sqlite3_finalize(stmt);
    return men;
}

std::vector<BareValue> selectValues(const char* sql)
{
    std::vector<BareValue> rows;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw(), sql, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4)),
                        sqlite3_column_int(stmt, 2), sqlite3_column_double(stmt, 3)});
    sqlite3_finalize(stmt);
    return rows;
}

void barePaySlips(benchmark::State& state)
{
    measure(
        state, "PaySlips 1000 bare", gatherDepartment,
        [] {
            const auto men = selectMen("SELECT KNO,DW,Fmt,NA,BANK FROM GzMen WHERE TT='03' AND DW='01' AND "
                                       "Fmt='1' ORDER BY KNO");
            const auto values =
                selectValues("SELECT KNO,DW,COL,My,Sy FROM GzVal WHERE TT='03' AND DW='01' AND FMT='1'");
            benchmark::DoNotOptimize(men.size() + values.size());
        },
        scatterDepartment);
}

QStringList allDepartments()
{
    QStringList depts;
    for (int d = 1; d <= kDepartments; ++d)
        depts.append(QString::fromStdString(two(d)));
    return depts;
}

void makeSummaryTemplate()
{
    OpenDocument<CSumGzDoc> open(147, QStringList{"01", "1"} + CSumGzDoc::DepartmentParams(allDepartments()));
}

void layerSummary(benchmark::State& state)
{
    measure(
        state, "Summary 99 layer", makeSummaryTemplate,
        [] {
            OpenDocument<CSumGzDoc> open(147, QStringList{"01", "1"} +
                                                  CSumGzDoc::DepartmentParams(allDepartments()));
            benchmark::DoNotOptimize(open.doc.Rows().size());
        },
        nothing);
}

void bareSummary(benchmark::State& state)
{
    measure(
        state, "Summary 99 bare", nothing,
        [] {
            const auto depts =
                selectMen("SELECT KNO,NA,'','','' FROM gzDw WHERE KNO IN (SELECT DW FROM GzMen "
                          "WHERE TT='01' AND Fmt='1') ORDER BY KNO");
            const auto counts =
                selectValues("SELECT DW,'',0,Count(*),'' FROM GzMen WHERE TT='01' AND Fmt='1' "
                             "GROUP BY DW");
            const auto sums = selectValues("SELECT DW,'',COL,Sum(My),'' FROM GzVal WHERE TT='01' AND FMT='1' "
                                           "GROUP BY DW,COL");
            benchmark::DoNotOptimize(depts.size() + counts.size() + sums.size());
        },
        nothing);
}

// The annual table of one department's hundred chosen employees, shown one
// after the other as 下一人 shows them.
class HundredSheet : public CGzSignalSheetDoc
{
protected:
    bool AskChoice(GzDwRecord& department, GzMenRecordArray& employees) override
    {
        department = {"01", "dept"};
        for (int i = 0; i < 100; ++i)
            employees.append({QString::fromStdString(code(employeeOf(i))), "01", "1", {}, {}, "01"});
        return true;
    }
};

void makeAnnualTemplate()
{
    OpenDocument<HundredSheet> open(173, {"01"});
}

void bareAnnualTables(benchmark::State& state)
{
    measure(state, "AnnualTables x100 bare", nothing, annualTablesBare, nothing);
}

void layerAnnualTables(benchmark::State& state)
{
    measure(
        state, "AnnualTables x100 layer", makeAnnualTemplate,
        [] {
            OpenDocument<HundredSheet> open(173, {"01"});
            for (int i = 1; i < 100; ++i) {
                open.doc.MoveEmployee(1);
                benchmark::DoNotOptimize(open.doc.Rows().size());
            }
        },
        nothing);
}

// -- The file checks: the quick one of every login, the full one of the data check
// The engine reads every page in use; the data check also compares each index
// with its table's rows.
void bareFileCheck(const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    check(raw(), sqlite3_prepare_v2(raw(), sql, -1, &stmt, nullptr));
    std::string result;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (result != "ok") {
        std::fprintf(stderr, "%s: %s\n", sql, result.c_str());
        std::exit(1);
    }
}

void layerFileCheck(bool bQuick)
{
    if (!g_db.checkIntegrity(bQuick, bQuick ? 1 : 100).isEmpty()) {
        std::fprintf(stderr, "the year file is not sound\n");
        std::exit(1);
    }
}

void bareLoginCheck(benchmark::State& state)
{
    measure(
        state, "Login check bare", nothing, [] { bareFileCheck("PRAGMA quick_check(1)"); }, nothing, 3);
}

void layerLoginCheck(benchmark::State& state)
{
    measure(
        state, "Login check layer", nothing, [] { layerFileCheck(true); }, nothing, 3);
}

void bareDataCheck(benchmark::State& state)
{
    measure(
        state, "Data check bare", nothing, [] { bareFileCheck("PRAGMA integrity_check(100)"); }, nothing);
}

void layerDataCheck(benchmark::State& state)
{
    measure(
        state, "Data check layer", nothing, [] { layerFileCheck(false); }, nothing);
}

// -- Salary table: open, F5 and the write of the save ---------------------------
// A second year file: one format of 96 items, items 1 to 56 amounts and 57
// to 96 formulas, 10 departments and N employees in month 01 with a value
// for every amount item. The editing salary table of all ten departments is
// opened, computed (F5) and written, each against the same work done bare.
namespace table {
constexpr int kInputs = 56;
constexpr int kItems = 96;
constexpr int kDepartments = 10;

std::unique_ptr<CQkApp> g_app; // the formula engine's host; makes the framework's tables
Database g_db;
sqlite3* g_raw = nullptr; // the table's baselines' own connection
CQkDocType g_type{145, false};
std::unique_ptr<CGzEditDoc> g_doc;
QList<int> g_itemCols;                                   // shown position of item n at n - 1
std::vector<std::array<double, kItems + 1>> g_plainRows; // the C++ formulas' rows: item n at n
int g_nFailures = 0;

// Item 57+k sums items k+1 to k+20 (unlabelled); 67+k takes a rate of it
// through an iif chain (label 1); 77+k is a progressive tax on it with caseif
// (label 2); 87+k nets the three and adds amount item 30+k (label 3).
QString formulaOf(int nItem)
{
    const int k = (nItem - kInputs - 1) % 10;
    const QString sum = QStringLiteral("#c%1").arg(57 + k);
    switch ((nItem - kInputs - 1) / 10) {
    case 0:
        return QStringLiteral("#c%1:%2").arg(k + 1).arg(k + 20);
    case 1:
        return QStringLiteral("1:round(iif(%1>30000,%1*0.1,iif(%1>20000,%1*0.05,iif(%1>10000,%1*0.02,0))),2)")
            .arg(sum);
    case 2:
        return QStringLiteral(
                   "2:round(caseif(iif(%1>5000,%1-5000,0),0,3000,12000,25000,0.03,0.1,0.2,0.25),2)")
            .arg(sum);
    default:
        return QStringLiteral("3:#c%1-#c%2-#c%3+#c%4").arg(57 + k).arg(67 + k).arg(77 + k).arg(30 + k);
    }
}

double round2(double d)
{
    return std::round(d * 100) / 100;
}

double progressiveTax(double x)
{
    const double t[] = {0, 3000, 12000, 25000}, r[] = {0.03, 0.1, 0.2, 0.25};
    double y = 0;
    for (int k = 0; k < 4; ++k) {
        if (k < 3 && x > t[k + 1]) {
            y += (t[k + 1] - t[k]) * r[k];
            continue;
        }
        y += (x - t[k]) * r[k];
        break;
    }
    return y;
}

// The 40 formulas written out: c[n] is item n.
void computeRow(double* c)
{
    for (int k = 0; k < 10; ++k) {
        double s = 0;
        for (int i = k + 1; i <= k + 20; ++i)
            s += c[i];
        c[57 + k] = s;
    }
    for (int k = 0; k < 10; ++k) {
        const double x = c[57 + k];
        c[67 + k] = round2(x > 30000 ? x * 0.1 : x > 20000 ? x * 0.05 : x > 10000 ? x * 0.02 : 0);
    }
    for (int k = 0; k < 10; ++k)
        c[77 + k] = round2(progressiveTax(c[57 + k] > 5000 ? c[57 + k] - 5000 : 0));
    for (int k = 0; k < 10; ++k)
        c[87 + k] = c[57 + k] - c[67 + k] - c[77 + k] + c[30 + k];
}

void exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(g_raw, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error);
        std::exit(1);
    }
}

void build(const QString& path)
{
    g_app = std::make_unique<CQkApp>();
    g_app->SetPageSetHooks(CQkPageSet::AppHooks());
    g_db.create(path, QString::fromLatin1(kPassword));
    g_app->CreateSystemTables(&g_db);
    GzTables::CreateTables(&g_db);
    g_raw = openRaw(path);
    exec("BEGIN");
    exec("INSERT INTO SysCsTab VALUES (9120,1,'length','4')");
    exec("INSERT INTO GzFmt VALUES ('1','format')");
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(g_raw, "INSERT INTO gzCol VALUES ('1',?,'item','0','0',?)", -1, &item, nullptr);
    for (int c = 1; c <= kItems; ++c) {
        bindText(item, 1, two(c));
        bindText(item, 2, c > kInputs ? formulaOf(c).toStdString() : std::string());
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    for (int d = 1; d <= kDepartments; ++d)
        exec(("INSERT INTO gzDw VALUES ('" + two(d) + "','dept')").c_str());
    sqlite3_stmt* men = nullptr;
    sqlite3_stmt* val = nullptr;
    sqlite3_prepare_v2(g_raw, "INSERT INTO GzMen VALUES ('01',?,?,'1',?,'')", -1, &men, nullptr);
    sqlite3_prepare_v2(g_raw, "INSERT INTO GzVal (TT,KNO,DW,FMT,COL,My,Sy) VALUES ('01',?,?,'1',?,?,'')", -1,
                       &val, nullptr);
    for (int e = 0; e < g_nEmployees; ++e) {
        for (sqlite3_stmt* stmt : {men, val}) {
            bindText(stmt, 1, code(e));
            bindText(stmt, 2, two(e % kDepartments + 1));
        }
        bindText(men, 3, code(e));
        sqlite3_step(men);
        sqlite3_reset(men);
        for (int c = 1; c <= kInputs; ++c) {
            bindText(val, 3, two(c));
            sqlite3_bind_double(val, 4, (e % 97) * 15 + c * 20 + 0.5);
            sqlite3_step(val);
            sqlite3_reset(val);
        }
    }
    sqlite3_finalize(men);
    sqlite3_finalize(val);
    exec("COMMIT");
    QStringList params{QStringLiteral("01"), QStringLiteral("1")};
    for (int d = 1; d <= kDepartments; ++d)
        params.append(QString::fromStdString(two(d)));
    g_type.m_arrParams = params;
    g_type.SaveParams(&g_db, 0); // the year file stands in for the parameters file
}

void fail(const char* what)
{
    std::fprintf(stderr, "salary table: %s\n", what);
    ++g_nFailures;
}

void openTable()
{
    g_doc = std::make_unique<CGzEditDoc>();
    g_doc->SetYear(2024);
    if (!g_doc->BeginOpen(&g_type, CQkDocEntry(), true, false, &g_db, &g_db))
        fail("the table did not open");
    g_doc->FillData();
}

// Untimed, once: the first opening makes and stores the template, and a
// first F5 and save store the formula items, so that every later save finds
// the month as a clerk's second save of it does.
void prepareOnce()
{
    if (!g_itemCols.isEmpty())
        return;
    openTable();
    for (int n = 1; n <= kItems; ++n)
        g_itemCols.append(g_doc->FindShownColumn(n));
    g_doc->CalculateColumns();
    if (!g_doc->save())
        fail("the first save failed");
}

void reopen()
{
    prepareOnce();
    openTable();
}

// The clerk's change: item 1 of every employee one more.
void changeColumn()
{
    const int nCol = g_itemCols[0];
    for (int r = 0; r < g_doc->Rows().size(); ++r)
        g_doc->SetCell(r, nCol, QStringLiteral("TEXT"),
                       QString::number(g_doc->CellNumber(r, nCol) + 1, 'f', 2));
}

void changeAndCalculate()
{
    reopen();
    changeColumn();
    g_doc->CalculateColumns();
}

// Runs of each salary table figure, the best taken; F5 is over in a
// millisecond bare, so it takes more.
constexpr int kTableRuns = 3;
constexpr int kF5Runs = 5;

void layerOpen(benchmark::State& state)
{
    measure(state, "Open table layer", prepareOnce, openTable, nothing, kTableRuns);
}

struct BareEmployee
{
    std::string code, dept, name, bank;
};

void bareOpen(benchmark::State& state)
{
    measure(
        state, "Open table bare", nothing,
        [] {
            std::vector<BareEmployee> men;
            std::vector<BareValue> values;
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(g_raw,
                               "SELECT RTrim(KNO),RTrim(DW),RTrim(NA),RTrim(BANK) FROM GzMen "
                               "WHERE TT='01' AND FMT='1' ORDER BY KNO",
                               -1, &stmt, nullptr);
            const auto text = [&stmt](int n) {
                return reinterpret_cast<const char*>(sqlite3_column_text(stmt, n));
            };
            while (sqlite3_step(stmt) == SQLITE_ROW)
                men.push_back({text(0), text(1), text(2), text(3)});
            sqlite3_finalize(stmt);
            sqlite3_prepare_v2(g_raw,
                               "SELECT RTrim(KNO),RTrim(DW),COL,My,Sy FROM GzVal WHERE TT='01' AND FMT='1'",
                               -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                values.push_back(
                    {text(0), text(1), text(4), sqlite3_column_int(stmt, 2), sqlite3_column_double(stmt, 3)});
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(men.size() + values.size());
        },
        nothing, kTableRuns);
}

void layerCalculate(benchmark::State& state)
{
    measure(
        state, "F5 layer", reopen, [] { g_doc->CalculateColumns(); }, nothing, kF5Runs);
}

// The same forty formulas over the table's amounts as doubles, no text.
void bareCalculate(benchmark::State& state)
{
    measure(
        state, "F5 bare",
        [] {
            reopen();
            g_plainRows.assign(size_t(g_doc->Rows().size()), {});
            for (int r = 0; r < g_doc->Rows().size(); ++r)
                for (int n = 1; n <= kItems; ++n)
                    g_plainRows[size_t(r)][size_t(n)] = g_doc->CellNumber(r, g_itemCols[n - 1]);
        },
        [] {
            for (auto& row : g_plainRows)
                computeRow(row.data());
        },
        nothing, kF5Runs);
}

// The formula items F5 wrote that differ from the C++ formulas' by more than
// the column's rounding.
int differingCells()
{
    int n = 0;
    for (int r = 0; r < g_doc->Rows().size() && r < int(g_plainRows.size()); ++r)
        for (int k = kInputs + 1; k <= kItems; ++k)
            n += std::fabs(g_doc->CellNumber(r, g_itemCols[k - 1]) - g_plainRows[size_t(r)][size_t(k)]) >
                 0.005;
    return n;
}

void layerSave(benchmark::State& state)
{
    measure(
        state, "Save layer", changeAndCalculate,
        [] {
            if (!g_doc->save())
                fail("the save failed");
        },
        nothing, kTableRuns);
}

struct BareChange
{
    std::string code;
    int col;
    double value;
    int kind; // 0 update, 1 insert, 2 delete
};

std::vector<BareChange> g_changes;

// The amounts that differ from what the month holds, found before timing.
void collectBareChanges()
{
    changeAndCalculate();
    std::map<std::pair<std::string, int>, double> stored;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(g_raw,
                       "SELECT RTrim(KNO),CAST(COL AS INTEGER),My FROM GzVal WHERE TT='01' AND FMT='1'", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        stored[{reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_int(stmt, 1)}] =
            sqlite3_column_double(stmt, 2);
    sqlite3_finalize(stmt);
    g_changes.clear();
    const int nCodeCol = g_doc->FindShownColumn(CGzEditDoc::KIND_CODE);
    for (int r = 0; r < g_doc->Rows().size(); ++r) {
        const std::string employee = g_doc->Rows()[r][nCodeCol].toStdString();
        for (int n = 1; n <= kItems; ++n) {
            const double value = g_doc->CellNumber(r, g_itemCols[n - 1]);
            const bool bStore = std::fabs(value) >= 0.001;
            const auto it = stored.find({employee, n});
            if (it == stored.end() ? bStore : it->second != value)
                g_changes.push_back({employee, n, value, it == stored.end() ? 1 : bStore ? 0 : 2});
        }
    }
}

// Exactly the rows that changed, each kind of write with one prepared
// statement, in one transaction. A clerk's change of one column makes
// updates only, but for an amount that becomes or stops being zero.
void bareSave(benchmark::State& state)
{
    measure(
        state, "Save bare", collectBareChanges,
        [] {
            exec("BEGIN");
            sqlite3_stmt* stmts[3] = {};
            const char* sql[3] = {
                "UPDATE GzVal SET My=?1 WHERE TT='01' AND KNO=?2 AND FMT='1' AND COL=?3",
                "INSERT INTO GzVal (TT,KNO,DW,FMT,COL,My,Sy) VALUES ('01',?2,'01','1',?3,?1,'')",
                "DELETE FROM GzVal WHERE TT='01' AND KNO=?2 AND FMT='1' AND COL=?3 AND ?1 IS NOT NULL"};
            for (int k = 0; k < 3; ++k)
                sqlite3_prepare_v2(g_raw, sql[k], -1, &stmts[k], nullptr);
            for (const BareChange& change : g_changes) {
                sqlite3_stmt* stmt = stmts[change.kind];
                sqlite3_bind_double(stmt, 1, change.value);
                bindText(stmt, 2, change.code);
                bindText(stmt, 3, two(change.col));
                if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(g_raw) != 1)
                    fail("a bare write missed its row");
                sqlite3_reset(stmt);
            }
            for (sqlite3_stmt* stmt : stmts)
                sqlite3_finalize(stmt);
            exec("COMMIT");
        },
        nothing, kTableRuns);
}

bool g_bUnchangedWrote = true;
int g_nDiffering = -1; // formula cells where F5 and the C++ formulas differ

// Opened and saved at once: the save computes the formula items, finds every
// cell as stored and must run no write statement (a write would meet the
// fault and fail the save).
void layerUnchangedSave(benchmark::State& state)
{
    measure(
        state, "Unchanged save layer", reopen,
        [] {
            FaultHook::FailStatement(1, FaultHook::Runs::Writing);
            const bool bSaved = g_doc->save();
            g_bUnchangedWrote = !FaultHook::Clear();
            if (!bSaved || g_bUnchangedWrote)
                fail("the save of an unchanged table wrote");
        },
        nothing);
}

// Open, change one column, F5, save: the clerk's whole road.
void layerRoad(benchmark::State& state)
{
    measure(
        state, "Road layer", prepareOnce,
        [] {
            openTable();
            changeColumn();
            g_doc->CalculateColumns();
            if (!g_doc->save())
                fail("the save failed");
        },
        nothing);
}

void registerAll()
{
    const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
        {"Table/Open/bare", bareOpen},
        {"Table/Open/layer", layerOpen},
        {"Table/F5/bare", bareCalculate},
        {"Table/F5/layer", layerCalculate},
        {"Table/Save/bare", bareSave},
        {"Table/Save/layer", layerSave},
        {"Table/Unchanged/layer", layerUnchangedSave},
        {"Table/Road/layer", layerRoad},
    };
    for (const auto& [name, fn] : all)
        benchmark::RegisterBenchmark(name, fn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void printRatios()
{
    std::printf("\n%-22s %12s %12s %8s %6s   (salary table: %d employees, %d departments)\n", "operation",
                "bare ms", "layer ms", "ratio", "bound", g_nEmployees, kDepartments);
    const std::pair<const char*, double> ops[] = {{"Open table", 1.5}, {"F5", 100}, {"Save", 1.5}};
    double bareRoad = 0;
    for (const auto& [op, bound] : ops) {
        const double bare = g_seconds[std::string(op) + " bare"];
        const double layer = g_seconds[std::string(op) + " layer"];
        const double ratio = bare > 0 ? layer / bare : 0.0;
        bareRoad += bare;
        std::printf("%-22s %12.1f %12.1f %8.2f %5.1fx %s\n", op, bare * 1000, layer * 1000, ratio, bound,
                    ratio <= bound ? "within" : "OVER");
    }
    const double road = g_seconds["Road layer"];
    std::printf("%-22s %12.1f %12.1f %8.2f   (open, change a column, F5, save; bare: the sum)\n", "Road",
                bareRoad * 1000, road * 1000, bareRoad > 0 ? road / bareRoad : 0.0);
    std::printf("%-22s %12s %12.1f   write statements: %d\n", "Unchanged save", "",
                g_seconds["Unchanged save layer"] * 1000, g_bUnchangedWrote ? 1 : 0);
    std::printf("formula cells where F5 and the C++ formulas differ: %d\n", g_nDiffering);
}

// F5 on a fresh opening against the C++ formulas on the same amounts.
void verify()
{
    if (g_itemCols.isEmpty())
        return;
    reopen();
    g_doc->CalculateColumns();
    g_plainRows.assign(size_t(g_doc->Rows().size()), {});
    for (int r = 0; r < g_doc->Rows().size(); ++r) {
        for (int n = 1; n <= kInputs; ++n)
            g_plainRows[size_t(r)][size_t(n)] = g_doc->CellNumber(r, g_itemCols[n - 1]);
        computeRow(g_plainRows[size_t(r)].data());
    }
    g_nDiffering = differingCells();
    if (g_nDiffering != 0)
        fail("F5 and the C++ formulas differ");
}

// The number of failures.
int finish()
{
    g_doc.reset();
    sqlite3_close(g_raw);
    g_db.close();
    g_app.reset();
    return g_nFailures;
}
} // namespace table

void registerAll()
{
    const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
        {"InsertAll/bare", bareInsertAll},
        {"InsertAll/layer", layerInsertAll},
        {"LoadForDepartments/bare", bareLoadForDepartments},
        {"LoadForDepartments/layer", layerLoadForDepartments},
        {"SumByDepartment/bare", bareSumByDepartment},
        {"SumByDepartment/layer", layerSumByDepartment},
        {"LoadEmployeeYear/bare", bareLoadEmployeeYear},
        {"LoadEmployeeYear/layer", layerLoadEmployeeYear},
        {"CopyMonth/bare", bareCopyMonth},
        {"CopyCarriedValues/bare", bareCopyCarriedValues},
        {"CopyMonth/layer", layerCopyMonth},
        {"CopyCarriedValues/layer", layerCopyCarriedValues},
        {"DepartmentModify/bare", bareDepartmentModify},
        {"DepartmentModify/layer", layerDepartmentModify},
        {"ChangeCodeLength/bare", bareChangeCodeLength},
        {"ChangeCodeLength/layer", layerChangeCodeLength},
        {"PaySlips/bare", barePaySlips},
        {"PaySlips/layer", layerPaySlips},
        {"Summary/bare", bareSummary},
        {"Summary/layer", layerSummary},
        {"AnnualTables/bare", bareAnnualTables},
        {"AnnualTables/layer", layerAnnualTables},
        {"LoginCheck/bare", bareLoginCheck},
        {"LoginCheck/layer", layerLoginCheck},
        {"DataCheck/bare", bareDataCheck},
        {"DataCheck/layer", layerDataCheck},
    };
    for (const auto& [name, fn] : all)
        benchmark::RegisterBenchmark(name, fn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void printRatios()
{
    std::printf("\n%-22s %12s %12s %8s   (%d employees, %lld values)\n", "operation", "bare ms", "layer ms",
                "ratio", g_nEmployees, 12LL * kItems * g_nEmployees);
    for (const char* op : {"InsertAll", "LoadForDepartments", "SumByDepartment", "LoadEmployeeYear x100",
                           "CopyMonth", "CopyCarriedValues", "GzDwRecord::Modify", "ChangeCodeLength",
                           "PaySlips 1000", "Summary 99", "AnnualTables x100", "Login check", "Data check"}) {
        const double bare = g_seconds[std::string(op) + " bare"];
        const double layer = g_seconds[std::string(op) + " layer"];
        std::printf("%-22s %12.1f %12.1f %8.2f\n", op, bare * 1000, layer * 1000,
                    bare > 0 ? layer / bare : 0.0);
    }
}

// Takes --employees=N out of the arguments; VODI_BENCH_SMALL=1 makes the
// files small, for a run that only proves the benchmark still works.
void readOptions(int& argc, char** argv)
{
    if (qEnvironmentVariable("VODI_BENCH_SMALL") == QLatin1String("1"))
        g_nEmployees = 10;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--employees=", 12) == 0)
            g_nEmployees = std::max(100, std::atoi(argv[i] + 12));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}
} // namespace

int main(int argc, char** argv)
{
    readOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    // No message is expected: each one is a failure.
    SetMessageHandler([](const QString& text, unsigned, const QString&) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        ++g_nMessages;
        return int(Msg::IdOk);
    });
    QTemporaryDir dir;
    const double build = timed([&] { buildYearFile(dir.filePath("bench.gzd")); });
    std::printf("year file of %d employees (%.0f MB) built in %.1f s\n", g_nEmployees,
                double(QFileInfo(dir.filePath("bench.gzd")).size()) / (1 << 20), build);
    const double tableBuild = timed([&] { table::build(dir.filePath("table.gzd")); });
    std::printf("salary table year file built in %.1f s\n", tableBuild);
    registerAll();
    table::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    table::verify();
    printRatios();
    table::printRatios();
    const int nFailures = table::finish() + g_nMessages;
    sqlite3_close(g_raw);
    g_db.close();
    return nFailures == 0 ? 0 : 1;
}
