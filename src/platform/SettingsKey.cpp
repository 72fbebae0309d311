/*
 * Keeps a tree of keys and named text values, in the manner of the Windows registry, in one INI
 * file for each root. A key object holds just its root, its group and an open flag; the methods
 * that read or write open the file anew, ask checkOpen whether the key is still there, and look
 * names up without regard to case. A key has to be opened through resolve or openSubKey first.
 * Methods that change the file end in flush, whose result tells the caller whether the change
 * could be stored.
 */
#include "platform/SettingsKey.h"

#include "platform/FileReplace.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace {
const QString kDefaultName = QStringLiteral("@"); // the key's default value
const QString kKeyMarker = QStringLiteral("@@");  // keeps an emptied key alive

// Escapes the characters QSettings would read as a level separator, the
// escape character itself, and "@", which the two stored names above use.
QString encodeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        // The codes of these four are 25, 2F, 5C and 40, two hex digits each, which is the length
        // decodeName reads back: "a/b" becomes "a%2Fb".
        if (c == u'%' || c == u'/' || c == u'\\' || c == u'@')
            out += u'%' + QString::number(c.unicode(), 16).toUpper();
        else
            out += c;
    }
    return out;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString decodeName(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // A "%" without two hex digits behind it, as a hand-edited file may have, is kept as text:
        // "50%" stays "50%", while "%40" becomes "@".
        if (stored[i] == u'%' && i + 2 < stored.size() && isHexDigit(stored[i + 1]) &&
            isHexDigit(stored[i + 2])) {
            out += QChar(stored.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
            continue;
        }
        out += stored[i];
    }
    return out;
}

QString valueNameOf(const QString& stored)
{
    // Compared before decoding: a value really called "@" is stored as "%40" and cannot be taken
    // for the default one, whose name is empty to callers.
    return stored == kDefaultName ? QString() : decodeName(stored);
}

QString childPath(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + u'/' + name;
}

// The stored spelling among stored of the name that equals name without
// regard to case (an exact match first); empty when there is none.
QString findStored(const QStringList& stored, const QString& name, bool bValue)
{
    QString found;
    for (const QString& s : stored) {
        if (bValue && s == kKeyMarker)
            continue;
        const QString decoded = bValue ? valueNameOf(s) : decodeName(s);
        if (decoded == name)
            return s;
        // Remembered, not returned, since an exact match may still follow: with "abc" and "ABC"
        // stored in that order, "ABC" finds the second and "Abc" the first.
        if (found.isEmpty() && decoded.compare(name, Qt::CaseInsensitive) == 0)
            found = s;
    }
    return found;
}

QStringList childGroups(QSettings& settings, const QString& group)
{
    // Callers pass groups as full paths from the file's root, so the group must be ended again, or
    // it would be put in front of the next path.
    settings.beginGroup(group);
    QStringList groups = settings.childGroups();
    settings.endGroup();
    return groups;
}

QStringList childKeys(QSettings& settings, const QString& group)
{
    settings.beginGroup(group);
    QStringList keys = settings.childKeys();
    settings.endGroup();
    return keys;
}

// QSettings knows a group only by what is in it, so a group without values or subgroups does not
// exist; the marker counts as a value here. The root, an empty group, exists even in an empty
// file.
bool groupExists(QSettings& settings, const QString& group)
{
    return group.isEmpty() || !childKeys(settings, group).isEmpty() ||
           !childGroups(settings, group).isEmpty();
}

// Follows strPath ("\" between levels) from group; with bCreate, missing
// levels are made, each with the marker. outGroup receives the key's group.
long walk(QSettings& settings, const QString& group, const QString& strPath, bool bCreate, QString& outGroup)
{
    QString current = group;
    // Doubled or trailing backslashes make no difference, and an empty path ends at group itself.
    const QStringList parts = strPath.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString stored = findStored(childGroups(settings, current), part, false);
        if (stored.isEmpty()) {
            if (!bCreate)
                return SettingsError::FileNotFound;
            stored = encodeName(part);
            // Marking each level made, not just the last, keeps a parent in being after its only
            // subkey is deleted. The caller has to flush.
            settings.setValue(childPath(childPath(current, stored), kKeyMarker), QString());
        }
        current = childPath(current, stored);
    }
    outGroup = current;
    return SettingsError::Success;
}

