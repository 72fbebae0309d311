/*
 * Reads and changes the report catalogue bbInfo7 and carries each change into the tables that hang
 * on a report's number or a child's path. Save picks between renumbering a report and moving a
 * child table, and both make their updates first and test for conflicts afterwards, relying on the
 * rollback of an uncommitted Transaction. Deleting and copying also run inside transactions, with
 * the check that a listed row still stands made within the same write. Save counts are raised
 * along with renames and new rows, so that windows opened earlier can be told apart.
 */
#include "report/BbCatalogEntry.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "platform/Database.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "report/QkbbData.h"
#include "report/ReportSaveCount.h"

#include <algorithm>

namespace {
// CopyReport puts this before the name of a copy, and leaves a name that already starts with it
// alone.
const QString kCopyPrefix = QStringLiteral("复件_");
constexpr int kMaxNewReportNo = 9999; // the report dialogs' number field holds four digits

// Rows of report nNo whose path lies below path: a literal prefix test, so no
// character of a path acts as a pattern.
const QString kBelow = QStringLiteral("substr(sSubNo,1,?)=?");

// Values for the two "?" of kBelow, the separator included in the comparison. For "3\2" they are 4
// and "3\2\", which matches "3\2\1" but neither "3\25" nor "3\2" itself; callers that want the
// table too add "sSubNo=? Or".
QVariantList below(const QString& path)
{
    return {int(path.size()) + 1, path + u'\\'};
}

// A new catalogue row, counted: a window still on a deleted table of its
// path must not save into it.
void insertRow(const CBbCatalogEntry& row, Database* pDb)
{
    pDb->execute(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,?,?)"),
                 {row.nNo, row.sSubNo, row.sNa, row.srptNo});
    ReportSaveCount::Raise(pDb, row.nNo, row.sSubNo);
}
} // namespace

CBbCatalogEntry::CBbCatalogEntry(int no, const QString& subNo, const QString& name, const QString& reportNo)
    : nNo(no), sSubNo(subNo), sNa(name), srptNo(reportNo)
{
}

void CBbCatalogEntry::Clear()
{
    *this = CBbCatalogEntry();
}

bool CBbCatalogEntry::IsSame(const CBbCatalogEntry& other) const
{
    return nNo == other.nNo && sSubNo == other.sSubNo && sNa == other.sNa && srptNo == other.srptNo;
}

bool CBbCatalogEntry::Load(int no, const QString& subNo, Database* pDb)
{
    CBbCatalogArray arr;
    if (LoadList(QStringLiteral("Where nNo=? And sSubNo=?"), {no, subNo}, arr, pDb) == 0)
        return false;
    *this = arr.first();
    return true;
}

int CBbCatalogEntry::FindIn(int no, const QString& subNo, const CBbCatalogArray& arr)
{
    for (int i = 0; i < arr.size(); ++i)
        if (arr[i].nNo == no && arr[i].sSubNo == subNo) {
            *this = arr[i];
            return i;
        }
    return -1;
}

int CBbCatalogEntry::LoadList(const QString& strCondition, const QVariantList& params, CBbCatalogArray& arr,
                              Database* pDb)
{
    // Without the save count column a constant 0 is selected, so the result keeps its five columns
    // either way.
    const QString count =
        ReportSaveCount::HasColumn(pDb) ? QStringLiteral("Coalesce(nSaveCount,0)") : QStringLiteral("0");
    QK_Dbset rs(2, 0, 3, pDb);
    // Expr1001 to Expr1004 stand for the Select's columns 1 to 4, counted from 0; a change to the
    // column order has to be followed here.
    rs.m_aLongName = {QStringLiteral("nNo"), QStringLiteral("Expr1004")};
    rs.m_aTextName = {QStringLiteral("Expr1001"), QStringLiteral("Expr1002"), QStringLiteral("Expr1003")};
    rs.Open(QStringLiteral("Select nNo,rtrim(sSubNo),rtrim(sNa),rtrim(srptNo),%1 From bbInfo7 ").arg(count) +
                strCondition,
            params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        arr.append(CBbCatalogEntry(int(rs.m_aLong[0]), rs.m_aText[0], rs.m_aText[1], rs.m_aText[2]));
        // Only entries read here carry a save count; one built by the constructor has none, and
        // StandsIn then goes by number, path and name alone.
        arr.last().nSaveCount = rs.m_aLong[1];
    }
    // Includes whatever arr held before the call, as the rows are appended.
    return int(arr.size());
}

