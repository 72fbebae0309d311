/*
 * Gives SQLite the functions, the LIKE matching and the statement forms of Jet. AdaptJetStatement
 * rewrites the text of a statement, while the callbacks listed in kFunctions and installed by
 * RegisterJetFunctions answer the calls when it runs. The two halves depend on each other: the
 * rewriting writes calls to gbklen, jet_left and jet_right, so a connection needs the functions
 * registered before it runs adapted statements. SplitTableElements, IsTableConstraint,
 * ColumnNameOf and FieldTypeOf take table definitions apart, the first two also for the rewriting
 * here.
 */
#include "platform/JetDialect.h"

#include "platform/Gbk.h"
#include "platform/GlobMatch.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>

namespace {
// The text must be fetched before its byte count: sqlite3_value_text() may convert the value to
// UTF-8, and sqlite3_value_bytes() then gives the length of that form. A NULL becomes a null
// QString.
QString argText(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which it must, as utf8 is gone
    // when this function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Callers test this before they read an argument, since NULL read as a text or a number would pass
// for an empty text or 0.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Jet compares without case. Texts of ASCII alone (codes, months, most
// conditions) are matched as their bytes, where folding is plain.
QChar foldCase(QChar c)
{
    return c.toLower();
}

// Used when the matcher runs on std::string_view. Folding A to Z is enough there, because fnLike
// sends only ASCII that way.
char foldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isDigitChar(QChar c)
{
    return c.isDigit();
}

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// The set ends at the first ']', so "[]" takes no character and "[!]" takes any. A set that is
// never closed runs to the end of the pattern, where GlobMatch would refuse the match.
template <typename View> bool matchClass(std::decay_t<decltype(View()[0])> c, View pattern, qsizetype& i)
{
    // pattern[i] is just after '['; on return i is just after ']'.
    bool negate = false;
    if (i < qsizetype(pattern.size()) && pattern[i] == '!') {
        negate = true;
        ++i;
    }
    bool found = false;
    const auto lc = foldCase(c);
    while (i < qsizetype(pattern.size()) && pattern[i] != ']') {
        auto from = foldCase(pattern[i]);
        auto to = from;
        // Both ends are folded as c is, so "[A-F]" takes 'd' as well as 'D'. A '-' at either end
        // of the set is a plain character: in "[a-]" the ']' behind it keeps it from making a
        // range.
        if (i + 2 < qsizetype(pattern.size()) && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            to = foldCase(pattern[i + 2]);
            i += 2;
        }
        // A hit does not end the loop, since i has to reach the ']' for the caller to go on behind
        // the set.
        if (lc >= from && lc <= to)
            found = true;
        ++i;
    }
    if (i < qsizetype(pattern.size()))
        ++i;
    return found != negate;
}

// Whether the one-character pattern element at p (no "*") takes c; p moves
// past the element.
template <typename View> bool matchElement(std::decay_t<decltype(View()[0])> c, View pattern, qsizetype& p)
{
    const auto pc = pattern[p++];
    if (pc == '?')
        return true;
    if (pc == '#')
        return isDigitChar(c);
    if (pc == '[')
        return matchClass(c, pattern, p);
    return foldCase(pc) == foldCase(c);
}

// Every element but "*" takes exactly one character, so on a mismatch only
// the latest "*" need take one character more: time is bounded by the
// product of the lengths, never exponential in the number of "*".
template <typename View> bool likeMatch(View text, View pattern)
{
    const qsizetype nText = qsizetype(text.size());
    const qsizetype nPattern = qsizetype(pattern.size());
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1; // pattern position after the latest "*"
    qsizetype starT = 0;  // text position that "*" stopped at
    while (t < nText) {
        if (p < nPattern && pattern[p] == '*') {
            while (p < nPattern && pattern[p] == '*')
                ++p;
            starP = p;
            starT = t;
            continue;
        }
        // matchElement moves its position even when the element does not fit, so it gets a copy
        // and p moves only on a match.
        qsizetype next = p;
        if (p < nPattern && matchElement(text[t], pattern, next)) {
            p = next;
            ++t;
            continue;
        }
        if (starP < 0)
            return false;
        // Text left over when the pattern is used up comes here too. With "ab12" and "*#", '#'
        // first takes '1' but leaves '2' over, so the star grows to "ab1" and '#' takes '2'.
        p = starP;
        t = ++starT;
    }
    // The text is used up, and only stars can stand for nothing: any other element left makes the
    // match fail.
    while (p < nPattern && pattern[p] == '*')
        ++p;
    return p == nPattern;
}

// A NULL condition counts as false, and any number but 0 as true, so -1 does as well as 1. SQLite
// has evaluated both branches before the call, so an error in the one not chosen still fails the
// statement.
void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const bool cond = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0.0;
    sqlite3_result_value(ctx, argv[cond ? 1 : 2]);
}

// A number is handed back as the value it was, so an integer stays an integer; a text goes through
// JetVal and gives a floating-point result.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        sqlite3_result_value(ctx, argv[0]);
    else if (type == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, JetVal(argText(argv[0])));
}

