/*
 * Exports document structures to an archive file and imports them again, with a temporary database
 * in between. Export lets the rules object fill that database and CQkMDBBak pack it; Import
 * unpacks the archive into it, reopens it and hands it to the rules object. The paths last used
 * for export and import are kept as separate parameter rows, from which the proposals for the next
 * run are made.
 */
#include "forms/StructureFile.h"

#include "common/DbAccess.h"
#include "platform/FileNameOfTitle.h"
#include "common/SysCsTabRow.h"
#include "common/TempDatabase.h"
#include "forms/TemplateListRules.h"
#include "platform/Database.h"
#include "platform/Gbk.h"
#include "platform/Message.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kMaxPathBytes = 200; // SysCsTab's CsVal

const char* const kStructureTables[] = {"QkFormList", "QkFormFormula", "QkFormTopWord", "QkFormHeadNote",
                                        "QKPAGESET",  "QKFONT",        "FIELDWIDTH"};

// Makes the structure tables of a new data file again with their text
// columns unbounded, keeping every column's name and order.
void unboundStructureTables(Database* pDb)
{
    for (const char* name : kStructureTables) {
        const QString table = QLatin1String(name);
        QStringList columns;
        // The columns must be read before the table is dropped. One with a size, such as
        // sFieldMode CHAR(20), becomes TEXT; nFlag LONG keeps its type.
        for (const FieldInfo& field : pDb->fields(table))
            columns.append(QStringLiteral("\"") + field.name + QStringLiteral("\" ") +
                           (field.size > 0 ? QStringLiteral("TEXT") : field.declaredType));
        // Rows are lost, and constraints are not carried over, so this is meant for tables that
        // are still empty.
        pDb->execute(QStringLiteral("DROP TABLE ") + table);
        pDb->execute(QStringLiteral("CREATE TABLE %1(%2)").arg(table, columns.join(u',')));
    }
}
// The proposed file name of a unit: its name as the title, a "/" or NUL of
// it no folder or end.
QString proposedName(const QString& strUnit, const QString& strExt)
{
    return FileNameOfTitle(strUnit) + QStringLiteral("文档结构.") + strExt;
}
} // namespace

// pParams may be null; paths are then neither looked up nor remembered.
CStructureFile::CStructureFile(CQkTemplateListRules& rules, Database* pParams, const QkBakIdentity& identity,
                               BakCreateTables createTables, const QString& strDataExt)
    : m_rules(rules), m_pParams(pParams), m_identity(identity), m_createTables(std::move(createTables)),
      m_strDataExt(strDataExt)
{
}

CStructureFile::~CStructureFile() = default;

std::unique_ptr<CTempDatabase> CStructureFile::CreateTempDatabase() const
{
    return CTempDatabase::Create(QStringLiteral("FormTemplMDB.") + m_strDataExt + QStringLiteral("tmp"),
                                 m_createTables);
}

QString CStructureFile::ExportProposal(const QString& strUnit) const
{
    const QString stored = StoredPath(EXPORT_PATH);
    // Only the folder of the last export is reused; the file name comes from the unit at hand,
    // whereas ImportProposal returns the whole stored path.
    const QString folder = stored.isEmpty() ? QDir::homePath() : QFileInfo(stored).absolutePath();
    return QDir(folder).filePath(proposedName(strUnit, Extension()));
}

QString CStructureFile::ImportProposal(const QString& strUnit) const
{
    const QString stored = StoredPath(IMPORT_PATH);
    if (!stored.isEmpty())
        return stored;
    return QDir(QDir::homePath()).filePath(proposedName(strUnit, Extension()));
}

bool CStructureFile::Export(const QList<int>& rows, const QString& strPath)
{
    bool bDone = false;
    // With no structure exported, no archive is written and the result is false. pTemp belongs to
    // the if statement, so the temporary database is released before the message appears.
    if (std::unique_ptr<CTempDatabase> pTemp = CreateTempDatabase();
        pTemp && m_rules.ExportStructures(rows, &pTemp->db) > 0)
        bDone = CQkMDBBak(&pTemp->db, m_identity).SaveArchive(strPath);
    if (bDone)
        ShowMessage(QStringLiteral("已成功地将文档结构卸出到文件：%1！").arg(strPath), Msg::IconInformation);
    // Done after a failure as well, so the next proposal starts from the path just tried.
    RememberPath(EXPORT_PATH, strPath);
    return bDone;
}

bool CStructureFile::Import(const QString& strPath)
{
    bool bDone = false;
    if (std::unique_ptr<CTempDatabase> pTemp = CreateTempDatabase()) {
        // The ordinary tables must exist first, because unboundStructureTables reads their columns
        // to rebuild them. The loosened columns let texts reach ImportStructures without the usual
        // size limits.
        const BakCreateTables createLoose = [this](Database* pDb) {
            if (m_createTables)
                m_createTables(pDb);
            unboundStructureTables(pDb);
        };
        // A restore leaves the temporary database closed on its new file.
        bDone = CQkMDBBak(&pTemp->db, m_identity, createLoose).LoadArchive(strPath, BAK_MODE_RESTORE) &&
                OpenDatabase(&pTemp->db, pTemp->strPath) && m_rules.ImportStructures(&pTemp->db);
    }
    // True only when restoring, reopening and importing all succeeded; each step runs only if the
    // one before it did.
    if (bDone)
        ShowMessage(QStringLiteral("已成功地从文件：%1中载入文档结构！").arg(strPath), Msg::IconInformation);
    RememberPath(IMPORT_PATH, strPath);
    return bDone;
}

// Empty without a parameter database, which sends both proposals to the home folder.
QString CStructureFile::StoredPath(int nCsN) const
{
    return m_pParams ? CSysCsTabRow(m_pParams).GetValue(CS_STRUCT_FOLDER, nCsN) : QString();
}

void CStructureFile::RememberPath(int nCsN, const QString& strPath)
{
    // A path too long for the column is simply not remembered.
    if (!m_pParams || GbkLength(strPath) > kMaxPathBytes)
        return;
    CSysCsTabRow row;
    // The same group and number that StoredPath reads; nCsN keeps the export and import paths
    // apart.
    row.Set(CS_STRUCT_FOLDER, nCsN, QStringLiteral("文档结构文件"), strPath);
    row.Replace(row, m_pParams);
}
