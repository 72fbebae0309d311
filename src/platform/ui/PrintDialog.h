#pragma once

#include <QPrinter>

#include <functional>

class QWidget;

// Pages a print run may print and, after the dialog, the pages chosen.
struct PrintRange
{
    int nMin = 1;
    int nMax = 1;
    int nFrom = 1;
    int nTo = 1;
};

// Shows the print dialog on printer: all pages or a range within
// [nMin, nMax], no selection; the copies chosen stay with the printer. On OK
// printer holds the chosen printer and its settings (a file when printing to
// one) and nFrom, nTo the pages; false when the operator cancelled.
bool RunPrintDialog(QPrinter& printer, PrintRange& range, QWidget* pParent = nullptr);

using PrintDialogHandler = std::function<bool(QPrinter& printer, PrintRange& range)>;

// Replaces the dialog; returns the previous handler. Tests answer the dialog
// with a handler; an empty handler restores the real dialog.
PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler);

// Asks for the file that printing to a file writes (a PDF), confirming before
// an existing file is replaced. Empty when the operator cancelled.
QString AskPrintFileName(QWidget* pParent = nullptr);

using PrintFileHandler = std::function<QString()>;

// Replaces the file question as SetPrintDialogHandler replaces the dialog.
PrintFileHandler SetPrintFileHandler(PrintFileHandler handler);
