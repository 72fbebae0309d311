/*
 * Turns SQLite result codes and messages into Chinese sentences for the clerk. EngineFailure takes
 * the engine's message and the file name from a connection, EngineErrorText picks the sentence,
 * and both travel on in a DatabaseError. The choice runs in a fixed order: a busy file, then
 * trouble with the file itself, then trouble with the statement or its data, where the English
 * message is matched against a table of patterns. The table and its compiled patterns are read by
 * the same index, so their order must agree.
 */
#include "platform/EngineError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

#include <sqlite3.h>

namespace {
// A statement's fault as the engine words it, and the clerk's words for it
// ("%1" the name the engine gave).
struct StatementFault
{
    const char* pattern;
    const char* text;
};

// The first matching pattern wins. A pattern with a group supplies the name for %1; one without a
// group needs a text without %1, since nothing would fill it.
const StatementFault kStatementFaults[] = {
    {R"(no such table: ([^\s:]+))", "表“%1”不存在！"},
    {R"(no such column: ([^\s:]+))", "列“%1”不存在！"},
    {R"(no such function: ([^\s:]+))", "函数“%1”不存在！"},
    {R"(table (\S+) already exists)", "表“%1”已存在！"},
    {R"(index (\S+) already exists)", "索引“%1”已存在！"},
    {R"(ambiguous column name: ([^\s:]+))", "列名“%1”不明确！"},
    {R"(wrong number of arguments to function ([^\s(]+))", "函数“%1”的参数个数不对！"},
    {R"re(near "(.*)": syntax error)re", "SQL语句在“%1”附近有语法错误！"},
    {R"(incomplete input)", "SQL语句不完整！"},
    {R"(UNIQUE constraint failed|PRIMARY KEY must be unique|is not unique)",
     "数据重复：表中已有相同的记录！"},
    {R"(NOT NULL constraint failed|may not be NULL)", "缺少必须填写的数据！"},
    {R"(CHECK constraint failed)", "数据超出字段的长度或不合规定！"},
};

// The patterns of kStatementFaults, compiled once: a formula's query may fail on every row.
const std::vector<QRegularExpression>& statementFaultPatterns()
{
    // A local static is initialised once even when several threads arrive here together, and is
    // only read afterwards.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const StatementFault& fault : kStatementFaults)
            compiled.emplace_back(QString::fromUtf8(fault.pattern));
        return compiled;
    }();
    return patterns;
}

QString statementFaultText(const QString& strDetail)
{
    const std::vector<QRegularExpression>& patterns = statementFaultPatterns();
    for (size_t i = 0; i < patterns.size(); ++i) {
        const QRegularExpressionMatch m = patterns[i].match(strDetail);
        if (!m.hasMatch())
            continue;
        const QString text = QString::fromUtf8(kStatementFaults[i].text);
        // The last captured index is 0 when the pattern has no group. For "no such table: abc" it
        // is 1, and abc goes into the sentence.
        return m.lastCapturedIndex() > 0 ? text.arg(m.captured(1)) : text;
    }
    // Empty tells workText to fall back on its general sentence for the code.
    return {};
}

// "数据文件“…”" or "数据文件" when the file is not known.
QString dataFile(const QString& strFile)
{
    return strFile.isEmpty() ? QStringLiteral("数据文件") : QStringLiteral("数据文件“%1”").arg(strFile);
}

// An empty answer means the code does not concern the file, and sends EngineErrorText on to
// workText.
QString fileText(int nPrimary, const QString& strFile)
{
    switch (nPrimary) {
    case SQLITE_CORRUPT:
        return DamagedFileMessage(strFile);
    case SQLITE_NOTADB:
        return dataFile(strFile) +
               QStringLiteral("无法读取：文件已损坏，或不是本系统的数据文件，或数据库口令不符！");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满，") + dataFile(strFile) +
               QStringLiteral("未能写入！\n请腾出磁盘空间后再试。");
    case SQLITE_READONLY:
        return dataFile(strFile) + QStringLiteral("是只读的，不能写入！");
    case SQLITE_IOERR:
        return QStringLiteral("读写") + dataFile(strFile) + QStringLiteral("时出错！\n请检查磁盘后再试。");
    case SQLITE_CANTOPEN: {
        // A file that is there, in a folder nothing can be written in: the
        // journal beside it could not be made, and the folder is to blame.
        const QFileInfo info(strFile);
        if (!strFile.isEmpty() && info.exists() && !QFileInfo(info.absolutePath()).isWritable())
            return QStringLiteral("文件夹“%1”不能写入，").arg(QDir::toNativeSeparators(info.absolutePath())) +
                   dataFile(strFile) + QStringLiteral("不能修改！");
        return QStringLiteral("无法打开") + dataFile(strFile) + QStringLiteral("！");
    }
    case SQLITE_PERM:
        return QStringLiteral("没有访问") + dataFile(strFile) + QStringLiteral("的权限！");
    case SQLITE_NOLFS:
        return dataFile(strFile) + QStringLiteral("太大，系统不支持！");
    default:
        return {};
    }
}

