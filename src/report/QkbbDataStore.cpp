// Loading and saving a whole CQkbbData in the report tables.
#include "report/QkbbData.h"

#include "common/DbAccess.h"
#include "platform/Database.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "platform/Transaction.h"
#include "report/ReportSaveCount.h"
#include "report/ReportText.h"

#include <QFileInfo>

namespace {
constexpr int kMaxCellValue = 250; // bbInfo5 and bbInfo6 sValue
constexpr int kMaxReportNo = 20;   // bbInfo7 srptNo
constexpr int kMaxCopyRight = 10;  // bbInfo sCopyRight

// A few changed cells are rewritten alone; a report whose shape changed, or
// with many changes, is rewritten whole.
void writeChangedTexts(const CQkbbData& current, const CQkbbData& saved, int nNo, Database* pDb)
{
    int nChanged = 0;
    if (current.nRowNum == saved.nRowNum && current.nColNum == saved.nColNum)
        for (int t = 0; t < current.arrCellText.size(); ++t)
            nChanged += !CQkbbData::IsSameStoredCell(current.arrCellText[t], saved.arrCellText.value(t));
    if (nChanged > 0 && nChanged <= current.CellCount() / 4)
        current.WriteChangedBbInfo5(nNo, &saved, pDb);
    else
        current.WriteBbInfo5(nNo, pDb);
}

// Whether strPath (as a reference gives it) names the file pDb has open.
bool isOpenFile(const QString& strPath, const Database* pDb)
{
    if (!pDb || !pDb->isOpen())
        return false;
    const QString strOpen = QFileInfo(pDb->path()).canonicalFilePath();
    return !strOpen.isEmpty() && QFileInfo(ResolvePathCase(strPath)).canonicalFilePath() == strOpen;
}

// The program names files without regard to case: a path that differs from
// the open file's only in case names it, with no look into the folders.
bool namesOpenFile(const QString& strPath, const Database* pDb)
{
    return pDb && pDb->isOpen() && strPath.compare(pDb->path(), Qt::CaseInsensitive) == 0;
}

QString tooLong(const QString& what, int nMax)
{
    return QStringLiteral("%1超长（最多%2字节），不能存盘！").arg(what, QString::number(nMax));
}
} // namespace

QString CQkbbData::CheckColumnLengths(const QString& sSubNo, bool bWholeText) const
{
    const bool bChild = !sSubNo.isEmpty();
    if (GbkLength(sNa) > kMaxName)
        return tooLong(QStringLiteral("表名"), kMaxName);
    if (GbkLength(srptNo) > kMaxReportNo)
        return tooLong(QStringLiteral("上报表号"), kMaxReportNo);
    if (GbkLength(sCopyRight) > kMaxCopyRight)
        return tooLong(QStringLiteral("版本标记"), kMaxCopyRight);
    if (bChild && GbkLength(sTableName) > kMaxName)
        return tooLong(QStringLiteral("子表名"), kMaxName);
    if (GbkLength(sSubNo) > kMaxSubNo)
        return tooLong(QStringLiteral("子表号"), kMaxSubNo);
    for (int t = 0; t < arrCellText.size() && nColNum > 0; ++t) {
        const QList<QByteArray> parts = arrCellText[t].split(CELL_PART_SEPARATOR);
        const QString cell = QStringLiteral("单元格") + CellName(t / nColNum, t % nColNum);
        for (int n = 0; n < 3 && n < parts.size(); ++n)
            if (parts[n].size() > kMaxCellValue)
                return tooLong(cell + QStringLiteral("的") + LayerName(n), kMaxCellValue);
        if (bChild && (bWholeText ? arrCellText[t] : GetCellPart(arrCellText[t], 3)).size() > kMaxCellValue)
            return tooLong(cell + QStringLiteral("的") + LayerName(3), kMaxCellValue);
    }
    for (int n = 0; n < varList.GetCount(); ++n)
        if (!varList.GetAt(n).FitsTable())
            return QStringLiteral("变量%1超出变量表的长度，不能存盘！").arg(varList.GetAt(n).m_strName);
    return {};
}

bool CQkbbData::LoadFromDatabase(int nNo, const QString& sSubNo, bool bCellsOnly, Database* pDb)
{
    if (!ReadBbInfo(nNo, pDb))
        return false;
    if (!bCellsOnly) {
        ReadBbInfo1(nNo, pDb);
        ReadBbInfo2(nNo, pDb);
        ReadBbInfo3(nNo, pDb);
        ReadBbInfo4(nNo, pDb);
        ReadBbInfo5(nNo, pDb);
        // The header's save rewrites the mother's catalogue row: its
        // 上报表号 must be there to be written back.
        if (sSubNo.isEmpty())
            ReadBbInfo7(nNo, QString(), pDb);
    }
    if (!sSubNo.isEmpty())
        ReadBbInfo6(nNo, sSubNo, bCellsOnly, pDb);
    varList.Clear();
    varList.m_nSoft = kReportModule;
    varList.m_nNo = nNo;
    if (!bCellsOnly) {
        varList.Load(pDb);
        if (varList.GetCount() == 0)
            varList.SetDefaults();
    }
    return true;
}

