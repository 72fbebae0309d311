#pragma once

// The built-in enabling rules of the list and tree controls. A derived list
// or tree may only narrow them further (its IsCommandAllowed).

// What the list's rule looks at.
struct ListCommandContext
{
    int nItems = 0;                   // items in the list
    int nSelected = 0;                // items selected
    bool bSingleSelection = false;    // the list allows only one selected item
    bool bCanPrint = false;           // the list has a print target
    bool bClipboardHasFormat = false; // the clipboard holds the list's own format
    bool bHasFindText = false;        // a find text is set
};

// Open, modify, delete, copy and cut need a selected item, next exactly one;
// select all and invert need items and a multiple-selection list; print and
// page setup a print target; paste the list's format on the clipboard; find
// items, find next items and a find text. Every other command is enabled.
bool IsListCommandEnabled(int nId, const ListCommandContext& context);

// The command a key of a list or tree stands for; 0 for none. bCtrl and
// bShift say whether those keys are held (others may be held as well).
int ListKeyCommand(int nKey, bool bCtrl, bool bShift);
// The same for a tree, which knows only new, open, modify, delete, cut, copy,
// paste and the calculator.
int TreeKeyCommand(int nKey, bool bCtrl, bool bShift);

// Open, modify, delete, copy and cut need a selected item; paste the tree's
// format on the clipboard. Every other command is enabled.
bool IsTreeCommandEnabled(int nId, bool bSelected, bool bClipboardHasFormat);
