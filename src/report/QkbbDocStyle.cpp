/*
 * Fills the format bar's state from the selection and switches the print modes and the zoom. Font
 * state and alignment are read through CReportSelectionFormat on each call and the outcome is kept
 * in m_tools. The print toggles and the zoom file no undo record.
 */
#include "report/QkbbDoc.h"

#include "report/FormatBarRules.h"
#include "report/ReportSelectionFormat.h"

QByteArray CQkbbDoc::ToggleStyle(int nStyle, BbFontState& font)
{
    QByteArray mixed;
    CReportSelectionFormat(m_data, nEditMode).FontState(font, mixed);
    bool* tools[] = {&m_tools.bBold, &m_tools.bItalic, &m_tools.bUnderline};
    // The bound only keeps the index inside tools: a style of 5 picks the underline flag, yet
    // FormatBarRules still gets 5.
    return FormatBarRules::ToggleStyle(font, mixed, nStyle, *tools[qBound(0, nStyle, 2)]);
}

void CQkbbDoc::SyncToolState(BbFontState& font, QByteArray& mixed)
{
    CReportSelectionFormat(m_data, nEditMode).FontState(font, mixed);
    m_tools.bBold = FormatBarRules::IsStyleOn(font, mixed, FormatBarRules::STYLE_BOLD);
    m_tools.bItalic = FormatBarRules::IsStyleOn(font, mixed, FormatBarRules::STYLE_ITALIC);
    m_tools.bUnderline = FormatBarRules::IsStyleOn(font, mixed, FormatBarRules::STYLE_UNDERLINE);
    // The selection is brought into the grid before its alignment is read.
    m_selection.ClampCells();
    int hv[2];
    bool set[2];
    bool bMulti = false;
    CReportSelectionFormat(m_data, nEditMode).Alignment(hv, set, &bMulti);
    m_tools.nAlignH = set[0] && hv[0] >= 0 ? hv[0] : -1;
    m_tools.nAlignV = set[1] && hv[1] >= 0 ? hv[1] : -1;
}

void CQkbbDoc::TogglePrintByRow()
{
    bPrintByRow = !bPrintByRow;
    // Turning one mode on ends the other, but turning it off leaves both off.
    if (bPrintByRow)
        bPrintByCol = 0;
    Announce({CQkbbChange::PrintMode, {}});
}

void CQkbbDoc::TogglePrintByCol()
{
    bPrintByCol = !bPrintByCol;
    if (bPrintByCol)
        bPrintByRow = 0;
    Announce({CQkbbChange::PrintMode, {}});
}

bool CQkbbDoc::SetZoom(int nZoom)
{
    if (nZoom == m_data.nScrFact)
        return false;
    const Edit edit(*this, {CQkbbChange::Layout, {}});
    m_data.nScrFact = nZoom;
    // The zoom is no undo step; keepSettings likewise leaves nScrFact as it is when a structure
    // change is undone.
    NoteChangeWithoutUndo();
    return true;
}