// The settings hold the last login and the like: the owner's alone, as every
// file of the program. A settings file replaced keeps its rights, so a new
// one is made private before its first write.
long flush(QSettings& settings)
{
    const QFileInfo file(settings.fileName());
    if (!file.exists() && CreatePrivateFolder(file.absolutePath()))
        CreatePrivateFile(file.absoluteFilePath());
    // Changes may wait in memory until sync writes them, so the status is asked after it.
    settings.sync();
    return settings.status() == QSettings::AccessError ? SettingsError::AccessDenied : SettingsError::Success;
}

// QSettings::remove(name) takes both the value and the subkey of that name;
// this keeps whichever of the two is not meant.
void removeOnly(QSettings& settings, const QString& group, const QString& stored, bool bValue)
{
    settings.beginGroup(group);
    QList<std::pair<QString, QVariant>> keep;
    // allKeys goes down through all levels, so a whole subtree is put aside. With a value "A"
    // beside a subkey "A" holding "B", removing the value saves "A/B", removes "A" with everything
    // below it, and writes "A/B" back.
    if (bValue && settings.childGroups().contains(stored)) {
        settings.beginGroup(stored);
        for (const QString& key : settings.allKeys())
            keep.append({stored + u'/' + key, settings.value(key)});
        settings.endGroup();
    } else if (!bValue && settings.childKeys().contains(stored)) {
        keep.append({stored, settings.value(stored)});
    }
    settings.remove(stored);
    for (const auto& [key, value] : keep)
        settings.setValue(key, value);
    settings.endGroup();
}
} // namespace