bool CBbCatalogEntry::Save(const CBbCatalogEntry& old, Database* pDb) const
{
    // Nothing to change means success without touching the database, so a row that has since
    // vanished goes unnoticed here.
    if (IsSame(old))
        return true;
    // A child stays a child of its report, a mother a mother.
    if (sSubNo.isEmpty() != old.sSubNo.isEmpty() || (!sSubNo.isEmpty() && nNo != old.nNo))
        return false;
    QString error;
    {
        // The block ends the transaction before the message is shown, so an open box does not hold
        // the write.
        Transaction transaction(*pDb);
        if (!old.standsAsListed(pDb))
            error = old.ChangedMessage();
        else
            error = sSubNo.isEmpty() ? renumberMother(old, pDb) : moveChild(old, pDb);
        // On an error the commit is skipped and the updates already made are undone when the block
        // ends.
        if (error.isEmpty())
            transaction.commit();
    }
    if (!error.isEmpty())
        ShowMessage(error, Msg::Ok);
    return error.isEmpty();
}

// Renames the child old to this entry and moves its descendants along;
// the error when the move is refused, the caller then rolls back.
QString CBbCatalogEntry::moveChild(const CBbCatalogEntry& old, Database* pDb) const
{
    // Renames the row before any check: if another table already had the new path, the count below
    // then finds two rows instead of one.
    pDb->execute(QStringLiteral("Update bbInfo7 Set sSubNo=?,sNa=?,srptNo=? Where nNo=? And sSubNo=?"),
                 {sSubNo, sNa, srptNo, nNo, old.sSubNo});
    // Length of the longest path in the moved branch, needed because the limit applies to the
    // deepest descendant, not just to the table itself.
    int nLongest = int(old.sSubNo.size());
    CBbCatalogArray rows;
    LoadList(QStringLiteral("Where nNo=? And (sSubNo=? Or ") + kBelow + u')',
             QVariantList{nNo, old.sSubNo} + below(old.sSubNo), rows, pDb);
    for (const CBbCatalogEntry& row : rows)
        nLongest = std::max(nLongest, int(row.sSubNo.size()));
    // Below its own old path the table would be its own parent, and the
    // move of its descendants would take it along a second time.
    if (sSubNo.startsWith(old.sSubNo + u'\\'))
        return QStringLiteral("子表不能移到它自己的下级！");
    if (QueryScalarInt(pDb, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=? And sSubNo=?"),
                       {nNo, sSubNo}) != 1)
        return QStringLiteral("该子表已存在！");
    // Each path changes by the same length. Moving "3\2" with a descendant "3\2\10" (6 characters)
    // to a path of 13 gives 13 + 6 - 3 = 16, over the limit of 15.
    if (sSubNo.size() + nLongest - old.sSubNo.size() > kMaxSubNo)
        return QStringLiteral("修改成目标表号后表号超长！");
    if (sSubNo != old.sSubNo) {
        // The new path replaces the old prefix and the tail from position old length + 1 is kept:
        // moving "3\2" to "7" turns "3\2\1" into "7\1", and "3\2" itself, with an empty tail, into
        // "7".
        const QVariantList params = QVariantList{sSubNo, int(old.sSubNo.size()) + 1, nNo, old.sSubNo};
        pDb->execute(
            QStringLiteral("Update bbInfo6 Set sSubNo=?||substr(sSubNo,?) Where nNo=? And (sSubNo=? Or ") +
                kBelow + u')',
            params + below(old.sSubNo));
        // Descendants only: the table's own catalogue row got its new path at the top.
        pDb->execute(QStringLiteral("Update bbInfo7 Set sSubNo=?||substr(sSubNo,?) Where nNo=? And ") +
                         kBelow,
                     QVariantList{sSubNo, int(old.sSubNo.size()) + 1, nNo} + below(old.sSubNo));
    }
    // A window that opened the table, or the one now under its old
    // number, must not save over the renamed one.
    ReportSaveCount::RaiseWhere(pDb, QStringLiteral("nNo=? And (sSubNo=? Or ") + kBelow + u')',
                                QVariantList{nNo, sSubNo} + below(sSubNo));
    return QString();
}

