/*
 * Works on the single key held in m_key. The operations that take a root open it, act and close
 * it, so a key held through Open is gone after them; QueryString, EnumSubKeyNames and
 * EnumValueData use the held key and answer InvalidHandle without one. EnumSubKeys and EnumValues
 * join the two by holding the root and letting those routines open the path below it. The bulk
 * deletions take a full list of names first and then delete one by one.
 */
#include "common/QkRegistry.h"

#include "common/QkNumber.h"
#include "platform/Gbk.h"

#include <QList>

#include <algorithm>
#include <utility>

long CQkRegistry::Open(SettingsRoot hRoot, const QString& strSubKey)
{
    return m_key.open(hRoot, strSubKey);
}

long CQkRegistry::QueryString(QString& strValue, const QString& strName)
{
    if (!m_key.isOpen()) {
        strValue.clear();
        return SettingsError::InvalidHandle;
    }
    return m_key.queryValue(strName, strValue);
}

bool CQkRegistry::ReadString(SettingsRoot hRoot, const QString& strSubKey, const QString& strName,
                             QString& strValue)
{
    long nResult = m_key.open(hRoot, strSubKey);
    // Each step runs only while nResult is Success, so nResult ends up as the error of the first
    // step that failed.
    if (nResult == SettingsError::Success)
        nResult = m_key.queryValue(strName, strValue);
    m_key.close();
    // Also covers a failed open, where queryValue never ran and strValue would still hold the
    // caller's old text.
    if (nResult != SettingsError::Success)
        strValue.clear();
    return nResult == SettingsError::Success;
}

bool CQkRegistry::WriteString(SettingsRoot hRoot, const QString& strSubKey, const QString& strName,
                              const QString& strValue)
{
    long nResult = m_key.create(hRoot, strSubKey);
    if (nResult == SettingsError::Success)
        nResult = m_key.setValue(strName, strValue);
    m_key.close();
    return nResult == SettingsError::Success;
}

bool CQkRegistry::DeleteValue(SettingsRoot hRoot, const QString& strSubKey, const QString& strName)
{
    long nResult = m_key.open(hRoot, strSubKey);
    if (nResult == SettingsError::Success)
        nResult = m_key.deleteValue(strName);
    m_key.close();
    return nResult == SettingsError::Success;
}

bool CQkRegistry::DeleteKey(SettingsRoot hRoot, const QString& strSubKey)
{
    // The empty subkey opens the root itself, because deleteKey takes the path of the key to
    // remove relative to the open one.
    long nResult = m_key.open(hRoot, QString());
    if (nResult == SettingsError::Success)
        nResult = m_key.deleteKey(strSubKey);
    m_key.close();
    return nResult == SettingsError::Success;
}

long CQkRegistry::EnumSubKeyNames(QStringList& names, const QString& strSubKey)
{
    names.clear();
    SettingsKey sub;
    // A nonzero result is an error and leaves at once, with names already empty. The subkey opens
    // into a local, so the held key stays open for further calls.
    if (const long nResult = m_key.isOpen() ? m_key.openSubKey(strSubKey, sub) : SettingsError::InvalidHandle)
        return nResult;
    return sub.subKeyNames(names);
}

bool CQkRegistry::EnumSubKeys(SettingsRoot hRoot, const QString& strSubKey, QStringList& names)
{
    long nResult = m_key.open(hRoot, QString());
    // EnumSubKeyNames empties names itself; the other branch does so for a root that could not be
    // opened.
    if (nResult == SettingsError::Success)
        nResult = EnumSubKeyNames(names, strSubKey);
    else
        names.clear();
    m_key.close();
    return nResult == SettingsError::Success;
}

long CQkRegistry::EnumValueData(QStringList& data, QStringList& names, const QString& strSubKey)
{
    data.clear();
    names.clear();
    SettingsKey sub;
    if (const long nResult = m_key.isOpen() ? m_key.openSubKey(strSubKey, sub) : SettingsError::InvalidHandle)
        return nResult;
    QStringList valueNames;
    if (const long nResult = sub.valueNames(valueNames))
        return nResult;
    for (const QString& name : valueNames) {
        QString value;
        if (const long nResult = sub.queryValue(name, value))
            return nResult;
        // Name and text are added together and only after a successful read, so both lists have
        // the same length even when an error ends the loop early; they then hold the values read
        // before it.
        names.append(name);
        data.append(value);
    }
    return SettingsError::Success;
}

bool CQkRegistry::EnumValues(SettingsRoot hRoot, const QString& strSubKey, QStringList& names,
                             QStringList& data, int nSortMode)
{
    long nResult = m_key.open(hRoot, QString());
    if (nResult == SettingsError::Success)
        nResult = EnumValueData(data, names, strSubKey);
    else {
        names.clear();
        data.clear();
    }
    m_key.close();
    if (nResult != SettingsError::Success || (nSortMode != 1 && nSortMode != 2))
        return nResult == SettingsError::Success;

    // A stable sort: names that compare equal (several non-numbers in mode 2)
    // keep the store's order.
    QList<std::pair<QString, QString>> pairs;
    // Name and text are sorted as one pair so that each text stays with its name.
    for (qsizetype i = 0; i < names.size(); ++i)
        pairs.append({names[i], data[i]});
    if (nSortMode == 1) {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return ToGbk(a.first) < ToGbk(b.first); });
    } else {
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            // Names "10", "x", "2" count as 10, 0, 2 and come out as "x", "2", "10"; mode 1 would
            // give "10", "2", "x".
            return StrToIntDef(a.first, 0) < StrToIntDef(b.first, 0);
        });
    }
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        names[i] = pairs[i].first;
        data[i] = pairs[i].second;
    }
    return true;
}

bool CQkRegistry::DeleteAllValues(SettingsRoot hRoot, const QString& strSubKey)
{
    QStringList names;
    QStringList data;
    // The names are collected before the first deletion, so deleting cannot disturb the listing.
    // If one value cannot be read, the listing fails and nothing is deleted.
    if (!EnumValues(hRoot, strSubKey, names, data, 0))
        return false;
    bool bOk = true;
    // DeleteValue stands left of && so that it still runs after an earlier failure.
    for (const QString& name : names)
        bOk = DeleteValue(hRoot, strSubKey, name) && bOk;
    return bOk;
}

bool CQkRegistry::DeleteKeyTree(SettingsRoot hRoot, const QString& strSubKey)
{
    if (strSubKey.isEmpty())
        return false;
    bool bOk = DeleteAllValues(hRoot, strSubKey);
    QStringList children;
    bOk = EnumSubKeys(hRoot, strSubKey, children) && bOk;
    // The recursion shares m_key, which works because each step closes it before the next begins;
    // children is local to each level.
    for (const QString& child : children)
        bOk = DeleteKeyTree(hRoot, strSubKey + u'\\' + child) && bOk;
    // The key goes last because DeleteKey fails while subkeys remain, so a child that could not be
    // removed makes its parents fail too.
    return DeleteKey(hRoot, strSubKey) && bOk;
}
