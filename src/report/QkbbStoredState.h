#pragma once

#include <QByteArray>
#include <QString>

class Database;
class ReportFileSet;

// What the next save of a report expects to find where it is kept, as its
// last load or save left it there: the save counts (ReportSaveCount) of the
// mother and of a child table in the year data file, or the digests
// (ReportFileSet::Digest; empty: no file) of its report files. Each is
// unknown for a place just chosen, where a save expects nothing.
class CQkbbStoredState
{
public:
    // The parts of a report: its mother, a child table.
    enum Part
    {
        Mother = 1,
        Child = 2,
    };

    // The counts of report nNo and, with bChild, of its child table sSubNo,
    // read now; without bMother the mother's known count is kept. Database
    // errors throw.
    void ReadCounts(Database* pDb, int nNo, const QString& sSubNo, bool bChild, bool bMother = true);
    // Whether found (counts just read) still has the counts of the parts a
    // save writes (the mother when bWritesMother, the child table with
    // bChild); true when unknown.
    bool CountsAgree(const CQkbbStoredState& found, bool bWritesMother, bool bChild) const;
    void ForgetCounts() { m_bKnowsCounts = false; }
    // Whether the child table this state expects has gone from the
    // catalogue since (another program deleted or renamed it), or one was
    // made at the path this state expects free (a new child table).
    bool ChildGoneSince(const CQkbbStoredState& found) const;
    bool ChildMadeSince(const CQkbbStoredState& found) const;
    // Whether found holds no child table and another mother count than this
    // state: a child table not in the catalogue, its mother saved meanwhile.
    bool NewChildOverMotherSavedSince(const CQkbbStoredState& found) const;
    // A child table is to be written at a path just chosen: nothing there.
    void ExpectNoChild();

    // The files as just read or found missing.
    void FoundFiles(const QByteArray& motherDigest, const QByteArray& childDigest);
    // After a write: each image written (null: that file was not) is what
    // the file holds.
    void WroteFiles(const QByteArray& motherImage, const QByteArray& childImage);
    void ForgetFiles() { m_bKnowsFiles = false; }
    bool KnowsFiles() const { return m_bKnowsFiles; }
    // Tells set what the mother (the child table with bChild) at strPath
    // must still hold, when known.
    void ExpectFile(ReportFileSet& set, const QString& strPath, bool bChild) const;

    // Another window of the program saved the parts nParts (Part flags),
    // which held before and now hold after: those this state expected as
    // before now expect after. Returns them; the counts are compared, or
    // with bFiles the digests.
    int Follow(const CQkbbStoredState& before, const CQkbbStoredState& after, int nParts, bool bFiles);

private:
    qint64 m_nMotherCount = 0;
    qint64 m_nChildCount = 0;
    bool m_bKnowsCounts = false;
    QByteArray m_motherDigest;
    QByteArray m_childDigest;
    bool m_bKnowsFiles = false;
};
