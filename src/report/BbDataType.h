#pragma once

#include "shell/QkDataType.h"

#include <QString>
#include <QStringList>

// The report module as the application sees it: module 3, its report
// tables and their upgrade, its rights, the year-end transfer of report
// layouts and its default formula variables.
class CBbDataType : public CQkDataType
{
public:
    static constexpr int kType = 3;
    static constexpr int kResourceId = 304;

    CBbDataType() = default;

    void Setup() override;
    // Creates the report tables of a new file, or upgrades an older file's
    // (single-level child tables, leftover tables, row and column signs,
    // password hashes), all in one transaction. Database errors throw with
    // the file as it was.
    void CreateTables(Database* pDb) override;
    void GetRights(QStringList* pCodes, QStringList* pNames) override;
    void GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables) override;
    // Item 0 carries whole reports from the previous year (see TransferReports).
    bool TransferItem(int nGroup, int nItem, Database* pSrc, Database* pDst,
                      const std::function<void(const QString&)>& pStatus) override;
    // The defaults for the data file the formulas work on.
    void GetDefaultVariables(CQkVarList* pList) override;
    // Appends the default report variables; #dw and #dwa only when pDb has a
    // table BmYs.
    static void GetDefaultVariables(CQkVarList* pList, Database* pDb);

    // The statements that create the eight report tables and their indexes.
    static QStringList GetCreateStatements();
    static void CreateAllTables(Database* pDb);
    // Every clear password in bbInfo becomes its hash and the clear column is
    // emptied; a hash already stored decides over a clear value.
    static void ConvertClearPasswords(Database* pDb);
    // Copies every report of pSrc whose number pDst does not have, with its
    // layout rows and catalogue rows but not its child values, in one
    // transaction; reports pDst has are left out whole. False, pDst as it was,
    // when a statement fails.
    static bool TransferReports(Database* pSrc, Database* pDst,
                                const std::function<void(const QString&)>& pStatus);

    QString m_strClipText; // the last copied block of report cells, with their codes
};
