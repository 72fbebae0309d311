// Times the payroll data layer and the read-only payroll documents (pay
// slips, salary summary, annual tables) on a year file of one format with 96
// items, 99 departments and N employees (default 10,000) in each of the 12
// months, with a value for every employee, item and month (N x 1,152 GzVal
// rows). The salary table (open, F5, the first save of a month, the save of
// a changed column, the clerk's whole road) is timed on a year file of its
// own: 96 items of which 40 formulas, 10 departments, N employees. The
// clerk's road is timed again through the program's main window, on a copy
// of that table in a year file the program made, beside the CPU the window
// uses while the table stands open, the memory it holds over three roads and
// the start-up to the login dialog (see window and startup below).
//
// Each operation runs against a baseline that does the best correct work a
// bare SQLCipher connection can do for the same result: its own connection,
// opened and keyed before timing, statements prepared once, one transaction,
// rows found by rowid where the program could know it, plain inserts, reads
// into arrays of numbers. The two sides run in pairs, A B then B A (see
// PairedRuns.h); each figure is the median of its side's runs. The salary
// table's and the month copy's figures are checked against their bounds and
// printed "within" or "over".
//
// Exits non-zero when anything fails, a message appears, the save of an
// unchanged table writes or F5 disagrees with the C++ formulas.
//
//   PayrollBench [--employees=N] [--pairs=N] [--only=name,...] [--dir=folder [--reuse]]
//                [--spreadsheet=CPU-s]
//   VODI_BENCH_SMALL=1 PayrollBench    (10 employees, one pair, 5 employee years, 1 road, 0.2 s idle)
//
// --only runs the operations whose name contains one of the words given;
// --dir builds the year files in that folder (made when missing) and leaves them there; with
// --reuse the income tax's year file found there is used again when it holds
// as many employees (it takes minutes to build); --spreadsheet sets the
// spreadsheet program's CPU seconds on the road, as scripts/spreadsheet-road.sh
// measured them on this machine, in place of the README's figure.
#include "app/GzApp.h"
#include "app/ui/GzProduct.h"
#include "common/ui/QtTranslation.h"
#include "forms/ui/SpecialPrintDlg.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxHandler.h"
#include "shell/ui/LoginDlg.h"
#include "shell/ui/QkStartup.h"
#include "payroll/GzDataType.h"
#include "common/DbAccess.h"
#include "common/DbPasswords.h"
#include "common/QkNumber.h"
#include "forms/ui/QkTemplateList.h"
#include "module/ui/QkTemplateBox.h"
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
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDataTypeUi.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEditView.h"
#include "payroll/SumGzDoc.h"
#include "formula/FormulaHost.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/FaultHook.h"
#include "platform/Message.h"
#include "platform/PageCipher.h"
#include "shell/FileReadCheck.h"
#include "shell/QkApp.h"
#include "shell/QkAppFrame.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"

#include "BareGbkLength.h"
#include "BenchRun.h"
#include "PairedRuns.h"

#include <sqlite3.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The installation's standard password (the bench's own settings give the
// default), so that the year file can be logged into as the program does.
std::string g_strPassword;
constexpr const char* kMonths = "TT IN ('01','02','03','04','05','06','07','08','09','10','11','12')";

int g_nEmployees = 10'000;
int g_nPairs = 5;
int g_nEmployeeYears = 100; // the employees whose year the x100 figures read
QStringList g_only;
bool g_bReuse = false; // --reuse
// CPU-s of the spreadsheet program on the road: the README's figure, or
// --spreadsheet's, measured on this machine by scripts/spreadsheet-road.sh.
double g_spreadsheetCpu = 20.2;
bool g_bSpreadsheetHere = false;
int g_nMessages = 0;
int g_nFailures = 0;

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    ++g_nFailures;
}

void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", db ? sqlite3_errmsg(db) : "no connection");
        std::exit(1);
    }
}

// Opens a baselines' connection to the keyed file the layer created, before
// anything is timed.
sqlite3* openRaw(const QString& path, const QString& password = QString::fromStdString(g_strPassword))
{
    sqlite3* db = nullptr;
    // Without the engine's lock on every call, as the layer opens its files
    check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr));
    sqlite3_busy_timeout(db, 3000);
    const QByteArray key = password.toUtf8();
    check(db, sqlite3_key(db, key.constData(), int(key.size())));
    // SQLCipher 3's settings, as the layer gives every file
    check(db, sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr));
    check(db, RegisterBareGbkLength(db));
    // The page cache the layer gives a connection that writes
    check(db, sqlite3_exec(db, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr));
    return db;
}

void execOn(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), error);
        std::exit(1);
    }
}

sqlite3_stmt* prepareOn(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr));
    return stmt;
}

// Runs stmt once and makes it ready for the next run; false when it failed.
bool runOnce(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

std::string code(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d", i);
    return text;
}

std::string two(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

const char* textOf(sqlite3_stmt* stmt, int n)
{
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt, n));
}

void bindText(sqlite3_stmt* stmt, int n, const std::string& text)
{
    sqlite3_bind_text(stmt, n, text.c_str(), int(text.size()), SQLITE_STATIC);
}

void nothing() {}

// Whether the operation is to run (--only).
bool wanted(const char* name)
{
    if (g_only.isEmpty())
        return true;
    for (const QString& word : std::as_const(g_only))
        if (QString::fromUtf8(name).contains(word, Qt::CaseInsensitive))
            return true;
    return false;
}

bool anyWanted(std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), wanted);
}

struct Figure
{
    const char* name;
    PairedFigure times;
    double bound;        // the ratio's; 0 for none
    double boundSeconds; // the program's time; 0 for none
};

void printFigures(const char* title, const std::vector<Figure>& figures)
{
    if (figures.empty())
        return;
    std::printf("\n%-22s %12s %12s %8s %15s %8s   (%s)\n", "operation", "bare ms", "layer ms", "ratio",
                "bound", "cpu", title);
    for (const Figure& f : figures) {
        std::printf("%-22s %12.1f %12.1f %8.2f", f.name, f.times.bare * 1000, f.times.layer * 1000,
                    f.times.ratio());
        if (f.bound > 0)
            std::printf(" %6.1fx %-7s", f.bound, f.times.ratio() <= f.bound ? "within" : "over");
        else if (f.boundSeconds > 0)
            std::printf(" %6.1fs %-7s", f.boundSeconds, f.times.layer <= f.boundSeconds ? "within" : "over");
        else
            std::printf(" %15s", "");
        std::printf(" %8.2f\n", f.times.cpuRatio());
    }
}

// Runs one operation's pairs when it is wanted and keeps its figure.
void runFigure(std::vector<Figure>& figures, const char* name, double bound, const BenchSide& bare,
               const BenchSide& layer, int nPairs = 0, double boundSeconds = 0)
{
    if (!wanted(name))
        return;
    std::fprintf(stderr, "%s...\n", name);
    figures.push_back({name, RunPairs(nPairs > 0 ? nPairs : g_nPairs, bare, layer), bound, boundSeconds});
}

