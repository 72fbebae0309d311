#pragma once

#include "forms/QkDocEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CQkDocType;
class CQkFormTemplate;
class CQkPageSet;
class Database;

// What a form module's template list does, without its window: the rows (one
// per entry of the module's document types, types in the application's order,
// entries in their order), the enabling of its commands, and adding, copying,
// pasting and deleting stored templates in the working data file.
//
// Added entries are the stored templates (QkFormList rows with nOpen not 0)
// of the types that take them; only they can be deleted. Each add, paste and
// delete writes a template with its page settings at once, and no key ever
// gets a second QkFormList row. Changes are logged under operation 14.
class CQkTemplateListRules
{
public:
    // pDb is the working data file; hasRight tells whether the operator holds
    // a right code.
    CQkTemplateListRules(QList<CQkDocType*> types, Database* pDb,
                         std::function<bool(const QString&)> hasRight);

    // Rebuilds the added entries from the working file and the rows, and sets
    // each entry's m_bEnabled from its right.
    void Refresh();
    int GetRowCount() const { return int(m_arrFlag.size()); }
    int GetFlag(int nRow) const { return m_arrFlag.value(nRow, -1); }
    int GetForm(int nRow) const { return m_arrForm.value(nRow, -1); }
    // The type and a copy of the entry at a row; null when there is none.
    CQkDocType* GetEntry(int nRow, CQkDocEntry* pEntry) const;
    int GetEntryPosition(int nFlag, int nForm) const;
    // The clipboard key of a row: "nFlag nForm".
    QString GetKey(int nRow) const;

    // Whether a command may run on the selected rows (ascending).
    bool IsCommandAllowed(int nId, const QList<int>& selectedRows) const;

    // Copies the last entry of the row's type as a new template "复件_...".
    // The new template's row after the refresh; -1 when nothing was added.
    int AddTemplate(int nRow);
    // After the operator agrees, deletes the added entries among the rows.
    // The rows to select again afterwards (the built-in ones, renumbered).
    QList<int> DeleteTemplates(const QList<int>& selectedRows);
    // Copies the templates of the keys from the data file strSource. The rows
    // of the stored copies.
    QList<int> Paste(const QStringList& keys, const QString& strSource);
    // Copies one template from an open source file; *pnNewForm gets the number
    // it was stored under, or nForm when nothing was stored.
    bool CopyTemplate(int nFlag, int nForm, Database* pSource, int* pnNewForm);

    // Copies the stored templates of the rows, with their page settings,
    // under their own keys into pTo; rows whose template was never stored
    // are left out. The number copied; after "没有卸出文档结构！" 0.
    int ExportStructures(const QList<int>& rows, Database* pTo);
    // Stores every template of pFrom in the working file, each with its page
    // settings at once, asking before one replaces an entry or a stored
    // template: Yes replaces it (an entry keeps its kind), No stores a copy
    // under the type's next number, Cancel skips it. A template with a text
    // too long for its column is refused with a message naming it. False
    // when pFrom has none ("没有可载入的文档结构！") or none was stored.
    bool ImportStructures(Database* pFrom);

private:
    void purgeAddedEntries();
    void loadAddedEntries(CQkDocType* pType);
    CQkDocType* findType(int nFlag) const;
    // The first template number from nFrom on with no stored header.
    int freeNumber(int nFlag, int nFrom) const;
    // Stores a template and its page settings in place of whatever its key
    // held, at once; false (with the message, after strWhat when given) when
    // a text does not fit.
    bool storeCopy(CQkFormTemplate& t, const CQkPageSet& set, const QString& strWhat = {});
    bool importStructure(Database* pFrom, int nFlag, int nForm);
    // Appends an added entry after the type's last one for a copy of strName;
    // its number, or -1 after the message when the type takes no copies.
    int appendCopyEntry(CQkDocType* pType, const QString& strName);

    QList<CQkDocType*> m_types;
    Database* m_pDb;
    std::function<bool(const QString&)> m_hasRight;
    QList<int> m_arrFlag; // per row
    QList<int> m_arrForm;
};