// Renames or renumbers the report old with everything of it; the error
// when another report has the number, the caller then rolls back.
QString CBbCatalogEntry::renumberMother(const CBbCatalogEntry& old, Database* pDb) const
{
    // As in moveChild, the update comes first and a count of two then shows that the number was
    // taken.
    pDb->execute(QStringLiteral("Update bbInfo Set nNo=?,sNa=? Where nNo=?"), {nNo, sNa, old.nNo});
    if (QueryScalarInt(pDb, QStringLiteral("Select Count(*) From bbInfo Where nNo=?"), {nNo}) != 1)
        return QStringLiteral("该报表已存在！");
    // Has to precede the loop, since it finds the mother row by the old number. Child rows keep
    // their own names.
    pDb->execute(QStringLiteral("Update bbInfo7 Set sNa=?,srptNo=? Where nNo=? And sSubNo=''"),
                 {sNa, srptNo, old.nNo});
    if (nNo != old.nNo) {
        // Matches by number alone, so child tables and their values move along with the report.
        for (int n = 1; n <= 7; ++n)
            pDb->execute(QStringLiteral("Update bbInfo%1 Set nNo=? Where nNo=?").arg(n), {nNo, old.nNo});
        pDb->execute(QStringLiteral("Update QKVAR Set nNo=? Where nSoft=? And nNo=?"),
                     {nNo, kReportModule, old.nNo});
    }
    // Uses the new number, which the rows carry by now.
    ReportSaveCount::RaiseAll(pDb, nNo);
    return QString();
}

// An entry without a name stands for whatever row has its number and path.
bool CBbCatalogEntry::standsAsListed(Database* pDb) const
{
    return sNa.isEmpty() || StandsIn(pDb);
}

QString CBbCatalogEntry::ChangedMessage() const
{
    return QStringLiteral("“%1”已被其他用户修改或删除，请重新选择！").arg(sNa);
}

void CBbCatalogEntry::Delete(int no, const QString& subNo, Database* pDb)
{
    Transaction transaction(*pDb);
    // Stands before the deletes, which take the catalogue rows and their save counts away.
    ReportSaveCount::MarkHighest(pDb);
    if (!subNo.isEmpty()) {
        // The table's values and catalogue row go together with those of its descendants, leaving
        // no child without its parent.
        for (const char* table : {"bbInfo6", "bbInfo7"})
            pDb->execute(
                QStringLiteral("Delete From %1 Where nNo=? And (sSubNo=? Or ").arg(QLatin1String(table)) +
                    kBelow + u')',
                QVariantList{no, subNo} + below(subNo));
    } else {
        pDb->execute(QStringLiteral("Delete From bbInfo Where nNo=?"), {no});
        for (int n = 1; n <= 7; ++n)
            pDb->execute(QStringLiteral("Delete From bbInfo%1 Where nNo=?").arg(n), {no});
        pDb->execute(QStringLiteral("Delete From QKVAR Where nSoft=? And nNo=?"), {kReportModule, no});
    }
    transaction.commit();
}

bool CBbCatalogEntry::StandsIn(Database* pDb) const
{
    if (nSaveCount && ReportSaveCount::Read(pDb, nNo, sSubNo) != *nSaveCount)
        return false;
    return QueryScalarInt(
               pDb, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=? And sSubNo=? And rtrim(sNa)=?"),
               {nNo, sSubNo, sNa}) > 0;
}

// Delete opens a Transaction of its own inside this one. The outer one keeps the check and the
// deletion together, so no other program can change the row between them.
bool CBbCatalogEntry::DeleteListed(Database* pDb) const
{
    Transaction transaction(*pDb);
    if (!StandsIn(pDb))
        return false;
    Delete(nNo, sSubNo, pDb);
    transaction.commit();
    return true;
}

int CBbCatalogEntry::NextReportNo(Database* pDb)
{
    // An empty bbInfo gives 1.
    const int nNext = QueryScalarInt(pDb, QStringLiteral("Select 1+iif(Count(*)>0,max(nNo),0) From bbInfo"));
    if (nNext <= kMaxNewReportNo)
        return nNext;
    // Looks for the first gap: 1 if unused, else one above the smallest number whose successor is
    // unused. With 1, 2, 5 and 9999 taken, 2 is the smallest such number and the result is 3.
    const int nFree =
        QueryScalarInt(pDb,
                       QStringLiteral("Select iif(Not Exists (Select 1 From bbInfo Where nNo=1),1,"
                                      "(Select Min(a.nNo)+1 From bbInfo a Where a.nNo>0 And a.nNo<? "
                                      "And Not Exists (Select 1 From bbInfo b Where b.nNo=a.nNo+1)))"),
                       {kMaxNewReportNo});
    // With no gap up to 9999 the number above the highest is returned after all.
    return nFree > 0 ? nFree : nNext;
}

