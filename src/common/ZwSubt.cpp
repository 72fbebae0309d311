/*
 * Maps an account-code record onto the table Subt or XM, chosen from the first flag each time it
 * is needed. The same flag selects the kind of code for which the reference source lists columns
 * in other tables. Those columns feed both the queries that look for uses of a code and the
 * updates that carry a rename through.
 */
#include "common/ZwSubt.h"

#include "platform/Database.h"
#include "platform/Transaction.h"

namespace {
bool isSubt(const QList<unsigned>& flags)
{
    return !flags.isEmpty() && flags.first() != 0;
}
} // namespace

CZwSubt::CZwSubt(QkCodeReferenceSource references) : m_references(std::move(references))
{
    m_aFlag = {0};
    BindFields();
}

std::unique_ptr<CQkData> CZwSubt::CreateObject() const
{
    return std::make_unique<CZwSubt>(m_references);
}

// The names cover the three long fields and then the eleven text fields in the order of the enums,
// K0 to K4 last. BindFields sizes its lists to match, so a new column means changing the enum,
// this list and the counts together.
void CZwSubt::GetFields(QString& strTable, QStringList& names) const
{
    strTable = isSubt(m_aFlag) ? QStringLiteral("Subt") : QStringLiteral("XM");
    names = QStringList{"|CLAS", "DLF", "DLW", "#-#KNO", "?NA", "OP", "FZ", "FZN", "DL"};
    for (int i = 0; i < 5; ++i)
        names.append(QStringLiteral("K%1").arg(i));
}

void CZwSubt::BindFields()
{
    m_aLong = QList<long>(3, 0);
    m_aDouble.clear();
    m_aText = QStringList(11, QString());
}

QString CZwSubt::codeKind() const
{
    return isSubt(m_aFlag) ? QStringLiteral("SUBT") : QStringLiteral("XM");
}

QList<QkCodeReference> CZwSubt::references() const
{
    return m_references ? m_references(codeKind()) : QList<QkCodeReference>();
}

void CZwSubt::GetReferenceChecks(QList<QkSqlClause>& queries) const
{
    QString table;
    QStringList names;
    GetFields(table, names);
    const QString code = m_aText.value(KNO);
    // The separator belongs to the pattern, so code "101" finds "101-01" but not "1010".
    const QString below = LikeLiteral(code) + QStringLiteral("-*");
    queries.append({table + QStringLiteral(" Where OP<>'0' And (KNO=? Or KNO Like ?)"), {code, below}});
    for (const QkCodeReference& ref : references()) {
        // The condition is added after arg() has run, so a percent sign in it is not taken for a
        // place marker.
        QString text = QStringLiteral("%1 where (%2=? Or %2 Like ?)").arg(ref.strTable, ref.strColumn);
        if (!ref.strCondition.isEmpty())
            text += QStringLiteral(" And ") + ref.strCondition;
        queries.append({text, {code, below}});
    }
}

void CZwSubt::RenameReferences(Database* pDb, const CQkData* pOld)
{
    const QString newCode = m_aText.value(KNO);
    const QString oldCode = pOld->m_aText.value(KNO);
    Transaction trans(*pDb);
    for (const QkCodeReference& ref : references()) {
        // Puts the new code in place of the old prefix and keeps the tail. Mid counts from 1, so
        // renaming "101" to "205" takes the text from position 4: "101-02" becomes "205-02", and
        // "101" itself, with an empty tail, becomes "205".
        QString sql = QStringLiteral("Update %1 Set %2=?||Mid(%2,?) Where (%2=? Or %2 Like ?)")
                          .arg(ref.strTable, ref.strColumn);
        if (!ref.strCondition.isEmpty())
            sql += QStringLiteral(" And ") + ref.strCondition;
        pDb->execute(
            sql, {newCode, int(oldCode.size()) + 1, oldCode, LikeLiteral(oldCode) + QStringLiteral("-*")});
    }
    trans.commit();
}

void CZwSubt::GetFieldSpecs(QList<CQkFieldSpec>& specs) const
{
    specs = {
        {QStringLiteral("级次"), QStringLiteral("NUMBER 1 13"), 2, 0, 1},
        {QStringLiteral("多栏式子目栏方向"), QStringLiteral("NUMBER -1 1"), 1, 0, 1},
        {QStringLiteral("多栏式子目栏的栏宽"), QStringLiteral("NUMBER 0 99"), 2, 0, 1},
        {QStringLiteral("账户代码"), QStringLiteral("CLASSNOSTRING"), 13, 25, 0},
        {QStringLiteral("账户名称"), QStringLiteral("MDBSTRING"), 30, 0, 0},
    };
}

void CZwSubt::PrepareSave(Database* pDb, CQkData* pRec, const CQkData* pOther)
{
    // Nothing needs checking unless the record to be saved has FZ "1" and the other one does not
    // have "0".
    if (pRec->m_aText.value(FZ) != QLatin1String("1") || pOther->m_aText.value(FZ) == QLatin1String("0"))
        return;
    // The load runs on a separate object, so this record's fields are not overwritten. A result of
    // 1 or less leaves FZ as it is.
    std::unique_ptr<CQkData> branch = CreateObject();
    branch->Copy(this);
    if (branch->Load(pDb, 1, false) > 1)
        pRec->m_aText[FZ] = QStringLiteral("0");
}
