#include "report/QkbbStoredState.h"

#include "report/ReportFileSet.h"
#include "report/ReportSaveCount.h"

void CQkbbStoredState::ReadCounts(Database* pDb, int nNo, const QString& sSubNo, bool bChild)
{
    m_nMotherCount = ReportSaveCount::Read(pDb, nNo, QString());
    m_nChildCount = bChild ? ReportSaveCount::Read(pDb, nNo, sSubNo) : 0;
    m_bKnowsCounts = true;
}

bool CQkbbStoredState::CountsUnchanged(Database* pDb, int nNo, const QString& sSubNo, bool bChild,
                                       bool bWritesMother) const
{
    if (!m_bKnowsCounts)
        return true;
    return (!bWritesMother || ReportSaveCount::Read(pDb, nNo, QString()) == m_nMotherCount) &&
           (!bChild || ReportSaveCount::Read(pDb, nNo, sSubNo) == m_nChildCount);
}

void CQkbbStoredState::FoundFiles(const QByteArray& motherDigest, const QByteArray& childDigest)
{
    m_motherDigest = motherDigest;
    m_childDigest = childDigest;
    m_bKnowsFiles = true;
}

void CQkbbStoredState::WroteFiles(const QByteArray& motherImage, const QByteArray& childImage)
{
    if (!childImage.isNull())
        m_childDigest = ReportFileSet::Digest(childImage);
    if (!motherImage.isNull())
        m_motherDigest = ReportFileSet::Digest(motherImage);
    m_bKnowsFiles = true;
}

void CQkbbStoredState::ExpectFile(ReportFileSet& set, const QString& strPath, bool bChild) const
{
    if (m_bKnowsFiles)
        set.Expect(strPath, bChild ? m_childDigest : m_motherDigest);
}
