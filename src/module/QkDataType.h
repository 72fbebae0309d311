#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CCaculate;
class CQkModuleContext;
class CQkPageSet;
class CQkVarList;
class Database;

// A module of the product (payroll, report), shown as one tab of the template
// box: its rules, which know no widget. The application reaches a module only
// through these operations, each with a neutral default, so a module overrides
// only what it supports. Collecting operations append to the lists they are
// given. What the module shows (its page, settings menu, document types, File
// New and Open) is its widget side, CQkDataTypeUi, which the main frame asks
// for once it exists. The product makes its modules and adds them to the
// application (CQkApp::AddDataType) in tab order.
class CQkDataType
{
public:
    CQkDataType() = default;
    virtual ~CQkDataType() = default;
    CQkDataType(const CQkDataType&) = delete;
    CQkDataType& operator=(const CQkDataType&) = delete;

    // Setup, then the tab label the operator gave the module, kept per user
    // under the settings key of context's year data files.
    void Initialize(const CQkModuleContext& context);
    // Sets the module's number, default tab label and icon.
    virtual void Setup() {}
    // Creates or upgrades the module's tables; a DatabaseError may pass out
    // (a login then fails, Login).
    virtual void CreateTables(Database* /*pDb*/) {}
    virtual void InitTables(Database* /*pDb*/, int /*nYear*/) {}
    // The module's own rights: two-digit item codes; the application puts the
    // module number in front.
    virtual void GetRights(QStringList* /*pCodes*/, QStringList* /*pNames*/) {}
    // Four-digit codes the module adds to the shared rights.
    virtual void GetSharedRights(QStringList* /*pCodes*/, QStringList* /*pNames*/) {}
    // Tables and columns that hold codes of strKind, with an extra condition
    // text per entry (empty, or appended to the where clause as it stands).
    virtual void GetCodeReferences(const QString& /*strKind*/, QStringList* /*pTables*/,
                                   QStringList* /*pColumns*/, QStringList* /*pConditions*/)
    {
    }
    virtual void GetDefaultPageSet(int /*nFlag*/, const QString& /*strFieldMode*/, CQkPageSet* /*pPageSet*/)
    {
    }
    virtual void CopyTables(Database* /*pSrc*/, Database* /*pDst*/) {}
    // Year-end transfer items: a code below 100 is the module's own, above 99
    // an item shared with other modules.
    virtual void GetTransferItems(QList<int>* /*pCodes*/, QStringList* /*pNames*/, QStringList* /*pTables*/)
    {
    }
    // pStatus shows progress texts; may be empty. False when the item's data
    // could not be carried over; a DatabaseError thrown is the engine's
    // refusal, which the transfer names.
    virtual bool TransferItem(int /*nGroup*/, int /*nItem*/, Database* /*pSrc*/, Database* /*pDst*/,
                              const std::function<void(const QString&)>& /*pStatus*/)
    {
        return true;
    }
    // After TransferItem's transaction has ended, committed or not: what the
    // item has to tell waits for this, since a box shown inside the
    // transaction keeps every other program out of the new year's file.
    virtual void TransferItemEnded(bool /*bCommitted*/) {}
    // After every item of the transfer has ended and what they stored is
    // logged: a program ended while a box stands loses no log entry.
    virtual void TransferEnded() {}
    virtual bool CanChangeMonthStart(int /*nCsN*/, const QString& /*strNew*/, const QString& /*strOld*/)
    {
        return true;
    }
    virtual void OnMonthStartChanged(int /*nCsN*/, const QString& /*strNew*/, const QString& /*strOld*/) {}
    // A formula function the evaluator does not know: 1 handled (result and
    // type set), -1 error (the evaluator's error code set), 0 not this module's.
    virtual int CallFunction(CCaculate* /*pEval*/, const QString& /*strName*/, const QString& /*strArgs*/,
                             QString* /*pResult*/, int* /*pType*/)
    {
        return 0;
    }
    // Whether CallFunction answers strName (does not answer 0 for it).
    virtual bool HasFunction(const QString& /*strName*/) const { return false; }
    virtual void GetSpecialPrintItems(int /*nMode*/, int /*nItem*/, QList<int>* /*pIds*/,
                                      QStringList* /*pNames*/, Database* /*pDb*/)
    {
    }
    // Appends the columns ("TABLE.COLUMN") of pDb that a formula's query may
    // not read. Database errors throw.
    virtual void GetSecretColumns(Database* /*pDb*/, QStringList* /*pColumns*/) {}
    virtual QString GetInterfaceFormat() { return {}; }
    // Writes the module's interface data into strFolder.
    virtual void ExportInterfaceData(const QString& /*strFolder*/) {}
    virtual void GetDefaultVariables(CQkVarList* /*pList*/, Database* /*pYearFile*/) {}
    virtual void GetSharedLogOperations(QList<int>* /*pCodes*/, QStringList* /*pNames*/) {}
    // The module's own log operations, codes below 100.
    virtual void GetLogOperations(QList<int>* /*pCodes*/, QStringList* /*pNames*/) {}
    virtual void OnBroadcast(int /*nEvent*/, const QString& /*strText*/) {}

    // Keeps m_strLabel as the operator's tab label of this module.
    void SaveLabel(const CQkModuleContext& context) const;

    int m_nType = -1;      // module number
    int m_nResourceId = 0; // tab icon
    QString m_strLabel;    // tab label

private:
    QString labelValueName() const;
};