// Loads the source before the write begins, then settles number and name, saves the mother report
// and copies the children one by one. The held messages are declared before the transaction and so
// destroyed after it, which is what delays them past the write. *pnNewNo is set only on success.
CBbCatalogEntry::CopyResult CBbCatalogEntry::CopyReport(int nSrcNo, int* pnNewNo, Database* pDst,
                                                        Database* pSrc)
{
    CQkbbData data;
    if (!data.LoadFromDatabase(nSrcNo, QString(), false, pSrc))
        return CopyResult::NoSource;
    // What the save refuses is told once the write has ended: a box standing
    // within it would keep every other program from the file.
    HeldMessages held;
    // The number is chosen inside the write: another program may take a free one meanwhile.
    Transaction transaction(*pDst);
    int nNewNo = nSrcNo;
    if (QueryScalarInt(pDst, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=? And sSubNo=''"),
                       {nSrcNo}) > 0) {
        nNewNo = NextReportNo(pDst);
        // The prefix takes 5 bytes in GBK (two characters of 2 and the underscore), leaving 55 of
        // the 60 for the name.
        if (!data.sNa.startsWith(kCopyPrefix))
            data.sNa = kCopyPrefix + LeftGbkBytes(data.sNa, kMaxName - GbkLength(kCopyPrefix));
    }
    if (!data.SaveToDatabase(nNewNo, QString(), false, pDst))
        return CopyResult::NotWritten;
    QK_Dbset rs(0, 0, 1, pSrc);
    rs.m_aTextName = {QStringLiteral("sSubNo")};
    rs.Open(QStringLiteral("Select rtrim(sSubNo) As sSubNo From bbInfo7 Where nNo=? And sSubNo<>''"),
            {nSrcNo});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Each child keeps its path and only changes its report number; the one data object
        // carries the values across.
        data.ReadBbInfo6(nSrcNo, rs.m_aText[0], true, pSrc);
        data.WriteBbInfo6(nNewNo, rs.m_aText[0], true, pDst);
    }
    transaction.commit();
    *pnNewNo = nNewNo;
    return CopyResult::Copied;
}

bool CBbCatalogEntry::CopyChildStructure(int nSrcNo, const QString& sSrcSubNo, int nDstNo,
                                         const QString& sDstSubNo, Database* pDst, Database* pSrc,
                                         const CBbCatalogEntry* pListed)
{
    // The rows are collected before anything is written, so when source and destination are one
    // database the new rows cannot feed the loop.
    CBbCatalogArray rows;
    if (sSrcSubNo.isEmpty())
        LoadList(QStringLiteral("Where nNo=? And sSubNo<>''"), {nSrcNo}, rows, pSrc);
    else
        LoadList(QStringLiteral("Where nNo=? And ") + kBelow, QVariantList{nSrcNo} + below(sSrcSubNo), rows,
                 pSrc);
    Transaction transaction(*pDst);
    // Without pListed the destination is not checked.
    if (pListed && !pListed->StandsIn(pDst))
        return false;
    for (const CBbCatalogEntry& row : rows) {
        // Source "3" and row "3\2\1" leave "\2\1", which becomes "7\2\1" below "7", or "2\1"
        // directly below a report. From a whole report the row "2\1" has no leading separator, so
        // one is added below "7".
        QString path = row.sSubNo.mid(sSrcSubNo.size()); // "\..." below a path, the whole path below a report
        if (sSrcSubNo.isEmpty())
            path = sDstSubNo.isEmpty() ? path : sDstSubNo + u'\\' + path;
        else
            path = sDstSubNo.isEmpty() ? path.mid(1) : sDstSubNo + path;
        // Descendants of a skipped path are longer still and are skipped too, so none is left
        // without its parent.
        if (path.size() > kMaxSubNo)
            continue;
        CBbCatalogEntry existing;
        const CBbCatalogEntry target(nDstNo, path, row.sNa, row.srptNo);
        // Number and path are equal here, so Save changes just the name and srptNo and leaves the
        // values of the existing table in place.
        if (existing.Load(nDstNo, path, pDst))
            target.Save(existing, pDst);
        else
            insertRow(target, pDst);
    }
    transaction.commit();
    return true;
}

void SplitReportKey(const QString& strKey, int* pnNo, QString* psSubNo)
{
    if (strKey.isEmpty()) {
        *pnNo = -1;
        psSubNo->clear();
        return;
    }
    // A key without a separator, such as "5", gives -1; left(-1) then returns the whole string and
    // the path stays empty. Only the first separator splits, so "5\3\2" keeps "3\2" together.
    const qsizetype nSep = strKey.indexOf(u'\\');
    *pnNo = StrToIntDef(strKey.left(nSep), 0);
    *psSubNo = nSep < 0 ? QString() : strKey.mid(nSep + 1);
}

bool HasChildValues(int nNo, Database* pDb)
{
    return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=?"), {nNo}) > 0;
}
