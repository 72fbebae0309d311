#pragma once

#include "platform/SettingsKey.h"

#include <QString>
#include <QStringList>

// Reads, writes, enumerates and deletes the program's settings: text values
// under keys (numbers are stored as "%d" texts). Operations that take a root
// open what they need, do their work and close it again before returning;
// results are true on success or, where a long is returned, a SettingsError
// number (0 on success). Nothing shows a message or throws.
class CQkRegistry
{
public:
    CQkRegistry() = default;
    virtual ~CQkRegistry() = default;

    // Opens root\strSubKey into the object for QueryString and the Enum...
    // operations that start from the held key.
    long Open(SettingsRoot hRoot, const QString& strSubKey);
    // Reads a value of the held key; strValue is emptied on failure.
    long QueryString(QString& strValue, const QString& strName);

    // False with strValue empty when the key or the value is missing.
    bool ReadString(SettingsRoot hRoot, const QString& strSubKey, const QString& strName, QString& strValue);
    // Creates every missing level of strSubKey.
    bool WriteString(SettingsRoot hRoot, const QString& strSubKey, const QString& strName,
                     const QString& strValue);
    bool DeleteValue(SettingsRoot hRoot, const QString& strSubKey, const QString& strName);
    // Fails when the key has subkeys.
    bool DeleteKey(SettingsRoot hRoot, const QString& strSubKey);

    // Subkey names of the held key's strSubKey.
    long EnumSubKeyNames(QStringList& names, const QString& strSubKey);
    bool EnumSubKeys(SettingsRoot hRoot, const QString& strSubKey, QStringList& names);
    // Values of the held key's strSubKey, names and data in step; stops at
    // the first value that cannot be read and returns its error.
    long EnumValueData(QStringList& data, QStringList& names, const QString& strSubKey);
    // nSortMode 0 keeps the store's order, 1 sorts by name in GBK byte order,
    // 2 by the names' numbers (StrToIntDef, default 0); equal keys keep their
    // order.
    bool EnumValues(SettingsRoot hRoot, const QString& strSubKey, QStringList& names, QStringList& data,
                    int nSortMode);

    // True when every value was deleted.
    bool DeleteAllValues(SettingsRoot hRoot, const QString& strSubKey);
    // Values, then each subkey's tree depth first, then the key itself, going
    // on after a failed step; true only when every step succeeded. Refuses an
    // empty subkey, which would wipe the whole root.
    bool DeleteKeyTree(SettingsRoot hRoot, const QString& strSubKey);

private:
    SettingsKey m_key;
};
