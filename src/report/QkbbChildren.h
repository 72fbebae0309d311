#pragma once

#include "report/QkbbData.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class CQkbbDoc;

// A row or column insertion or deletion not yet carried into the child tables.
struct StructureChange
{
    int nCol = 0; // where it starts
    int nRow = 0;
    int nColCount = 0; // negative for a deletion
    int nRowCount = 0;
    bool operator==(const StructureChange&) const = default;
};

// The row and column changes of a mother report not yet carried into its
// child tables, and their carrying: the children in the data file, or the
// .BSJ files beside and below the .QRX, each changed in memory for the
// mother's save to write with it.
class CQkbbChildren
{
public:
    // What the carrying shows of itself; each may be left empty.
    struct Hosts
    {
        // The wait box while the children change: shown as long as the token lives.
        std::function<std::shared_ptr<void>()> beginWait;
        // Shows the status text of a child being changed.
        std::function<void(const QString&)> showStatus;
    };

    explicit CQkbbChildren(const CQkbbDoc& mother) : m_mother(mother) {}
    void SetHosts(Hosts hosts) { m_hosts = std::move(hosts); }

    // The changes in the order they were made.
    const QList<StructureChange>& Pending() const { return m_pending; }
    void Add(const StructureChange& change) { m_pending.append(change); }
    // An undone change: when it is the newest pending one, that goes; else a
    // save or another undo came between, and its reverse is queued.
    void Withdraw(const StructureChange& change);
    // The changes are in the children now.
    void Clear() { m_pending.clear(); }

    // Whether the mother has child tables; database errors throw.
    bool Exist() const;
    // The wait box, then the status text while the children change; both end with the token.
    std::shared_ptr<void> BeginWork() const;
    // Names the tables of the mother's report that other windows of the
    // program show in a message; true when there are some, and the save
    // must wait.
    bool FindOpen() const;
    // Changes every child table in the data file, inside the caller's
    // transaction; false after the child's message when one does not fit
    // the changes. Database errors throw.
    bool UpdateDatabase() const;
    // Reads and changes every child file into children (written with the mother).
    bool UpdateFiles(QList<QPair<QString, CQkbbData>>& children) const;
    // The pending changes carried into child, which must then have the
    // mother's grid; false after the message naming strName.
    bool Apply(const QString& strName, CQkbbData& child) const;

private:
    bool UpdateChildFile(const QString& strPath, QList<QPair<QString, CQkbbData>>& children) const;
    bool UpdateChildFolder(const QString& strFolder, const QString& strPattern,
                           QList<QPair<QString, CQkbbData>>& children) const;
    static void ShowStructureError(const QString& strName, int nCode);

    const CQkbbDoc& m_mother;
    Hosts m_hosts;
    QList<StructureChange> m_pending;
};