// -- The data layer's year file ------------------------------------------------
namespace year {
constexpr int kItems = 96;
constexpr int kDepartments = 99;

Database g_db;
sqlite3* g_raw = nullptr; // the baselines' own connection
std::vector<Figure> g_figures;

void exec(const std::string& sql)
{
    execOn(g_raw, sql);
}

// Bare insert of a month's values: the fixture and the InsertAll baseline.
void insertMonthBare(const std::string& month)
{
    sqlite3_stmt* stmt =
        prepareOn(g_raw, "INSERT INTO GzVal (TT,KNO,DW,FMT,COL,My,Sy) VALUES (?,?,?,'1',?,?,'')");
    bindText(stmt, 1, month);
    for (int e = 0; e < g_nEmployees; ++e) {
        const std::string kno = code(e), dept = two(e % kDepartments + 1);
        bindText(stmt, 2, kno);
        bindText(stmt, 3, dept);
        for (int c = 1; c <= kItems; ++c) {
            const std::string col = two(c);
            bindText(stmt, 4, col);
            sqlite3_bind_double(stmt, 5, e * 0.01 + c);
            runOnce(stmt);
        }
    }
    sqlite3_finalize(stmt);
}

void build(const QString& path)
{
    g_db.create(path, QString::fromStdString(g_strPassword));
    CQkApp app; // system, form and page tables as a new year file has them
    app.SetPageSetHooks(CQkPageSet::AppHooks());
    app.CreateSystemTables(&g_db);
    app.InitSystemTables(&g_db, 2024);
    GzTables::CreateTables(&g_db);
    g_raw = openRaw(path);
    exec("BEGIN");
    exec("INSERT INTO SysCsTab VALUES (9120,1,'length','4')");
    exec("INSERT INTO GzFmt VALUES ('1','format')");
    for (int c = 1; c <= kItems; ++c)
        exec("INSERT INTO gzCol VALUES ('1','" + two(c) + "','item','" + (c % 2 ? "1" : "0") + "','0','')");
    for (int d = 1; d <= kDepartments; ++d)
        exec("INSERT INTO gzDw VALUES ('" + two(d) + "','dept')");
    sqlite3_stmt* men = prepareOn(g_raw, "INSERT INTO GzMen VALUES (?,?,?,'1',?,'')");
    for (int m = 1; m <= 12; ++m) {
        const std::string month = two(m);
        for (int e = 0; e < g_nEmployees; ++e) {
            const std::string kno = code(e), dept = two(e % kDepartments + 1);
            bindText(men, 1, month);
            bindText(men, 2, kno);
            bindText(men, 3, dept);
            bindText(men, 4, kno);
            runOnce(men);
        }
        insertMonthBare(month);
    }
    sqlite3_finalize(men);
    exec("COMMIT");
}

void deleteValues12()
{
    exec("DELETE FROM GzVal WHERE TT='12'");
}

void refillValues12()
{
    exec("BEGIN");
    deleteValues12();
    insertMonthBare("12");
    exec("COMMIT");
}

// -- InsertAll ------------------------------------------------------------------
void insertAll()
{
    static GzValRecordArray month;
    runFigure(g_figures, "InsertAll", 0,
              {deleteValues12,
               [] {
                   exec("BEGIN");
                   insertMonthBare("12");
                   exec("COMMIT");
               },
               nothing},
              {[] {
                   if (month.isEmpty())
                       GzValRecord::LoadMonth("12", {}, {}, month, &g_db);
                   deleteValues12();
               },
               [] { GzValRecord::InsertAll("12", "1", month, &g_db); }, nothing});
    month.clear();
}

// -- LoadForDepartments, SumByDepartment -------------------------------------------
struct BareValue
{
    std::string code, dept, text;
    int col;
    double value;
};

std::vector<BareValue> selectValues(const char* sql)
{
    std::vector<BareValue> rows;
    sqlite3_stmt* stmt = prepareOn(g_raw, sql);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.push_back({textOf(stmt, 0), textOf(stmt, 1), textOf(stmt, 4), sqlite3_column_int(stmt, 2),
                        sqlite3_column_double(stmt, 3)});
    sqlite3_finalize(stmt);
    return rows;
}

QStringList allDepartments()
{
    QStringList depts;
    for (int d = 1; d <= kDepartments; ++d)
        depts.append(QString::fromStdString(two(d)));
    return depts;
}

void loadAndSum()
{
    runFigure(g_figures, "LoadForDepartments", 0,
              {nothing,
               [] {
                   const auto rows =
                       selectValues("SELECT KNO,DW,COL,My,Sy FROM GzVal WHERE TT='01' AND FMT='1'");
                   if (rows.empty())
                       fail("no values read");
               },
               nothing},
              {nothing,
               [] {
                   GzValRecordArray arr;
                   GzValRecord::LoadForDepartments("01", allDepartments(), "1", arr, &g_db);
               },
               nothing});
    runFigure(g_figures, "SumByDepartment", 0,
              {nothing,
               [] {
                   selectValues(
                       "SELECT '',DW,COL,Sum(My),'' FROM GzVal WHERE TT='01' AND FMT='1' GROUP BY DW,COL");
               },
               nothing},
              {nothing,
               [] {
                   GzValRecordArray arr;
                   GzValRecord::SumByDepartment("01", "1", arr, &g_db);
               },
               nothing});
}

// -- LoadEmployeeYear, annual tables --------------------------------------------------
int employeeOf(int i)
{
    return g_nEmployees >= 100 ? i * (g_nEmployees / 100) : i % g_nEmployees;
}

struct BareItem
{
    int number;
    bool text;
};

// Every item code once, as GzColRecord::LoadAllCodes lists them.
std::vector<BareItem> loadItemsBare(sqlite3_stmt* stmt)
{
    std::vector<BareItem> items;
    std::string last;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string kno = textOf(stmt, 0);
        if (!items.empty() && kno == last)
            continue;
        last = kno;
        items.push_back({std::atoi(kno.c_str()), sqlite3_column_int(stmt, 1) == 1});
    }
    sqlite3_reset(stmt);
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

struct BareYearReader
{
    BareYearReader()
        : items(prepareOn(g_raw, "SELECT KNO,bSTR FROM gzCol ORDER BY KNO,FMT")),
          values(prepareOn(g_raw, std::string("SELECT CAST(TT AS INTEGER),My,CAST(COL AS INTEGER),RTrim(Sy) "
                                              "FROM GzVal WHERE ") +
                                      kMonths + " AND KNO=?"))
    {
    }
    ~BareYearReader()
    {
        sqlite3_finalize(items);
        sqlite3_finalize(values);
    }

    BareYear read(const std::string& employee)
    {
        BareYear year{loadItemsBare(items), {}, {}};
        const size_t n = year.items.size();
        std::vector<int> position(100, -1);
        for (size_t j = n; j-- > 0;)
            if (year.items[j].number >= 0 && year.items[j].number < 100)
                position[size_t(year.items[j].number)] = int(j);
        year.numbers.assign(12 * n, 0.0);
        year.texts.assign(12 * n, std::string());
        bindText(values, 1, employee);
        while (sqlite3_step(values) == SQLITE_ROW) {
            const int col = sqlite3_column_int(values, 2);
            const int month = sqlite3_column_int(values, 0);
            if (col < 0 || col >= 100 || position[size_t(col)] < 0 || month < 1 || month > 12)
                continue;
            const size_t j = size_t(position[size_t(col)]);
            const size_t k = size_t(month - 1) * n + j;
            if (year.items[j].text) {
                year.texts[k] = textOf(values, 3);
                year.numbers[k] = std::atof(year.texts[k].c_str());
            } else {
                year.numbers[k] = std::round(sqlite3_column_double(values, 1) * 1e6) / 1e6;
            }
        }
        sqlite3_reset(values);
        return year;
    }

    sqlite3_stmt* items;
    sqlite3_stmt* values;
};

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

// The documents open as the program opens them, minus the dialogs: each
// bound to the year file (which stands in for the parameters file too) with
// its choice stored. Their templates are made before the measured runs.
template <class Doc> struct OpenDocument
{
    OpenDocument(int nFlag, const QStringList& params) : type(nFlag, nFlag == 173)
    {
        type.m_arrParams = params;
        type.SaveParams(&g_db, 0);
        if (!doc.BeginOpen(&type, CQkDocEntry(), true, false, &g_db, &g_db)) {
            std::fprintf(stderr, "document %d refused to open\n", nFlag);
            std::exit(1);
        }
        doc.FillData();
    }
    CQkDocType type;
    Doc doc;
};

// The annual table of one department's hundred chosen employees, shown one
// after the other as 下一人 shows them.
class HundredSheet : public CGzSignalSheetDoc
{
protected:
    bool AskChoice(GzDwRecord& department, GzMenRecordArray& employees) override
    {
        department = {"01", "dept"};
        for (int i = 0; i < g_nEmployeeYears; ++i)
            employees.append({QString::fromStdString(code(employeeOf(i))), "01", "1", {}, {}, "01"});
        return true;
    }
};

void employeeYears()
{
    runFigure(g_figures, "LoadEmployeeYear x100", 0,
              {nothing,
               [] {
                   BareYearReader reader;
                   for (int i = 0; i < g_nEmployeeYears; ++i)
                       reader.read(code(employeeOf(i)));
               },
               nothing},
              {nothing,
               [] {
                   for (int i = 0; i < g_nEmployeeYears; ++i) {
                       GzMenRecord man;
                       man.strCode = QString::fromStdString(code(employeeOf(i)));
                       GzColRecordArray items;
                       QList<double> numbers;
                       QStringList texts;
                       GzValRecord::LoadEmployeeYear(man, items, numbers, texts, &g_db);
                   }
               },
               nothing});
    if (!wanted("AnnualTables x100"))
        return;
    OpenDocument<HundredSheet> made(173, {"01"}); // the template, before timing
    runFigure(g_figures, "AnnualTables x100", 0,
              {nothing,
               [] {
                   BareYearReader reader;
                   for (int i = 0; i < g_nEmployeeYears; ++i) {
                       const BareYear year = reader.read(code(employeeOf(i)));
                       std::vector<std::string> cells(year.numbers.size());
                       for (size_t k = 0; k < cells.size(); ++k)
                           cells[k] = year.items[k % year.items.size()].text ? year.texts[k]
                                                                             : amountText(year.numbers[k]);
                   }
               },
               nothing},
              {nothing,
               [] {
                   OpenDocument<HundredSheet> open(173, {"01"});
                   for (int i = 1; i < g_nEmployeeYears; ++i) // the next employee, as the window steps
                       open.doc.MoveEmployee(1);
               },
               nothing});
}

// -- CopyMonth, CopyCarriedValues -------------------------------------------------
// Month 11 into month 12, which is emptied before each run; month 12 is
// filled again afterwards.
std::unordered_set<std::string> selectCodes(const char* sql)
{
    std::unordered_set<std::string> codes;
    sqlite3_stmt* stmt = prepareOn(g_raw, sql);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        codes.insert(textOf(stmt, 0));
    sqlite3_finalize(stmt);
    return codes;
}

// The copy refuses an employee whose code another month holds under another
// name, or the target month holds already, or whose format or department is
// missing: whatever does it reads the year's employees for that. Bare: one
// pass over them, then one statement for the month, as every employee is
// fine here.
void copyMonthBare()
{
    struct Use
    {
        std::string name;
        bool bOneName;
        bool bInTarget;
    };
    exec("BEGIN");
    std::unordered_map<std::string, Use> uses;
    sqlite3_stmt* stmt = prepareOn(g_raw, "SELECT TT,KNO,NA FROM GzMen");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string month = textOf(stmt, 0);
        const auto [it, bNew] = uses.try_emplace(textOf(stmt, 1), Use{textOf(stmt, 2), true, false});
        it->second.bOneName = it->second.bOneName && (bNew || it->second.name == textOf(stmt, 2));
        it->second.bInTarget = it->second.bInTarget || month == "12";
    }
    sqlite3_finalize(stmt);
    const auto formats = selectCodes("SELECT KNO FROM GzFmt");
    const auto depts = selectCodes("SELECT KNO FROM gzDw");
    bool bAllFine = true;
    stmt = prepareOn(g_raw, "SELECT KNO,DW,Fmt FROM GzMen WHERE TT='11'");
    while (bAllFine && sqlite3_step(stmt) == SQLITE_ROW) {
        const Use& use = uses[textOf(stmt, 0)];
        bAllFine =
            use.bOneName && !use.bInTarget && depts.count(textOf(stmt, 1)) && formats.count(textOf(stmt, 2));
    }
    sqlite3_finalize(stmt);
    if (!bAllFine)
        fail("month copy: an employee the baseline would refuse");
    exec("INSERT INTO GzMen SELECT '12',KNO,DW,Fmt,NA,BANK FROM GzMen WHERE TT='11'");
    exec("COMMIT");
}

