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

// How the operator left the print dialog.
enum class PrintDialogResult
{
    Cancelled,
    SamePrinter,  // print on the printer it opened with, on the paper prepared
    OtherPrinter, // print on another printer: the paper must be prepared for it
};

// Shows the print dialog on printer: the printer, all pages or a range within
// [nMin, nMax], no selection; the copies chosen stay with the printer. The
// program fixes the paper: the dialog shows the paper and orientation of
// printer but offers no other. Printing to a file the dialog was left with
// before, it proposes the printer's document name in that folder. On OK
// printer holds the chosen printer and its settings (a file when printing to
// one) with its page layout as it was, and nFrom, nTo the pages.
PrintDialogResult RunPrintDialog(QPrinter& printer, PrintRange& range, QWidget* pParent = nullptr);

// The line the dialog shows for the paper of layout: "纸张：W×L 毫米，纵向".
QString PaperText(const QPageLayout& layout);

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

// For one run: a PDF target without a file name asks for one (cancelling
// prints nothing); the name is forgotten when the scope ends, so that the
// next run asks again.
class PrintFileScope
{
public:
    explicit PrintFileScope(QPrinter& printer) : m_printer(printer) {}
    ~PrintFileScope();
    PrintFileScope(const PrintFileScope&) = delete;
    PrintFileScope& operator=(const PrintFileScope&) = delete;

    // False when the operator cancelled the question.
    bool Ask(QWidget* pParent);

private:
    QPrinter& m_printer;
    bool m_bAsked = false;
};
