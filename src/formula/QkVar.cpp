/*
 * Compares formula variables field by field and measures their texts in GBK bytes against the
 * column limits, the test CQkVarList::Save makes before it writes.
 */
#include "formula/QkVar.h"

#include "platform/Gbk.h"

CQkVar::CQkVar(const QString& strName, const QString& strExp, int nType, const QString& strNote)
    : m_strName(strName), m_strExp(strExp), m_nType(nType), m_strNote(strNote)
{
}

bool CQkVar::operator==(const CQkVar& other) const
{
    return m_strName == other.m_strName && m_strExp == other.m_strExp && m_nType == other.m_nType &&
           m_strNote == other.m_strNote;
}

bool CQkVar::FitsTable() const
{
    // In GBK a Chinese character takes two bytes, so five of them fill the name's 10.
    return GbkLength(m_strName) <= MAX_NAME && GbkLength(m_strExp) <= MAX_EXP &&
           GbkLength(m_strNote) <= MAX_NOTE;
}
