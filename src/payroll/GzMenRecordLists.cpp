/*
 * Reads lists of employees and copies a whole month of them. The list readers append to the
 * caller's container and return its full size, earlier entries included. CopyMonth builds on
 * LoadMonth and its code order, then takes one of two ways: a single statement when every employee
 * is known to be fine, or else one checked insert after another through GzMenInserter.
 */
#include "payroll/GzMenRecord.h"

#include "payroll/GzMenInserter.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

int GzMenRecord::LoadMonth(const QString& strMonth_, const QString& strDept_, const QString& strFormat_,
                           QList<GzMenRecord>& arr, Database* pDb)
{
    QString sql =
        QStringLiteral("Select RTrim(KNO),RTrim(DW),RTrim(Fmt),RTrim(NA),RTrim(BANK) From GzMen Where TT=?");
    // Each condition adds its placeholder and its parameter together, which keeps them in step:
    // with only a format given, the text has TT and Fmt, and the list has month and format.
    QVariantList params = {strMonth_};
    if (!strDept_.isEmpty()) {
        sql += QStringLiteral(" And DW=?");
        params.append(strDept_);
    }
    if (!strFormat_.isEmpty()) {
        sql += QStringLiteral(" And Fmt=?");
        params.append(strFormat_);
    }
    // The order by code puts equal codes next to each other, which the duplicate check in
    // CopyMonth needs.
    Statement stmt = pDb->prepare(sql + QStringLiteral(" Order By KNO"));
    stmt.bindValues(params);
    while (stmt.step())
        arr.append({stmt.textValue(0), stmt.textValue(1), stmt.textValue(2), stmt.textValue(3),
                    stmt.textValue(4), strMonth_});
    return int(arr.size());
}

int GzMenRecord::LoadForDepartments(const QString& strMonth_, const QStringList& depts,
                                    const QString& strFormat_, QList<GzMenRecord>& arr, Database* pDb)
{
    // One department is left to the query. If that one is an empty string, LoadMonth applies no
    // restriction and the whole month comes back.
    if (depts.size() == 1)
        return LoadMonth(strMonth_, depts.first(), strFormat_, arr, pDb);
    // Only rows added from here on are filtered, so the caller's earlier ones stay. With 3 rows
    // before, 10 read and 4 of them in the departments, 7 is returned. An empty depts list keeps
    // none of the rows read.
    const qsizetype nBefore = arr.size();
    LoadMonth(strMonth_, {}, strFormat_, arr, pDb);
    const auto outside = [&depts](const GzMenRecord& r) { return !depts.contains(r.strDept); };
    arr.erase(std::remove_if(arr.begin() + nBefore, arr.end(), outside), arr.end());
    return int(arr.size());
}

int GzMenRecord::LoadMonths(QStringList& months, Database* pDb)
{
    Statement stmt = pDb->prepare(QStringLiteral("Select Distinct RTrim(TT) From GzMen Order By 1"));
    while (stmt.step())
        months.append(stmt.textValue(0));
    return int(months.size());
}

int GzMenRecord::LoadDepartmentPeople(const QString& strDept_, QList<GzMenRecord>& arr, Database* pDb) const
{
    Statement stmt =
        pDb->prepare(QStringLiteral("Select RTrim(TT),RTrim(KNO),RTrim(NA),RTrim(BANK),RTrim(DW),RTrim(Fmt) "
                                    "From GzMen Where %1 And DW=? Order By KNO,TT")
                         .arg(AllMonths()));
    stmt.bind(1, strDept_);
    while (stmt.step()) {
        GzMenRecord r = *this;
        r.strMonth = stmt.textValue(0);
        r.strCode = stmt.textValue(1);
        r.strName = stmt.textValue(2);
        r.strBank = stmt.textValue(3);
        r.strDept = stmt.textValue(4);
        r.strFormat = stmt.textValue(5);
        // Rows come by code and then month, so a later month of the same code overwrites the
        // earlier: 05 in months 01 and 03 leaves the row of 03.
        if (!arr.isEmpty() && arr.last().strCode == r.strCode)
            arr.last() = r;
        else
            arr.append(r);
    }
    return int(arr.size());
}

