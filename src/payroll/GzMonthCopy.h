#pragma once

#include <QString>
#include <QStringList>

class Database;

// Copying a month's salary information into another month of the same year
// file: the employees of the source month and the values of their carried
// items replace everything the target month held.
class GzMonthCopy
{
public:
    // The proposal of the copy dialog from the months that have employees
    // (ascending): the latest as source, the month after it as target (12
    // stays 12). False without months.
    static bool Propose(const QStringList& months, QString* pFrom, QString* pTo);

    // Deletes the employees and values of month strTo, then copies the
    // employees of strFrom (each checked; a refusal is shown and skipped) and
    // the carried values of those inserted, in one transaction: a database
    // error leaves the target month as it was. Refused, with its message,
    // when strFrom has no employees, or strTo has some and bReplace (the
    // clerk agreed to lose them) is false. Returns the number of employees
    // inserted, -1 when refused.
    static int Copy(const QString& strFrom, const QString& strTo, bool bReplace, Database* pDb);
};
