#include "platform/ReadTransaction.h"

#include "platform/Database.h"
#include "platform/DatabaseError.h"

ReadTransaction::ReadTransaction(Database& db) : m_db(db), m_bOwn(db.transactionDepth() == 0)
{
    if (m_bOwn)
        m_db.beginRead(true);
}

ReadTransaction::~ReadTransaction()
{
    if (!m_bOwn)
        return;
    try {
        m_db.rollback();
    } catch (const DatabaseError&) {
        // Nothing was written: a failing end of the read loses nothing.
    }
}
