#pragma once

#include "formula/QkVar.h"

#include <QList>

class Database;

// The formula variables of one owner, kept in QKVAR under (nSoft, nNo): module
// 0 for the data-relationship checks, the report module's number with the
// report's number for a report's variables. The owner sets m_nSoft and m_nNo
// (or clears the list) before Load, Save and SetDefaults.
class CQkVarList
{
public:
    CQkVarList() = default;
    virtual ~CQkVarList() = default;
    CQkVarList(const CQkVarList&) = default;
    CQkVarList& operator=(const CQkVarList&) = default;

    // The same variables in the same order; the numbers are not compared.
    bool operator==(const CQkVarList& other) const { return m_aVar == other.m_aVar; }
    bool operator!=(const CQkVarList& other) const { return !(*this == other); }

    // Removes every variable and sets the three numbers to 0.
    void Clear();
    // Appends a copy; returns its index.
    int Add(const CQkVar& var);
    int GetCount() const { return int(m_aVar.size()); }
    // nIndex from 0 to GetCount() - 1.
    CQkVar GetAt(int nIndex) const { return m_aVar.at(nIndex); }
    void SetAt(int nIndex, const CQkVar& var) { m_aVar[nIndex] = var; }
    void RemoveAt(int nIndex) { m_aVar.removeAt(nIndex); }
    // The first variable named exactly strName (case-sensitive).
    bool Find(const QString& strName, CQkVar& var) const;
    // The index of the first variable named strName; -1 when none.
    int IndexOf(const QString& strName) const;

    // Appends the owner's default variables: for module 0 #z, #y and #y1 (the
    // numbers set to 0), for another module what that module gives.
    void SetDefaults();
    // Appends the stored variables of (m_nSoft, m_nNo) ordered by name; the
    // variables already in the list stay. Database errors throw.
    void Load(Database* pDb);
    // Replaces the stored variables of (m_nSoft, m_nNo) by the list in one
    // transaction. False, writing nothing, when a variable does not fit the
    // table (CQkVar::FitsTable). Database errors throw and leave the stored
    // variables as they were.
    bool Save(Database* pDb) const;

    int m_nSoft = 0;  // the owner's module number
    int m_nNo = 0;    // a number within that module (the report's)
    int m_nThird = 0; // copied and cleared with the list, not stored

private:
    QList<CQkVar> m_aVar;
};