void copyMonth()
{
    const auto deleteMen12 = [] { exec("DELETE FROM GzMen WHERE TT='12'"); };
    runFigure(g_figures, "CopyMonth", 1.5, {deleteMen12, copyMonthBare, nothing},
              {deleteMen12, [] { GzMenRecord::CopyMonth("11", "12", &g_db, &g_db); }, nothing});
    static QStringList codes;
    for (int e = 0; e < g_nEmployees; ++e)
        codes.append(QString::fromStdString(code(e)));
    runFigure(
        g_figures, "CopyCarriedValues", 1.5,
        {deleteValues12,
         [] {
             exec("BEGIN");
             exec("INSERT INTO GzVal SELECT '12',KNO,DW,FMT,COL,My,Sy FROM GzVal WHERE TT='11' AND COL IN "
                  "(SELECT KNO FROM gzCol WHERE FMT='1' AND COPY='1')");
             exec("COMMIT");
         },
         nothing},
        {deleteValues12, [] { GzValRecord::CopyCarriedValues("11", "12", &g_db, &g_db, codes); }, nothing});
    if (wanted("CopyCarriedValues"))
        refillValues12();
}

// -- ChangeCodeLength, GzDwRecord::Modify ---------------------------------------------
void renameBack()
{
    exec("BEGIN");
    exec("UPDATE gzDw SET KNO='50' WHERE KNO='00'");
    exec(std::string("UPDATE GzMen SET DW='50' WHERE ") + kMonths + " AND DW='00'");
    exec(std::string("UPDATE GzVal SET DW='50' WHERE ") + kMonths + " AND DW='00'");
    exec("COMMIT");
}

void modifyAndCodeLength()
{
    // The same index-led statements as the layer's: the ratio is the layer's cost.
    runFigure(g_figures, "GzDwRecord::Modify", 0,
              {nothing,
               [] {
                   exec("BEGIN");
                   exec("UPDATE gzDw SET KNO='00',NA='dept' WHERE KNO='50'");
                   exec(std::string("UPDATE GzMen SET DW='00' WHERE ") + kMonths + " AND DW='50'");
                   exec(std::string("UPDATE GzVal SET DW='00' WHERE ") + kMonths + " AND DW='50'");
                   exec("COMMIT");
               },
               renameBack},
              {nothing,
               [] {
                   (GzDwRecord{"00", "dept"}).Modify("50", &g_db);
               },
               renameBack});
    // Each run changes the length the other way (4 to 6, 6 to 4), so that no
    // run waits for a restore as long as itself; over an even number of
    // pairs each side does each way equally often.
    static int nLength = 4;
    runFigure(g_figures, "ChangeCodeLength", 1.5,
              {nothing,
               [] {
                   // The index of month and code is made anew rather than
                   // kept in step with every row.
                   exec("BEGIN");
                   const char* update = nLength == 4 ? "'00'||Trim(KNO)" : "substr(Trim(KNO),3)";
                   for (const std::string table : {"GzMen", "GzVal"}) {
                       exec("DROP INDEX " + table + "_TT_KNO");
                       exec("UPDATE " + table + " SET KNO=" + update);
                       exec("CREATE INDEX " + table + "_TT_KNO ON " + table + " (TT,KNO)");
                   }
                   nLength = 10 - nLength;
                   exec("UPDATE SysCsTab SET CsVal='" + std::to_string(nLength) +
                        "' WHERE Cs=9120 AND CsN=1");
                   exec("COMMIT");
               },
               nothing},
              {nothing,
               [] {
                   nLength = 10 - nLength;
                   if (!GzMenRecord::ChangeCodeLength(nLength, &g_db))
                       fail("the code length was refused");
               },
               nothing},
              g_nPairs + g_nPairs % 2);
    if (nLength != 4)
        GzMenRecord::ChangeCodeLength(4, &g_db);
}

// -- Pay slips, salary summary --------------------------------------------------------
// The slips' department: employees 0000 to 0999 of March gathered in 01.
void gatherDepartment()
{
    exec("BEGIN");
    exec("UPDATE GzMen SET DW='01' WHERE TT='03' AND KNO<'1000'");
    exec("UPDATE GzVal SET DW='01' WHERE TT='03' AND KNO<'1000'");
    exec("COMMIT");
}

void scatterDepartment()
{
    exec("BEGIN");
    exec("UPDATE GzMen SET DW=printf('%02d',CAST(KNO AS INTEGER)%99+1) WHERE TT='03' AND KNO<'1000'");
    exec("UPDATE GzVal SET DW=printf('%02d',CAST(KNO AS INTEGER)%99+1) WHERE TT='03' AND KNO<'1000'");
    exec("COMMIT");
}

// The slips bare: the items, the employees, and each one's amounts in an
// array by item, from one pass over the department's values.
void paySlipsBare()
{
    std::vector<BareItem> items;
    sqlite3_stmt* stmt = prepareOn(g_raw, "SELECT KNO,bSTR FROM gzCol WHERE FMT='1' ORDER BY KNO");
    while (sqlite3_step(stmt) == SQLITE_ROW)
        items.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1) == 1});
    sqlite3_finalize(stmt);
    std::vector<int> position(100, -1);
    for (size_t j = 0; j < items.size(); ++j)
        position[size_t(items[j].number)] = int(j);
    std::vector<std::array<std::string, 3>> men;
    std::unordered_map<std::string, size_t> slipOf;
    stmt =
        prepareOn(g_raw, "SELECT KNO,NA,BANK FROM GzMen WHERE TT='03' AND DW='01' AND Fmt='1' ORDER BY KNO");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        slipOf.emplace(textOf(stmt, 0), men.size());
        men.push_back({textOf(stmt, 0), textOf(stmt, 1), textOf(stmt, 2)});
    }
    sqlite3_finalize(stmt);
    std::vector<double> amounts(men.size() * items.size());
    stmt = prepareOn(g_raw, "SELECT KNO,COL,My FROM GzVal WHERE TT='03' AND DW='01' AND FMT='1'");
    std::string last;
    size_t e = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const char* kno = textOf(stmt, 0);
        if (last != kno) {
            last = kno;
            const auto it = slipOf.find(last);
            e = it == slipOf.end() ? men.size() : it->second;
        }
        const int col = sqlite3_column_int(stmt, 1);
        if (e < men.size() && col > 0 && col < 100 && position[size_t(col)] >= 0)
            amounts[e * items.size() + size_t(position[size_t(col)])] = sqlite3_column_double(stmt, 2);
    }
    sqlite3_finalize(stmt);
}

void slipsAndSummary()
{
    if (wanted("PaySlips 1000")) {
        gatherDepartment();
        OpenDocument<CGzSheetDoc> made(148, {"03", "01", "1"}); // the template, before timing
        runFigure(g_figures, "PaySlips 1000", 1.5, {nothing, paySlipsBare, nothing},
                  {nothing,
                   [] {
                       OpenDocument<CGzSheetDoc> open(148, {"03", "01", "1"});
                   },
                   nothing});
        scatterDepartment();
    }
    if (!wanted("Summary 99"))
        return;
    const QStringList params = QStringList{"01", "1"} + CSumGzDoc::DepartmentParams(allDepartments());
    OpenDocument<CSumGzDoc> made(147, params);
    runFigure(
        g_figures, "Summary 99", 0,
        {nothing,
         [] {
             selectValues("SELECT KNO,NA,'','','' FROM gzDw WHERE KNO IN (SELECT DW FROM GzMen "
                          "WHERE TT='01' AND Fmt='1') ORDER BY KNO");
             selectValues("SELECT DW,'',0,Count(*),'' FROM GzMen WHERE TT='01' AND Fmt='1' GROUP BY DW");
             selectValues("SELECT DW,'',COL,Sum(My),'' FROM GzVal WHERE TT='01' AND FMT='1' GROUP BY DW,COL");
         },
         nothing},
        {nothing, [params] { OpenDocument<CSumGzDoc> open(147, params); }, nothing});
}

// The file checks: the engine's full one of the data check, which also
// compares each index with its table's rows, and the one the login leaves
// running in the background.
void bareFileCheck(const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(g_raw, sql, -1, &stmt, nullptr) != SQLITE_OK)
        fail(sql);
    std::string result;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (result != "ok")
        fail(sql);
}

void backgroundCheck()
{
    Database reader;
    reader.openReader(g_db);
    std::atomic_bool stop{false};
    if (!CFileReadCheck::Findings(&reader, stop).isEmpty())
        fail("the year file is not sound");
}

