/*
 * Keeps a document type's entries in the order they were added and moves its parameter strings
 * between memory and the parameters database. Entries are looked up by template number, and the
 * first match wins. The parameter list in memory belongs to whichever template was loaded last, so
 * loading another replaces it.
 */
#include "forms/QkDocType.h"

#include "common/SysCsTabRow.h"

CQkDocType::CQkDocType(int nFlag, bool bStoredTemplates)
    : m_nFlag(nFlag), m_bStoredTemplates(bStoredTemplates)
{
}

void CQkDocType::AddEntry(int nForm, const QString& strName, const QString& strDesc, bool bNoNew,
                          const QString& strRight, int nIcon, bool bStored)
{
    CQkDocEntry entry;
    entry.m_nForm = nForm;
    entry.m_strName = strName;
    entry.m_strDesc = strDesc.isEmpty() ? strName : strDesc;
    entry.m_bNoNew = bNoNew;
    entry.m_strRight = strRight;
    entry.m_nIcon = nIcon;
    entry.m_bStored = bStored;
    m_arrEntries.append(entry);
}

int CQkDocType::FindEntry(int nForm) const
{
    for (qsizetype i = 0; i < m_arrEntries.size(); ++i)
        if (m_arrEntries[i].m_nForm == nForm)
            return int(i);
    return -1;
}

// With m_nChosenForms at 3, an entry that is not stored yields 1, 2, 3; a stored one yields just
// its own number.
QList<int> CQkDocType::TemplateNumbers(const CQkDocEntry& entry) const
{
    if (!ChoosesTemplate(entry))
        return {entry.m_nForm};
    QList<int> numbers;
    for (int nForm = 1; nForm <= m_nChosenForms; ++nForm)
        numbers.append(nForm);
    return numbers;
}

void CQkDocType::LoadParams(Database* pParamDb, int nForm)
{
    m_arrParams.clear();
    if (pParamDb)
        CSysCsTabRow().ReadList(CS_DOC_PARAMS, m_nFlag, nForm, &m_arrParams, pParamDb);
}

void CQkDocType::SaveParams(Database* pParamDb, int nForm) const
{
    if (pParamDb)
        CSysCsTabRow().ReplaceList(CS_DOC_PARAMS, m_nFlag, nForm, &m_arrParams, pParamDb);
}
