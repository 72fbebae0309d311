#include "common/DbPasswords.h"

#include <QSettings>

namespace {
QString passwordSetting(const char* key, const char* defaultValue)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("DaVavo"),
                             QStringLiteral("VodiDatabase"));
    const QVariant value =
        settings.value(QStringLiteral("Passwords/") + QLatin1String(key), QLatin1String(defaultValue));
    // The file is written by hand: an unquoted comma makes a list, whose text
    // would be empty, and an empty password means plain files.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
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