void fileChecks()
{
    runFigure(g_figures, "Background check", 0,
              {nothing, [] { bareFileCheck("PRAGMA quick_check(1)"); }, nothing},
              {nothing, backgroundCheck, nothing});
    runFigure(g_figures, "Data check", 0,
              {nothing, [] { bareFileCheck("PRAGMA integrity_check(100)"); }, nothing},
              {nothing, [] { g_db.checkIntegrity(false); }, nothing}, 3);
}

// The login of operator 101 into the year file, as the program does it at
// start-up once the clerk has answered the dialog, the payroll module's
// tables checked; the baseline opens and keys a connection and reads the
// unit and the operator. Cold: the file's pages are dropped from the
// system's cache first.
class LoginFrame : public CQkAppFrame
{
public:
    explicit LoginFrame(QString file) : m_strFile(std::move(file)) {}
    bool RunLoginDialog(CLoginChoice& choice) override
    {
        choice.m_strFile = m_strFile;
        choice.m_strOperatorNo = QStringLiteral("101");
        return true;
    }
    void UpdateFrameTitle() override {}
    QSize ClientSize() const override { return {1000, 800}; }
    void PlaceTemplateBox(int, int, int) override {}
    void ShowTemplateBox(bool) override {}
    void ExitProgram(int) override { fail("the login ended the program"); }
    bool IsDocumentOpen() const override { return false; }
    void RefreshModuleWnd(CQkDataType*) override {}
    void FocusModulePage() override {}
    bool OpenLogView() override { return false; }
    bool HasLogView() const override { return false; }

private:
    QString m_strFile;
};

class LoginApp : public CQkApp
{
public:
    void SetIdentity() override
    {
        SetIdentityTexts({13, QString(), QStringLiteral("gzd"), QStringLiteral("工资数据文件"),
                          QStringLiteral("Vodi"), QStringLiteral("工资软件"), QString()});
    }
};

std::unique_ptr<LoginApp> g_login;
std::unique_ptr<LoginFrame> g_loginFrame;
CGzDataType g_payroll;

