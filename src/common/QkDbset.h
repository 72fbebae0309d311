#pragma once

#include "platform/Database.h"
#include "platform/Statement.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The recordset every query of the program reads through: a given number of
// Long, Double and Text result columns, bound by name into value arrays.
// Construct with the counts, assign the names, Open, then walk with IsEOF and
// MoveNext reading the arrays by index. Texts come without trailing blanks.
class QK_Dbset
{
public:
    QK_Dbset(int nLongs, int nDoubles, int nTexts, Database* pDb);
    QK_Dbset(const QK_Dbset&) = delete;
    QK_Dbset& operator=(const QK_Dbset&) = delete;

    void InitBinding(int nLongs, int nDoubles, int nTexts, Database* pDb);

    // Runs the statement (values bound as parameters) and reads the first row.
    // Throws DatabaseError when it fails or a bound name is not a result column.
    void Open(const QString& strSql, const QVariantList& params = {});
    void Close();
    bool IsOpen() const { return m_pStmt != nullptr; }
    bool IsEOF() const { return m_bEOF; }
    void MoveNext();

    int m_nLongs = 0;
    int m_nDoubles = 0;
    int m_nTexts = 0;
    QList<long> m_aLong;
    QList<double> m_aDouble;
    QStringList m_aText;
    QStringList m_aLongName;
    QStringList m_aDoubleName;
    QStringList m_aTextName;
    int m_nTextSize = 255; // kept for callers; texts are not cut

private:
    void bindColumns();
    void readRow();

    Database* m_pDb = nullptr;
    std::unique_ptr<Statement> m_pStmt;
    QList<int> m_aColumn; // result position of each bound name: longs, doubles, texts
    bool m_bEOF = true;
};