// The same path under two roots names two separate keys, as each root has its own file.
QString SettingsFile(SettingsRoot root)
{
    QString name;
    switch (root) {
    case SettingsRoot::CurrentUser:
        name = QStringLiteral("current-user.ini");
        break;
    case SettingsRoot::LocalMachine:
        name = QStringLiteral("local-machine.ini");
        break;
    case SettingsRoot::ClassesRoot:
        name = QStringLiteral("classes-root.ini");
        break;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vodi/") + name;
}

// Product 3 and version "2.1" give "Software\DaVavo\3\2.1", four levels for walk.
QString ProgramSettingsPath(int nProduct, const QString& strShortVersion)
{
    return QStringLiteral("Software\\DaVavo\\%1\\%2").arg(QString::number(nProduct), strShortVersion);
}

QString DataFileSettingsPath(const QString& strRegName, const QString& strShortVersion)
{
    // Both texts go in with one arg call, so a "%2" inside strRegName stays text. A backslash in
    // it would add a level.
    return QStringLiteral("Software\\RiZeraz\\%1\\%2").arg(strRegName, strShortVersion);
}

QString ListFindHistoryPath(const QString& strTitle)
{
    // walk skips empty levels, so without the substitute name an untitled list would use the key
    // above those of the titled lists.
    return QStringLiteral("Software\\RiZeraz\\QkListCtrl\\") +
           (strTitle.isEmpty() ? QStringLiteral("泓岳丰列表框") : strTitle);
}

long SettingsKey::open(SettingsRoot root, const QString& strPath)
{
    return resolve(root, strPath, false);
}

// Also opens a key that is there already, leaving its values alone.
long SettingsKey::create(SettingsRoot root, const QString& strPath)
{
    return resolve(root, strPath, true);
}

long SettingsKey::resolve(SettingsRoot root, const QString& strPath, bool bCreate)
{
    // Closed first, with the fields set last, so a failure in walk or flush leaves the key closed
    // and not at its former place.
    close();
    QSettings settings(SettingsFile(root), QSettings::IniFormat);
    QString group;
    long nResult = walk(settings, QString(), strPath, bCreate, group);
    if (nResult == SettingsError::Success && bCreate)
        nResult = flush(settings);
    if (nResult != SettingsError::Success)
        return nResult;
    m_root = root;
    m_strGroup = group;
    m_bOpen = true;
    return SettingsError::Success;
}

long SettingsKey::openSubKey(const QString& strPath, SettingsKey& sub) const
{
    // sub must be another object: closing it before this key is checked would turn a call with the
    // key itself into InvalidHandle.
    sub.close();
    QSettings settings(SettingsFile(m_root), QSettings::IniFormat);
    long nResult = checkOpen(settings);
    QString group;
    if (nResult == SettingsError::Success)
        nResult = walk(settings, m_strGroup, strPath, false, group);
    if (nResult != SettingsError::Success)
        return nResult;
    sub.m_root = m_root;
    sub.m_strGroup = group;
    sub.m_bOpen = true;
    return SettingsError::Success;
}

void SettingsKey::close()
{
    m_bOpen = false;
    m_strGroup.clear();
}

// The group is looked for on each call, since another object may have deleted it after this key
// was opened. Callers test the result as a truth value, so Success has to be zero.
long SettingsKey::checkOpen(QSettings& settings) const
{
    if (!m_bOpen)
        return SettingsError::InvalidHandle;
    return groupExists(settings, m_strGroup) ? SettingsError::Success : SettingsError::KeyDeleted;
}

long SettingsKey::queryValue(const QString& strName, QString& strValue) const
{
    // Empty after a failure too, so only the result tells a missing value from an empty one.
    strValue.clear();
    QSettings settings(SettingsFile(m_root), QSettings::IniFormat);
    if (const long nResult = checkOpen(settings))
        return nResult;
    const QString stored = findStored(childKeys(settings, m_strGroup), strName, true);
    // The default value is stored as "@", so an empty spelling means not found even when strName
    // is empty.
    if (stored.isEmpty())
        return SettingsError::FileNotFound;
    const QVariant value = settings.value(childPath(m_strGroup, stored));
    // A hand-edited file may hold an unquoted "a, b", which QSettings reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        strValue = value.toStringList().join(QStringLiteral(", "));
    else
        strValue = value.toString();
    return SettingsError::Success;
}

long SettingsKey::setValue(const QString& strName, const QString& strValue)
{
    QSettings settings(SettingsFile(m_root), QSettings::IniFormat);
    if (const long nResult = checkOpen(settings))
        return nResult;
    // An existing spelling is kept: setting "WIDTH" where "Width" is stored overwrites that value
    // and adds no second one.
    QString stored = findStored(childKeys(settings, m_strGroup), strName, true);
    if (stored.isEmpty())
        stored = strName.isEmpty() ? kDefaultName : encodeName(strName);
    settings.setValue(childPath(m_strGroup, stored), strValue);
    return flush(settings);
}

long SettingsKey::deleteValue(const QString& strName)
{
    QSettings settings(SettingsFile(m_root), QSettings::IniFormat);
    if (const long nResult = checkOpen(settings))
        return nResult;
    const QString stored = findStored(childKeys(settings, m_strGroup), strName, true);
    if (stored.isEmpty())
        return SettingsError::FileNotFound;
    // A subkey of the same name stays. A key that loses its last value lives on by its marker or
    // subkeys; with neither, the next call answers KeyDeleted.
    removeOnly(settings, m_strGroup, stored, true);
    return flush(settings);
}

long SettingsKey::deleteKey(const QString& strPath)
{
    QSettings settings(SettingsFile(m_root), QSettings::IniFormat);
    if (const long nResult = checkOpen(settings))
        return nResult;
    QString group;
    if (const long nResult = walk(settings, m_strGroup, strPath, false, group))
        return nResult;
    // Refuses the open key itself, which an empty path leads to, and a key that still has subkeys.
    // Values alone do not protect a key.
    if (group == m_strGroup || !childGroups(settings, group).isEmpty())
        return SettingsError::AccessDenied;
    // For "A/B/C" nSlash is 3, which gives parent "A/B" and name "C". For "A" it is -1: the parent
    // is the root and mid(0) takes the whole name.
    const qsizetype nSlash = group.lastIndexOf(u'/');
    const QString parent = nSlash < 0 ? QString() : group.left(nSlash);
    removeOnly(settings, parent, group.mid(nSlash + 1), false);
    return flush(settings);
}

long SettingsKey::subKeyNames(QStringList& names) const
{
    names.clear();
    QSettings settings(SettingsFile(m_root), QSettings::IniFormat);
    if (const long nResult = checkOpen(settings))
        return nResult;
    // The marker needs no filter here, as it is stored as a value and not as a group.
    for (const QString& stored : childGroups(settings, m_strGroup))
        names.append(decodeName(stored));
    return SettingsError::Success;
}

long SettingsKey::valueNames(QStringList& names) const
{
    names.clear();
    QSettings settings(SettingsFile(m_root), QSettings::IniFormat);
    if (const long nResult = checkOpen(settings))
        return nResult;
    for (const QString& stored : childKeys(settings, m_strGroup))
        if (stored != kKeyMarker)
            names.append(valueNameOf(stored));
    // A default value is listed as an empty name, which queryValue and deleteValue accept as it
    // is.
    return SettingsError::Success;
}
