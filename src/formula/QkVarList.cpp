/*
 * Keeps an ordered list of formula variables in memory and moves it to and from the table QKVAR.
 * The pair (m_nSoft, m_nNo) selects the rows, so it must be set before Load or Save. Load and
 * SetDefaults both append through Add, so a caller that wants only their variables clears the list
 * first, and since Clear also zeroes the pair, sets the numbers after it.
 */
#include "formula/QkVarList.h"

#include "common/QkDbset.h"
#include "formula/FormulaHost.h"
#include "platform/Transaction.h"

#include <algorithm>

void CQkVarList::Clear()
{
    m_aVar.clear();
    m_nSoft = 0;
    m_nNo = 0;
    m_nThird = 0;
}

int CQkVarList::Add(const CQkVar& var)
{
    m_aVar.append(var);
    return int(m_aVar.size()) - 1;
}

bool CQkVarList::Find(const QString& strName, CQkVar& var) const
{
    // When no variable has the name, var keeps what it held.
    const int nIndex = IndexOf(strName);
    if (nIndex < 0)
        return false;
    var = m_aVar.at(nIndex);
    return true;
}

int CQkVarList::IndexOf(const QString& strName) const
{
    const auto it = std::find_if(m_aVar.cbegin(), m_aVar.cend(),
                                 [&](const CQkVar& var) { return var.m_strName == strName; });
    return it == m_aVar.cend() ? -1 : int(it - m_aVar.cbegin());
}

void CQkVarList::SetDefaults()
{
    if (m_nSoft != 0) {
        // Another module's defaults come from the host's callback; where none is set, the list
        // stays as it is.
        if (const CFormulaHost& host = GetFormulaHost(); host.defaultVariables)
            host.defaultVariables(m_nSoft, this);
        return;
    }
    m_nNo = 0;
    m_nThird = 0;
    Add(CQkVar(QStringLiteral("#z"), QStringLiteral("zw()"), CQkVar::TYPE_STRING,
               QStringLiteral("当前账务数据文件名")));
    Add(CQkVar(QStringLiteral("#y"), QStringLiteral("pzt(1)"), CQkVar::TYPE_NUMBER,
               QStringLiteral("当前业务月")));
    Add(CQkVar(QStringLiteral("#y1"), QStringLiteral("\"1:\"+str(pzt(1))"), CQkVar::TYPE_STRING,
               QStringLiteral("一月至当前业务月")));
}

void CQkVarList::Load(Database* pDb)
{
    QK_Dbset rs(1, 0, 3, pDb);
    rs.m_aLongName = {QStringLiteral("NTYPE")};
    rs.m_aTextName = {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002")};
    rs.Open(QStringLiteral("SELECT RTRIM(SVAR),RTRIM(SEXP),RTRIM(SNOTE),NTYPE FROM QKVAR "
                           "Where nSoft=? And nNo=? Order By SVAR"),
            {m_nSoft, m_nNo});
    // The texts follow the SELECT's order of name, expression, note, while the constructor takes
    // the type before the note.
    for (; !rs.IsEOF(); rs.MoveNext())
        Add(CQkVar(rs.m_aText[0], rs.m_aText[1], int(rs.m_aLong[0]), rs.m_aText[2]));
}

bool CQkVarList::Save(Database* pDb) const
{
    if (!std::all_of(m_aVar.cbegin(), m_aVar.cend(), [](const CQkVar& var) { return var.FitsTable(); }))
        return false;
    Transaction transaction(*pDb);
    // The old rows go first, so an empty list leaves none stored for this pair. Until the commit,
    // a throw undoes the delete too.
    pDb->execute(QStringLiteral("DELETE FROM QKVAR Where nSoft=? And nNo=?"), {m_nSoft, m_nNo});
    Statement insert = pDb->prepare(
        QStringLiteral("INSERT INTO QKVAR(nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) VALUES(?,?,?,?,?,?)"));
    for (const CQkVar& var : m_aVar) {
        insert.bindValues({m_nSoft, m_nNo, var.m_strName, var.m_strExp, var.m_strNote, var.m_nType});
        insert.exec();
        insert.reset();
    }
    transaction.commit();
    return true;
}