void dropCachedPages()
{
    const int fd = ::open(QFile::encodeName(g_db.path()).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void prepareLogin()
{
    g_login = std::make_unique<LoginApp>();
    g_login->InitIdentity();
    g_loginFrame = std::make_unique<LoginFrame>(g_db.path());
    g_login->SetFrame(g_loginFrame.get());
    g_login->AddDataType(&g_payroll);
}

void login()
{
    if (!g_login->Login(QString()))
        fail("the login failed");
}

void endLogin()
{
    g_login.reset(); // the background check stops with it
    g_loginFrame.reset();
}

void bareLogin()
{
    sqlite3* db = openRaw(g_db.path());
    execOn(db, "SELECT * FROM SYSTAB");
    execOn(db, "SELECT * FROM OPR WHERE OPNO='101'");
    sqlite3_close(db);
}

void logins()
{
    const int pairs = g_nEmployees < 100 ? 1 : 0; // the small run's one pair keeps it short
    runFigure(g_figures, "Login", 0, {nothing, bareLogin, nothing}, {prepareLogin, login, endLogin}, pairs,
              1.0);
    runFigure(g_figures, "Login cold", 0, {dropCachedPages, bareLogin, nothing},
              {[] {
                   dropCachedPages();
                   prepareLogin();
               },
               login, endLogin},
              pairs, 3.0);
}

// Builds the year file at path, when any of its operations is wanted, and
// runs them.
void runAll(const QString& path)
{
    if (!anyWanted({"InsertAll", "LoadForDepartments", "SumByDepartment", "LoadEmployeeYear x100",
                    "AnnualTables x100", "CopyMonth", "CopyCarriedValues", "GzDwRecord::Modify",
                    "ChangeCodeLength", "PaySlips 1000", "Summary 99", "Login", "Background check",
                    "Data check"}))
        return;
    build(path);
    insertAll();
    loadAndSum();
    employeeYears();
    copyMonth();
    modifyAndCodeLength();
    slipsAndSummary();
    logins();
    fileChecks();
}

void finish()
{
    sqlite3_close(g_raw);
    g_db.close();
}
} // namespace year

// -- Salary table ---------------------------------------------------------------------
// A second year file: one format of 96 items, items 1 to 56 amounts and 57
// to 96 formulas, 10 departments and N employees in month 01 with a value
// for every amount item. The editing salary table of all ten departments is
// opened, computed (F5) and written.
namespace table {
constexpr int kInputs = 56;
constexpr int kItems = 96;
constexpr int kDepartments = 10;
constexpr double kRoadSeconds = 1.5; // the clerk's road, whatever the baseline

std::unique_ptr<CQkApp> g_app; // the formula engine's host; makes the framework's tables
Database g_db;
sqlite3* g_raw = nullptr; // the table's baselines' own connection
CQkDocType g_type{145, false};
std::unique_ptr<CGzEditDoc> g_doc;
QList<int> g_itemCols; // shown position of item n at n - 1
std::vector<Figure> g_figures;
bool g_bUnchangedWrote = true;
int g_nDiffering = -1; // formula cells where F5 and the C++ formulas differ

using Row = std::array<double, kItems + 1>; // item n at n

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

// The 40 formulas written out, each result as the table keeps it (two
// decimals).
void computeRow(Row& c)
{
    for (int k = 0; k < 10; ++k) {
        double s = 0;
        for (int i = k + 1; i <= k + 20; ++i)
            s += c[i];
        c[57 + k] = round2(s);
    }
    for (int k = 0; k < 10; ++k) {
        const double x = c[57 + k];
        c[67 + k] = round2(x > 30000 ? x * 0.1 : x > 20000 ? x * 0.05 : x > 10000 ? x * 0.02 : 0);
    }
    for (int k = 0; k < 10; ++k)
        c[77 + k] = round2(progressiveTax(c[57 + k] > 5000 ? c[57 + k] - 5000 : 0));
    for (int k = 0; k < 10; ++k)
        c[87 + k] = round2(c[57 + k] - c[67 + k] - c[77 + k] + c[30 + k]);
}

void exec(const std::string& sql)
{
    execOn(g_raw, sql);
}

// An open or a road starts with no page of the file cached on either side,
// as the clerk's first opening of a month does.
void dropCachedPages(Database& db)
{
    exec("PRAGMA shrink_memory");
    db.execute(QStringLiteral("PRAGMA shrink_memory"));
}

// The format, its items, the departments and month 01 of every employee,
// through db.
void fillTable(sqlite3* db)
{
    execOn(db, "BEGIN");
    execOn(db, "INSERT OR REPLACE INTO SysCsTab VALUES (9120,1,'length','4')");
    execOn(db, "INSERT INTO GzFmt VALUES ('1','format')");
    sqlite3_stmt* item = prepareOn(db, "INSERT INTO gzCol VALUES ('1',?,'item','0','0',?)");
    for (int c = 1; c <= kItems; ++c) {
        const std::string col = two(c);
        const std::string formula = c > kInputs ? formulaOf(c).toStdString() : std::string();
        bindText(item, 1, col);
        bindText(item, 2, formula);
        runOnce(item);
    }
    sqlite3_finalize(item);
    for (int d = 1; d <= kDepartments; ++d)
        execOn(db, "INSERT INTO gzDw VALUES ('" + two(d) + "','dept')");
    sqlite3_stmt* men = prepareOn(db, "INSERT INTO GzMen VALUES ('01',?,?,'1',?,'')");
    sqlite3_stmt* val =
        prepareOn(db, "INSERT INTO GzVal (TT,KNO,DW,FMT,COL,My,Sy) VALUES ('01',?,?,'1',?,?,'')");
    for (int e = 0; e < g_nEmployees; ++e) {
        const std::string kno = code(e), dept = two(e % kDepartments + 1);
        for (sqlite3_stmt* stmt : {men, val}) {
            bindText(stmt, 1, kno);
            bindText(stmt, 2, dept);
        }
        bindText(men, 3, kno);
        runOnce(men);
        for (int c = 1; c <= kInputs; ++c) {
            const std::string col = two(c);
            bindText(val, 3, col);
            sqlite3_bind_double(val, 4, (e % 97) * 15 + c * 20 + 0.5);
            runOnce(val);
        }
    }
    sqlite3_finalize(men);
    sqlite3_finalize(val);
    execOn(db, "COMMIT");
}

void build(const QString& path)
{
    g_app = std::make_unique<CQkApp>();
    g_app->SetPageSetHooks(CQkPageSet::AppHooks());
    g_db.create(path, QString::fromStdString(g_strPassword));
    g_app->CreateSystemTables(&g_db);
    GzTables::CreateTables(&g_db);
    g_raw = openRaw(path);
    fillTable(g_raw);
    QStringList params{QStringLiteral("01"), QStringLiteral("1")};
    for (int d = 1; d <= kDepartments; ++d)
        params.append(QString::fromStdString(two(d)));
    g_type.m_arrParams = params;
    g_type.SaveParams(&g_db, 0); // the year file stands in for the parameters file
}

void openTable()
{
    g_doc = std::make_unique<CGzEditDoc>();
    g_doc->SetYear(2024);
    if (!g_doc->BeginOpen(&g_type, CQkDocEntry(), true, false, &g_db, &g_db))
        fail("salary table: the table did not open");
    g_doc->FillData();
}

// The earlier table is closed before the clock starts.
void closeTable()
{
    g_doc.reset();
}

void save()
{
    if (!g_doc->save())
        fail("salary table: the save failed");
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
    save();
}

void reopen()
{
    prepareOnce();
    closeTable();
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

// The month's table as the baselines read it: employees in code order, their
// amounts by item, and what is stored with each stored value's rowid (what
// the table keeps for its save).
struct BareTable
{
    std::vector<std::array<std::string, 4>> men; // code, department, name, bank
    std::vector<Row> amounts;
    std::vector<Row> stored;                                   // NaN where nothing is stored
    std::vector<std::array<sqlite3_int64, kItems + 1>> rowids; // 0 where nothing is stored
};

void readBare(BareTable& t)
{
    sqlite3_stmt* stmt =
        prepareOn(g_raw, "SELECT KNO,DW,NA,BANK FROM GzMen WHERE TT='01' AND FMT='1' ORDER BY KNO");
    std::unordered_map<std::string, size_t> rowOf;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rowOf.emplace(textOf(stmt, 0), t.men.size());
        t.men.push_back({textOf(stmt, 0), textOf(stmt, 1), textOf(stmt, 2), textOf(stmt, 3)});
    }
    sqlite3_finalize(stmt);
    t.amounts.assign(t.men.size(), Row{});
    t.stored.assign(t.men.size(), Row{});
    for (Row& row : t.stored)
        row.fill(std::nan(""));
    t.rowids.assign(t.men.size(), {});
    // In the table's own order, knowing the file holds this month alone: each
    // page of the month is read once, and no page of an index.
    stmt = prepareOn(g_raw, "SELECT KNO,COL,My,rowid FROM GzVal WHERE +TT='01' AND +FMT='1'");
    std::string last;
    size_t r = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const char* kno = textOf(stmt, 0);
        if (last != kno) {
            last = kno;
            const auto it = rowOf.find(last);
            r = it == rowOf.end() ? t.men.size() : it->second;
        }
        const int col = sqlite3_column_int(stmt, 1);
        if (r >= t.men.size() || col < 1 || col > kItems)
            continue;
        t.amounts[r][size_t(col)] = t.stored[r][size_t(col)] = sqlite3_column_double(stmt, 2);
        t.rowids[r][size_t(col)] = sqlite3_column_int64(stmt, 3);
    }
    sqlite3_finalize(stmt);
}

// The baselines' write of a save: each amount that differs from what is
// stored, by rowid (an update, or a delete where it is now below 0.001),
// or inserted where nothing was stored. One transaction, each statement
// prepared once.
void writeBare(const BareTable& t)
{
    exec("BEGIN");
    sqlite3_stmt* update = prepareOn(g_raw, "UPDATE GzVal SET My=?1 WHERE rowid=?2");
    sqlite3_stmt* remove = prepareOn(g_raw, "DELETE FROM GzVal WHERE rowid=?1");
    sqlite3_stmt* insert =
        prepareOn(g_raw, "INSERT INTO GzVal (TT,KNO,DW,FMT,COL,My,Sy) VALUES ('01',?1,?2,'1',?3,?4,'')");
    static std::vector<std::string> cols;
    for (int c = int(cols.size()); c <= kItems; ++c)
        cols.push_back(two(c));
    bool bMissed = false;
    for (size_t r = 0; r < t.men.size(); ++r) {
        // The employee's code and department stay bound for his items.
        bindText(insert, 1, t.men[r][0]);
        bindText(insert, 2, t.men[r][1]);
        for (int c = 1; c <= kItems; ++c) {
            const double value = t.amounts[r][size_t(c)], old = t.stored[r][size_t(c)];
            const bool bStore = std::fabs(value) >= 0.001;
            if (std::isnan(old) ? !bStore : old == value)
                continue;
            if (std::isnan(old)) {
                bindText(insert, 3, cols[size_t(c)]);
                sqlite3_bind_double(insert, 4, value);
                bMissed |= !runOnce(insert);
                continue;
            }
            sqlite3_stmt* stmt = bStore ? update : remove;
            sqlite3_bind_double(update, 1, value);
            sqlite3_bind_int64(stmt, bStore ? 2 : 1, t.rowids[r][size_t(c)]);
            bMissed |= !runOnce(stmt) || sqlite3_changes(g_raw) != 1;
        }
    }
    for (sqlite3_stmt* stmt : {update, remove, insert})
        sqlite3_finalize(stmt);
    exec("COMMIT");
    if (bMissed)
        fail("salary table: a bare write missed its row");
}

// The bare side of a save: the table as the program holds it after F5 (its
// amounts, untimed) against what GzVal holds, read bare with rowids.
BareTable g_bareSave;

void prepareBareSave(void (*makeTable)())
{
    makeTable();
    g_bareSave = {};
    readBare(g_bareSave);
    for (size_t r = 0; r < g_bareSave.men.size(); ++r)
        for (int n = 1; n <= kItems; ++n)
            g_bareSave.amounts[r][size_t(n)] = g_doc->CellNumber(int(r), g_itemCols[n - 1]);
    closeTable();
}

// The table's open and saves keep to a tighter bound than the other writes.
constexpr double kTableBound = 1.2;

// Both sides read the month with its formula items stored, whichever runs
// first, from the file rather than their page caches.
void prepareOpen()
{
    prepareOnce();
    closeTable();
    dropCachedPages(g_db);
}

void openFigure()
{
    runFigure(g_figures, "Open table", kTableBound,
              {prepareOpen,
               [] {
                   BareTable t;
                   readBare(t);
               },
               nothing},
              {prepareOpen, openTable, nothing});
}

// F5 bare: the same forty formulas over the table's amounts as doubles.
void calculateFigure()
{
    static std::vector<Row> rows;
    runFigure(g_figures, "F5", 100,
              {[] {
                   if (!rows.empty())
                       return;
                   reopen();
                   rows.assign(size_t(g_doc->Rows().size()), Row{});
                   for (size_t r = 0; r < rows.size(); ++r)
                       for (int n = 1; n <= kItems; ++n)
                           rows[r][size_t(n)] = g_doc->CellNumber(int(r), g_itemCols[n - 1]);
               },
               [] {
                   for (Row& row : rows)
                       computeRow(row);
               },
               nothing},
              {[] {
                   if (!g_doc)
                       reopen();
               },
               [] { g_doc->CalculateColumns(); }, nothing},
              2 * g_nPairs);
}

// The month as F5 left it before anything was stored of the formula items.
void dropFormulaValues()
{
    prepareOnce();
    closeTable();
    exec("DELETE FROM GzVal WHERE TT='01' AND COL>'" + two(kInputs) + "'");
}

void firstSaveFigure()
{
    runFigure(g_figures, "First save", kTableBound,
              {[] {
                   dropFormulaValues();
                   prepareBareSave([] {
                       openTable();
                       g_doc->CalculateColumns();
                   });
               },
               [] { writeBare(g_bareSave); }, nothing},
              {[] {
                   dropFormulaValues();
                   openTable();
                   g_doc->CalculateColumns();
               },
               save, nothing});
}

void saveFigure()
{
    runFigure(g_figures, "Save", kTableBound,
              {[] { prepareBareSave(changeAndCalculate); }, [] { writeBare(g_bareSave); }, nothing},
              {changeAndCalculate, save, nothing});
}

// Opened and saved at once: the save computes the formula items, finds every
// cell as stored and must run no write statement (a write would meet the
// fault and fail the save).
void unchangedSave()
{
    if (!wanted("Unchanged save"))
        return;
    reopen();
    FaultHook::FailStatement(1, FaultHook::Runs::Writing);
    const bool bSaved = g_doc->save();
    g_bUnchangedWrote = !FaultHook::Clear();
    if (!bSaved || g_bUnchangedWrote)
        fail("salary table: the save of an unchanged table wrote");
}

// Open, change one column, F5, save: the clerk's whole road; bare, the
// same road on arrays.
void bareRoad()
{
    BareTable t;
    readBare(t);
    for (Row& row : t.amounts) {
        row[1] += 1;
        computeRow(row);
    }
    writeBare(t);
}

void roadFigure()
{
    runFigure(g_figures, "Road", 0, {prepareOpen, bareRoad, nothing},
              {prepareOpen,
               [] {
                   openTable();
                   changeColumn();
                   g_doc->CalculateColumns();
                   save();
               },
               nothing},
              0, kRoadSeconds);
}

// The formula items F5 wrote that differ from the C++ formulas' by more than
// the column's rounding.
int differingCells(const std::vector<Row>& rows)
{
    int n = 0;
    for (int r = 0; r < g_doc->Rows().size() && r < int(rows.size()); ++r)
        for (int k = kInputs + 1; k <= kItems; ++k)
            n += std::fabs(g_doc->CellNumber(r, g_itemCols[k - 1]) - rows[size_t(r)][size_t(k)]) > 0.005;
    return n;
}

// F5 on a fresh opening against the C++ formulas on the same amounts.
void verify()
{
    reopen();
    g_doc->CalculateColumns();
    std::vector<Row> rows(size_t(g_doc->Rows().size()), Row{});
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int n = 1; n <= kInputs; ++n)
            rows[r][size_t(n)] = g_doc->CellNumber(int(r), g_itemCols[n - 1]);
        computeRow(rows[r]);
    }
    g_nDiffering = differingCells(rows);
    if (g_nDiffering != 0)
        fail("salary table: F5 and the C++ formulas differ");
}

void runAll(const QString& path)
{
    // The window's road pairs with the bare road on this file.
    if (!anyWanted({"Open table", "F5", "First save", "Save", "Unchanged save", "Road", "Road (window)",
                    "Idle", "Cycles"}))
        return;
    build(path);
    openFigure();
    calculateFigure();
    firstSaveFigure();
    saveFigure();
    unchangedSave();
    roadFigure();
    verify();
}

