/*
 * Keeps the check topics as rows of a parameter table, moves them through clipboard text and
 * evaluates their formulas for a month. Storing and pasting both pass the length limits before
 * anything is written, and their rows count only once the transaction is committed. Evaluation
 * loads the variables from the file, so EnsureVariables has to run earlier if defaults are to be
 * there. The integrity check of the file stands apart from the topics.
 */
#include "shell/CheckTopics.h"

#include "common/DbAccess.h"
#include "common/SysCsTabRow.h"
#include "formula/CaculateChild.h"
#include "platform/Database.h"
#include "platform/EngineError.h"
#include "platform/Gbk.h"
#include "platform/Transaction.h"

#include <cmath>

QList<CCheckTopic> CCheckTopics::Load(Database* pDb)
{
    CSysCsTabRowArray rows;
    CSysCsTabRow(pDb).ReadAll(CS_CHECK_TOPICS, &rows);
    QList<CCheckTopic> topics;
    for (const CSysCsTabRow& row : rows)
        topics.append({row.m_nCsN, row.m_strCsNa, row.m_strCsVal});
    return topics;
}

int CCheckTopics::NextNumber(Database* pDb)
{
    // An empty group gives 0 and so number 1. Gaps are not refilled: after 1, 2 and 7 comes 8.
    return QueryScalarInt(pDb,
                          QStringLiteral("Select iif(Count(*)>0,max(CsN),0) From SysCsTab Where Cs=9005")) +
           1;
}

QString CCheckTopics::CheckLimits(const CCheckTopic& topic)
{
    // Measured in GBK bytes, not characters: a Chinese character takes two, so 100 of them fill
    // the limit.
    if (GbkLength(topic.m_strTopic) > kMaxBytes)
        return QStringLiteral("主题不能超过200个字节！");
    if (GbkLength(topic.m_strFormula) > kMaxBytes)
        return QStringLiteral("公式不能超过200个字节！");
    return {};
}

QString CCheckTopics::Store(Database* pDb, const CCheckTopic& topic, std::optional<int> oldNumber)
{
    if (const QString refusal = CheckLimits(topic); !refusal.isEmpty())
        return refusal;
    CSysCsTabRow table(pDb), existing;
    // A topic that keeps its number would find its own row here, so the lookup is made only for a
    // new topic or a changed number. Moving 3 to 5 is refused when 5 exists.
    if ((!oldNumber || topic.m_nNumber != *oldNumber) &&
        table.Read(CS_CHECK_TOPICS, topic.m_nNumber, &existing) == 1)
        return QStringLiteral("此序号的主题已存在！");
    // Deleting the old row and inserting the new one belong together; a topic must not vanish
    // between the two.
    Transaction trans(*pDb);
    if (oldNumber)
        table.Delete(CS_CHECK_TOPICS, *oldNumber);
    CSysCsTabRow row;
    row.Set(CS_CHECK_TOPICS, topic.m_nNumber, topic.m_strTopic, topic.m_strFormula);
    table.Insert(row);
    trans.commit();
    return {};
}

void CCheckTopics::Delete(Database* pDb, int nNumber)
{
    CSysCsTabRow(pDb).Delete(CS_CHECK_TOPICS, nNumber);
}

QString CCheckTopics::CopyText(const QList<CCheckTopic>& topics)
{
    QString text;
    for (const CCheckTopic& topic : topics)
        text += topic.m_strTopic + QLatin1Char('\n') + topic.m_strFormula + QLatin1Char('\n');
    return text;
}

QList<int> CCheckTopics::Paste(Database* pDb, const QString& strText, QString* pRefusal)
{
    QList<CCheckTopic> topics;
    // Numbers are given out while parsing, counting up from this one query, since no row is
    // inserted until the whole text is accepted.
    int number = NextNumber(pDb);
    QString rest = strText;
    // A last line without a newline is not taken as a topic: "A\n1+1\nB" yields topic A with
    // formula 1+1, and B is dropped.
    while (rest.size() > 1 && rest.contains(QLatin1Char('\n'))) {
        const qsizetype end = rest.indexOf(QLatin1Char('\n'));
        const QString topic = rest.left(end);
        rest = rest.mid(end + 1);
        qsizetype formulaEnd = rest.indexOf(QLatin1Char('\n'));
        // The last formula may lack its newline; it then runs to the end of the text, and the rest
        // becomes empty, which ends the loop.
        if (formulaEnd < 0)
            formulaEnd = rest.size();
        topics.append({number++, topic, rest.left(formulaEnd)});
        rest = rest.mid(formulaEnd + 1);
    }
    // All topics are checked before the first insert, so one overlong text refuses the whole
    // paste.
    for (const CCheckTopic& topic : topics) {
        if (const QString refusal = CheckLimits(topic); !refusal.isEmpty()) {
            if (pRefusal)
                *pRefusal = refusal;
            return {};
        }
    }
    QList<int> numbers;
    Transaction trans(*pDb);
    CSysCsTabRow table(pDb);
    for (const CCheckTopic& topic : topics) {
        CSysCsTabRow row;
        row.Set(CS_CHECK_TOPICS, topic.m_nNumber, topic.m_strTopic, topic.m_strFormula);
        table.Insert(row);
        numbers.append(topic.m_nNumber);
    }
    trans.commit();
    return numbers;
}

