/*
 * Runs a statement and copies its rows, one at a time, into value arrays that callers read by
 * index. InitBinding sizes the arrays, the caller fills in the column names, and Open resolves
 * them to positions and reads the first row; MoveNext then overwrites the same arrays with each
 * further row.
 */
#include "common/QkDbset.h"

QK_Dbset::QK_Dbset(int nLongs, int nDoubles, int nTexts, Database* pDb)
{
    InitBinding(nLongs, nDoubles, nTexts, pDb);
}

void QK_Dbset::InitBinding(int nLongs, int nDoubles, int nTexts, Database* pDb)
{
    Q_ASSERT(nLongs >= 0 && nDoubles >= 0 && nTexts >= 0);
    Close();
    m_nLongs = nLongs;
    m_nDoubles = nDoubles;
    m_nTexts = nTexts;
    m_aLong = QList<long>(nLongs, 0);
    m_aDouble = QList<double>(nDoubles, 0.0);
    m_aText = QStringList(nTexts, QString());
    // The names are blank again after this, so they must be assigned anew before Open.
    m_aLongName = QStringList(nLongs, QString());
    m_aDoubleName = QStringList(nDoubles, QString());
    m_aTextName = QStringList(nTexts, QString());
    m_pDb = pDb;
}

void QK_Dbset::Open(const QString& strSql, const QVariantList& params)
{
    Close();
    if (!m_pDb || !m_pDb->isOpen())
        throw DatabaseError(-1, QStringLiteral("database not open"));
    m_pStmt = std::make_unique<Statement>(m_pDb->prepare(strSql));
    // The columns must be resolved before MoveNext, whose readRow depends on them. On failure the
    // statement is dropped, leaving the recordset closed and at its end.
    try {
        m_pStmt->bindValues(params);
        bindColumns();
        MoveNext();
    } catch (...) {
        Close();
        throw;
    }
}

void QK_Dbset::bindColumns()
{
    // Positions are stored as longs, doubles, texts; readRow takes them in that same order.
    m_aColumn.clear();
    const QStringList* groups[] = {&m_aLongName, &m_aDoubleName, &m_aTextName};
    for (const QStringList* names : groups) {
        for (const QString& name : *names) {
            const int column = m_pStmt->columnIndex(name);
            if (column < 0)
                throw DatabaseError(-1, QStringLiteral("no result column ") + name);
            m_aColumn.append(column);
        }
    }
}

void QK_Dbset::Close()
{
    m_pStmt.reset();
    m_bEOF = true;
}

void QK_Dbset::MoveNext()
{
    if (!m_pStmt)
        throw DatabaseError(-1, QStringLiteral("recordset not open"));
    // At the end the arrays keep the values of the last row.
    m_bEOF = !m_pStmt->step();
    if (!m_bEOF)
        readRow();
}

// Called for every row of every recordset: the values go into the members'
// own storage, texts into their own buffers.
void QK_Dbset::readRow()
{
    const int* pColumn = m_aColumn.constData();
    long* pLong = m_aLong.data();
    for (int i = 0; i < m_nLongs; ++i)
        pLong[i] = long(m_pStmt->longValue(*pColumn++));
    double* pDouble = m_aDouble.data();
    for (int i = 0; i < m_nDoubles; ++i)
        pDouble[i] = m_pStmt->doubleValue(*pColumn++);
    QString* pText = m_aText.data();
    for (int i = 0; i < m_nTexts; ++i) {
        QString& text = pText[i];
        m_pStmt->readText(*pColumn++, text);
        // Tabs and line breaks at the end go as well as blanks.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        if (end < text.size())
            text.truncate(end);
    }
}