bool CQkbbData::SaveChangedToDatabase(const CQkbbData* pSaved, bool bCompare, int nNo, const QString& sSubNo,
                                      Database* pDb)
{
    const bool bChild = !sSubNo.isEmpty();
    if (const QString error = CheckColumnLengths(sSubNo, false); !error.isEmpty()) {
        ShowMessage(error, Msg::IconError);
        return false;
    }
    const bool bAll = !bCompare || !pSaved;
    const bool bMother = bAll || MotherDiffersFrom(pSaved);
    Transaction transaction(*pDb);
    if (bAll || !IsSameBbInfo(pSaved))
        WriteBbInfo(nNo, sSubNo, pDb);
    if (bAll || !IsSameBbInfo1(pSaved))
        WriteBbInfo1(nNo, pDb);
    if (bAll || !IsSameBbInfo2(pSaved))
        WriteBbInfo2(nNo, pDb);
    if (bAll || !IsSameBbInfo3(pSaved))
        WriteBbInfo3(nNo, pDb);
    if (bAll || !IsSameBbInfo4(pSaved))
        WriteBbInfo4(nNo, pDb);
    if (bAll)
        WriteBbInfo5(nNo, pDb);
    else if (!IsSameBbInfo5(pSaved))
        writeChangedTexts(*this, *pSaved, nNo, pDb);
    if (bChild)
        WriteBbInfo6(nNo, sSubNo, false, pDb);
    varList.m_nSoft = kReportModule;
    varList.m_nNo = nNo;
    varList.m_nThird = 0;
    if ((bAll || !IsSameVarList(pSaved)) && !varList.Save(pDb))
        return false;
    if (bMother)
        ReportSaveCount::Raise(pDb, nNo, QString());
    transaction.commit();
    return true;
}

bool CQkbbData::MotherDiffersFrom(const CQkbbData* pSaved) const
{
    return !IsSameBbInfo(pSaved) || !IsSameBbInfo1(pSaved) || !IsSameBbInfo2(pSaved) ||
           !IsSameBbInfo3(pSaved) || !IsSameBbInfo4(pSaved) || !IsSameBbInfo5(pSaved) ||
           !IsSameVarList(pSaved);
}

bool CQkbbData::SaveToDatabase(int nNo, const QString& sSubNo, bool bWholeText, Database* pDb)
{
    const bool bChild = !sSubNo.isEmpty();
    if (const QString error = CheckColumnLengths(sSubNo, bWholeText); !error.isEmpty()) {
        ShowMessage(error, Msg::IconError);
        return false;
    }
    Transaction transaction(*pDb);
    WriteBbInfo(nNo, sSubNo, pDb);
    WriteBbInfo1(nNo, pDb);
    WriteBbInfo2(nNo, pDb);
    WriteBbInfo3(nNo, pDb);
    WriteBbInfo4(nNo, pDb);
    WriteBbInfo5(nNo, pDb);
    if (bChild)
        WriteBbInfo6(nNo, sSubNo, bWholeText, pDb);
    varList.m_nSoft = kReportModule;
    varList.m_nNo = nNo;
    varList.m_nThird = 0;
    if (!varList.Save(pDb))
        return false;
    transaction.commit();
    return true;
}

bool CQkbbData::LoadFromOtherFile(const QString& strRef, Database* pDb)
{
    QString strPath, strSub;
    int nNo = 0;
    if (util.ParseReportRef(strRef, strPath, nNo, strSub) != 1)
        return false;
    Database other;
    Database* pFile = pDb;
    // The open file is read as it is: a second connection would derive its key
    // again. Another file is only read.
    if (!strPath.isEmpty() && !namesOpenFile(strPath, pDb) && !isOpenFile(strPath, pDb)) {
        if (!OpenDatabaseReadOnly(&other, strPath))
            return false;
        pFile = &other;
    }
    if (!pFile || !pFile->isOpen())
        return false;
    // The reference's levels come with "/"; the tables keep them with "\".
    strSub.replace(u'/', u'\\');
    // A report number the file lacks is a mistyped reference, not a table of
    // zeros; a child table not made yet reads empty, as a month to come does.
    if (!ReadBbInfo(nNo, pFile))
        return false;
    ReadBbInfo6(nNo, strSub, true, pFile);
    return true;
}
