#include "report/QkbbDoc.h"

#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "report/ReportFileSet.h"
#include "report/ReportSaveCount.h"

// The pending changes reach every child before the mother is written. A child
// that cannot be changed stops the save with nothing written: in the data
// file the children and the mother are one transaction, in files one set
// (ReportFileSet), its children read under the set's lock.
bool CQkbbDoc::SaveWithChildren()
{
    bool bChildren = false;
    try {
        bChildren = m_children.Exist();
    } catch (const DatabaseError& e) {
        ShowMessage(e.message());
        return false;
    }
    // Every table of the report changes its grid: a window showing one would
    // hold cells that no longer fit.
    if (m_children.FindOpen() || !ConfirmOverOtherWindows())
        return false;
    const std::shared_ptr<void> work = bChildren ? m_children.BeginWork() : nullptr;
    if (m_place.bSaveToDatabase) {
        bool bChanged = false;
        try {
            // A child or a text refused within the write is told once it has
            // ended, so that other programs may go on meanwhile.
            const HeldMessages held;
            Transaction transaction(*m_pDb);
            CQkbbStoredState found;
            found.ReadCounts(m_pDb, m_place.nNo, m_place.sSubNo, m_place.bIsChild);
            bChanged = !StoredPartsUnchanged(found, true);
            if (!bChanged) {
                if ((bChildren && !m_children.UpdateDatabase()) ||
                    !m_data.SaveChangedToDatabase(&m_dataSaved, false, m_place.nNo, m_place.sSubNo, m_pDb))
                    return false;
                // The cells of every child table have moved: what a program holds of any is out of date.
                ReportSaveCount::RaiseAll(m_pDb, m_place.nNo);
                KeepStoredCounts();
                transaction.commit();
            }
        } catch (const DatabaseError& e) {
            ShowMessage(e.message());
            return false;
        }
        // Told once the write has ended, so that other programs may go on.
        if (bChanged) {
            ShowMessage(ReportFileSet::Message(ReportFileSet::Changed));
            return false;
        }
        FinishDatabaseSave();
        AfterSave();
        return true;
    }
    ReportFileSet set(m_place.strFilePath);
    QList<QPair<QString, CQkbbData>> children;
    if (bChildren && !m_children.UpdateFiles(children))
        return false;
    for (const auto& [strPath, child] : std::as_const(children))
        set.Add(strPath, child.FileImage(strPath));
    SaveNote note;
    if (!WriteReportFiles(set, note))
        return false;
    AfterSave();
    return true;
}
