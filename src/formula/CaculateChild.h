#pragma once

#include "formula/BbTableRef.h"
#include "formula/Caculate.h"
#include "formula/QkVarList.h"
#include "platform/Database.h"

#include <QPoint>

// The evaluator for formulas that refer to data: salary items and form
// columns, report fetch and audit formulas, data-relationship checks. On top
// of CCaculate it gives formula variables, report references (cell texts that
// the report module loads), queries on the open year data file or another
// data file, and the modules' own functions (through the formula host). Its
// public operations serve those module functions too.
//
// Set-up: construct; load or fill m_varList; bind m_defaultRef with SetTable
// or set its date; set the public fields of CCaculate; Prepare; evaluate.
//
// Nested evaluators (for variables and arguments) get a copy of the
// variables, report references and positions, but open their own databases.
struct QkSqlClause;

class CCaculateChild : public CCaculate
{
public:
    // Codes of this evaluator beside CCaculate's -1 to -17.
    enum Error
    {
        ERR_AREA = -200,           // 报表区域参数出错！
        ERR_NO_DEFAULT = -201,     // 未设置默认报表！
        ERR_NO_REPORT = -202,      // 无此报表！
        ERR_TWO_FILES = -203,      // 文件名参数不能多于两个文件！
        ERR_OPEN_DB = -206,        // 打开数据库失败！
        ERR_MONTH = -207,          // 月参数出错！
        ERR_MONTH_RANGE = -208,    // 不能使用块参数！
        ERR_MONTH_LIST = -209,     // 不能使用并列参数！
        ERR_DEFAULT_REPORT = -211, // 默认表名出错！
        ERR_ACCOUNT_FILE = -212,   // 默认账务文件名出错！
        ERR_QUERY = -213,          // 查询语句出错！ a blank, refused or failing query
        ERR_VARIABLE_LOOP = -214,  // 变量循环引用！ after the variable's name
    };
    // Variables refer to variables no deeper than this; a deeper chain (a
    // variable that refers to itself) fails with ERR_VARIABLE_LOOP.
    static constexpr int kMaxVariableDepth = 32;

    CCaculateChild();
    ~CCaculateChild() override;

    // A cell such as "AB12": x the 0-based column, y the 0-based row. -200
    // unless one or two capitals are followed by one to three characters that
    // read as a row number of at least 1.
    bool ParseCellRef(const QString& strRef, QPoint& cell);
    // "A1:C3", or one cell for both ends. -200.
    bool ParseArea(const QString& strArea, QPoint& first, QPoint& last);
    // Makes the report named by strRef the current reference, from the
    // default, current or cached references when one holds it, else loaded
    // (relative to the default report). The first report selected becomes the
    // default when none is loaded. -202 when it cannot be loaded.
    bool SelectReport(const QString& strRef);
    // Chooses the database the next query runs on: the open year data file,
    // the file of #z (kept open), or another file (reopened when another is
    // asked for). Names compare without case. False when it cannot be opened;
    // -212 when #z fails. Each is a read-only connection of this evaluator's
    // own, the year data file's too, opened on first use: a formula's query
    // never reaches the application's connection, whose settings it could
    // change.
    bool SelectAccountDatabase(const QString& strFile);
    // SelectAccountDatabase with -206 on any failure.
    bool OpenAccountDatabase(const QString& strFile);
    // The database chosen by SelectAccountDatabase; null before.
    Database* GetQueryDatabase() const { return m_pQueryDb; }
    // "5" or "3:5" (the ends swapped when the second is lower) into nFirst and
    // nLast. -207.
    bool ParseMonthList(const QString& strText, int& nFirst, int& nLast);
    // The SQL condition on strColumn that a ";"-separated list of month
    // expressions stands for, its months as bound values: mode 0 the months
    // and ranges, mode 1 before the month, mode 2 up to the month (one month
    // only in modes 1 and 2: -209 for a list, -208 for a range). strColumn2,
    // when given, adds a condition on it. -207. Column names are the caller's
    // constants.
    bool BuildMonthCondition(const QString& strList, int nMode, const QString& strColumn,
                             const QString& strColumn2, QkSqlClause& clause);
    // The SQL condition on strColumn that a ";"-separated list of codes (or
    // expressions giving codes; "*" and "?" as wildcards) stands for: each code
    // and every code that begins with it and strSuffix. The codes reach the
    // clause only as bound values.
    bool BuildCodeCondition(const QString& strList, const QString& strColumn, const QString& strSuffix,
                            QkSqlClause& clause);
    // The functions zw, bb, qrx, bsj, rownum and colnum.
    bool CallReportFunction(const QString& strName, const QString& strArgs, QString& strResult, int& nType);
    // The year data file the application has open; null when none is.
    Database* YearDatabase() const;

