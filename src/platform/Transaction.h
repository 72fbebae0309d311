#pragma once

class Database;

// A transaction as a scope: rolled back when it goes out of scope without
// commit(), so a failure or an exception leaves the file as it was.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_bOpen = true;
};
