#pragma once

#include "forms/QkDocEntry.h"

#include <QList>
#include <QStringList>

class CQkModuleContext;
class Database;

// What a document type of a form module holds besides its windows: its
// number, its module, its entries in list order and the parameter strings its
// documents asked for last. The document template of the widget side is one
// of these.
//
// The parameter strings are kept in the parameters file as the SysCsTab list
// (Cs 9000, CsN = nFlag, key = template number).
class CQkDocType
{
public:
    CQkDocType(int nFlag, bool bStoredTemplates);
    virtual ~CQkDocType() = default;
    CQkDocType(const CQkDocType&) = delete;
    CQkDocType& operator=(const CQkDocType&) = delete;

    // Appends an entry, enabled, described by its name when desc is empty.
    void AddEntry(int nForm, const QString& strName, const QString& strDesc, bool bNoNew,
                  const QString& strRight, int nIcon, bool bStored);
    // The index of the entry with that template number; -1 when none.
    int FindEntry(int nForm) const;
    // Whether documents of the entry choose their template as they open
    // (m_nChosenForms), so that none is known before they ask.
    bool ChoosesTemplate(const CQkDocEntry& entry) const { return m_nChosenForms > 0 && !entry.m_bStored; }
    // Whether added templates (copies) may be made of the type: none of the
    // documents of a type that chooses its templates would open one.
    bool MakesCopies() const { return m_bStoredTemplates && m_nChosenForms == 0; }
    // The template numbers documents of the entry may show: its own, or
    // every one they choose from.
    QList<int> TemplateNumbers(const CQkDocEntry& entry) const;

    void LoadParams(Database* pParamDb, int nForm);
    // Replaces the stored list at once.
    void SaveParams(Database* pParamDb, int nForm) const;

    // The context of the module that registered the type; null before.
    CQkModuleContext* Context() const { return m_pContext; }
    void SetContext(CQkModuleContext* pContext) { m_pContext = pContext; }

    int m_nModule = 0; // the owning module; 0 for the operation log
    int m_nFlag;
    bool m_bStoredTemplates; // stored templates are listed as added entries
    // Documents of the built-in entry key their template by a number from 1
    // to this, chosen as they open (a payroll table's salary format). 0: none.
    int m_nChosenForms = 0;
    QList<CQkDocEntry> m_arrEntries;
    QStringList m_arrParams;

private:
    CQkModuleContext* m_pContext = nullptr;
};