    bool GetError(int& nCode, QString& strText, int& nPos) override;
    bool GetVariable(const QString& strName, QString& strValue, int& nType) override;
    bool CallFunction(const QString& strName, const QString& strArgs, QString& strValue, int& nType) override;
    // Whether this evaluator runs a function of that name: a built-in one,
    // one of its own or one a module gives (the formula host's knowsFunction).
    static bool IsKnownFunction(const QString& strName);
    // The first function strExpr calls, its arguments' calls included, that
    // IsKnownFunction does not know; empty when there is none. Only names
    // are judged: a known function may still fail on its arguments.
    static QString FindUnknownFunction(const QString& strExpr);
    void CopyContextTo(CCaculate* pNested) override;
    // Loads the report named by #d as the default unless one is bound; -211
    // when #d fails or names no report.
    bool Prepare() override;

    // The message of one of this evaluator's own codes (and -16, -17); empty
    // for any other code.
    static QString GetChildErrorText(int nCode);
    // Fails with the query error (-213) whose message goes on with what the
    // data layer said failed (e.g. a missing table); false.
    bool FailQuery(const QString& strWhat);

    CQkVarList m_varList;
    CBbTableRef m_defaultRef; // the report of #d or the one being calculated
    CBbTableRef m_cachedRef[5];
    CBbTableRef m_currentRef; // chosen by the last report-selecting function
    // Writes one cell of the default report between evaluations without
    // copying the table: the copies the last evaluation took of it (the
    // current report, the nested evaluators' context) are let go, as the
    // next evaluation takes them afresh.
    void SetDefaultCell(int nIndex, const QString& strValue);
    int m_nPos1 = 0; // the cell a range walk of the report module visits
    int m_nPos2 = 0;

protected:
    std::unique_ptr<CCaculate> CreateNested() const override;

private:
    struct OwnFunction;
    static const OwnFunction* findOwnFunction(QStringView strName);
    void releaseDefaultCopies(bool bOwn);
    bool takeSelected(const QString& strRef);
    // strRef resolved against the default report (CBbUtil::ResolveReportRef).
    const QString& resolvedRef(const QString& strRef);
    void keepCurrent();
    bool callCo(const QString& strArgs, QString& strValue, int& nType);
    bool callSql(const QString& strArgs, QString& strValue, int& nType);
    bool callPzt(const QString& strArgs, QString& strValue, int& nType);
    int currentBusinessMonth();
    // Evaluates one argument (a blank one as strDefault) in the nested
    // evaluator, comment mode off.
    bool evaluateArg(const QString& strArgs, int nIndex, const QString& strDefault, QString& strValue,
                     int* pType);
    bool fail(int nError);

    Database m_dbYear;              // the open year data file, read here
    Database m_dbAccount;           // the file of #z, opened on first use
    Database m_dbOther;             // the last other file asked for
    Database* m_pQueryDb = nullptr; // one of these
    int m_nVarDepth = 0;            // variables being evaluated above this one
    QString m_strQueryFailure;      // what failed with the last -213 from FailQuery
    QString m_strAskedRef;          // the last reference resolved, against
    QString m_strAskedBase;         // this default report,
    QString m_strResolvedRef;       // and what it resolved to
};