CCheckTopics::State CCheckTopics::StateOf(bool bEvaluated, double dValue)
{
    if (!bEvaluated)
        return Error;
    // The bound itself fails: 0.05 and -0.09 pass, 0.1 does not. The tolerance absorbs rounding in
    // sums.
    return std::fabs(dValue) < 0.1 ? Passed : Failed;
}

void CCheckTopics::EnsureVariables(Database* pDb)
{
    if (QueryScalarInt(pDb, QStringLiteral("Select Count(*) From QkVar Where nSoft=0")) >= 1)
        return;
    CQkVarList list;
    list.SetDefaults();
    list.Save(pDb);
}

QString CCheckTopics::StoreVariables(Database* pDb, const CQkVarList& loaded, const CQkVarList& edited)
{
    Transaction trans(*pDb);
    CQkVarList stored;
    // The variables are read again here to compare them with what the user started from; a
    // difference returns before the save and the commit.
    stored.Load(pDb);
    if (stored != loaded)
        return QStringLiteral("变量表已被其他用户修改，请重新打开后再修改。");
    edited.Save(pDb);
    trans.commit();
    return {};
}

namespace {
// The day the chosen month is checked on: 1, or its start when the month
// starts later in its own calendar month, whose 1st lies in the month before.
int checkedDay(Database* pDb, int nYear, int nMonth)
{
    CSysCsTabRow found;
    if (CSysCsTabRow(pDb).Read(CS_MONTH_START, nMonth, &found) != 1)
        return 1;
    const QString start = found.m_strCsVal.trimmed();
    // The value must be eight characters beginning with the chosen year and month. For May 2024,
    // "20240515" gives day 15, while "20240426" falls back to 1.
    if (start.size() != 8 || !start.startsWith(QString::asprintf("%04d%02d", nYear, nMonth)))
        return 1;
    // Text that is no number converts to 0 and is raised to 1.
    return qBound(1, start.right(2).toInt(), 31);
}
} // namespace

QList<CCheckTopics::State> CCheckTopics::Evaluate(Database* pDb, const QString& strFile, int nYear,
                                                  int nMonth, const QStringList& formulas)
{
    // One evaluator serves the whole list; its file, date, variables and modes are set before the
    // single Prepare call.
    CCaculateChild eval;
    eval.SelectAccountDatabase(strFile);
    eval.m_defaultRef.m_nYear = nYear;
    eval.m_defaultRef.m_nMonth = nMonth;
    eval.m_defaultRef.m_nDay = checkedDay(pDb, nYear, nMonth);
    eval.m_varList.Load(pDb);
    eval.m_bCommentMode = true;
    eval.m_bLabelFilter = false;
    eval.Prepare();
    QList<State> states;
    for (const QString& formula : formulas) {
        double value = 0;
        // A formula that cannot be evaluated becomes Error and the loop goes on, so states stay in
        // step with formulas by index.
        const bool ok = eval.EvaluateNumber(value, formula);
        states.append(StateOf(ok, value));
    }
    return states;
}

QString CCheckTopics::CheckFile(Database* pDb, const QString& strFile)
{
    // The quick check names the first damaged page. Past it the engine can
    // read no page of the file in that check, so what it says of later pages
    // is noise; and the full check (which also compares each index with its
    // table) may stop at the page with nothing to say.
    QStringList findings = IntegrityFindingTexts(pDb->checkIntegrity(true, 1));
    // An undamaged file goes through both checks, since the full one runs whenever the quick one
    // is silent.
    if (findings.isEmpty())
        findings = IntegrityFindingTexts(pDb->checkIntegrity(false));
    if (findings.isEmpty())
        return {};
    QString text = DamagedFileMessage(strFile, false) + QStringLiteral("\n\n检查发现：\n");
    text += findings.mid(0, kShownFindings).join(QLatin1Char('\n'));
    // With 25 findings, ten are listed and this line gives the total of 25.
    if (findings.size() > kShownFindings)
        text += QStringLiteral("\n……（共%1处）").arg(findings.size());
    return text;
}
