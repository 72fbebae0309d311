#pragma once

#include "shell/OperatorRecord.h"

#include <QString>

class CQkApp;
class Database;

// Changes to the operators of a year data file, their rights and their
// passwords. Each change runs in one transaction, so it stands or falls
// whole, and is written to the operation log only once it stands. A change
// the database refuses shows the database's text and answers false, with the
// file as it was.
class COperatorAdmin
{
public:
    // app answers for the modules' references to operator codes.
    COperatorAdmin(CQkApp& app, Database* pDb);

    // The code proposed for the next new operator: the highest code plus 1,
    // three digits (1000 keeps "000"); "101" for an empty list.
    static QString ProposeCode(const COperatorArray& operators);

    enum class Field
    {
        None,
        Code,
        Name
    };
    // Checks a code and name typed for adding (bNew) or for modifying the
    // operator strInitialCode; after a message, the field to correct.
    Field CheckInput(const QString& strCode, const QString& strName, bool bNew,
                     const QString& strInitialCode) const;

    bool AddOperator(const QString& strCode, const QString& strName);
    // Gives operator strOldCode the new code and name; his rights and the
    // modules' references move to the new code with him. With strOldName,
    // the name the change was asked for: refused when the code is no longer
    // his (another program gave it to someone else meanwhile).
    bool ModifyOperator(const QString& strOldCode, const QString& strNewCode, const QString& strName,
                        const QString& strOldName = {});

    enum class DeleteResult
    {
        Deleted,
        Refused, // "101", or a code the modules still refer to (after its message)
        Failed
    };
    // Removes the operator and all his rights.
    DeleteResult DeleteOperator(const QString& strCode, const QString& strName);

    // Grants (bGrant) or withdraws right strRight, named strRightName in the
    // log. With strName, refused when the code is no longer that operator's.
    bool SetRight(const QString& strCode, const QString& strRight, const QString& strRightName, bool bGrant,
                  const QString& strName = {});

    // Stores the hashed form of strPassword for the operator and empties the
    // legacy form, adding the hash column to an older file first. The stored
    // hash goes to *pHash. With pChecked, the operator and stored forms the
    // old password was checked against: refused when another program changed
    // them since.
    bool SetPassword(const QString& strCode, const QString& strPassword, QString* pHash,
                     const COperatorRecord* pChecked = nullptr);
    // After a successful login with strPassword: when the stored hash has
    // fewer rounds than hashes are made with now, stores a fresh one (to
    // *pHash). Nothing is logged: the password did not change. False when
    // nothing was stored.
    bool UpgradePasswordHash(const QString& strCode, const QString& strPassword, const QString& strStoredHash,
                             QString* pHash);

private:
    CQkApp& m_app;
    Database* m_pDb;
};