// Mid(s, start[, length]), 1-based in characters.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    if (start < 1)
        return sqlite3_result_error(ctx, "Mid: start must be at least 1", -1);
    // Without a length the full size is taken, which is never less than what is left, and mid()
    // stops at the end: Mid('abcdef', 3) gives 'cdef'.
    const qint64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    if (length < 0)
        return sqlite3_result_error(ctx, "Mid: negative length", -1);
    resultText(ctx, s.mid(start - 1, length));
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    // QString::left() gives the whole text for a negative count as for one that is too large, so
    // the negative one has to be refused here.
    if (n < 0)
        return sqlite3_result_error(ctx, "Left: negative length", -1);
    resultText(ctx, argText(argv[0]).left(n));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Right: negative length", -1);
    resultText(ctx, argText(argv[0]).right(n));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Counts UTF-16 units, not GBK bytes as fnGbkLen does. A number is measured by its decimal
    // text, so 123 gives 3.
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}

// Instr([start,] s1, s2[, compare]): position of s2 in s1 from start, 0 when
// absent; compare 0 is binary, anything else (and the default) without case.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The optional start comes first and shifts both texts by one place, so a compare argument can
    // be given only along with a start.
    const bool hasStart = argc >= 3;
    const qint64 start = hasStart ? sqlite3_value_int64(argv[0]) : 1;
    if (start < 1)
        return sqlite3_result_error(ctx, "Instr: start must be at least 1", -1);
    const QString s1 = argText(argv[hasStart ? 1 : 0]);
    const QString s2 = argText(argv[hasStart ? 2 : 1]);
    const bool binary = argc == 4 && sqlite3_value_int64(argv[3]) == 0;
    // A start just behind the last character is still searched, as an empty s2 is found there; a
    // later one ends here. Instr(3, 'abcabc', 'a') searches from index 2, finds index 3 and
    // returns 4.
    if (start > s1.size() + 1)
        return sqlite3_result_int64(ctx, 0);
    const qsizetype pos = s1.indexOf(s2, start - 1, binary ? Qt::CaseSensitive : Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, pos < 0 ? 0 : pos + 1);
}

void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

void fnGbkLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Every insert of a text column calls this: measured in place. A NULL
    // has no text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int64(ctx, text ? GbkLengthOfUtf8(text, sqlite3_value_bytes(argv[0])) : 0);
}

// The view points into SQLite's own buffer and must not be kept beyond the callback. It spares the
// conversion that argText makes for each value.
std::string_view argBytes(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// SQLite calls like(pattern, text) for "text LIKE pattern", once for every
// row a condition reaches.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::string_view text = argBytes(argv[1]);
    const std::string_view pattern = argBytes(argv[0]);
    // Both must be ASCII for the byte matcher: each byte of a longer UTF-8 sequence would count as
    // a character for '?' and for sets, and its letter would not be folded.
    const bool bMatch = isAscii(text) && isAscii(pattern) ? likeMatch(text, pattern)
                                                          : JetLikeMatch(argText(argv[1]), argText(argv[0]));
    sqlite3_result_int(ctx, bMatch ? 1 : 0);
}

// Jet knows no ESCAPE; the engine's own matcher that would take "LIKE ...
// ESCAPE" can backtrack without end.
void fnLikeEscape(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_error(ctx, "LIKE with ESCAPE is not supported", -1);
}

// SQLite calls glob(pattern, text) for "text GLOB pattern".
void fnGlob(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, GlobMatch(argText(argv[1]), argText(argv[0])) ? 1 : 0);
}

