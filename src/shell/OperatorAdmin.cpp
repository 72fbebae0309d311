/*
 * Checks and stores changes to operators, their rights and their passwords. Each change runs
 * through inTransaction, which turns a DatabaseError into a message and a false result; checks
 * made inside a change therefore refuse by throwing that same error. CheckInput comes before
 * adding or modifying and names the field to correct, but it runs outside the write, so
 * ModifyOperator looks again at whether a new code is free. Operators live in OPR and their rights
 * in PWR, tied by the code alone, so a change of code or a deletion must treat both tables in one
 * transaction. Log entries are written after the commit.
 */
#include "shell/OperatorAdmin.h"

#include "shell/OperatorRecord.h"
#include "common/DbAccess.h"
#include "common/QkLogTask.h"
#include "common/QkNumber.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "module/OperatorPassword.h"
#include "shell/QkApp.h"

namespace {

// Runs change in one transaction; the database's refusal is shown and
// answered with false, everything of the change undone.
template <typename Change> bool inTransaction(Database* pDb, Change change)
{
    // trans lives inside the try block, so it is gone and the change undone before the handler
    // shows its message. Errors of other types pass on to the caller.
    try {
        Transaction trans(*pDb);
        change();
        trans.commit();
        return true;
    } catch (const DatabaseError& e) {
        ShowMessage(e.message(), Msg::IconError);
        return false;
    }
}

// Another program may have deleted or renumbered the operator since the
// list was read; a change made to nobody must not be reported as made. With
// his name, the code must still be his, not given to someone since.
void requireOperator(Database* pDb, const QString& strCode, const QString& strName = {})
{
    // A null name, the default, means that only the code is checked; an empty but non-null name is
    // still compared. Call this inside inTransaction, so that the answer holds for the writes
    // after it and the error is shown.
    const QString sql = QStringLiteral("Select Count(*) From OPR Where RTrim(OPNO)=?") +
                        (strName.isNull() ? QString() : QStringLiteral(" And RTrim(NA)=?"));
    const QVariantList params = strName.isNull() ? QVariantList{strCode} : QVariantList{strCode, strName};
    if (QueryScalarInt(pDb, sql, params) == 0)
        throw DatabaseError::WithText(-1, QStringLiteral("无此操作员！"),
                                      QStringLiteral("no operator ") + strCode);
}

bool isOperatorCode(const QString& strCode)
{
    if (strCode.size() != 3)
        return false;
    // The range is tested by hand because QChar::isDigit would also take the digits of other
    // scripts.
    for (QChar ch : strCode)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    // Digit texts of equal length sort as their numbers do, so comparing texts is enough here.
    return strCode >= kSystemManagerCode;
}
} // namespace

COperatorAdmin::COperatorAdmin(CQkApp& app, Database* pDb) : m_app(app), m_pDb(pDb)
{
    Q_ASSERT(pDb);
}

QString COperatorAdmin::ProposeCode(const COperatorArray& operators)
{
    if (operators.isEmpty())
        return kSystemManagerCode;
    // Goes by the highest code and leaves gaps unfilled: 101, 102 and 105 propose 106. A code that
    // is no number counts as 0.
    int highest = 0;
    for (const COperatorRecord& record : operators)
        highest = std::max(highest, record.m_strCode.toInt());
    return GetZeroPaddedText(highest + 1, 3);
}

// Shows the message itself and returns the field at fault, or Field::None when the input may be
// stored. A database error while looking up the code is reported against the code field.
COperatorAdmin::Field COperatorAdmin::CheckInput(const QString& strCode, const QString& strName, bool bNew,
                                                 const QString& strInitialCode) const
{
    if (!isOperatorCode(strCode)) {
        ShowMessage(QStringLiteral("代码应不小于101，请重输！"), Msg::IconError);
        return Field::Code;
    }
    // Every reader trims the name: blanks alone are no name.
    if (strName.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("姓名不能为空，请重输！"), Msg::IconError);
        return Field::Name;
    }
    bool bExists = false;
    try {
        COperatorRecord existing;
        bExists = ReadOperator(existing, strCode, m_pDb);
    } catch (const DatabaseError& e) {
        ShowMessage(e.message(), Msg::IconError);
        return Field::Code;
    }
    // An operator being edited finds his own record under his unchanged code, which is no clash;
    // for a new operator a record found is a clash in any case.
    if (bExists && (bNew || strCode != strInitialCode)) {
        ShowMessage(QStringLiteral("该代码已存在，请重输！"), Msg::IconError);
        return Field::Code;
    }
    return Field::None;
}

