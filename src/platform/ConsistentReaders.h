#pragma once

#include "platform/Database.h"

#include <memory>
#include <vector>

// Read-only connections to the file a connection has open
// (Database::openReader), each to read a share of it in a thread of its own,
// that all see the file as it stood at one moment. In the rollback journal no
// write commits while any connection holds its read lock: the first reader
// takes its lock as any read does, waiting for another's commit, and the
// others take theirs while it holds it, without waiting. One that cannot have
// it at once (another's commit is waiting for the readers to go) is closed,
// so that it never waits for that commit while the commit waits for the
// first reader; the readers left do its share.
class ConsistentReaders
{
public:
    // Opens up to nWanted readers of source's file, each under limits (set
    // once its read has begun). Throws when not even the first opens.
    ConsistentReaders(const Database& source, int nWanted, const StatementLimits& limits);

    // The first reader's read: throws as a read of the file does.
    void beginFirst();
    // The other readers' reads, while the first holds its lock; those that
    // cannot begin at once are closed.
    void beginOthers();

    int count() const { return int(m_readers.size()); }
    Database& reader(int i) { return *m_readers[size_t(i)]; }

private:
    std::vector<std::unique_ptr<Database>> m_readers;
    StatementLimits m_limits;
};