// One registration. A name may stand in the table once for each argument count, since SQLite looks
// functions up by both.
struct FunctionSpec
{
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// "like" and "glob" take the place of SQLite's own functions behind the LIKE and GLOB operators.
// The names jet_left and jet_right are written by renameKeywordFunctions and gbklen by
// adaptColumn, so a change of name has to be made in both places.
const FunctionSpec kFunctions[] = {
    {"iif", 3, fnIif},       {"val", 1, fnVal},         {"mid", 2, fnMid},         {"mid", 3, fnMid},
    {"jet_left", 2, fnLeft}, {"jet_right", 2, fnRight}, {"len", 1, fnLen},         {"instr", 2, fnInstr},
    {"instr", 3, fnInstr},   {"instr", 4, fnInstr},     {"ucase", 1, fnUCase},     {"lcase", 1, fnLCase},
    {"gbklen", 1, fnGbkLen}, {"like", 2, fnLike},       {"like", 3, fnLikeEscape}, {"glob", 2, fnGlob},
};

// Expects the type in capitals and tests only its beginning, so CHARACTER passes as CHAR does.
bool isTextType(const QString& upper)
{
    return upper.startsWith(QLatin1String("CHAR")) || upper.startsWith(QLatin1String("TEXT")) ||
           upper.startsWith(QLatin1String("VARCHAR")) || upper.startsWith(QLatin1String("MEMO")) ||
           upper.startsWith(QLatin1String("LONGTEXT")) || upper.startsWith(QLatin1String("STRING"));
}

// SQLite would compare with case and ignore the declared size, so both rules are spelled out:
// [Name] Text(20) becomes [Name] Text(20) COLLATE NOCASE CHECK(gbklen("Name")<=20), room for ten
// Chinese characters. Without a size, as with MEMO, only the collation is added. A column of
// another type, or one that already names a collation, stays as it is.
QString adaptColumn(const QString& column)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\[[^\]]+\]|"[^"]+"|\w+)\s+(\w+)\s*(?:\(\s*(\d+)\s*\))?)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = re.match(column);
    if (!m.hasMatch())
        return column;
    const QString type = m.captured(2).toUpper();
    if (!isTextType(type) || column.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive))
        return column;
    // The name loses its brackets or quotes because the CHECK puts it in double quotes again.
    QString name = m.captured(1);
    if (name.startsWith(QLatin1Char('[')))
        name = name.mid(1, name.size() - 2);
    name.remove(QLatin1Char('"'));
    QString adapted = column.trimmed() + QStringLiteral(" COLLATE NOCASE");
    if (!m.captured(3).isEmpty())
        adapted += QStringLiteral(" CHECK(gbklen(\"%1\")<=%2)").arg(name, m.captured(3));
    return adapted;
}

QString adaptCreateTable(const QString& sql)
{
    // The first '(' and the last ')' enclose the elements, so the parentheses of sizes such as
    // Text(4) stay inside. What follows the last one is kept.
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return sql;
    QStringList columns = SplitTableElements(sql.mid(open + 1, close - open - 1));
    // Constraints must be left out: adaptColumn would read CONSTRAINT TextKey PRIMARY KEY (Code)
    // as a column whose type begins with TEXT and add a collation to it.
    for (QString& column : columns)
        if (!IsTableConstraint(column))
            column = adaptColumn(column);
    return sql.left(open + 1) + columns.join(QLatin1Char(',')) + sql.mid(close);
}

