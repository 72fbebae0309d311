#include "report/ReportCommandRules.h"

#include "platform/CommandIds.h"
#include "report/QkbbData.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kMotherText = 43313;
constexpr int kChildText = 43314;
constexpr int kAuditFormula = 43315;
constexpr int kFetchFormula = 43316;
constexpr int kPrintByRow = 43325;
constexpr int kPrintByCol = 43326;
constexpr int kRowColSizes = 43305;

constexpr int kGridCommands[] = {Cmd::FilePrint, Cmd::FilePrintPreview, Cmd::FilePageSetup, kRowColSizes};
constexpr int kEditableGridCommands[] = {43301, 43303, 43304, 43317, 43318, 43119, 43324, 43336,
                                         43337, 43338, 43339, 43340, 43341, 43342, 43343, 33354};
constexpr int kOtherCommands[] = {kMotherText, kChildText,   kAuditFormula, kFetchFormula, kPrintByRow,
                                  kPrintByCol, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste};

template <std::size_t N> bool In(const int (&list)[N], int nId)
{
    return std::find(std::begin(list), std::end(list), nId) != std::end(list);
}
} // namespace

bool IsReportRuleCommand(int nId)
{
    return In(kGridCommands, nId) || In(kEditableGridCommands, nId) || In(kOtherCommands, nId);
}

bool IsReportCommandEnabled(int nId, const ReportCommandContext& c)
{
    const bool bGrid = c.nRowNum > 0 && c.nColNum > 0;
    const bool bSingleSelection = c.nSelMode != SEL_NONE && c.nExtraRanges == 0;
    if (In(kGridCommands, nId))
        return bGrid;
    if (In(kEditableGridCommands, nId))
        return bGrid && !c.bReadOnly;
    switch (nId) {
    case kChildText:
        return bGrid && c.bIsChild;
    case kAuditFormula:
    case kFetchFormula:
        return bGrid;
    case Cmd::EditCut:
        return bGrid && !c.bReadOnly && bSingleSelection;
    case Cmd::EditCopy:
        return bGrid && bSingleSelection;
    case Cmd::EditPaste:
        return bGrid && !c.bReadOnly && c.bClipboardText;
    default:
        return true;
    }
}

std::optional<bool> IsReportCommandChecked(int nId, const ReportCommandContext& c)
{
    switch (nId) {
    case kMotherText:
        return c.nEditMode == EDIT_MODE_MOTHER_TEXT;
    case kChildText:
        return c.nEditMode == EDIT_MODE_CHILD_TEXT;
    case kFetchFormula:
        return c.nEditMode == EDIT_MODE_FETCH_FORMULA;
    case kAuditFormula:
        return c.nEditMode == EDIT_MODE_AUDIT_FORMULA;
    case kPrintByRow:
        return c.bPrintByRow;
    case kPrintByCol:
        return c.bPrintByCol;
    default:
        return std::nullopt;
    }
}