// Always gives a sentence: the default also takes the layer's own negative codes, which match no
// case.
QString workText(int nPrimary, const QString& strDetail)
{
    switch (nPrimary) {
    case SQLITE_ERROR: {
        const QString text = statementFaultText(strDetail);
        return text.isEmpty() ? QStringLiteral("SQL语句有误！") : text;
    }
    case SQLITE_CONSTRAINT: {
        const QString text = statementFaultText(strDetail);
        return text.isEmpty() ? QStringLiteral("数据不合表的约束！") : text;
    }
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足，操作未能完成！");
    case SQLITE_INTERRUPT:
        return QStringLiteral("语句执行超时，已停止！");
    case SQLITE_AUTH:
        return QStringLiteral("不允许执行此语句！");
    case SQLITE_TOOBIG:
        return QStringLiteral("数据太长！");
    case SQLITE_MISMATCH:
        return QStringLiteral("数据类型不符！");
    case SQLITE_SCHEMA:
        return QStringLiteral("数据库结构已被改变，请再试一次！");
    default:
        return QStringLiteral("数据库操作失败！");
    }
}

// SQLite gives null or an empty name for a database without a file, such as one in memory; the
// sentences then speak of the data file without naming it.
QString mainFileOf(sqlite3* db)
{
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name && *name ? QFile::decodeName(name) : QString();
}
} // namespace

QString EngineErrorText(int nCode, const QString& strDetail, const QString& strFile)
{
    // Negative codes must leave before the mask below, which would turn -1 into 255.
    if (nCode < 0)
        return workText(nCode, strDetail);
    if (IsBusyCode(nCode))
        return BusyFileMessage();
    // The low byte of an extended code is its primary code: SQLITE_IOERR_FSYNC is 1034, and 1034 &
    // 0xff is 10, SQLITE_IOERR.
    const int primary = nCode & 0xff;
    const QString text = fileText(primary, strFile);
    return text.isEmpty() ? workText(primary, strDetail) : text;
}

DatabaseError EngineFailure(sqlite3* db, int rc, const QString& strWhat, const QString& strFile)
{
    // The message belongs to the latest call on db, so this has to run before the connection is
    // used again, even for cleaning up.
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    const QString detail = strWhat.isEmpty() ? engine : strWhat + QStringLiteral(": ") + engine;
    const QString file = strFile.isEmpty() ? mainFileOf(db) : strFile;
    // The patterns are given the engine's words alone; strWhat goes only into the detail, so that
    // the caller's wording cannot match one of them.
    return DatabaseError::WithText(rc, EngineErrorText(rc, engine, file), detail);
}

bool IsBusyCode(int rc)
{
    const int primary = rc & 0xff;
    // The sign is tested as well, because masking a negative number can yield a real code: -251 &
    // 0xff is 5, SQLITE_BUSY.
    return rc > 0 && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_PROTOCOL);
}

bool IsRowRefusedCode(int rc)
{
    // Extended codes count too: SQLITE_CONSTRAINT_UNIQUE is 2067, whose low byte is 19,
    // SQLITE_CONSTRAINT.
    return rc > 0 && (rc & 0xff) == SQLITE_CONSTRAINT;
}

bool IsDamageCode(int rc)
{
    const int primary = rc & 0xff;
    return rc > 0 && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB);
}

QString BusyFileMessage()
{
    return QStringLiteral("数据文件正忙，请稍后再试。");
}

QString DamagedFileMessage(const QString& strFile, bool bOfferCheck)
{
    return dataFile(strFile) + QStringLiteral("已损坏！\n") +
           (bOfferCheck
                ? QStringLiteral("请用“数据恢复”从备份件恢复该文件，或用“数据关系检测”检查其中的数据。")
                : QStringLiteral("请用“数据恢复”从备份件恢复该文件。"));
}

QStringList IntegrityFindingTexts(const QStringList& findings)
{
    // A heading that names the database being checked is no finding and gives no line.
    static const QRegularExpression header(QStringLiteral(R"(^\*\*\* in database )"));
    static const QRegularExpression index(
        QStringLiteral(R"((?:missing from|entries in|entry in) index (\S+))"));
    static const QRegularExpression null(QStringLiteral(R"(^NULL value in ([^.\s]+)\.(\S+))"));
    static const QRegularExpression check(QStringLiteral(R"(^CHECK constraint failed in (\S+))"));
    static const QRegularExpression page(QStringLiteral(R"(page (\d+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList texts;
    for (const QString& finding : findings) {
        QString text;
        QRegularExpressionMatch m;
        if (header.match(finding).hasMatch())
            continue;
        // The specific patterns come before the page pattern, and what none of them knows gets the
        // general sentence. "row 5 missing from index i1" names the index i1; the row number is
        // dropped.
        if ((m = index.match(finding)).hasMatch())
            text = QStringLiteral("索引“%1”与表中的数据不符").arg(m.captured(1));
        else if ((m = null.match(finding)).hasMatch())
            text = QStringLiteral("表“%1”的“%2”列有空值").arg(m.captured(1), m.captured(2));
        else if ((m = check.match(finding)).hasMatch())
            text = QStringLiteral("表“%1”中有不合规定的数据").arg(m.captured(1));
        else if ((m = page.match(finding)).hasMatch())
            text = QStringLiteral("第%1页已损坏").arg(m.captured(1));
        else
            text = QStringLiteral("文件结构有误");
        // Leaving out rows and cells makes many findings alike: a hundred rows missing from one
        // index give one line, placed where the first was found.
        if (!texts.contains(text))
            texts.append(text);
    }
    return texts;
}