bool COperatorAdmin::AddOperator(const QString& strCode, const QString& strName)
{
    if (!inTransaction(m_pDb, [&] {
            // Rights left under the code of a deleted operator must not pass to the new one.
            m_pDb->execute(QStringLiteral("Delete From PWR Where RTrim(Opno)=?"), {strCode});
            m_pDb->execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values(?,?,'')"), {strCode, strName});
        }))
        return false;
    // Reached only after the commit, so an addition that was undone is not logged.
    CQkLogTask(10, QStringLiteral("增加操作员：%1(%2)").arg(strName, strCode));
    return true;
}

bool COperatorAdmin::ModifyOperator(const QString& strOldCode, const QString& strNewCode,
                                    const QString& strName, const QString& strOldName)
{
    if (!inTransaction(m_pDb, [&] {
            // Comes before the other steps, which would otherwise match no row, or someone else's,
            // and still succeed.
            requireOperator(m_pDb, strOldCode, strOldName);
            if (strNewCode != strOldCode) {
                // Rights left under the new code are nobody's, as when adding;
                // but it may have been given to someone since it was checked.
                if (QueryScalarInt(m_pDb, QStringLiteral("Select Count(*) From OPR Where RTrim(OPNO)=?"),
                                   {strNewCode}) > 0)
                    throw DatabaseError::WithText(-1, QStringLiteral("该代码已存在，请重输！"),
                                                  QStringLiteral("code taken meanwhile"));
                // Must precede the move of the rights. When 103 becomes 107, rights left under 107
                // go first and those of 103 then take that code; in the other order the moved
                // rights would be deleted.
                m_pDb->execute(QStringLiteral("Delete From PWR Where RTrim(Opno)=?"), {strNewCode});
                m_pDb->execute(QStringLiteral("Update PWR Set Opno=? Where RTrim(Opno)=?"),
                               {strNewCode, strOldCode});
                m_app.RenameCodeReferences(m_pDb, QStringLiteral("OPR"), strOldCode, strNewCode, nullptr,
                                           nullptr);
            }
            // Runs after the code's other uses have moved and finds the row by its old code. When
            // the code stays the same, this is the whole change.
            m_pDb->execute(QStringLiteral("Update OPR Set Opno=?,Na=? Where RTrim(Opno)=?"),
                           {strNewCode, strName, strOldCode});
        }))
        return false;
    CQkLogTask(10, QStringLiteral("修改操作员(%1)为：%2(%3)").arg(strOldCode, strName, strNewCode));
    return true;
}

COperatorAdmin::DeleteResult COperatorAdmin::DeleteOperator(const QString& strCode, const QString& strName)
{
    // The system manager cannot be deleted; this is refused without a message, so the caller must
    // tell the user if that is wanted.
    if (strCode == kSystemManagerCode)
        return DeleteResult::Refused;
    // These calls run outside inTransaction, so their database errors need a handler here. A code
    // in use gives Refused, an error gives Failed.
    try {
        if (!m_app.IsCodeUnused(m_pDb, QStringLiteral("OPR"), strCode, nullptr)) {
            ShowMessage(QStringLiteral("该操作员已有操作记录，不能删除！"), Msg::IconError);
            return DeleteResult::Refused;
        }
    } catch (const DatabaseError& e) {
        ShowMessage(e.message(), Msg::IconError);
        return DeleteResult::Failed;
    }
    if (!inTransaction(m_pDb, [&] {
            requireOperator(m_pDb, strCode, strName);
            m_pDb->execute(QStringLiteral("Delete From OPR Where RTrim(Opno)=?"), {strCode});
            // The rights go in the same transaction, so a failure here brings the operator back as
            // well.
            m_pDb->execute(QStringLiteral("Delete From PWR Where RTrim(Opno)=?"), {strCode});
        }))
        return DeleteResult::Failed;
    CQkLogTask(10, QStringLiteral("删除操作员：%1(%2)").arg(strName, strCode));
    return DeleteResult::Deleted;
}