void printChecks()
{
    if (g_nDiffering < 0)
        return;
    if (wanted("Unchanged save"))
        std::printf("%-22s %12s %12s   write statements: %d\n", "Unchanged save", "", "",
                    g_bUnchangedWrote ? 1 : 0);
    std::printf("formula cells where F5 and the C++ formulas differ: %d\n", g_nDiffering);
}

void finish()
{
    g_doc.reset();
    sqlite3_close(g_raw);
    g_db.close();
    g_app.reset();
}
} // namespace table

// -- The salary table in the main window ---------------------------------------
// The program as a clerk runs it: the product's modules, its parameters file,
// a year file holding the salary table's data (made as the program makes a
// year file), logged in as operator 102, the main window with the payroll
// page. The road: the table of all departments opened from the template
// list, the first amount item pasted for everybody, F5, 保存 and 关闭 through
// the window's commands.
namespace window {
constexpr double kSpreadsheetFactor = 10;  // the road takes a tenth of the spreadsheet's
constexpr double kIdleBound = 0.1;         // CPU-s in 10 s with the table open and nothing typed
constexpr double kCycleGrowthBound = 0.05; // of the memory held with the table open

std::unique_ptr<CGzApp> g_app;
std::unique_ptr<CQkMainFrm> g_frame;
std::unique_ptr<CAdminCommands> g_commands;
CGzDataTypeUi* g_ui = nullptr;
double g_idleCpu = -1;
double g_idleSeconds = 0;
std::vector<double> g_openMegabytes; // with the table open, before each road and after the last

void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Runs answer on the next modal dialog of type T as soon as it shows.
template <class T> void whenModal(std::function<void(T*)> answer)
{
    auto* pTimer = new QTimer;
    pTimer->setInterval(1);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, answer] {
        auto* pDialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!pDialog || !pDialog->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        answer(pDialog);
    });
    pTimer->start();
}

bool setUp(const QDir& dir)
{
    g_app = std::make_unique<CGzApp>();
    g_app->InitIdentity();
    g_app->CreateDataTypes();
    if (!g_app->OpenParamFileAt(dir.filePath("vodi.PST")))
        return false;
    const QString path = dir.filePath("2024.gzd");
    {
        Database db;
        if (!CreateDatabase(&db, path))
            return false;
        g_app->CreateSystemTables(&db);
        g_app->InitSystemTables(&db, 2024);
    }
    sqlite3* raw = openRaw(path, GetStandardPassword());
    table::fillTable(raw);
    sqlite3_close(raw);
    if (!g_app->YearFile().Open(path, QStringLiteral("102"), false, QStringLiteral("gzd")))
        return false;
    g_app->YearFile().LoadRights();
    g_frame = std::make_unique<CQkMainFrm>(*g_app, [](CQkDataType& type) -> std::unique_ptr<CQkDataTypeUi> {
        if (&type != g_app->PayrollType())
            return nullptr;
        auto pUi = std::make_unique<CGzDataTypeUi>(type);
        g_ui = pUi.get();
        return pUi;
    });
    if (!g_frame->OnCreate())
        return false;
    g_app->SetFrame(g_frame.get());
    g_commands = std::make_unique<CAdminCommands>(*g_app, g_frame.get());
    g_frame->setApplicationTarget(g_commands.get());
    g_frame->resize(1280, 800);
    g_frame->show();
    g_frame->TemplateBox()->SelectTab(0);
    g_ui->TemplateList()->Refresh();
    flush();
    return g_ui != nullptr;
}

CGzEditView* openTable()
{
    g_ui->TemplateList()->SelectRow(g_ui->GetEntryPosition(145, 0), true);
    whenModal<CGzDeptMonthDlg>([](CGzDeptMonthDlg* pDlg) {
        QStringList departments;
        for (int d = 1; d <= table::kDepartments; ++d)
            departments.append(QString::fromStdString(two(d)));
        pDlg->deptList()->SelectOnly(departments);
        pDlg->accept();
    });
    g_ui->OnFileOpen();
    flush();
    auto* pView = dynamic_cast<CGzEditView*>(g_frame->activeView());
    if (!pView || pView->GzDoc()->Rows().size() != g_nEmployees)
        fail("window: the salary table did not open");
    return pView;
}

// The first amount item of every employee raised by one, pasted as a column.
void changeColumn(CGzEditView* pView)
{
    const CGzEditDoc* pDoc = pView->GzDoc();
    const int nCol = pDoc->FindShownColumn(1);
    QStringList lines;
    for (int r = 0; r < pDoc->Rows().size(); ++r)
        lines.append(QString::number(pDoc->CellNumber(r, nCol) + 1, 'f', 2));
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    pView->SetCurrentCell(0, nCol, 0, QStringLiteral("TEXT"));
    pView->PasteClipboard();
    flush();
}

void run(int nCommand)
{
    if (!g_frame->executeCommand(nCommand))
        fail("window: a command of the road was refused");
    flush();
}

void dropCachedPages()
{
    table::dropCachedPages(*g_app->YearFile().GetDatabase());
}

void road()
{
    if (CGzEditView* pView = openTable()) {
        changeColumn(pView);
        run(PayrollCmd::CalculateColumns);
        run(Cmd::FileSave);
        run(Cmd::FileClose);
    }
    if (g_frame->activeView())
        fail("window: the salary table stayed open");
}

double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What the process holds in memory, in MB.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Three roads (one in the small run), each after the memory held with the
// table open is taken, and that memory once more after them.
void cycles()
{
    const int nCycles = BenchSize(3, 1);
    for (int i = 0; i <= nCycles; ++i) {
        CGzEditView* pView = openTable();
        g_openMegabytes.push_back(residentMegabytes());
        if (!pView)
            return;
        if (i < nCycles) {
            changeColumn(pView);
            run(PayrollCmd::CalculateColumns);
            run(Cmd::FileSave);
        }
        run(Cmd::FileClose);
    }
}

// The table open with the caret in it and nothing typed: the CPU the
// process spends while the window waits.
void idle()
{
    CGzEditView* pView = openTable();
    if (!pView)
        return;
    g_frame->activateWindow();
    pView->setFocus();
    flush();
    g_idleSeconds = BenchSize(10.0, 0.2);
    QEventLoop loop;
    QTimer::singleShot(int(g_idleSeconds * 1000), &loop, &QEventLoop::quit);
    const double start = processCpu();
    loop.exec();
    g_idleCpu = processCpu() - start;
    run(Cmd::FileClose);
}

void runAll(const QDir& dir)
{
    if (!anyWanted({"Road (window)", "Idle", "Cycles"}))
        return;
    if (!setUp(dir)) {
        fail("window: the program's window did not start");
        return;
    }
    road(); // makes and stores the template, and F5 stores the formula items
    if (wanted("Cycles"))
        cycles();
    if (wanted("Road (window)"))
        runFigure(table::g_figures, "Road (window)", 0, {dropCachedPages, table::bareRoad, nothing},
                  {dropCachedPages, road, nothing}, 0, table::kRoadSeconds);
    if (wanted("Idle"))
        idle();
}

void printFigures()
{
    if (!g_frame)
        return;
    std::printf("\n%-22s %12s %15s   (the main window)\n", "operation", "CPU-s", "bound");
    for (const Figure& f : table::g_figures)
        if (std::strcmp(f.name, "Road") == 0 || std::strcmp(f.name, "Road (window)") == 0) {
            const double bound = g_spreadsheetCpu / kSpreadsheetFactor;
            std::printf("%-22s %12.3f %6.2f %-8s %.1fx fewer than the spreadsheet's %.1f%s\n", f.name,
                        f.times.layerCpu, bound, f.times.layerCpu <= bound ? "within" : "over",
                        BenchRatio(g_spreadsheetCpu, f.times.layerCpu), g_spreadsheetCpu,
                        g_bSpreadsheetHere ? " (measured here)" : "");
        }
    if (g_idleCpu >= 0) {
        const double bound = kIdleBound * g_idleSeconds / 10;
        std::printf("%-22s %12.3f %6.3f %-8s in %.1f s, the table open\n", "Idle", g_idleCpu, bound,
                    g_idleCpu <= bound ? "within" : "over", g_idleSeconds);
    }
    if (g_openMegabytes.size() >= 2) {
        const double growth = g_openMegabytes.back() / g_openMegabytes.front() - 1;
        QStringList held;
        for (double megabytes : g_openMegabytes)
            held.append(QString::number(megabytes, 'f', 1));
        std::printf("%-22s %11.1f%% %5.0f%% %-8s MB with the table open: %s\n",
                    QStringLiteral("Cycles x%1").arg(g_openMegabytes.size() - 1).toUtf8().constData(),
                    growth * 100, kCycleGrowthBound * 100, growth <= kCycleGrowthBound ? "within" : "over",
                    held.join(u' ').toUtf8().constData());
    }
}

void finish()
{
    if (g_app)
        g_app->SetFrame(nullptr);
    if (g_frame)
        g_frame->setApplicationTarget(nullptr);
    g_frame.reset();
    g_commands.reset();
    flush();
    g_app.reset();
}
} // namespace window

