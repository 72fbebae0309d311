#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Finds account sets: folders that hold at least one year data file that
// opens. Hidden, read-only and other non-regular files are passed over.
class CAccountSetSearch
{
public:
    explicit CAccountSetSearch(const QString& strExt) : m_strExt(strExt) {}

    // The four-digit years of the folder's year data files that open, in
    // name order.
    QStringList ListYears(const QString& strFolder) const;

    // Searches strRoot depth first; onFolder is told of every folder entered
    // and answers false to stop, onFound of each account-set folder as it is
    // found. Returns the account-set folders found.
    QStringList Search(const QString& strRoot, const std::function<bool(const QString&)>& onFolder,
                       const std::function<void(const QString&)>& onFound = {}) const;

    // Where a search without a location looks: the home folder and mounted
    // media the user can read; system, virtual and optical file systems are
    // left out.
    static QStringList SearchRoots();

private:
    bool isYearFile(const QString& strPath) const;
    bool searchFolder(const QString& strFolder, const std::function<bool(const QString&)>& onFolder,
                      const std::function<void(const QString&)>& onFound, QStringList& found) const;

    QString m_strExt;
};