QString GzMenRecord::GetDefaultSelection(Database* pDb)
{
    // The sort does the choosing: departments are compared only within the latest month, and
    // formats only within its lowest department.
    Statement stmt = pDb->prepare(QStringLiteral("Select RTrim(TT),RTrim(DW),RTrim(Fmt) From GzMen "
                                                 "Order By TT Desc,DW,Fmt Limit 1"));
    if (!stmt.step())
        return {};
    return stmt.textValue(0) + stmt.textValue(1) + stmt.textValue(2);
}

// Within one file, when every employee is known to be fine and no code
// comes twice, the month is copied by one statement, in the order the checked
// inserts would take.
int GzMenRecord::CopyMonth(const QString& strFrom, const QString& strTo, Database* pFrom, Database* pTo,
                           QStringList* pInserted, QStringList* pRefusals, int nFitTo)
{
    Transaction trans(*pTo); // within one file, what is read is what the statement copies
    GzMenRecordArray people;
    LoadMonth(strFrom, {}, {}, people, pFrom);
    // With nFitTo 4, 07 becomes 0007 and 000123 becomes 0123, while 12345 stays as it is and is
    // refused further down. With 0 the code is merely trimmed.
    for (GzMenRecord& r : people)
        r.strCode = FitCode(r.strCode, nFitTo);
    GzMenInserter inserter(pTo);
    inserter.ReadAll();
    // The single statement reads and writes one table and copies codes unchanged, so it serves
    // neither two files nor fitted codes.
    bool bAllFine = pFrom == pTo && nFitTo == 0;
    for (qsizetype i = 0; bAllFine && i < people.size(); ++i) {
        people[i].strMonth = strTo;
        // KnownFine knows the rows ReadAll found, not the people earlier in this list, so a code
        // coming twice would pass it both times. Comparing neighbours suffices because the list is
        // sorted, and ignoring case matches how the columns compare.
        bAllFine = inserter.KnownFine(people[i]) &&
                   (i == 0 || people[i].strCode.compare(people[i - 1].strCode, Qt::CaseInsensitive) != 0);
    }
    if (bAllFine) {
        // The first parameter is the target month, selected as a constant for TT; the second picks
        // the source rows. An empty source month also comes this way and inserts nothing.
        pTo->execute(QStringLiteral("Insert Into GzMen (KNO,DW,Fmt,NA,TT,BANK) Select RTrim(KNO),RTrim(DW),"
                                    "RTrim(Fmt),RTrim(NA),?,RTrim(BANK) From GzMen Where TT=? Order By KNO"),
                     {strTo, strFrom});
        if (pInserted)
            for (const GzMenRecord& r : std::as_const(people))
                pInserted->append(r.strCode);
    } else {
        // Codes too long are told first: the clerk can mend them, while the
        // others are mostly employees carried before.
        qsizetype nTooLong = pRefusals ? pRefusals->size() : 0;
        // The place for the next too-long refusal starts behind what the caller's list already
        // held. If an ordinary refusal comes first and a too-long one second, the latter is put
        // before it.
        for (GzMenRecord& r : people) {
            // Set again because the loop above stops at the first employee not known to be fine,
            // leaving later ones with the source month.
            r.strMonth = strTo;
            // A code the other file's length cannot hold would stay there
            // with a length no dialog can edit.
            const bool bTooLong = nFitTo > 0 && r.strCode.size() > nFitTo;
            const QString strRefusal =
                bTooLong ? GzMenInserter::NamePrefix(r) + QStringLiteral("代码长于%1位！").arg(nFitTo)
                         : inserter.InsertOrRefuseNamed(r);
            if (strRefusal.isEmpty()) {
                if (pInserted)
                    pInserted->append(r.strCode);
            } else if (pRefusals) {
                pRefusals->insert(bTooLong ? nTooLong++ : pRefusals->size(), strRefusal);
            } else {
                RefuseWrite(strRefusal);
            }
        }
    }
    // Refused employees do not hold back the commit: the others stay inserted, and the count
    // returned includes both.
    trans.commit();
    return int(people.size());
}

void GzMenRecord::ClearMonthValues(const QString& strCode_, const QString& strFormat_,
                                   const QString& strMonth_, Database* pDb)
{
    pDb->execute(QStringLiteral("Delete From GzVal Where TT=? And KNO=? And FMT=?"),
                 {strMonth_, strCode_, strFormat_});
}