// -- Start-up ------------------------------------------------------------------
// The program's start-up to its login dialog against a bare Qt dialog's, each
// in a process of its own: this benchmark started again as the program
// (--startup=program, built as main.cpp builds it) or as a bare dialog
// (--startup=bare), each ending as soon as its dialog shows. It runs from a
// folder of its own with a home of its own, where the program's parameters
// file, settings and file association go.
namespace startup {
constexpr double kBound = 1.5;
double g_program = 0;
double g_bare = 0;

// In the started process: ends it as soon as a visible modal T shows.
template <class T> void endWhenShown(QTimer* pPoll)
{
    pPoll->setInterval(1);
    QObject::connect(pPoll, &QTimer::timeout, [] {
        if (auto* pDialog = qobject_cast<T*>(QApplication::activeModalWidget());
            pDialog && pDialog->isVisible())
            std::_Exit(0);
    });
    pPoll->start();
}

int runStarted(const QString& mode, int argc, char** argv)
{
    if (mode == QLatin1String("bare")) {
        QApplication app(argc, argv);
        QTimer poll;
        endWhenShown<QDialog>(&poll);
        QDialog dialog;
        auto* pLayout = new QVBoxLayout(&dialog);
        pLayout->addWidget(new QLabel(QStringLiteral("操作员:"), &dialog));
        pLayout->addWidget(new QLineEdit(&dialog));
        dialog.exec();
        return 1;
    }
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("DaVavo"));
    QApplication::setApplicationName(QStringLiteral("vodi"));
    InstallQtTranslation(&app);
    InstallMessageBoxHandler();
    QTimer poll;
    endWhenShown<CLoginDlg>(&poll);
    CGzProduct product;
    product.SetSpecialPrintDialog(MakeSpecialPrintDialog(product));
    CQkStartup started(product, [&product](CQkDataType& type) { return product.CreateModuleUi(type); });
    started.InitInstance({});
    return 1; // no login dialog
}

double timeStarted(const QString& exe, const QString& mode, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(exe, {QStringLiteral("--startup=") + mode});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        fail("start-up: no dialog showed");
        return 0;
    }
    return double(timer.nsecsElapsed()) * 1e-9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void run()
{
    if (!wanted("Start-up"))
        return;
    std::fprintf(stderr, "Start-up...\n");
    const QString exeDir = QCoreApplication::applicationDirPath();
    QTemporaryDir folder(exeDir + QStringLiteral("/startup-XXXXXX"));
    const QString exe = folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!folder.isValid() || (::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
                                     QFile::encodeName(exe).constData()) != 0 &&
                              !QFile::copy(QCoreApplication::applicationFilePath(), exe))) {
        fail("start-up: the program could not be placed");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), folder.path());
    std::vector<double> program, bare;
    const int nRuns = BenchSize(g_nPairs + 1, 1); // the first pair, untimed, makes the parameters file
    for (int i = 0; i < nRuns; ++i) {
        const double p = timeStarted(exe, QStringLiteral("program"), env);
        const double b = timeStarted(exe, QStringLiteral("bare"), env);
        if (i > 0 || nRuns == 1) {
            program.push_back(p);
            bare.push_back(b);
        }
    }
    g_program = median(program);
    g_bare = median(bare);
}

void print()
{
    if (g_bare <= 0)
        return;
    const double ratio = g_program / g_bare;
    std::printf("%-22s %12.3f %6.1fx %-8s s to the login dialog; a bare Qt dialog %.3f s, ratio %.2f\n",
                "Start-up", g_program, kBound, ratio <= kBound ? "within" : "over", g_bare, ratio);
}
} // namespace startup

// -- Income tax --------------------------------------------------------------------------
// A third year file: one format of 30 items, N employees in 50 departments
// in every month, with months 01 to 12 stored: the five amounts of the law
// (items 1 to 5), the tax withheld (6), sixteen other amounts (10 to 25),
// four other formula items (26 to 29) and the employee's code as a text item
// (30). Month 12's table is computed (F5)
// with the tax item three ways: without a formula; with gs; and with the
// same tax written with gzz sums as a clerk writes it without gs (items 7 to
// 9 helping, the months employed as val(#y), since gzz cannot count them),
// this one on the rows of one department only, as each row's gzz reads the
// index of the whole year. The bare side reads the year's sums in one pass
// and computes the tax over the table's amounts. F5 with gs may take
// kExtraSeconds more than without.
namespace tax {
constexpr int kItems = 30;
constexpr int kDepartments = 50; // the gzz tax is timed on one of them
constexpr double kExtraSeconds = 0.5;

std::unique_ptr<CQkApp> g_app; // hands gs and gzz to the payroll module
CGzDataType g_gz;
Database g_db;
sqlite3* g_raw = nullptr;
CQkDocType g_type{145, false};
std::unique_ptr<CGzEditDoc> g_doc;
std::vector<Figure> g_figures;
int g_nDiffering = -1; // tax cells where gs, gzz and the bare side differ

struct Row
{
    std::string code;
    double amounts[6] = {}; // items 1 to 5 at 1 to 5
    double tax = 0;
};
std::vector<Row> g_rows;

double amountOf(int e, int nItem)
{
    const double income = 8000 + (e % 50) * 400;
    switch (nItem) {
    case 1:
        return income;
    case 2:
        return e % 7 == 0 ? 500 : 0;
    case 3:
        return income * 0.105;
    case 4:
        return e % 3 == 0 ? 2000 : 1000;
    case 5:
        return e % 11 == 0 ? 300 : 0;
    case 6:
        return 150;
    default:
        return 100 + nItem;
    }
}

// The table's other formulas, the same in all three runs.
std::string otherFormula(int nItem)
{
    switch (nItem) {
    case 26:
        return "#c10+#c11+#c12";
    case 27:
        return "round(#c1*0.12,2)";
    case 28:
        return "3:#c1-#c3-#c6-#c27";
    case 29:
        return "iif(#c1>20000,#c1*0.01,0)";
    default:
        return {};
    }
}

// The year file of an earlier run with --reuse, when it holds as many employees.
bool reused(const QString& path)
{
    if (!g_bReuse || !QFileInfo::exists(path))
        return false;
    g_db.open(path, QString::fromStdString(g_strPassword));
    g_raw = openRaw(path);
    sqlite3_stmt* men = prepareOn(g_raw, "SELECT COUNT(*) FROM GzMen WHERE TT='12'");
    const bool bSame = sqlite3_step(men) == SQLITE_ROW && sqlite3_column_int(men, 0) == g_nEmployees;
    sqlite3_finalize(men);
    if (bSame)
        return true;
    sqlite3_close(g_raw);
    g_db.close();
    QFile::remove(path);
    return false;
}

void build(const QString& path)
{
    g_app = std::make_unique<CQkApp>();
    g_app->SetPageSetHooks(CQkPageSet::AppHooks());
    g_gz.Initialize(*g_app);
    g_app->AddDataType(&g_gz);
    CFormulaHost host = GetFormulaHost(); // gzz reads the year file as the open one
    host.dataFile = [] { return &g_db; };
    SetFormulaHost(host);
    if (reused(path))
        return;
    g_db.create(path, QString::fromStdString(g_strPassword));
    g_app->CreateSystemTables(&g_db);
    GzTables::CreateTables(&g_db);
    g_raw = openRaw(path);
    execOn(g_raw, "BEGIN");
    execOn(g_raw, "INSERT INTO SysCsTab VALUES (9120,1,'length','4')");
    execOn(g_raw, "INSERT INTO GzFmt VALUES ('1','format')");
    for (int c = 1; c <= kItems; ++c)
        execOn(g_raw, "INSERT INTO gzCol VALUES ('1','" + two(c) + "','item','0','" +
                          (c == kItems ? "1" : "0") + "','" + otherFormula(c) + "')");
    for (int d = 1; d <= kDepartments; ++d)
        execOn(g_raw, "INSERT INTO gzDw VALUES ('" + two(d) + "','dept')");
    sqlite3_stmt* men = prepareOn(g_raw, "INSERT INTO GzMen VALUES (?,?,?,'1',?,'')");
    sqlite3_stmt* val =
        prepareOn(g_raw, "INSERT INTO GzVal (TT,KNO,DW,FMT,COL,My,Sy) VALUES (?,?,?,'1',?,?,?)");
    for (int m = 1; m <= 12; ++m)
        for (int e = 0; e < g_nEmployees; ++e) {
            const std::string month = two(m), kno = code(e), dept = two(e % kDepartments + 1);
            for (sqlite3_stmt* stmt : {men, val}) {
                bindText(stmt, 1, month);
                bindText(stmt, 2, kno);
                bindText(stmt, 3, dept);
            }
            bindText(men, 4, kno);
            runOnce(men);
            for (int c = 1; c <= kItems; ++c) {
                if ((c >= 7 && c <= 9) || (m == 12 && c == 6))
                    continue;
                const std::string col = two(c), text = c == kItems ? kno : std::string();
                bindText(val, 4, col);
                sqlite3_bind_double(val, 5, c == kItems ? 0 : amountOf(e, c));
                bindText(val, 6, text);
                runOnce(val);
            }
        }
    sqlite3_finalize(men);
    sqlite3_finalize(val);
    execOn(g_raw, "COMMIT");
}

// The tax items' formulas: none, gs, or the clerk's gzz sums.
void setFormulas(const char* tax, const char* taxable = "", const char* due = "", const char* withheld = "")
{
    sqlite3_stmt* stmt = prepareOn(g_raw, "UPDATE gzCol SET FLA=? WHERE FMT='1' AND KNO=?");
    const std::pair<const char*, const char*> formulas[] = {
        {"06", tax}, {"07", taxable}, {"08", due}, {"09", withheld}};
    for (const auto& [item, formula] : formulas) {
        sqlite3_bind_text(stmt, 1, formula, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, item, -1, SQLITE_STATIC);
        runOnce(stmt);
    }
    sqlite3_finalize(stmt);
}

void setGzzFormulas()
{
    setFormulas("2:iif(#c8<#c9,0,#c8-#c9)",
                "gzz(#c30,1,\"1-11\")+#c1-gzz(#c30,\"2-5\",\"1-11\")-#c2-#c3-#c4-#c5-val(#y)*5000",
                "1:round(iif(#c7<=36000,#c7*0.03,iif(#c7<=144000,#c7*0.1-2520,iif(#c7<=300000,#c7*0.2-16920,"
                "iif(#c7<=420000,#c7*0.25-31920,iif(#c7<=660000,#c7*0.3-52920,iif(#c7<=960000,#c7*0.35-85920,"
                "#c7*0.45-181920)))))),2)",
                "gzz(#c30,6,\"1-11\")");
}

// Month 12's table of the first nDepartments departments.
void openTable(int nDepartments)
{
    QStringList params{QStringLiteral("12"), QStringLiteral("1")};
    for (int d = 1; d <= nDepartments; ++d)
        params.append(QString::fromStdString(two(d)));
    g_type.m_arrParams = params;
    g_type.SaveParams(&g_db, 0);
    g_doc = std::make_unique<CGzEditDoc>();
    g_doc->SetYear(2024);
    if (!g_doc->BeginOpen(&g_type, CQkDocEntry(), true, false, &g_db, &g_db))
        fail("income tax: the table did not open");
    g_doc->FillData();
    const int nCode = g_doc->FindShownColumn(CGzEditDoc::KIND_CODE);
    g_rows.assign(size_t(g_doc->Rows().size()), Row{});
    for (size_t r = 0; r < g_rows.size(); ++r) {
        g_rows[r].code = g_doc->CellText(int(r), nCode).toStdString();
        for (int n = 1; n <= 5; ++n)
            g_rows[r].amounts[n] = g_doc->CellNumber(int(r), g_doc->FindShownColumn(n));
    }
}

// The cumulative tax of each row from one pass over the earlier months.
void computeBare()
{
    struct Year
    {
        int months = 0;
        double sums[7] = {};
    };
    std::unordered_map<std::string, Year> years;
    sqlite3_stmt* men =
        prepareOn(g_raw, "SELECT KNO,COUNT(DISTINCT TT) FROM GzMen WHERE TT<'12' GROUP BY KNO");
    while (sqlite3_step(men) == SQLITE_ROW)
        years[textOf(men, 0)].months = sqlite3_column_int(men, 1);
    sqlite3_finalize(men);
    sqlite3_stmt* val = prepareOn(
        g_raw,
        "SELECT KNO,COL,My FROM GzVal NOT INDEXED WHERE TT<'12' AND FMT='1' AND COL BETWEEN '01' AND '06'");
    while (sqlite3_step(val) == SQLITE_ROW)
        years[textOf(val, 0)].sums[std::atoi(textOf(val, 1))] += sqlite3_column_double(val, 2);
    sqlite3_finalize(val);
    const double bounds[] = {36000, 144000, 300000, 420000, 660000, 960000};
    const double rates[] = {0.03, 0.1, 0.2, 0.25, 0.3, 0.35, 0.45};
    const double quick[] = {0, 2520, 16920, 31920, 52920, 85920, 181920};
    for (Row& row : g_rows) {
        const Year& year = years[row.code];
        const double taxable = year.sums[1] + row.amounts[1] - (year.sums[2] + row.amounts[2]) -
                               (year.sums[3] + row.amounts[3]) - (year.sums[4] + row.amounts[4]) -
                               (year.sums[5] + row.amounts[5]) - 5000.0 * (year.months + 1);
        int k = 0;
        while (k < 6 && taxable > bounds[k])
            ++k;
        const double due = taxable > 0 ? std::round((taxable * rates[k] - quick[k]) * 100) / 100 : 0;
        row.tax = std::max(0.0, due - year.sums[6]);
    }
}

int differing()
{
    const int nTax = g_doc->FindShownColumn(6);
    int n = 0;
    for (size_t r = 0; r < g_rows.size(); ++r)
        n += std::abs(g_doc->CellNumber(int(r), nTax) - g_rows[r].tax) > 0.005;
    return n;
}

void runAll(const QString& path)
{
    if (!anyWanted({"F5 tax none", "F5 tax gs", "F5 tax gzz"}))
        return;
    build(path);
    openTable(kDepartments);
    const BenchSide bare{nothing, computeBare, nothing};
    runFigure(g_figures, "F5 tax none", 0, bare,
              {[] { setFormulas(""); }, [] { g_doc->CalculateColumns(); }, nothing});
    const double dWithout = g_figures.empty() ? 0 : g_figures.back().times.layer;
    runFigure(g_figures, "F5 tax gs", 0, bare,
              {[] { setFormulas("gs(#c1,#c2,#c3,#c4,#c5)"); }, [] { g_doc->CalculateColumns(); }, nothing}, 0,
              dWithout + kExtraSeconds);
    computeBare();
    g_nDiffering = differing();
    // gzz runs a query per row, each reading the index of the whole year:
    // one department's rows say enough.
    openTable(1);
    computeBare();
    for (int r = 0; r < g_doc->Rows().size(); ++r)
        g_doc->SetCell(r, g_doc->FindShownColumn(6), QStringLiteral("TEXT"), QString());
    runFigure(g_figures, "F5 tax gzz 1 dept", 0, bare,
              {setGzzFormulas, [] { g_doc->CalculateColumns(); }, nothing}, 1);
    g_nDiffering += differing();
    if (g_nDiffering > 0)
        fail("income tax: gs, gzz and the bare tax differ");
}

void printChecks()
{
    if (g_nDiffering >= 0)
        std::printf("tax cells where gs, gzz and the bare tax differ: %d\n", g_nDiffering);
}

void finish()
{
    g_doc.reset();
    sqlite3_close(g_raw);
    g_db.close();
    g_app.reset();
}
} // namespace tax

