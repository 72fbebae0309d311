#include "platform/Transaction.h"

#include "platform/Database.h"

Transaction::Transaction(Database& db) : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_bOpen)
        return;
    try {
        m_db.rollback();
    } catch (const DatabaseError&) {
        // A rollback that fails leaves SQLite's own recovery to undo the work.
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_bOpen = false;
}
