/*
 * Guards the rule that a command id has one name and is written by that name in the sources. One
 * part compares the declared ids of the groups with one another. The other reads the source files
 * as text, blanks comments and strings, and looks for bare numbers that are declared ids or stand
 * where a command id belongs. Both helpers are tried on small examples before the real sources are
 * scanned.
 */
#include "common/QkCommandIds.h"
#include "forms/FormCommandIds.h"
#include "formula/FormulaCommandIds.h"
#include "payroll/PayrollCommandIds.h"
#include "platform/CommandIds.h"
#include "report/BbCommandIds.h"
#include "module/ShellCommandIds.h"

#include "support/QStringPrinter.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {
// Both the sharing check and the set of declared ids are built from this list. A new group of ids
// has to be added here, or neither of them knows its numbers.
const std::initializer_list<CommandIdGroup> kEveryFolder = {{"Cmd", Cmd::kAll},
                                                            {"QkCmd", QkCmd::kAll},
                                                            {"FormulaCmd", FormulaCmd::kAll},
                                                            {"AdminCmd", AdminCmd::kAll},
                                                            {"ShellCmd", ShellCmd::kAll},
                                                            {"FormCmd", FormCmd::kAll},
                                                            {"PayrollCmd", PayrollCmd::kAll},
                                                            {"BbCmd", BbCmd::kAll}};

// The text of a source file with its comments and string literals blanked,
// so that a number in them is not taken for code; lines keep their places.
QString CodeOnly(const QString& strText)
{
    QString code = strText;
    // What the current character belongs to. The state outlives a line end, so a block comment can
    // run over several lines.
    enum
    {
        Code,
        Line,
        Block,
        String,
        Char
    } state = Code;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // A null character at the end of the text, so the look ahead stays within bounds and
        // matches nothing.
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        switch (state) {
        // Continuing here skips the blanking at the bottom, so code stays as it is, including the
        // quote that opens a string. A quote after a digit, as in 1'000, doesn't open a character
        // literal.
        case Code:
            if (c == u'/' && next == u'/')
                state = Line;
            else if (c == u'/' && next == u'*')
                state = Block;
            else if (c == u'"')
                state = String;
            else if (c == u'\'' && !(i > 0 && code[i - 1].isDigit())) // not a digit separator
                state = Char;
            continue;
        case Line:
            if (c == u'\n')
                state = Code;
            break;
        case Block:
            // Both characters of the end mark are blanked and passed together; otherwise its slash
            // would be read as code and could seem to open another comment.
            if (c == u'*' && next == u'/') {
                code[i] = code[i + 1] = u' ';
                ++i;
                state = Code;
                continue;
            }
            break;
        case String:
        case Char:
            // Blanks the backslash with the character after it, so that an escaped quote doesn't
            // end the literal. A line end after a backslash is left for the next turn, which keeps
            // the line count right.
            if (c == u'\\') {
                code[i] = u' ';
                if (i + 1 < code.size() && code[i + 1] != u'\n')
                    code[++i] = u' ';
                continue;
            }
            // The closing quote switches back to code but is still blanked below: "F2" becomes its
            // opening quote and three blanks.
            if (c == (state == String ? u'"' : u'\''))
                state = Code;
            break;
        }
        // Line ends are kept in comments and strings alike, since the caller counts lines by them.
        if (c != u'\n')
            code[i] = u' ';
    }
    return code;
}

// The lines (from 1) of strText that write a command id as a number: a
// five-digit number in a command's position (a case label, a handler or
// update registration, a menu, toolbar or key entry, a comparison or an
// offset from an id), or any number that is a declared command id.
QList<int> NumericCommandLines(const QString& strText, const QSet<int>& declared)
{
    // Five digits standing alone (not part of a longer number or a name), in
    // the patterns below in the place of each #.
    static const QString kId = QStringLiteral("(?<![\\w.])\\d{5}(?![\\w.])");
    static const QRegularExpression kNumber(kId);
    // For the function names, the number must be the first argument. The braces cover table
    // entries with the id first or last, and the final alternative an offset such as nId - 43336.
    static const QRegularExpression kPosition(
        QStringLiteral("case\\s+#\\s*:"
                       "|\\b(?:add(?:Command|Update)(?:Range)?|execute(?:Command)?|onCommand|onUpdateCommand|"
                       "Route(?:Command|Update)|IsCommandEnabled|isEnabled|\\w*[Mm]enu(?:Command|Action)|"
                       "createAction|commandId)\\s*\\(\\s*#"
                       "|\\{\\s*#\\s*,|,\\s*#\\s*\\}"
                       "|[=!]=\\s*#|#\\s*[=!]="
                       "|-\\s*#")
            .replace(u'#', kId));
    QList<int> lines;
    // Blanked as a whole before splitting, because a single line doesn't show whether it lies
    // inside a comment begun further up.
    const QStringList code = CodeOnly(strText).split(u'\n');
    for (qsizetype i = 0; i < code.size(); ++i) {
        // The position patterns come first and catch numbers that nobody declared. If none
        // matches, the five-digit numbers on the line are looked up one by one until a declared
        // one turns up, so a line is reported once at most.
        bool bFound = code[i].contains(kPosition);
        for (auto it = kNumber.globalMatch(code[i]); !bFound && it.hasNext();)
            bFound = declared.contains(it.next().captured().toInt());
        if (bFound)
            lines.append(int(i + 1));
    }
    return lines;
}

