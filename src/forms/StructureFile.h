#pragma once

#include "common/QkMDBBak.h"

#include <QString>

#include <memory>

class CQkTemplateListRules;
class CTempDatabase;
class Database;

// Document-structure files: the stored templates of a module's template list
// with their page settings, carried between data files as the table archive
// of a temporary database made like a new year data file.
//
// The temporary database lives in a folder of its own (QTemporaryDir), so
// that neither the program's folder nor another running program is touched,
// and goes with it on every path. An import unpacks the file into the
// temporary database with the structure tables' texts unbounded, so that a
// text too long for the working file reaches the import's check, which names
// the structure it refuses. The last file of each direction is remembered in
// the parameters file (Cs 9009, CsN 10 export, 11 import) when its path fits
// the column.
class CStructureFile
{
public:
    enum
    {
        EXPORT_PATH = 10, // CsN of the remembered files
        IMPORT_PATH = 11,
    };

    // rules: the module's template list over the working data file; pParams:
    // the parameters file (may be null: nothing is remembered); createTables:
    // every table of a new year data file; strDataExt: "gzd".
    CStructureFile(CQkTemplateListRules& rules, Database* pParams, const QkBakIdentity& identity,
                   BakCreateTables createTables, const QString& strDataExt);
    ~CStructureFile();

    // "gzdtempl".
    QString Extension() const { return m_strDataExt + QStringLiteral("templ"); }
    // An export proposes "<unit>文档结构.<ext>" in the folder of the last
    // export, an import the last imported file; both start from the home
    // folder.
    QString ExportProposal(const QString& strUnit) const;
    QString ImportProposal(const QString& strUnit) const;

    // Writes the structures of the rows into strPath. False after a message
    // (no file is written when no row's template is stored).
    bool Export(const QList<int>& rows, const QString& strPath);
    // Imports every structure of strPath. False after a message, or without
    // one for a file of another product or year.
    bool Import(const QString& strPath);

private:
    std::unique_ptr<CTempDatabase> CreateTempDatabase() const;
    QString StoredPath(int nCsN) const;
    void RememberPath(int nCsN, const QString& strPath);

    CQkTemplateListRules& m_rules;
    Database* m_pParams;
    QkBakIdentity m_identity;
    BakCreateTables m_createTables;
    QString m_strDataExt;
};
