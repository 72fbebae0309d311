/*
 * Turns a"b into "a""b", working on a copy of strName.
 */
#include "platform/SqlName.h"

QString QuotedSqlName(const QString& strName)
{
    return QLatin1Char('"') + QString(strName).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}
