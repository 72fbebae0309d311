#pragma once

#include <QList>

#include <optional>

// The enabling and check rules of the report view's layer, print-mode,
// grid and context-menu commands.

// What the rules look at.
struct ReportCommandContext
{
    int nRowNum = 0;
    int nColNum = 0;
    bool bReadOnly = false;
    bool bIsChild = false;
    int nEditMode = 0;
    bool bPrintByRow = false;
    bool bPrintByCol = false;
    int nSelMode = 0;
    int nExtraRanges = 0; // earlier ranges of a multi-range selection
    bool bClipboardText = false;
};

// The commands these rules decide, each once: the report view governs
// every one of them with the rules below.
QList<int> ReportRuleCommands();
// The layer commands need rows and columns (the child layer a child table
// too; the mother layer nothing); printing, page setup and sizes need rows
// and columns; the format, delete, variables and encryption commands also a
// report that may change. Cut, copy and paste follow the context menu's rules.
bool IsReportCommandEnabled(int nId, const ReportCommandContext& context);
// The layer commands are checked for their layer, the print modes by their
// flag; no value for a command that is no toggle, so it shows no check box.
std::optional<bool> IsReportCommandChecked(int nId, const ReportCommandContext& context);