// ALTER TABLE ... ADD [COLUMN] definition: the definition as in a CREATE TABLE.
QString adaptAddColumn(const QString& sql)
{
    static const QRegularExpression addColumn(
        QStringLiteral(R"(^(\s*ALTER\s+TABLE\s+(?:\[[^\]]+\]|"[^"]+"|\w+)\s+ADD\s+(?:COLUMN\s+)?)(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = addColumn.match(sql);
    // An ALTER of another kind, or one that adds a constraint, passes unchanged.
    if (!m.hasMatch() || IsTableConstraint(m.captured(2)))
        return sql;
    return m.captured(1) + adaptColumn(m.captured(2));
}

// Left and Right are keywords of SQLite (LEFT JOIN): their function calls,
// outside quoted literals, go to functions of other names.
QString renameKeywordFunctions(const QString& sql)
{
    // Spares a statement that has neither word the scan character by character.
    if (!sql.contains(QLatin1String("left"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return sql;
    static const QRegularExpression call(QStringLiteral(R"(\b(left|right)\s*\()"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    QChar quote;
    qsizetype plainStart = 0;
    auto flushPlain = [&](qsizetype end) {
        QString plain = sql.mid(plainStart, end - plainStart);
        // The '(' must follow the word, so LEFT JOIN stays. The capitals are kept, as SQLite
        // ignores case in function names, and a call already renamed is left alone, there being no
        // word boundary inside jet_left.
        plain.replace(call, QStringLiteral("jet_\\1("));
        out += plain;
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote closes the literal and opens the next at once, so 'it''s' comes out as
        // written. Left(a,2)='left(' becomes jet_Left(a,2)='left('.
        if (!quote.isNull()) {
            if (c == quote) {
                out += sql.mid(plainStart, i + 1 - plainStart);
                plainStart = i + 1;
                quote = QChar();
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            flushPlain(i);
            plainStart = i;
            quote = c;
        }
    }
    // A literal that is never closed is copied unchanged to the end.
    if (quote.isNull())
        flushPlain(sql.size());
    else
        out += sql.mid(plainStart);
    return out;
}

// SQLite keeps tables and indexes in one set of names, so an index called like its own table gets
// a suffix. Creating and dropping both go through here and so agree on the name.
QString indexNameFor(const QString& index, const QString& table)
{
    return index.compare(table, Qt::CaseInsensitive) == 0 ? index + QStringLiteral("_IDX") : index;
}

// The length of the blanks and comments that sql begins with.
qsizetype leadingCommentLength(const QString& sql)
{
    qsizetype i = 0;
    for (;;) {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        const QStringView rest = QStringView(sql).sliced(i);
        if (rest.startsWith(u"--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? sql.size() : end + 1;
        } else if (rest.startsWith(u"/*")) {
            // The search starts behind the two opening characters, so that their star cannot also
            // close the comment. A comment without an end takes up the rest of the text.
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            return i;
        }
    }
}
} // namespace

// Goes by the name alone, without case, whatever the number of arguments. Left and Right are known
// here only as jet_left and jet_right.
bool IsJetFunction(const char* pName)
{
    for (const FunctionSpec& f : kFunctions)
        if (qstricmp(f.name, pName) == 0)
            return true;
    return false;
}

void RegisterJetFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC promises SQLite the same result for the same arguments, so that it may
    // evaluate a call once and use the result again. A function added to the table must keep that
    // promise.
    for (const FunctionSpec& f : kFunctions)
        sqlite3_create_function(db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                nullptr, nullptr);
}

// The call to itself goes one level deep: with the head cut off, the rest begins with neither a
// blank nor a comment, which the tests of the first word below rely on.
QString AdaptJetStatement(const QString& strSql)
{
    // A script's statement may begin with comments, which stay as written.
    if (const qsizetype nHead = leadingCommentLength(strSql); nHead > 0)
        return strSql.left(nHead) + AdaptJetStatement(strSql.mid(nHead));
    static const QRegularExpression createTable(QStringLiteral(R"(^\s*CREATE\s+TABLE\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(
        QStringLiteral(R"(^(\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+)(\w+)(\s+ON\s+)(\w+))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression dropIndex(
        QStringLiteral(R"(^\s*DROP\s+INDEX\s+(\w+)\s+ON\s+(\w+)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (createTable.match(strSql).hasMatch())
        return adaptCreateTable(strSql);
    if (strSql.trimmed().startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive))
        return adaptAddColumn(strSql);
    if (!strSql.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) &&
        !strSql.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive))
        return renameKeywordFunctions(strSql);
    // CREATE INDEX Acct ON ACCT (Code) becomes CREATE INDEX Acct_IDX ON ACCT (Code); all that
    // follows the table name is taken over as written.
    if (const auto m = createIndex.match(strSql); m.hasMatch())
        return m.captured(1) + indexNameFor(m.captured(2), m.captured(4)) + m.captured(3) + m.captured(4) +
               strSql.mid(m.capturedEnd(0));
    // SQLite's DROP INDEX has no ON clause. The table serves only to find the name under which the
    // index was created.
    if (const auto m = dropIndex.match(strSql); m.hasMatch())
        return QStringLiteral("DROP INDEX ") + indexNameFor(m.captured(1), m.captured(2));
    return strSql;
}

// Cuts at the commas outside quotes, bracketed names and parentheses: "Code Text(4), Rate
// Decimal(10,2)" gives two parts, as the comma in (10,2) is met at depth 1. The parts keep their
// blanks, so joining them with commas gives the body back, and an empty body gives one empty part.
QStringList SplitTableElements(const QString& strBody)
{
    QStringList parts;
    int depth = 0;
    QChar quote;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < strBody.size(); ++i) {
        const QChar c = strBody[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            // quote holds the character that ends the run, hence the ']' for a '['. Commas and
            // parentheses inside such a name do not count.
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts.append(strBody.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    parts.append(strBody.mid(begin));
    return parts;
}

// The keyword must stand bare and whole at the start: CheckNo Text(4) and [Check] Text(4) are both
// columns.
bool IsTableConstraint(const QString& strElement)
{
    static const QRegularExpression head(QStringLiteral(R"(^\s*(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head.match(strElement).hasMatch();
}

QString ColumnNameOf(const QString& strElement)
{
    static const QRegularExpression name(QStringLiteral(R"re(^\s*(?:\[([^\]]+)\]|"([^"]+)"|(\w+)))re"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    if (IsTableConstraint(strElement))
        return {};
    const QRegularExpressionMatch m = name.match(strElement);
    // The groups are alternatives, for a bracketed, a quoted and a bare name, so at most one has
    // captured; it holds the name without its delimiters.
    for (int i = 1; i <= 3; ++i)
        if (m.hasCaptured(i) && !m.captured(i).isEmpty())
            return m.captured(i);
    return {};
}

// Reads only the first word and the number in parentheses after it: "Text(20)" gives Text and 20.
// *pSize becomes 0 when no size is given, and it is set for an unknown type too.
FieldType FieldTypeOf(const QString& strDeclared, int* pSize)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\w+)\s*(?:\(\s*(\d+))?)"));
    const auto m = re.match(strDeclared);
    const QString type = m.captured(1).toUpper();
    if (pSize)
        *pSize = m.captured(2).toInt();
    struct Name
    {
        const char* name;
        FieldType type;
    };
    // Compared as whole words, unlike the test in isTextType. INT gives Long but INTEGER gives
    // Integer, so the two cannot be exchanged.
    static const Name names[] = {
        {"LONG", FieldType::Long},          {"INT", FieldType::Long},
        {"INTEGER", FieldType::Integer},    {"SHORT", FieldType::Integer},
        {"SMALLINT", FieldType::Integer},   {"COUNTER", FieldType::Long},
        {"AUTOINCREMENT", FieldType::Long}, {"DOUBLE", FieldType::Double},
        {"FLOAT", FieldType::Double},       {"REAL", FieldType::Double},
        {"NUMBER", FieldType::Double},      {"SINGLE", FieldType::Single},
        {"CURRENCY", FieldType::Currency},  {"MONEY", FieldType::Currency},
        {"CHAR", FieldType::Text},          {"TEXT", FieldType::Text},
        {"VARCHAR", FieldType::Text},       {"STRING", FieldType::Text},
        {"MEMO", FieldType::Memo},          {"LONGTEXT", FieldType::Memo},
        {"DATETIME", FieldType::Date},      {"DATE", FieldType::Date},
        {"TIME", FieldType::Date},          {"BIT", FieldType::Boolean},
        {"YESNO", FieldType::Boolean},      {"LOGICAL", FieldType::Boolean},
        {"BOOLEAN", FieldType::Boolean},    {"BYTE", FieldType::Byte},
        {"BINARY", FieldType::Binary},      {"LONGBINARY", FieldType::Binary},
        {"BLOB", FieldType::Binary},        {"OLEOBJECT", FieldType::Binary},
    };
    for (const Name& n : names)
        if (type == QLatin1String(n.name))
            return n.type;
    return FieldType::Other;
}

bool JetLikeMatch(const QString& strText, const QString& strPattern)
{
    // The matcher of fnLike on UTF-16 text, where folding also covers letters beyond ASCII.
    return likeMatch(QStringView(strText), QStringView(strPattern));
}

// Reads the longest number the text begins with and ignores the rest, with blanks dropped wherever
// they stand: "1 234 kg" gives 1234 and "abc" gives 0.
double JetVal(const QString& strText)
{
    std::string digits;
    // A character beyond ASCII becomes \x01, which no test below accepts, so it ends the number.
    // Merely cut down to a char it could pass for a digit, as U+0130 would for '0'.
    for (QChar c : strText)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            digits += c.unicode() < 0x80 ? char(c.unicode()) : '\x01';
    std::size_t i = 0;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
        ++i;
    const std::size_t intStart = i;
    while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])))
        ++i;
    if (i < digits.size() && digits[i] == '.')
        ++i;
    while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])))
        ++i;
    // No digit was read: the number part is empty or a lone point, with or without a sign.
    if (i == intStart || (i == intStart + 1 && digits[intStart] == '.'))
        return 0.0;
    std::size_t end = i;
    if (i < digits.size() && (digits[i] == 'e' || digits[i] == 'E' || digits[i] == 'd' || digits[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < digits.size() && (digits[j] == '+' || digits[j] == '-'))
            ++j;
        if (j < digits.size() && std::isdigit(static_cast<unsigned char>(digits[j]))) {
            digits[i] = 'e';
            while (j < digits.size() && std::isdigit(static_cast<unsigned char>(digits[j])))
                ++j;
            end = j;
        }
    }
    return QByteArray::fromStdString(digits.substr(0, end)).toDouble();
}
