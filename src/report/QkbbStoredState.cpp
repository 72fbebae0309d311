/*
 * Remembers what a save expects to find in store and compares it with what a fresh read finds.
 * Counts and file digests are two separate halves, each with its own known flag; while a flag is
 * false, that half raises no objection to a save. Follow moves the expectation on when another
 * window has saved, so that its save is not taken for a foreign one.
 */
#include "report/QkbbStoredState.h"

#include "report/ReportFileSet.h"
#include "report/ReportSaveCount.h"

void CQkbbStoredState::ReadCounts(Database* pDb, int nNo, const QString& sSubNo, bool bChild, bool bMother)
{
    // The mother's count is read even without bMother when no counts are known, since the flag set
    // below vouches for both.
    if (bMother || !m_bKnowsCounts)
        m_nMotherCount = ReportSaveCount::Read(pDb, nNo, QString());
    m_nChildCount = bChild ? ReportSaveCount::Read(pDb, nNo, sSubNo) : 0;
    m_bKnowsCounts = true;
}

bool CQkbbStoredState::CountsAgree(const CQkbbStoredState& found, bool bWritesMother, bool bChild) const
{
    if (!m_bKnowsCounts)
        return true;
    // A part the save will not write is not compared: with mother 4 here and 5 found, a save of
    // the child alone still agrees if the child counts match.
    return (!bWritesMother || found.m_nMotherCount == m_nMotherCount) &&
           (!bChild || found.m_nChildCount == m_nChildCount);
}

bool CQkbbStoredState::ChildGoneSince(const CQkbbStoredState& found) const
{
    return m_bKnowsCounts && m_nChildCount != ReportSaveCount::kNoRow &&
           found.m_nChildCount == ReportSaveCount::kNoRow;
}

bool CQkbbStoredState::ChildMadeSince(const CQkbbStoredState& found) const
{
    return m_bKnowsCounts && m_nChildCount == ReportSaveCount::kNoRow &&
           found.m_nChildCount != ReportSaveCount::kNoRow;
}

bool CQkbbStoredState::NewChildOverMotherSavedSince(const CQkbbStoredState& found) const
{
    return m_bKnowsCounts && found.m_nChildCount == ReportSaveCount::kNoRow &&
           found.m_nMotherCount != m_nMotherCount;
}

void CQkbbStoredState::ExpectNoChild()
{
    m_nChildCount = ReportSaveCount::kNoRow;
}

void CQkbbStoredState::FoundFiles(const QByteArray& motherDigest, const QByteArray& childDigest)
{
    m_motherDigest = motherDigest;
    m_childDigest = childDigest;
    m_bKnowsFiles = true;
}

void CQkbbStoredState::WroteFiles(const QByteArray& motherImage, const QByteArray& childImage)
{
    // Null is tested, not empty, so an empty image still counts as written.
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

int CQkbbStoredState::Follow(const CQkbbStoredState& before, const CQkbbStoredState& after, int nParts,
                             bool bFiles)
{
    if (bFiles ? !m_bKnowsFiles || !before.m_bKnowsFiles : !m_bKnowsCounts || !before.m_bKnowsCounts)
        return 0;
    int nFollowed = 0;
    const auto follow = [&](Part part, auto member) {
        // Expecting 3, with before 3 and after 4, this state moves to 4; expecting 2 it stays at
        // 2, and the next comparison still shows the difference.
        if ((nParts & part) && this->*member == before.*member) {
            this->*member = after.*member;
            nFollowed |= part;
        }
    };
    if (bFiles) {
        follow(Mother, &CQkbbStoredState::m_motherDigest);
        follow(Child, &CQkbbStoredState::m_childDigest);
    } else {
        follow(Mother, &CQkbbStoredState::m_nMotherCount);
        follow(Child, &CQkbbStoredState::m_nChildCount);
    }
    return nFollowed;
}
