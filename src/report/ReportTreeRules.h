#pragma once

#include <QString>
#include <QStringList>

class CBbCatalogEntry;
class Database;

// The rules of the report tree: its item keys, its command enabling and the
// month and quarter child tables it makes.

// What the tree's enabling rule looks at.
struct ReportTreeContext
{
    int nPathLength = -1;             // keys of the selected item: -1 none, 0 the root
    bool bSystemManager = false;      // the operator is "101"
    bool bClipboardHasFormat = false; // the tree's own clipboard format is there
    bool bExportRight = false;        // module right "03"
    bool bImportRight = false;        // module right "04"
};

// The tree's narrowing of the base tree's rule: help, calculator and refresh
// always; nothing else for the system manager; item commands need a report
// or child table, New any item, export and import their rights; cut never.
bool IsReportTreeCommandAllowed(int nId, const ReportTreeContext& context);

// The key of an item label "(key)name": the text between the leading "(" and
// the first ")"; false when the label has no ")" after its first character.
bool ReportTreeLabelKey(const QString& strLabel, QString* pKey);

// The report number and child path of an item's keys: -1 without keys.
void ParseReportTreePath(const QStringList& keys, int* pnNo, QString* psSubNo);
// The keys of a report number and child path; none for a negative number.
QStringList ReportTreePath(int nNo, const QString& sSubNo);

enum class ChildTablesResult
{
    Made,
    HasChildren, // "该表已有子表！"
    PathTooLong, // "该表子表的长度不够！"
    Changed,     // the table no longer stands as listed (CBbCatalogEntry::ChangedMessage)
};

// True when (nNo, sSubNo) has child tables in the catalogue.
bool HasChildTables(int nNo, const QString& sSubNo, Database* pDb);
// Catalogues the nCount (12 months or 4 quarters) child tables named
// strName below (nNo, sSubNo), all in one transaction; nothing is written
// when the table already has children, the new paths would pass 15
// characters, or pListed, checked within the write, no longer stands there.
ChildTablesResult MakeChildTables(int nNo, const QString& sSubNo, int nCount, const QString& strName,
                                  Database* pDb, const CBbCatalogEntry* pListed = nullptr);