void readOptions(int argc, char** argv, QString* pDir)
{
    if (qEnvironmentVariable("VODI_BENCH_SMALL") == QLatin1String("1")) {
        g_nEmployees = 10;
        g_nPairs = 1;
        g_nEmployeeYears = 5;
    }
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString value = arg.section(u'=', 1);
        if (arg.startsWith(QLatin1String("--employees=")))
            g_nEmployees = std::max(100, value.toInt());
        else if (arg.startsWith(QLatin1String("--pairs=")))
            g_nPairs = std::max(1, value.toInt());
        else if (arg.startsWith(QLatin1String("--only=")))
            g_only = value.split(u',', Qt::SkipEmptyParts);
        else if (arg.startsWith(QLatin1String("--dir=")))
            *pDir = value;
        else if (arg == QLatin1String("--reuse"))
            g_bReuse = true;
        else if (arg.startsWith(QLatin1String("--spreadsheet=")) && value.toDouble() > 0) {
            g_spreadsheetCpu = value.toDouble();
            g_bSpreadsheetHere = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            std::exit(2);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], "--startup=", 10) == 0)
        return startup::runStarted(QString::fromLatin1(argv[1] + 10), argc, argv);
    // The baselines' connections encrypt their pages as the layer's do.
    InstallPageCipher();
    QString folder;
    readOptions(argc, argv, &folder);
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        std::fprintf(stderr, "--dir: the folder %s cannot be made\n", qPrintable(folder));
        return 2;
    }
    // The window's figures need a screen; without a display, Qt's offscreen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // No message is expected: each one is a failure.
    SetMessageHandler([](const QString& text, unsigned, const QString&) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        ++g_nMessages;
        return int(Msg::IdOk);
    });
    QTemporaryDir temporary;
    // The login reads and writes settings: the bench's own, never the user's.
    qputenv("HOME", QFile::encodeName(temporary.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(temporary.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(temporary.filePath("data")));
    g_strPassword = GetStandardPassword().toStdString();
    const QDir dir(folder.isEmpty() ? temporary.path() : folder);
    QFile::remove(dir.filePath("2024.gzd"));
    QFile::remove(dir.filePath("table.gzd"));
    if (!g_bReuse)
        QFile::remove(dir.filePath("tax.gzd"));
    year::runAll(dir.filePath("2024.gzd"));
    table::runAll(dir.filePath("table.gzd"));
    tax::runAll(dir.filePath("tax.gzd"));
    table::closeTable();
    table::g_app.reset(); // the program's own application takes its place
    QDir windowDir(dir.filePath("window"));
    windowDir.removeRecursively();
    dir.mkdir("window");
    window::runAll(windowDir);
    startup::run();
    printFigures(QStringLiteral("%1 employees, %2 values; median of %3 pairs")
                     .arg(g_nEmployees)
                     .arg(12LL * year::kItems * g_nEmployees)
                     .arg(g_nPairs)
                     .toUtf8()
                     .constData(),
                 year::g_figures);
    printFigures(QStringLiteral("salary table: %1 employees, %2 departments; median of %3 pairs")
                     .arg(g_nEmployees)
                     .arg(table::kDepartments)
                     .arg(g_nPairs)
                     .toUtf8()
                     .constData(),
                 table::g_figures);
    printFigures(QStringLiteral("income tax: %1 employees in %2 departments, month 12; median of %3 pairs "
                                "(gzz: 1 pair, 1 department)")
                     .arg(g_nEmployees)
                     .arg(tax::kDepartments)
                     .arg(g_nPairs)
                     .toUtf8()
                     .constData(),
                 tax::g_figures);
    table::printChecks();
    tax::printChecks();
    tax::finish();
    window::printFigures();
    startup::print();
    window::finish();
    table::finish();
    year::finish();
    return g_nFailures + g_nMessages == 0 ? 0 : 1;
}
