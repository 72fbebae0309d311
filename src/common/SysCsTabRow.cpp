/*
 * Reads and writes the settings rows of SysCsTab with parameterised SQL. Whole rows are read
 * through readRows and plain text columns through readTexts; both walk a QK_Dbset to its end. An
 * operation with a database argument usually resolves it with database(), which prefers the
 * argument to the bound one, whereas GetValue uses just the bound one and WriteList and
 * ReplaceList just the argument. Replacing a row or a list is a delete followed by an insert
 * inside one Transaction.
 */
#include "common/SysCsTabRow.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "platform/Transaction.h"

#include <QRegularExpression>

CSysCsTabRow::CSysCsTabRow()
{
    Clear();
}

CSysCsTabRow::CSysCsTabRow(Database* pDb) : m_pDb(pDb) {}

CSysCsTabRow::CSysCsTabRow(const CSysCsTabRow& other)
    : m_nCs(other.m_nCs), m_nCsN(other.m_nCsN), m_strCsNa(other.m_strCsNa), m_strCsVal(other.m_strCsVal)
{
}

// The target keeps its own m_pDb, so a row bound to a database stays bound when another row is
// assigned to it, as Read does with its result.
CSysCsTabRow& CSysCsTabRow::operator=(const CSysCsTabRow& other)
{
    m_nCs = other.m_nCs;
    m_nCsN = other.m_nCsN;
    m_strCsNa = other.m_strCsNa;
    m_strCsVal = other.m_strCsVal;
    return *this;
}

void CSysCsTabRow::Set(int nCs, int nCsN, const QString& strCsNa, const QString& strCsVal)
{
    m_nCs = nCs;
    m_nCsN = nCsN;
    m_strCsNa = strCsNa;
    m_strCsVal = strCsVal;
}

void CSysCsTabRow::Clear()
{
    Set(0, 0, QString(), QString());
}

QString CSysCsTabRow::GetValue(int nCs, int nCsN)
{
    if (!m_pDb)
        return {};
    return QueryScalarString(m_pDb, QStringLiteral("SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=? And CsN=?"),
                             {nCs, nCsN});
}

