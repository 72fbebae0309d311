/*
 * Both public ways of making the error end in the private constructor tagged Worded, which keeps
 * the developers' detail in what() apart from the clerk's text.
 */
#include "platform/DatabaseError.h"

#include "platform/EngineError.h"

DatabaseError::DatabaseError(int nCode, const QString& strDetail, const QString& strFile)
    : DatabaseError(Worded{}, nCode, strDetail, EngineErrorText(nCode, strDetail, strFile))
{
}

DatabaseError DatabaseError::WithText(int nCode, const QString& strText, const QString& strDetail)
{
    // Without a detail, the clerk's text also serves as what().
    return DatabaseError(Worded{}, nCode, strDetail.isEmpty() ? strText : strDetail, strText);
}

DatabaseError::DatabaseError(Worded, int nCode, const QString& strDetail, const QString& strMessage)
    : std::runtime_error(strDetail.toStdString()), m_nCode(nCode), m_strDetail(strDetail),
      m_strMessage(strMessage)
{
}
