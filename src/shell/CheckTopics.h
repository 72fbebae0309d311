#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CQkVarList;
class Database;

// One data-relationship check topic: a formula of the year data file that
// comes out as zero when the relation holds (SysCsTab group 9005).
struct CCheckTopic
{
    int m_nNumber = 0;
    QString m_strTopic;   // at most 200 GBK bytes
    QString m_strFormula; // at most 200 GBK bytes
};

// The topics of a year data file and their states in one check run.
class CCheckTopics
{
public:
    enum State
    {
        NotChecked = 0,
        Error = 1,
        Passed = 2,
        Failed = 3
    };

    static QList<CCheckTopic> Load(Database* pDb);
    static int NextNumber(Database* pDb);
    static constexpr int kMaxBytes = 200; // of a topic and of a formula, in GBK bytes
    // The refusal of a text too long for its column, or "".
    static QString CheckLimits(const CCheckTopic& topic);
    // Stores a topic; when modifying, oldNumber is the number it was opened
    // with (none for a new topic; 0 is a number like any other). Returns the
    // refusal to show, or "" when stored.
    static QString Store(Database* pDb, const CCheckTopic& topic, std::optional<int> oldNumber);
    static void Delete(Database* pDb, int nNumber);
    // The clipboard text of some topics: topic and formula, each on a line.
    static QString CopyText(const QList<CCheckTopic>& topics);
    // Adds the topics of a clipboard text under the next free numbers, all or
    // none, and returns their numbers; a text too long gives *pRefusal and
    // adds nothing.
    static QList<int> Paste(Database* pDb, const QString& strText, QString* pRefusal = nullptr);

    // The state of a formula's result: passed when its absolute value is
    // below 0.1.
    static State StateOf(bool bEvaluated, double dValue);

    // Fills the variables of the checks (module 0) with their defaults when
    // the file has none, so that formulas can use #z, #y and #y1.
    static void EnsureVariables(Database* pDb);
    // Stores edited in place of the checks' variables read as loaded. The
    // refusal to show, writing nothing, when another program changed them
    // since; "" when stored.
    static QString StoreVariables(Database* pDb, const CQkVarList& loaded, const CQkVarList& edited);
    // Evaluates the formulas for month nMonth of the year file strFile (open
    // in pDb, year nYear), with the checks' variables; one state per formula.
    static QList<State> Evaluate(Database* pDb, const QString& strFile, int nYear, int nMonth,
                                 const QStringList& formulas);

    // The engine's full check of the year file strFile (open in pDb): "" when
    // it finds nothing, else what the clerk reads: the file is damaged, what
    // was found (at most kShownFindings lines) and where to turn. Throws
    // DatabaseError when the check cannot run (a busy file).
    static QString CheckFile(Database* pDb, const QString& strFile);
    static constexpr int kShownFindings = 10;
};
