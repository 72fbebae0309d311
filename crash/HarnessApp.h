#pragma once

#include "common/DbAccess.h"
#include "forms/QkPageSet.h"
#include "platform/Transaction.h"
#include "shell/QkApp.h"
#include "module/QkDataType.h"

// The crash harness's application: the program's shell with one module
// whose tables carry the rows the checks count. Bulk holds kRows rows whose
// V is 0 in a file's old state and 1 in its new one; Waste is filled and
// emptied so that compaction has free pages to give back.
class HarnessModule : public CQkDataType
{
public:
    static constexpr int kRows = 20000;

    HarnessModule() { m_nType = 6; }
    void CreateTables(Database* pDb) override
    {
        if (!TableExists(pDb, QStringLiteral("Bulk")))
            pDb->execute(QStringLiteral("CREATE TABLE Bulk (ID Long, V Long, T CHAR(60))"));
        if (!TableExists(pDb, QStringLiteral("Waste")))
            pDb->execute(QStringLiteral("CREATE TABLE Waste (ID Long, T CHAR(200))"));
    }
    void CopyTables(Database* pSrc, Database* pDst) override
    {
        CopyTableRows(pSrc, pDst, QStringLiteral("Bulk"), {}, {});
    }
    void GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables) override
    {
        pCodes->append(6000);
        pNames->append(QStringLiteral("Bulk"));
        pTables->append(QStringLiteral("Bulk"));
    }
    // Replaces the target's Bulk rows by the source's, all or nothing.
    bool TransferItem(int, int, Database* pSrc, Database* pDst,
                      const std::function<void(const QString&)>&) override
    {
        Transaction trans(*pDst);
        pDst->execute(QStringLiteral("DELETE FROM Bulk"));
        if (!CopyTableRows(pSrc, pDst, QStringLiteral("Bulk"), {}, {}))
            return false;
        trans.commit();
        return true;
    }
};

class HarnessApp : public CQkApp
{
public:
    HarnessApp()
    {
        InitIdentity();
        SetLogOn(false);
        AddDataType(&m_module);
        SetPageSetHooks(CQkPageSet::AppHooks());
    }
    void SetIdentity() override
    {
        SetIdentityTexts(
            {13, QString(), QStringLiteral("gzd"), QString(), QStringLiteral("Vodi"), QString(), QString()});
    }
    int GetDbMinorVersion() const override { return 22; }

private:
    HarnessModule m_module;
};
