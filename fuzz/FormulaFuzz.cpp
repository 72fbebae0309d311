// libFuzzer target for the formula engine: any bytes, read as a formula text
// in GBK (a report cell) and in UTF-8 (a salary item), are evaluated by the
// calculator's evaluator, by a report's evaluator with the report and payroll
// functions over a real year data file, and by a salary item's evaluator.
// Each must give a value of a known type or an error with its message, never
// a crash or a hang; a formula the calculator computes must compute the same
// as a salary item.
//
// Build with clang as fuzz/ArchiveFuzz.cpp says, target FormulaFuzz.
// Run: build-fuzz/fuzz/FormulaFuzz -max_len=512 -timeout=5 corpus-formula/
// with the corpus seeded by the formulas of tests/formula and tests/report;
// a formula that runs past the timeout is a hang.
#include "common/DbAccess.h"
#include "common/QkString.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHost.h"
#include "formula/FormulaValue.h"
#include "payroll/GzDataType.h"
#include "payroll/GzItemEvaluator.h"
#include "payroll/GzYearToDate.h"
#include "platform/Message.h"
#include "report/BbDataType.h"
#include "report/BbTableRefOps.h"
#include "report/QkbbData.h"
#include "report/ReportText.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kRows = 3;
constexpr int kCols = 3;

struct Fixture
{
    QTemporaryDir dir;
    Database db;
    CBbDataType report;
    CGzDataType payroll;
    QStringList cells{"1", "2", "x", "1,234.50", "", "-3", "张三", "0.5", "1e3"};

    Fixture()
    {
        SetMessageHandler(
            [](const QString&, unsigned flags, const QString&) { return DefaultMessageAnswer(flags); });
        check(CreateDatabase(&db, dir.filePath(QStringLiteral("2024.gzd"))));
        for (const char* sql : {
                 "CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),"
                 "T1 CHAR(8),T13 CHAR(8))",
                 "INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) "
                 "VALUES('红星厂','王主管',2024,0,'031','李法人','')",
                 "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))",
                 "CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
                 "INSERT INTO OPR VALUES('101','系统','')",
                 "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),"
                 "NTYPE LONG)",
             })
            db.execute(QString::fromUtf8(sql));
        report.CreateTables(&db);
        payroll.CreateTables(&db);
        db.execute("INSERT INTO gzDw(KNO,NA) VALUES('01','一部')");
        db.execute("INSERT INTO GzVal(TT,KNO,DW,FMT,COL,My,SY) VALUES('01','0001','01','1','01',1500,'')");
        check(storedReport().SaveToDatabase(1, QString(), false, &db));

        CFormulaHost host;
        host.dataFile = [this] { return &db; };
        host.operatorName = [] { return QStringLiteral("张三"); };
        host.callFunction = [this](CCaculate* pEval, const QString& strName, const QString& strArgs,
                                   QString* pResult, int* pType) {
            if (const int n = report.CallFunction(pEval, strName, strArgs, pResult, pType); n != 0)
                return n;
            return payroll.CallFunction(pEval, strName, strArgs, pResult, pType);
        };
        host.knowsFunction = [this](const QString& strName) {
            return report.HasFunction(strName) || payroll.HasFunction(strName);
        };
        host.defaultVariables = [this](int, CQkVarList* pList) {
            CBbDataType::AddDefaultVariables(pList, &db);
        };
        host.secretColumns = [this](Database* pDb, QStringList* pColumns) {
            report.GetSecretColumns(pDb, pColumns);
        };
        SetFormulaHost(host);
        InstallReportLoader();
    }

    static void check(bool bOk)
    {
        if (!bOk)
            std::abort();
    }

