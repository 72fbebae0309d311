#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The program's settings store, in the registry's place: a tree of keys, each
// holding named text values. Every root is one INI file (QSettings) in the
// folder "vodi" under the user's config folder (XDG_CONFIG_HOME, usually
// ~/.config):
//
//   root          file
//   CurrentUser   current-user.ini
//   LocalMachine  local-machine.ini
//   ClassesRoot   classes-root.ini
//
// Key paths use "\" between levels, as the program writes them
// ("Software\DaVavo\13\A4.6"). As in the registry, key and value names keep
// the case they were created with and are found without regard to case:
// writing "datadir" changes an existing "DataDir". The empty value name is the
// key's default value.
//
// In the file, a key is an INI group; the names are escaped so that any text
// survives ("%", "/", "\" and "@" as %XX); the default value is stored as "@"
// and every created key holds the marker "@@", so that a key stays when its
// last value is deleted.
enum class SettingsRoot
{
    CurrentUser,
    LocalMachine,
    ClassesRoot
};

// Results keep the registry's error numbers, which callers may store or
// compare.
namespace SettingsError {
enum : long
{
    Success = 0,
    FileNotFound = 2,  // no such key or value
    AccessDenied = 5,  // the file cannot be written, or the key has subkeys
    InvalidHandle = 6, // no key is open
    KeyDeleted = 1018, // the open key was deleted meanwhile
};
} // namespace SettingsError

// The INI file that holds root.
QString SettingsFile(SettingsRoot root);

// The program's key families, under CurrentUser.
// "Software\DaVavo\<product>\<short version>"
QString ProgramSettingsPath(int nProduct, const QString& strShortVersion);
// "Software\RiZeraz\<registry name>\<short version>"
QString DataFileSettingsPath(const QString& strRegName, const QString& strShortVersion);
// "Software\RiZeraz\QkListCtrl\<title>", with "泓岳丰列表框" for an empty title.
QString ListFindHistoryPath(const QString& strTitle);

// One open key. Opening only remembers where the key is; every operation reads
// or writes the file afresh, so two objects on the same key see each other's
// changes at once.
class SettingsKey
{
public:
    bool isOpen() const { return m_bOpen; }

    // Opens root\path (an empty path is the root itself); FileNotFound when a
    // level is missing. Any key held before is closed first.
    long open(SettingsRoot root, const QString& strPath);
    // As open, creating every missing level.
    long create(SettingsRoot root, const QString& strPath);
    // Opens a key below this one into sub (an empty path: this key again).
    long openSubKey(const QString& strPath, SettingsKey& sub) const;
    void close();

    long queryValue(const QString& strName, QString& strValue) const;
    long setValue(const QString& strName, const QString& strValue);
    long deleteValue(const QString& strName);
    // Deletes the key at strPath below this one; AccessDenied when it has
    // subkeys of its own.
    long deleteKey(const QString& strPath);

    // Names of the subkeys and of the values, in the store's order.
    long subKeyNames(QStringList& names) const;
    long valueNames(QStringList& names) const;

private:
    long resolve(SettingsRoot root, const QString& strPath, bool bCreate);
    long checkOpen(QSettings& settings) const;

    SettingsRoot m_root = SettingsRoot::CurrentUser;
    QString m_strGroup; // QSettings group of the key: stored names joined by "/"
    bool m_bOpen = false;
};
