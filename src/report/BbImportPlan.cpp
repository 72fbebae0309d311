/*
 * Turns the rows of the exchange list into paired source and target catalogue entries, and answers
 * which commands the dialog's report tree accepts. Build collects the mother reports the rows
 * bring in, drops the rows that fail CheckMapping, and then completes the targets with their
 * parents before it derives the preview. Entry i of sources belongs to entry i of targets, so the
 * two lists must grow together.
 */
#include "report/BbImportPlan.h"

#include "common/QkClassCode.h"
#include "common/QkCommandIds.h"
#include "platform/CommandIds.h"
#include "module/ShellCommandIds.h"
#include "report/QkbbData.h"

namespace {
// Returns the first match, or -1. An empty sSubNo finds the mother report itself.
int Find(const CBbCatalogArray& arr, int nNo, const QString& sSubNo)
{
    for (int i = 0; i < arr.size(); ++i)
        if (arr[i].nNo == nNo && arr[i].sSubNo == sSubNo)
            return i;
    return -1;
}
} // namespace

// A report number holds four digits, as the report dialogs take it: a longer
// one became another number.
bool CBbImportPlan::IsValidTarget(const QString& strText)
{
    // The child's path must fit the catalogue, or the whole import fails.
    return IsValidClassCode(strText, -1, u'\\') && strText.section(u'\\', 0, 0).size() <= 4 &&
           strText.section(u'\\', 1).size() <= kMaxSubNo;
}

bool CBbImportPlan::CheckMapping(const BbExchangeRow& row, const CBbCatalogArray& current)
{
    // Both numbers start at -1, so one that is still negative after the split rejects the row.
    int nTarget = -1, nSource = -1;
    QString sTarget, sSource;
    SplitReportKey(row.strTarget, &nTarget, &sTarget);
    SplitReportKey(row.strSource, &nSource, &sSource);
    if (row.strTarget.isEmpty() || !IsValidTarget(row.strTarget) || nTarget < 0 || nSource < 0)
        return false;
    // A mother report cannot go into a child table, nor a child table into a mother report.
    if (sTarget.isEmpty() != sSource.isEmpty())
        return false;
    return sTarget.isEmpty() || Find(current, nTarget, QString()) >= 0;
}

CBbCatalogArray CBbImportPlan::WithIncomingMothers(const QList<BbExchangeRow>& rows,
                                                   const CBbCatalogArray& current)
{
    CBbCatalogArray known = current;
    for (const BbExchangeRow& row : rows) {
        int nTarget = -1;
        QString sTarget;
        SplitReportKey(row.strTarget, &nTarget, &sTarget);
        // Testing against known as well keeps a mother named by two rows from being added twice.
        if (sTarget.isEmpty() && CheckMapping(row, current) && Find(known, nTarget, QString()) < 0)
            known.append(CBbCatalogEntry(nTarget, QString(), row.strName, QString()));
    }
    return known;
}

void CBbImportPlan::Build(const QList<BbExchangeRow>& rows, const QString& strUnit,
                          const CBbCatalogArray& current)
{
    sources.clear();
    targets.clear();
    preview.clear();
    skippedRows.clear();
    // The mothers are gathered from all rows first, so a child row may stand above the row of its
    // mother.
    const CBbCatalogArray known = WithIncomingMothers(rows, current);
    for (int i = 0; i < rows.size(); ++i) {
        const BbExchangeRow& row = rows[i];
        if (!CheckMapping(row, known)) {
            skippedRows.append(i);
            continue;
        }
        int nTarget = -1, nSource = -1;
        QString sTarget, sSource;
        SplitReportKey(row.strTarget, &nTarget, &sTarget);
        SplitReportKey(row.strSource, &nSource, &sSource);
        const bool bChild = !sTarget.isEmpty();
        // This looks in current, not in known: a mother that only the rows bring in does not count
        // as existing.
        const int nExisting = Find(current, nTarget, sTarget);
        QString name = bChild ? strUnit : row.strName;
        // A child table already in the catalogue keeps its name; a new one takes strUnit.
        if (nExisting >= 0 && bChild)
            name = current[nExisting].sNa;
        sources.append(CBbCatalogEntry(nSource, sSource, QString(), QString()));
        targets.append(CBbCatalogEntry(nTarget, sTarget, name, QString()));
    }
    // Parents: created when missing, kept as they are when imported too.
    for (int i = 0; i < targets.size(); ++i) {
        // The path is copied because the appends below may move the entries of targets. Parents
        // added here are visited by the outer loop too.
        QString path = targets[i].sSubNo;
        const int nNo = targets[i].nNo;
        // The parent is taken before the lookup, so the last path checked is the empty one, the
        // mother report.
        while (!path.isEmpty()) {
            path = GetParentCode(path, u'\\');
            const int nCurrent = Find(current, nNo, path);
            const int nTarget = Find(targets, nNo, path);
            if (nCurrent < 0 && nTarget < 0) {
                sources.append(CBbCatalogEntry(0, QString(), QString(), QString()));
                targets.append(CBbCatalogEntry(nNo, path, QStringLiteral("?"), QString()));
            } else if (nCurrent >= 0 && nTarget >= 0) {
                // Only the target side is replaced; its source stays at the same index, so the
                // pair still holds.
                targets[nTarget] = current[nCurrent];
            }
        }
    }
    for (const CBbCatalogEntry& entry : current) {
        if (Find(targets, entry.nNo, entry.sSubNo) >= 0)
            continue;
        // The added "\" keeps 1 from passing as an ancestor of 12\3. The break lists an ancestor
        // once, however many targets lie below it.
        for (const CBbCatalogEntry& target : targets) {
            if (target.nNo == entry.nNo &&
                (entry.sSubNo.isEmpty() || target.sSubNo.startsWith(entry.sSubNo + u'\\'))) {
                preview.append(entry);
                break;
            }
        }
    }
    preview.append(targets);
}

bool IsExchangeTreeCommandAllowed(int nId, bool bExport, bool bReportSelected, const QString& strOperatorNo)
{
    // These three are tested before the operator, so they stay available to "101" as well.
    if (nId == QkCmd::Calculator || nId == ShellCmd::RefreshTree || nId == Cmd::Help)
        return true;
    if (strOperatorNo == u"101")
        return false;
    switch (nId) {
    case QkCmd::NewItem:
    case QkCmd::DeleteItem:
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
        return bExport && bReportSelected;
    default:
        return true;
    }
}
