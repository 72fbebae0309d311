#pragma once

#include "module/QkDataType.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class CCaculateChild;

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
    void GetDefaultVariables(CQkVarList* pList, Database* pYearFile) override;
    // Appends the default report variables; #dw and #dwa only when pDb has a
    // table BmYs.
    static void AddDefaultVariables(CQkVarList* pList, Database* pDb);

    // The report functions bbxh, dir, bbna, dirn, dirt, vert, horz, row, col,
    // char, sum, count, get, page and totalpage, for an evaluator of class
    // CCaculateChild: 1 answered, -1 failed (error code set), 0 any other name.
    int CallFunction(CCaculate* pEval, const QString& strName, const QString& strArgs, QString* pResult,
                     int* pType) override;
    bool HasFunction(const QString& strName) const override;
    // sum (bSum) or count over the areas of the first argument in each report
    // of the second, cells passing the condition of the third; the total as
    // "%lf" text of type 4.
    static int EvalSumCount(CCaculateChild* pEval, const QString& strArgs, bool bSum, QString& strResult,
                            int& nType);
    // Adds into dSubtotal the cells of the area first..last of the report
    // strRef (blank: the default report) that pass strCondition, as their
    // leading numbers (bSum) or 1 each. The area is cut to the report; the
    // evaluator's group cell follows the visited cell.
    static bool WalkRange(CCaculateChild* pEval, QPoint first, QPoint last, const QString& strRef,
                          const QString& strCondition, bool bSum, double& dSubtotal);

    // get(cell, report): the cell's text, a number text as a number.
    static int GetCell(CCaculateChild* pEval, const QString& strArgs, QString& strResult, int& nType);

    // The password columns of bbInfo, and the cells of every report while one
    // of pDb is read-protected: what a formula's query may not read.
    void GetSecretColumns(Database* pDb, QStringList* pColumns) override;

    // The statements that create the eight report tables and their indexes.
    static QStringList GetCreateStatements();
    static void CreateAllTables(Database* pDb);
    // Every clear password in bbInfo becomes its hash and the clear column is
    // emptied; a hash already stored decides over a clear value.
    static void ConvertClearPasswords(Database* pDb);
    static bool TablesCurrent(Database* pDb);
    // Copies every report of pSrc whose number pDst does not have, with its
    // layout rows and catalogue rows but not its child values, in one
    // transaction; reports pDst has are left out whole. Database errors throw
    // with pDst as it was, so that the transfer can name the engine's reason.
    static void TransferReports(Database* pSrc, Database* pDst,
                                const std::function<void(const QString&)>& pStatus);

    QString m_strClipText; // the last copied block of report cells, with their codes
};
