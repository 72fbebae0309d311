#include "shell/SqlMaintenance.h"

#include "common/QkLogTask.h"
#include "formula/FormulaHost.h"
#include "platform/Database.h"
#include "platform/Transaction.h"

#include <QRegularExpression>

namespace {
constexpr int kSqliteInterrupt = 9;
constexpr int kSqliteAuth = 23;

// Runs the text with what a rollback cannot undo refused before it runs.
void executeUndoable(Database* pDb, const QString& strSql, const std::function<bool()>& bStop)
{
    StatementLimits limits;
    limits.bUndoableOnly = true;
    limits.stop = bStop;
    LimitedStatements scope(*pDb, limits);
    pDb->execute(strSql);
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The end of the quoted text or bracketed name that begins at i.
qsizetype skipQuoted(const QString& strSql, qsizetype i, QChar close)
{
    for (++i; i < strSql.size(); ++i)
        if (strSql[i] == close) {
            // A doubled quote stands for one inside the text.
            if (close == u']' || i + 1 >= strSql.size() || strSql[i + 1] != close)
                return i + 1;
            ++i;
        }
    return i;
}

// The end of the comment that begins at i and ends with strClose.
qsizetype commentEnd(const QString& strSql, qsizetype i, const QString& strClose)
{
    const qsizetype at = strSql.indexOf(strClose, i + 2);
    return at < 0 ? strSql.size() : at + strClose.size();
}

// Whether the statement may write a password: it names a password column,
// or it inserts into a table that holds one, which values by position do
// without naming the column. Other statements on those tables, a deletion
// or a report renamed, keep their values in the log.
bool mayWriteSecret(Database* pDb, const QString& strSql)
{
    if (strSql.contains(QLatin1String("psd"), Qt::CaseInsensitive))
        return true;
    // "replace(" in an update is a function; "insert or replace into" an insert.
    static const QRegularExpression inserts(QStringLiteral("\\b(insert|replace)(\\s+or\\s+\\w+)?\\s+into\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!inserts.match(strSql).hasMatch())
        return false;
    QStringList columns{QStringLiteral("OPR.PSD")};
    try {
        if (const auto& secretColumns = GetFormulaHost().secretColumns)
            secretColumns(pDb, &columns);
    } catch (const DatabaseError&) {
        return true; // the statement ran; what it wrote is not known
    }
    for (const QString& column : std::as_const(columns)) {
        const QRegularExpression table(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(column.section(u'.', 0, 0))),
            QRegularExpression::CaseInsensitiveOption);
        if (table.match(strSql).hasMatch())
            return true;
    }
    return false;
}

// The statement as the log keeps it: one that may write a password has its
// values, quoted or numbers, replaced by "***", so that no password typed
// into it stands in the log in the clear.
QString loggedText(Database* pDb, const QString& strSql)
{
    if (!mayWriteSecret(pDb, strSql))
        return strSql;
    QString text;
    for (qsizetype i = 0; i < strSql.size();) {
        const QChar c = strSql[i];
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            end = skipQuoted(strSql, i, c);
            text += end - i > 2 ? c + QStringLiteral("***") + c : strSql.mid(i, end - i);
        } else if (c.isDigit() && (i == 0 || !isNameChar(strSql[i - 1]))) {
            while (end < strSql.size() && (isNameChar(strSql[end]) || strSql[end] == u'.'))
                ++end;
            text += QStringLiteral("***");
        } else {
            if (c == u'[')
                end = skipQuoted(strSql, i, u']');
            else if (strSql.mid(i, 2) == QLatin1String("--"))
                end = commentEnd(strSql, i, QStringLiteral("\n"));
            else if (strSql.mid(i, 2) == QLatin1String("/*"))
                end = commentEnd(strSql, i, QStringLiteral("*/"));
            text += strSql.mid(i, end - i);
        }
        i = end;
    }
    return text;
}
} // namespace

QString NotUndoableMessage()
{
    return QStringLiteral("该语句的结果不能在放弃时撤销（如 PRAGMA、ATTACH、DETACH、VACUUM 或事务语句），"
                          "或超出数据文件的表（如临时对象、sqlcipher_ 函数），不允许在此执行！");
}

QString StoppedMessage()
{
    return QStringLiteral("SQL语句已停止执行，数据未改变。");
}

bool RunMaintenanceSql(Database* pDb, const QString& strSql, const std::function<bool()>& bCommit,
                       QString* pError, const std::function<bool()>& bStop)
{
    Transaction trans(*pDb);
    try {
        executeUndoable(pDb, strSql, bStop);
    } catch (const DatabaseError& e) {
        if (pError)
            *pError = e.code() == kSqliteAuth        ? NotUndoableMessage()
                      : e.code() == kSqliteInterrupt ? StoppedMessage()
                                                     : e.message();
        return false;
    }
    const bool commit = bCommit();
    if (commit)
        trans.commit();
    // Right 0007 can change operators and rights: every run leaves a trace.
    CQkLogTask(30, (commit ? QStringLiteral("提交：") : QStringLiteral("放弃：")) + loggedText(pDb, strSql));
    return true;
}