    // Report 1 of the file: the cells in part 0.
    CQkbbData storedReport() const
    {
        CQkbbData data;
        data.sNa = data.sTableName = QStringLiteral("月报");
        data.nRowNum = kRows;
        data.nColNum = kCols;
        data.arrRowHeight.fill(60, kRows);
        data.arrColWidth.fill(200, kCols);
        data.ResetFormats();
        for (const QString& cell : cells)
            data.arrCellText.append(TextToCellBytes(cell) + "\x01\x01\x01");
        return data;
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "FormulaFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

// A value of a known type, or a failure with a code and its message.
void checkOutcome(CCaculate& eval, bool bOk, const QString& strText, int nType)
{
    if (bOk) {
        Fixture::check(nType == CFormulaValue::Number || nType == CFormulaValue::String ||
                       nType == CFormulaValue::Empty);
        Fixture::check(nType != CFormulaValue::Number || strText.isEmpty() || IsNumberText(strText, -1, -1));
        return;
    }
    int nCode = 0;
    int nPos = 0;
    QString message;
    eval.GetError(nCode, message, nPos);
    Fixture::check(nCode < 0 && !message.isEmpty());
}

// The calculator's evaluator, comment mode off and on; true with the value
// when it computes strFormula with comment mode on.
bool calculate(const QString& strFormula, QString& strValue, int& nType)
{
    CCaculate plain;
    QString value;
    int nPlainType = 0;
    checkOutcome(plain, plain.Evaluate(value, nPlainType, strFormula), value, nPlainType);
    CCaculate commented;
    commented.m_bCommentMode = true;
    const bool bOk = commented.Evaluate(strValue, nType, strFormula);
    checkOutcome(commented, bOk, strValue, nType);
    return bOk;
}

// A cell formula of a report bound as the default, in a fetch run and an
// audit run.
void evaluateInReport(Fixture& f, const QString& strFormula)
{
    CCaculateChild eval;
    eval.m_defaultRef.SetTable(f.db.path() + QStringLiteral("\\1"), kRows, kCols, f.cells);
    CBbDataType::AddDefaultVariables(&eval.m_varList, &f.db);
    eval.m_varList.Add(CQkVar(QStringLiteral("#a"), QStringLiteral("get(\"A1\")+1"), CQkVar::TYPE_AUTO, {}));
    eval.m_varList.Add(CQkVar(QStringLiteral("#b"), QStringLiteral("#b+1"), CQkVar::TYPE_AUTO, {}));
    eval.m_bCommentMode = true;
    eval.Prepare();
    eval.m_defaultRef.m_nPos1 = 1;
    eval.m_defaultRef.m_nPos2 = 1;
    QString value;
    int nType = 0;
    checkOutcome(eval, eval.Evaluate(value, nType, strFormula), value, nType);
    double dValue = 0;
    if (!eval.EvaluateNumber(dValue, strFormula))
        checkOutcome(eval, false, {}, 0);
}

// A salary item's formula on a row of four items; false when it is no
// formula (an open quote, or nothing but comments).
bool evaluateAsItem(Fixture& f, QString strFormula, bool& bOk, QString& strValue, int& nType)
{
    int nLabel = 0;
    if (!CGzItemEvaluator::PrepareFormula(strFormula, &nLabel) || strFormula.isEmpty())
        return false;
    CGzItemEvaluator eval;
    eval.SetItemCount(4);
    eval.SetNumber(1, 1234.5);
    eval.SetCell(2, QStringLiteral("张三"), true);
    eval.SetCell(3, QStringLiteral("1,000"), false);
    eval.SetTotal(1, 3000);
    eval.SetRowDepartment(QStringLiteral("01"));
    eval.SetTable(QStringLiteral("01"), QStringLiteral("2024"), f.db.path());
    CGzYearToDate year(&f.db, QStringLiteral("01"), QStringLiteral("1"), {1, 2, 3});
    eval.SetYearToDate(&year);
    eval.SetRowEmployee(QStringLiteral("0001"));
    eval.SetCurrentItem(4);
    eval.Prepare();
    CFormulaValue value;
    bOk = eval.Evaluate(value, CCaculate::Compile(strFormula));
    strValue = value.TakeText();
    nType = value.Type();
    checkOutcome(eval, bOk, strValue, nType);
    return true;
}

void evaluateText(Fixture& f, const QString& strFormula)
{
    QString calculated;
    int nCalculatedType = 0;
    const bool bCalculated = calculate(strFormula, calculated, nCalculatedType);
    evaluateInReport(f, strFormula);
    bool bItem = false;
    QString item;
    int nItemType = 0;
    // Without variables an item computes what the calculator does.
    if (evaluateAsItem(f, strFormula, bItem, item, nItemType) && bCalculated &&
        nCalculatedType != CFormulaValue::Empty && !strFormula.contains(u'#') &&
        !(bItem && item == calculated && nItemType == nCalculatedType)) {
        std::fprintf(stderr, "calculator %s (%d), item %s %s (%d)\n", qPrintable(calculated), nCalculatedType,
                     bItem ? "gives" : "fails", qPrintable(item), nItemType);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    const QByteArrayView bytes(data, qsizetype(size));
    evaluateText(f, CellBytesToText(bytes));
    evaluateText(f, QString::fromUtf8(bytes));
    return 0;
}
