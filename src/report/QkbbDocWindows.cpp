// The program's other windows on the same stored report: what one saves the
// others take into their own edits.
#include "report/QkbbDoc.h"

#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "platform/PathCase.h"
#include "report/ReportSelection.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The file a report path names, however it is spelt.
QString storedFile(const QString& strPath)
{
    const QFileInfo info(ResolvePathCase(QString(strPath).replace(u'\\', u'/')));
    const QString strCanonical = info.canonicalFilePath();
    return strCanonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : strCanonical;
}

// Whether other shows a table of the same stored report as doc: the same
// report number of the same data file, or the same mother file.
bool sharesStoredReport(const CQkbbDoc& doc, const CQkbbDoc& other)
{
    const CQkbbPlace& here = doc.Place();
    const CQkbbPlace& there = other.Place();
    if (there.bSaveToDatabase != here.bSaveToDatabase)
        return false;
    if (here.bSaveToDatabase)
        return here.nNo >= 0 && there.nNo == here.nNo && other.DataFile() == doc.DataFile();
    return !here.strFilePath.isEmpty() && !there.strFilePath.isEmpty() &&
           storedFile(there.strFilePath) == storedFile(here.strFilePath);
}

// Whether two places of one stored report are the same child table.
bool sameChildTable(const CQkbbPlace& here, const CQkbbPlace& there)
{
    if (!here.bIsChild || !there.bIsChild)
        return false;
    return here.bSaveToDatabase ? there.sSubNo == here.sSubNo
                                : storedFile(there.strChildPath) == storedFile(here.strChildPath);
}

// Records of other grids (around a row or column change) cannot be matched
// cell by cell: they go, as after a load.
void takeIntoUndo(CQkbbUndoStack& undo, const ReportMerge& merge, const CQkbbData& base, const CQkbbData& now)
{
    if (now.nRowNum != base.nRowNum || now.nColNum != base.nColNum)
        return;
    if (undo.SnapshotCount(true) + undo.SnapshotCount(false) > 0)
        undo.Clear();
    else
        undo.ForEachRecord([&](BbUndoRecord& record) { merge.TakeInto(record, now.nColNum); });
}

// The caret and the text selection within the current cell's text in nLayer.
void keepCaretInText(CQkbbData& d, int nLayer)
{
    const int nLength = int(CReportSelection(d, nLayer).CurrentVisibleText().size());
    for (int* p : {&d.nCaretPos, &d.nSelStart, &d.nSelEnd, &d.nTextScroll})
        *p = qMin(*p, nLength);
}
} // namespace

QList<CQkbbDoc*> CQkbbDoc::OtherWindows() const
{
    QList<CQkbbDoc*> found;
    if (m_hosts.otherDocuments)
        for (CQkbbDoc* p : m_hosts.otherDocuments())
            if (p != this && sharesStoredReport(*this, *p))
                found.append(p);
    return found;
}

QString CQkbbDoc::WindowListName() const
{
    if (!m_place.bSaveToDatabase)
        return m_place.bIsChild ? m_place.strChildPath : m_place.strFilePath;
    const QString strName = QStringLiteral("(%1)%2").arg(QString::number(m_place.nNo), m_data.sNa);
    return m_place.bIsChild ? strName + u'/' + m_place.sSubNo : strName;
}

bool CQkbbDoc::ShowsStoredReport() const
{
    if (!m_place.bSaveToDatabase || !m_pDb)
        return true;
    CQkbbStoredState found;
    try {
        found.ReadCounts(m_pDb, m_place.nNo, m_place.sSubNo, m_place.bIsChild);
    } catch (const DatabaseError&) {
        return true; // the next read of the report tells
    }
    return m_stored.CountsAgree(found, true, m_place.bIsChild);
}

void CQkbbDoc::TellOtherWindows(const SaveNote& note)
{
    if (note.nWritten != 0)
        for (CQkbbDoc* p : OtherWindows())
            p->TakeSaveOf(*this, note);
}

