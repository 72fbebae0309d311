/*
 * Decides from the state passed in whether a command is enabled and whether it shows a check.
 * Enabling looks the id up in two tables, whose commands share one condition each, and then in a
 * switch for those with conditions of their own. The three tables together also form the list of
 * governed commands, so a command with a new rule needs its id in one of them.
 */
#include "report/ReportCommandRules.h"

#include "platform/CommandIds.h"
#include "report/BbCommandIds.h"
#include "report/QkbbData.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace {
// These only read the report, so a read-only one keeps them enabled.
constexpr int kGridCommands[] = {Cmd::FilePrint, Cmd::FilePrintPreview, Cmd::FilePageSetup,
                                 BbCmd::RowColSizes};
constexpr int kEditableGridCommands[] = {BbCmd::FormatFont,
                                         BbCmd::TableLines,
                                         BbCmd::CellLayout,
                                         BbCmd::DeleteRowsCols,
                                         BbCmd::NumberFormat,
                                         BbCmd::Variables,
                                         BbCmd::Encrypt,
                                         BbCmd::LinesThickFrameThinGrid,
                                         BbCmd::LinesThickFrameNoGrid,
                                         BbCmd::LinesAllThin,
                                         BbCmd::LinesThickFrame,
                                         BbCmd::LinesThinFrame,
                                         BbCmd::LinesThickGrid,
                                         BbCmd::LinesThinGrid,
                                         BbCmd::LinesNoGrid,
                                         BbCmd::LinesNoFrame};
// The mother layer and the print modes have no case in the enabling switch and get true from its
// default.
constexpr int kOtherCommands[] = {BbCmd::MotherText,   BbCmd::ChildText,  BbCmd::AuditFormula,
                                  BbCmd::FetchFormula, BbCmd::PrintByRow, BbCmd::PrintByCol,
                                  Cmd::EditCut,        Cmd::EditCopy,     Cmd::EditPaste};

template <std::size_t N> bool In(const int (&list)[N], int nId)
{
    return std::find(std::begin(list), std::end(list), nId) != std::end(list);
}
} // namespace

QList<int> ReportRuleCommands()
{
    QList<int> ids;
    // Spans let arrays of different lengths share one loop. An id entered in two tables would come
    // out twice.
    for (const auto& list : {std::span<const int>(kGridCommands), std::span<const int>(kEditableGridCommands),
                             std::span<const int>(kOtherCommands)})
        ids.append(QList<int>(list.begin(), list.end()));
    return ids;
}

bool IsReportCommandEnabled(int nId, const ReportCommandContext& c)
{
    const bool bGrid = c.nRowNum > 0 && c.nColNum > 0;
    // One earlier range (nExtraRanges 1) is enough to disable cut and copy; paste does not look at
    // the selection.
    const bool bSingleSelection = c.nSelMode != SEL_NONE && c.nExtraRanges == 0;
    if (In(kGridCommands, nId))
        return bGrid;
    if (In(kEditableGridCommands, nId))
        return bGrid && !c.bReadOnly;
    switch (nId) {
    case BbCmd::ChildText:
        return bGrid && c.bIsChild;
    case BbCmd::AuditFormula:
    case BbCmd::FetchFormula:
        return bGrid;
    case Cmd::EditCut:
        return bGrid && !c.bReadOnly && bSingleSelection;
    case Cmd::EditCopy:
        return bGrid && bSingleSelection;
    case Cmd::EditPaste:
        return bGrid && !c.bReadOnly && c.bClipboardText;
    // An id found in none of the tables is reported as enabled too.
    default:
        return true;
    }
}

std::optional<bool> IsReportCommandChecked(int nId, const ReportCommandContext& c)
{
    switch (nId) {
    case BbCmd::MotherText:
        // False here means an unticked toggle, which differs from the missing value of the default
        // branch.
        return c.nEditMode == EDIT_MODE_MOTHER_TEXT;
    case BbCmd::ChildText:
        return c.nEditMode == EDIT_MODE_CHILD_TEXT;
    case BbCmd::FetchFormula:
        return c.nEditMode == EDIT_MODE_FETCH_FORMULA;
    case BbCmd::AuditFormula:
        return c.nEditMode == EDIT_MODE_AUDIT_FORMULA;
    case BbCmd::PrintByRow:
        return c.bPrintByRow;
    case BbCmd::PrintByCol:
        return c.bPrintByCol;
    default:
        return std::nullopt;
    }
}
