#include "platform/ConsistentReaders.h"

// Every reader opens before any read begins: opening reads the schema, which
// would wait for a commit that waits for the first reader.
ConsistentReaders::ConsistentReaders(const Database& source, int nWanted, const StatementLimits& limits)
    : m_limits(limits)
{
    for (int i = 0; i < nWanted; ++i) {
        auto reader = std::make_unique<Database>();
        try {
            reader->openReader(source);
        } catch (const DatabaseError&) {
            if (i == 0)
                throw;
            break;
        }
        m_readers.push_back(std::move(reader));
    }
}

void ConsistentReaders::beginFirst()
{
    m_readers.front()->beginRead(true);
    m_readers.front()->setLimits(m_limits);
}

void ConsistentReaders::beginOthers()
{
    for (size_t i = 1; i < m_readers.size();) {
        bool bReading = false;
        try {
            bReading = m_readers[i]->beginRead(false);
            if (bReading)
                m_readers[i]->setLimits(m_limits);
        } catch (const DatabaseError&) {
            bReading = false; // left out as a busy one is: the others read its share
        }
        if (bReading)
            ++i;
        else
            m_readers.erase(m_readers.begin() + qsizetype(i));
    }
}