bool COperatorAdmin::SetRight(const QString& strCode, const QString& strRight, const QString& strRightName,
                              bool bGrant, const QString& strName)
{
    // The system manager's rights are not changed here: the call returns false with no message and
    // no log entry.
    if (strCode == kSystemManagerCode)
        return false;
    if (!inTransaction(m_pDb, [&] {
            requireOperator(m_pDb, strCode, strName);
            if (bGrant)
                m_pDb->execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values(?,?)"), {strCode, strRight});
            else
                m_pDb->execute(QStringLiteral("Delete From PWR Where RTrim(OPNO)=? And RTrim(PWR)=?"),
                               {strCode, strRight});
        }))
        return false;
    if (bGrant)
        CQkLogTask(10, QStringLiteral("为操作员(%1)授权：%2").arg(strCode, strRightName));
    else
        CQkLogTask(10, QStringLiteral("取消操作员(%1)的操作权：%2").arg(strCode, strRightName));
    return true;
}

bool COperatorAdmin::SetPassword(const QString& strCode, const QString& strPassword, QString* pHash,
                                 const COperatorRecord* pChecked)
{
    // Hashed before the transaction begins, so the write lasts no longer for it.
    const QString hash = HashOperatorPassword(strPassword);
    if (!inTransaction(m_pDb, [&] {
            requireOperator(m_pDb, strCode);
            COperatorRecord now;
            // pChecked is the record the caller worked from. If the code is gone or now belongs to
            // another operator, the new password would go to the wrong person, so the change is
            // refused.
            if (pChecked && (!ReadOperator(now, strCode, m_pDb) || !IsSameOperator(now, *pChecked)))
                throw DatabaseError::WithText(-1,
                                              QStringLiteral("操作员已被其他用户删除或修改，请重新登录！"),
                                              QStringLiteral("operator changed meanwhile"));
            // The same operator, but with a password changed since he was read: storing now would
            // silently overwrite that newer one.
            if (pChecked &&
                (now.m_strPsd != pChecked->m_strPsd || now.m_strPsdHash != pChecked->m_strPsdHash))
                throw DatabaseError::WithText(-1, QStringLiteral("口令已被其他用户修改，请重新设置！"),
                                              QStringLiteral("password changed meanwhile"));
            // A file may lack this column; it is added in the same transaction as the first hash
            // stored in it.
            if (!FieldExists(m_pDb, QStringLiteral("OPR"), QStringLiteral("PSDHASH")))
                m_pDb->execute(QStringLiteral("ALTER TABLE OPR ADD COLUMN PSDHASH CHAR(100)"));
            // PSD is emptied in the same statement, so the former value does not stay beside the
            // new hash.
            m_pDb->execute(QStringLiteral("Update OPR Set PSD='',PSDHASH=? Where RTrim(OPNO)=?"),
                           {hash, strCode});
        }))
        return false;
    if (pHash)
        *pHash = hash;
    // An empty password is hashed and stored like any other; only the log entry differs, telling
    // of a removed password.
    if (strPassword.isEmpty())
        CQkLogTask(3, QStringLiteral("操作员(%1)取消口令").arg(strCode));
    else
        CQkLogTask(3, QStringLiteral("操作员(%1)设置口令").arg(strCode));
    return true;
}

bool COperatorAdmin::UpgradePasswordHash(const QString& strCode, const QString& strPassword,
                                         const QString& strStoredHash, QString* pHash)
{
    // A hash that is still current is left alone, and false here means that nothing was written.
    if (!OperatorHashIsOutdated(strStoredHash))
        return false;
    // The password is not compared with strStoredHash here; the caller must have done so, or a
    // wrong one would become the operator's password.
    const QString hash = HashOperatorPassword(strPassword);
    if (!inTransaction(m_pDb, [&] {
            // Naming the stored hash as well as the code keeps this from overwriting a password
            // that was changed in the meantime.
            m_pDb->execute(QStringLiteral("Update OPR Set PSDHASH=? Where RTrim(OPNO)=? And PSDHASH=?"),
                           {hash, strCode, strStoredHash});
        }))
        return false;
    *pHash = hash;
    return true;
}
