#pragma once

#include <QList>
#include <QString>

class CQkEnvironment;
class Database;

// One operator (a row of OPR) in memory; texts right-trimmed.
struct COperatorRecord
{
    QString m_strCode; // three digits; "101" is the system manager
    QString m_strName;
    QString m_strPsd;     // legacy password form
    QString m_strPsdHash; // hashed form; empty when the file lacks the column
};

using COperatorArray = QList<COperatorRecord>;

// The system manager's code: he always exists and holds every right.
inline const QString kSystemManagerCode = QStringLiteral("101");

// Reads one operator by code; true when found. Database errors throw.
bool ReadOperator(COperatorRecord& record, const QString& strCode, Database* pDb);
// Appends every operator in code order (without "101" unless bInclude101);
// returns the number appended.
int LoadOperators(COperatorArray& array, Database* pDb, bool bInclude101);
// The number of PWR rows of an operator and right code.
int CountOperatorRight(const QString& strCode, const QString& strRight, Database* pDb);
// Index of the first record with that code, 0 when there is none.
int FindOperatorIndex(const QString& strCode, const COperatorArray& array);
// Whether two records are the same operator. A deleted operator's code may
// be given to someone else, and the row keeps no other mark of who it is: the
// code with the name or with the stored password tells it, as a rename keeps
// the password and a password change the name. A newcomer given the code
// with the old password gains the session nothing it could not log in to.
bool IsSameOperator(const COperatorRecord& a, const COperatorRecord& b);
// The operator env is logged in as, with the stored forms read at login.
COperatorRecord LoggedInOperator(const CQkEnvironment& env);
