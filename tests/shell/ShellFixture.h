#pragma once

#include "common/DbAccess.h"
#include "platform/Transaction.h"
#include "shell/QkApp.h"
#include "module/QkDataType.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

// A module for tests: number, rights, references and answers given by the test.
class TestModule : public CQkDataType
{
public:
    explicit TestModule(int nType) { m_nType = nType; }

    void GetRights(QStringList* pCodes, QStringList* pNames) override
    {
        *pCodes += rights;
        for (const QString& code : rights)
            pNames->append("权" + code);
    }
    void GetSharedRights(QStringList* pCodes, QStringList* pNames) override
    {
        *pCodes += sharedRights;
        for (const QString& code : sharedRights)
            pNames->append("共" + code);
    }
    void GetCodeReferences(const QString& strKind, QStringList* pTables, QStringList* pColumns,
                           QStringList* pConditions) override
    {
        if (strKind != "OPR")
            return;
        for (const auto& ref : references) {
            pTables->append(ref[0]);
            pColumns->append(ref[1]);
            pConditions->append(ref[2]);
        }
    }
    void GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables) override
    {
        for (int code : transferItems) {
            pCodes->append(code);
            pNames->append(QString::number(code));
            pTables->append("T");
        }
    }
    int CallFunction(CCaculate*, const QString& strName, const QString&, QString* pResult, int*) override
    {
        calls.append(strName);
        if (strName == functionName && pResult)
            *pResult = QString::number(m_nType);
        return strName == functionName ? functionAnswer : 0;
    }
    bool CanChangeMonthStart(int, const QString&, const QString&) override
    {
        calls.append("can");
        return acceptMonthChange;
    }
    void CreateTables(Database* pDb) override
    {
        calls.append("tables");
        if (!ownTable.isEmpty())
            pDb->execute("CREATE TABLE " + ownTable + " (OPNO CHAR(3), N Long)");
    }
    void InitTables(Database*, int nYear) override { calls.append(QString("init %1").arg(nYear)); }
    void GetSharedLogOperations(QList<int>* pCodes, QStringList* pNames) override
    {
        for (int code : sharedLogOperations) {
            pCodes->append(code);
            pNames->append("日志" + QString::number(code));
        }
    }

    QStringList rights;
    QStringList sharedRights;
    QList<QStringList> references; // table, column, condition
    QList<int> transferItems;
    QList<int> sharedLogOperations;
    QString functionName;
    int functionAnswer = 1;
    bool acceptMonthChange = true;
    QString ownTable;
    QStringList calls;
};

// An application with the payroll product's identity numbers and a new year
// data file made the way the program makes one.
class TestApp : public CQkApp
{
public:
    void SetIdentity() override
    {
        SetIdentityTexts({13, QString(), "gzd", QString(), "Vodi", QString(), QString()});
    }
    int GetDbMinorVersion() const override { return 22; }

    // Makes dir/<year>.gzd with the common tables and default rows.
    bool makeYearFile(const QString& path, int nYear)
    {
        Database db;
        if (!CreateDatabase(&db, path))
            return false;
        CreateSystemTables(&db);
        InitSystemTables(&db, nYear);
        return true;
    }
};

// The payroll product's identity, as the main window shows it.
class TitledApp : public TestApp
{
public:
    void SetIdentity() override
    {
        SetIdentityTexts({13, QString(), "gzd", "泓岳丰工资数据文件", "Vodi", "泓岳丰工资软件", QString()});
    }
};

// Logs strOperatorNo into the year file strFile, the operator's rights loaded.
inline bool LoginWithRights(CQkApp& app, const QString& strFile, const QString& strOperatorNo)
{
    if (!app.YearFile().Open(strFile, strOperatorNo, false, "gzd"))
        return false;
    app.YearFile().LoadRights();
    return true;
}

// The page size and page count of a year file.
struct YearFilePages
{
    int nSize = 0;
    int nCount = 0;
};

// Gives the year file strFile 2,000 rows of form formulas, a table that
// neither the login nor the data check reads, so that its last pages are
// theirs; the file is closed again.
inline YearFilePages FillFormFormulas(const QString& strFile)
{
    Database db;
    if (!OpenDatabase(&db, strFile))
        return {};
    Transaction fill(db);
    for (int i = 0; i < 2000; ++i)
        db.execute("INSERT INTO QkFormFormula VALUES (6,?,1,4,0,0,0,'gzz(1)+gzz(2)')", {i});
    fill.commit();
    return {QueryScalarInt(&db, "PRAGMA page_size"), QueryScalarInt(&db, "PRAGMA page_count")};
}
