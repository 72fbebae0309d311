/*
 * Tells a hash text from a clear password by its prefix and leaves hashing and hash checks to the
 * operators' password functions.
 */
#include "report/ReportPassword.h"

#include "module/OperatorPassword.h"

bool IsReportPasswordHash(const QString& strStored)
{
    return strStored.startsWith(QLatin1String("pbkdf2-sha256$"));
}

QString StoredReportPassword(const QString& strStored)
{
    if (strStored.isEmpty() || IsReportPasswordHash(strStored))
        return strStored;
    return HashOperatorPassword(strStored);
}

bool CheckReportPassword(const QString& strStored, const QString& strTyped)
{
    // Without this, an empty typed text would equal an empty stored form below.
    if (strStored.isEmpty())
        return false;
    if (IsReportPasswordHash(strStored))
        return CheckOperatorPassword(QString(), strStored, strTyped);
    return strStored == strTyped;
}
