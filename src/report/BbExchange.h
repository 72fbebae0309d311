#pragma once

#include "common/QkMDBBak.h"
#include "report/BbImportPlan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Database;
class CTempDatabase;

// Report data files: reports and child tables of the current year data file
// packed, with the sender's unit name, into a table archive of a temporary
// database made like a new year data file, and imported from one under the
// receiver's numbers.
//
// The temporary database is a unique file in a folder of its own
// (QTemporaryDir), removed on every path. An import runs in one transaction
// on the current data file, so a failure leaves it as it was, and asks the
// write password of every protected report it would replace. Rows that
// cannot be exported or imported are named in the final message.
class CBbExchange
{
public:
    // Asks a password of report strName; true when one of the stored ones
    // (ReportPassword) was typed.
    using PasswordPrompt = std::function<bool(const QString& strName, const QStringList& accepted)>;

    // pDb: the current year data file; pParams: the parameters file (may be
    // null: nothing is remembered); createTables: every table of a new year
    // data file.
    CBbExchange(Database* pDb, Database* pParams, const QkBakIdentity& identity,
                BakCreateTables createTables);
    ~CBbExchange();

    // The list row of report nNo (a child table when sSubNo is given); false
    // when it or its mother report is not in the catalogue.
    bool MakeExportRow(int nNo, const QString& sSubNo, BbExchangeRow& row) const;
    // Writes the rows' reports into strPath (readable by its owner alone);
    // false after a message. The read password of each protected report is
    // asked once; a report whose password is not typed right is left out, and
    // the final message names it.
    bool ExportReports(const QList<BbExchangeRow>& rows, const QString& strUnit, const QString& strPath,
                       const PasswordPrompt& askPassword);

    // Unpacks a report data file into a new temporary database, which
    // replaces the one before only on success; the rows and the unit name
    // are those stored in it. A damaged or foreign file is refused with the
    // archive's message and changes nothing.
    bool OpenDataFile(const QString& strPath, QList<BbExchangeRow>& rows, QString& strUnit);
    bool IsDataFileOpen() const { return m_pImportDb != nullptr; }
    // Removes the temporary database of the opened file.
    void CloseDataFile();
    // Imports the rows of the opened file; false after a message.
    bool ImportReports(const QList<BbExchangeRow>& rows, const QString& strUnit,
                       const PasswordPrompt& askPassword);

    CBbCatalogArray CurrentCatalogue() const;
    CBbImportPlan BuildImportPlan(const QList<BbExchangeRow>& rows, const QString& strUnit) const;

    // SysCsTab group 9010 of the parameters file: the export (nMode 0) and
    // import (1) paths and the unit name.
    QString StoredPath(int nMode) const;
    void StorePath(int nMode, const QString& strPath);
    QString StoredUnit() const;
    void StoreUnit(const QString& strUnit);
    // "<unit>报表数据.bbdata" in the user's documents folder.
    static QString DefaultPath(const QString& strUnit);

private:
    std::unique_ptr<CTempDatabase> CreateTempDatabase() const;
    // Copies the rows' reports into pTemp; returns the rows left out, those
    // of reports whose read password was refused in locked.
    QStringList CopyReportsOut(const QList<BbExchangeRow>& rows, Database* pTemp,
                               const PasswordPrompt& askPassword, QStringList& locked);
    // Whether report nNo may be read: no read password, or typed right now or
    // before (opened); refused ones are not asked again.
    bool MayRead(int nNo, const PasswordPrompt& askPassword, QList<int>& opened, QList<int>& refused) const;
    // Writes one pair into the current data file; false when the source cannot be read.
    bool ImportPair(const CBbCatalogEntry& source, const CBbCatalogEntry& target);
    // Asks the write password of each existing report the plan would
    // replace; the refused report numbers.
    QList<int> RefusedReports(const CBbImportPlan& plan, const PasswordPrompt& askPassword) const;

    Database* m_pDb;
    Database* m_pParams;
    QkBakIdentity m_identity;
    BakCreateTables m_createTables;
    std::unique_ptr<CTempDatabase> m_pImport;
    Database* m_pImportDb = nullptr; // the opened file's database, inside m_pImport
};

// "12" or "12\3": the report number and its child path as the list shows them.
QString ReportKeyText(int nNo, const QString& sSubNo);
