#include "common/DbPasswords.h"

#include <QSettings>

namespace {
QString passwordSetting(const char* key, const char* defaultValue)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("DaVavo"),
                             QStringLiteral("VodiDatabase"));
    return settings.value(QStringLiteral("Passwords/") + QLatin1String(key), QLatin1String(defaultValue))
        .toString();
}
} // namespace

QString GetStandardPassword()
{
    return passwordSetting("Standard", "vl.QTN.ra");
}

int GetDatabasePasswords(QStringList& list)
{
    list = {GetStandardPassword(), passwordSetting("Older", "dw.KELPRAN.ui")};
    return int(list.size());
}

QString GetThirdPassword()
{
    return passwordSetting("Third", "Korvedplum");
}