// Merges the ids of the groups into one set; a number declared twice simply appears once, and
// finding such doubles is left to SharedCommandIds.
QSet<int> DeclaredIds()
{
    QSet<int> ids;
    for (const CommandIdGroup& group : kEveryFolder)
        for (const CommandIdEntry& entry : group.entries)
            ids.insert(entry.id);
    return ids;
}
} // namespace

TEST(CommandIds, EveryNumberHasOneName)
{
    // Compared with an empty list rather than counted, so a failure prints the names that share a
    // number.
    EXPECT_EQ(SharedCommandIds(kEveryFolder), QList<QString>());
}

TEST(CommandIds, TwoNamesOfOneNumberAreFound)
{
    // Regression: the calculator was declared as 43002 in three headers.
    constexpr CommandIdEntry common[] = {{"Calculator", 43002}, {"NewItem", 43004}};
    constexpr CommandIdEntry admin[] = {{"Login", 43100}, {"Calculator", 43002}};
    // Two names for one number must also be found within a single group, not just between groups.
    constexpr CommandIdEntry sameList[] = {{"Refresh", 43112}, {"Search", 43112}};
    EXPECT_EQ(SharedCommandIds({{"QkCmd", common}, {"AdminCmd", admin}}),
              QList<QString>{"QkCmd::Calculator and AdminCmd::Calculator share 43002"});
    EXPECT_EQ(SharedCommandIds({{"Tree", sameList}}),
              QList<QString>{"Tree::Refresh and Tree::Search share 43112"});
    EXPECT_EQ(SharedCommandIds({{"QkCmd", common}, {"QkCmd", common}}), QList<QString>())
        << "one name seen twice is still one name";
}

TEST(CommandIds, NumbersInCommandPositionsAreFound)
{
    // Just one id is declared, so the other examples that must be found can be found by their
    // position alone. 65535 has five digits too, but is neither declared nor in such a position.
    const QSet<int> declared{43301};
    const struct
    {
        const char* name;
        const char* code;
        bool bFound;
    } cases[] = {
        {"case label", "    case 43313:", true},
        {"handler", "    addCommand(43325, [this] { Toggle(); });", true},
        {"update range", "    addUpdateRange(43336, 43343, update);", true},
        {"menu entry", "    {43319, QStringLiteral(\"报表计算...\")},", true},
        {"key entry", "    {\"F2\", 43313},", true},
        {"comparison", "    if (nId == 43350)", true},
        {"offset", "    SetTableLines(nId - 43336);", true},
        {"declared id anywhere", "constexpr int kFont = 43301;", true},
        {"name", "    addCommand(BbCmd::FormatFont, [this] { OnFormatFont(); });", false},
        {"other number", "constexpr int kMaxCodeWidth = 65535;", false},
        {"comment", "    // 43301 opens the font dialog", false},
        {"block comment", "    /* case 43313: */ int n = 0;", false},
        {"string", "    const char* p = \"case 43313:\";", false},
        {"control id", "    ColourButton(1009, this);", false},
        {"longer number", "    if (!(y >= -2147483648.0 && y <= 2147483647.0))", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumericCommandLines(QString::fromUtf8(c.code), declared),
                  c.bFound ? QList<int>{1} : QList<int>());
    }
    EXPECT_EQ(NumericCommandLines(QStringLiteral("int a;\n/* case 43313:\n*/\ncase 43313:"), declared),
              QList<int>{4})
        << "a comment over lines is skipped, the lines after it keep their numbers";
}

// Command ids are written by name outside the folders' ids headers.
TEST(CommandIds, NoSourceWritesACommandIdAsANumber)
{
    const QString strRoot = QStringLiteral(VODI_SOURCE_DIR);
    const QSet<int> declared = DeclaredIds();
    QStringList found;
    int nFiles = 0;
    QDirIterator it(strRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        // The headers that declare the ids are where the numbers belong; the ending covers
        // CommandIds.h itself and names such as FormCommandIds.h.
        if (strPath.endsWith(QStringLiteral("CommandIds.h")))
            continue;
        QFile file(strPath);
        // An unreadable file ends the test, as skipping it would leave its lines unchecked.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << strPath.toStdString();
        ++nFiles;
        const QString strName = QDir(strRoot).relativeFilePath(strPath);
        // Collects path and line relative to the source root, so one run shows the whole list of
        // places to change.
        for (const int nLine : NumericCommandLines(QString::fromUtf8(file.readAll()), declared))
            found.append(QStringLiteral("%1:%2").arg(strName).arg(nLine));
    }
    // A wrong root would yield no files and therefore no finds. Requiring more than 100 files
    // keeps such an empty scan from passing.
    EXPECT_GT(nFiles, 100) << "the sources are found at " << strRoot.toStdString();
    EXPECT_EQ(found, QStringList());
}