// Takes the number at the start of the stored text: "12.5abc" gives 12.5 and "abc" gives 0. A
// missing row and an empty value both arrive as an empty string and give -1.
double CSysCsTabRow::GetDouble(int nCs, int nCsN)
{
    const QString value = GetValue(nCs, nCsN);
    if (value.isEmpty())
        return -1;
    // "%lf" reads the leading number and ignores the rest.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    const auto m = number.match(value);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

// Appends to pOut without clearing it, so a caller of ReadAll that reuses an array keeps the
// earlier rows. The SELECT must deliver Cs, CsN, CsNa and CsVal in that order, since the fields
// are taken by position. Returns the number of rows appended in this call.
int CSysCsTabRow::readRows(Database* pDb, const QString& strSql, const QVariantList& params,
                           CSysCsTabRowArray* pOut)
{
    QK_Dbset rs(2, 0, 2, pDb);
    rs.m_aLongName = {QStringLiteral("Cs"), QStringLiteral("CsN")};
    rs.m_aTextName = {QStringLiteral("Expr1002"), QStringLiteral("Expr1003")};
    int count = 0;
    for (rs.Open(strSql, params); !rs.IsEOF(); rs.MoveNext(), ++count) {
        CSysCsTabRow row;
        row.Set(int(rs.m_aLong[0]), int(rs.m_aLong[1]), rs.m_aText[0], rs.m_aText[1]);
        pOut->append(row);
    }
    return count;
}

int CSysCsTabRow::Read(int nCs, int nCsN, CSysCsTabRow* pOut, Database* pDb)
{
    // Cleared before the database check, so a return of -1 or 0 leaves pOut empty. Clear does not
    // touch m_pDb, so pOut may be this row itself without losing the binding used next.
    pOut->Clear();
    Database* db = database(pDb);
    if (!db)
        return -1;
    CSysCsTabRowArray rows;
    readRows(db, QStringLiteral("Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab Where Cs=? And CsN=?"),
             {nCs, nCsN}, &rows);
    if (rows.isEmpty())
        return 0;
    *pOut = rows.first();
    return 1;
}

int CSysCsTabRow::ReadAll(int nCs, CSysCsTabRowArray* pOut, Database* pDb)
{
    Database* db = database(pDb);
    if (!db)
        return -1;
    return readRows(
        db, QStringLiteral("Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab Where Cs=? Order By CsN"),
        {nCs}, pOut);
}

namespace {
// Replaces the contents of pOut with the single text column of the query, dropping the first nSkip
// characters of each value. ReadList uses this to remove the position prefix; ReadValues passes 0
// to keep the text whole.
int readTexts(Database* pDb, const QString& strSql, const QVariantList& params, QStringList* pOut, int nSkip)
{
    pOut->clear();
    QK_Dbset rs(0, 0, 1, pDb);
    rs.m_aTextName = {QStringLiteral("Expr1000")};
    for (rs.Open(strSql, params); !rs.IsEOF(); rs.MoveNext())
        pOut->append(rs.m_aText[0].mid(nSkip));
    return int(pOut->size());
}
} // namespace

int CSysCsTabRow::ReadValues(int nCs, int nCsN, QStringList* pOut, Database* pDb)
{
    Database* db = database(pDb);
    if (!db)
        return -1;
    // Val sorts CsNa as a number, so "10" comes after "9" and not after "1".
    return readTexts(
        db, QStringLiteral("Select Rtrim(CsVal) From SysCsTab Where Cs=? And CsN=? Order By Val(CsNa)"),
        {nCs, nCsN}, pOut, 0);
}

void CSysCsTabRow::Insert(const CSysCsTabRow& row, Database* pDb)
{
    if (Database* db = database(pDb))
        db->execute(QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(?,?,?,?)"),
                    {row.m_nCs, row.m_nCsN, row.m_strCsNa, row.m_strCsVal});
}

void CSysCsTabRow::Delete(int nCs, int nCsN, Database* pDb)
{
    if (Database* db = database(pDb))
        db->execute(QStringLiteral("Delete From SysCsTab Where Cs=? And CsN=?"), {nCs, nCsN});
}

void CSysCsTabRow::UpdateValue(int nCs, int nCsN, const QString& strVal, Database* pDb)
{
    if (Database* db = database(pDb))
        db->execute(QStringLiteral("Update SysCsTab Set CsVal=? Where Cs=? And CsN=?"), {strVal, nCs, nCsN});
}

void CSysCsTabRow::Replace(const CSysCsTabRow& row, Database* pDb)
{
    Database* db = database(pDb);
    if (!db)
        return;
    // Both steps get the same resolved db that the transaction was opened on. The commit is
    // reached only if neither of them throws.
    Transaction trans(*db);
    Delete(row.m_nCs, row.m_nCsN, db);
    Insert(row, db);
    trans.commit();
}

// Adds rows without removing those already stored under the same key; a second call would repeat
// the positions and mix both lists when read. ReplaceList deletes first for that reason.
void CSysCsTabRow::WriteList(int nCs, int nCsN, int nKey, const QStringList* pValues, Database* pDb)
{
    if (!pDb)
        return;
    const QString key = QString::number(nKey);
    // The position is padded with blanks to three characters: "abc" at index 7 is stored as "
    // 7abc". A blank sorts before a digit, so 7 stays ahead of 12, and ReadList cuts exactly these
    // three characters off again.
    for (int i = 0; i < pValues->size(); ++i)
        pDb->execute(QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(?,?,?,?)"),
                     {nCs, nCsN, key, QStringLiteral("%1").arg(i, 3) + pValues->at(i)});
}

int CSysCsTabRow::ReadList(int nCs, int nCsN, int nKey, QStringList* pOut, Database* pDb)
{
    Database* db = database(pDb);
    if (!db)
        return -1;
    return readTexts(
        db,
        QStringLiteral("Select Rtrim(CsVal) From SysCsTab Where Cs=? And CsN=? And CsNa=? Order By CsVal"),
        {nCs, nCsN, QString::number(nKey)}, pOut, 3);
}

void CSysCsTabRow::DeleteList(int nCs, int nCsN, int nKey, Database* pDb)
{
    if (Database* db = database(pDb))
        db->execute(QStringLiteral("Delete From SysCsTab Where Cs=? And CsN=? And CsNa=?"),
                    {nCs, nCsN, QString::number(nKey)});
}

void CSysCsTabRow::ReplaceList(int nCs, int nCsN, int nKey, const QStringList* pValues, Database* pDb)
{
    if (!pDb)
        return;
    Transaction trans(*pDb);
    DeleteList(nCs, nCsN, nKey, pDb);
    WriteList(nCs, nCsN, nKey, pValues, pDb);
    trans.commit();
}
