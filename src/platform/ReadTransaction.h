#pragma once

class Database;

// A read as a scope: its statements read one state of the file, as no other
// connection can commit until it ends (Database::beginRead). Inside a
// transaction it adds nothing: that one already keeps the file still.
class ReadTransaction
{
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& m_db;
    bool m_bOwn;
};