// The store held the saved copy as the saver's own, when this window still
// expects what the saver found there; else another program saved in between
// and the next save here is refused as before.
void CQkbbDoc::TakeSaveOf(const CQkbbDoc& saver, const SaveNote& note)
{
    if (!bSavedCopyValid || m_bSavedElsewhere)
        return;
    int nParts = note.nWritten & CQkbbStoredState::Mother;
    if (sameChildTable(m_place, saver.m_place))
        nParts |= note.nWritten & CQkbbStoredState::Child;
    nParts = m_stored.Follow(note.before, saver.m_stored, nParts, !m_place.bSaveToDatabase);
    if (nParts == 0)
        return;
    TakeStored(saver.m_data, nParts, saver.title());
}

void CQkbbDoc::TakeStored(const CQkbbData& stored, int nParts, const QString& strFrom)
{
    CQkbbData base;
    base.AssignWithVariables(m_dataSaved);
    const ReportMerge merge(base, stored, nParts & CQkbbStoredState::Mother,
                            nParts & CQkbbStoredState::Child);
    {
        const Edit edit(*this, {CQkbbChange::Layout, {}});
        for (const ReportMerge::Unit& unit : merge.TakeInto(m_data)) {
            m_conflicts.removeIf([&](const auto& conflict) { return conflict.first == unit; });
            m_conflicts.append({unit, strFrom});
        }
        takeIntoUndo(m_undo, merge, base, m_data);
        keepCaretInText(m_data, nEditMode);
    }
    merge.Rebase(m_dataSaved);
    modifiedMayHaveChanged();
}

void CQkbbDoc::TakeImport(const QString& strFrom)
{
    if (!m_place.bSaveToDatabase || !bSavedCopyValid || m_bSavedElsewhere || !m_pDb)
        return;
    CQkbbData stored;
    CQkbbStoredState found;
    try {
        Transaction reading(*m_pDb);
        found.ReadCounts(m_pDb, m_place.nNo, m_place.sSubNo, m_place.bIsChild);
        if (m_stored.CountsAgree(found, true, m_place.bIsChild) ||
            !stored.LoadFromDatabase(m_place.nNo, m_place.sSubNo, false, m_pDb))
            return;
        reading.commit();
    } catch (const DatabaseError& e) {
        ShowMessage(e.message());
        return;
    }
    const QString strWriteBefore = m_dataSaved.sWritePsd;
    TakeStored(stored, CQkbbStoredState::Mother | (m_place.bIsChild ? CQkbbStoredState::Child : 0), strFrom);
    m_stored = found;
    // The imported report's write password guards this window as it guards
    // an opening: not given, the window stays for reading.
    if (!bReadOnly && !stored.sWritePsd.isEmpty() && stored.sWritePsd != strWriteBefore &&
        !AskPassword(stored.sNa, stored.sWritePsd)) {
        bReadOnly = 1;
        setReadOnly(true);
    }
}

bool CQkbbDoc::ConfirmOverOtherWindows() const
{
    constexpr int kShown = 8;
    QStringList lines;
    for (const auto& [unit, strWindow] : m_conflicts)
        if (ReportMerge::Differ(m_data, m_dataSaved, unit))
            lines.append(QStringLiteral("    %1（窗口“%2”）")
                             .arg(ReportMerge::Name(unit, m_dataSaved.nColNum), strWindow));
    if (lines.isEmpty())
        return true;
    if (lines.size() > kShown) {
        lines.resize(kShown);
        lines.append(QStringLiteral("    ……"));
    }
    return ShowMessage(QStringLiteral("本窗口的下列修改与其他窗口已存盘的修改不同：\n\n") +
                           lines.join(u'\n') + QStringLiteral("\n\n存盘将以本窗口的内容为准，继续存盘吗？"),
                       Msg::YesNo | Msg::IconQuestion) == Msg::IdYes;
}
