#pragma once

#include "common/QkData.h"

#include <functional>

// A column of some module's table that holds codes of one kind, with an extra
// condition appended to the where clause as it stands ("" for none).
struct QkCodeReference
{
    QString strTable;
    QString strColumn;
    QString strCondition;
};

// The references the registered modules declare for a kind of code, in module
// order (the application's collection of each module's GetCodeReferences).
using QkCodeReferenceSource = std::function<QList<QkCodeReference>(const QString& strKind)>;

// A record of an account-code table: "Subt" when the first flag is not 0,
// else "XM". Codes are hierarchical with the separator "-".
class CZwSubt : public CQkData
{
public:
    enum LongField
    {
        CLAS, // level
        DLF,  // direction of the multi-column sub-items, -1 to 1
        DLW,  // width of the multi-column sub-items
    };
    enum TextField
    {
        KNO, // the code
        NA,  // the name
        OP,
        FZ,
        FZN,
        DL,
        K0,
        K1,
        K2,
        K3,
        K4,
    };

    explicit CZwSubt(QkCodeReferenceSource references = {});

    std::unique_ptr<CQkData> CreateObject() const override;
    void GetFields(QString& strTable, QStringList& names) const override;
    void BindFields() override;
    void GetReferenceChecks(QList<QkSqlClause>& queries) const override;
    // Rewrites the code in every module reference from pOld's code to this
    // record's, all in one transaction.
    void RenameReferences(Database* pDb, const CQkData* pOld) override;
    void GetFieldSpecs(QList<CQkFieldSpec>& specs) const override;
    // An account with accounts below it cannot keep FZ "1": it becomes "0".
    void PrepareSave(Database* pDb, CQkData* pRec, const CQkData* pOther) override;

private:
    QString codeKind() const;
    QList<QkCodeReference> references() const;

    QkCodeReferenceSource m_references;
};
