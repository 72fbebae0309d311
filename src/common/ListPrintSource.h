#pragma once

#include <QString>

// What list printing reads of a list: its columns in order (width, alignment,
// heading) and the texts of its items. The list control implements it for
// its report view.
class ListPrintSource
{
public:
    enum Align
    {
        AlignLeft = 0,
        AlignRight = 1,
        AlignCenter = 2
    };

    virtual ~ListPrintSource() = default;

    virtual int GetPrintColumnCount() const = 0;
    virtual int GetPrintColumnWidth(int nColumn) const = 0; // screen pixels
    virtual int GetPrintColumnAlign(int nColumn) const = 0; // Align
    virtual QString GetPrintColumnTitle(int nColumn) const = 0;
    virtual int GetPrintItemCount() const = 0;
    virtual QString GetPrintItemText(int nItem, int nColumn) const = 0;
};
