#pragma once

#include "common/QkPrintField.h"

class AppPrinter;
class Database;
class PrintContext;
struct PrintInfo;

// Prints without a document view: a job carries a paper size and print
// fields and is printed by the views' page loop (PrintPages), its virtual
// operations standing where a view's printing calls the view's. The base job prints its fields on
// one page (overlay printing onto pre-printed forms); derived jobs replace
// the page preparation and drawing.
//
// A job is built on the caller's stack, printed once with DoPrint and destroyed.
class CQkPrintJob
{
public:
    CQkPrintJob();
    virtual ~CQkPrintJob();
    CQkPrintJob(const CQkPrintJob&) = delete;
    CQkPrintJob& operator=(const CQkPrintJob&) = delete;

    // Prints the job: Cmd::FilePrint shows the print dialog, Cmd::FilePrintDirect
    // prints on the application's printer without it.
    void DoPrint(unsigned nCmdID);

    // Paper size of a print item: row (nCs, 0) of SysCsTab. A missing row
    // leaves the size as it is.
    void LoadPaperSize(int nCs, Database* pDb);
    void SavePaperSize(int nCs, Database* pDb) const;

    // Draws one field at its position in its font, its lines centred
    // vertically on the position.
    void PrintField(PrintContext* pDC, const CQkPrintField& field) const;

    int m_nPaperWidth;  // 0.1 mm
    int m_nPaperLength; // 0.1 mm
    CQkPrintFieldArray m_arrFields;

protected:
    // Prepares paper and page range, then returns DoPreparePrinting; false prints nothing.
    virtual bool OnPreparePrinting(PrintInfo* pInfo);
    // Before each page; clearing m_bContinuePrinting ends the document. What
    // it sets on the painter holds for this page only.
    virtual void OnPrepareDC(PrintContext* pDC, PrintInfo* pInfo);
    // Once, when the printer's context exists and before the document starts.
    virtual void OnBeginPrinting(PrintContext* pDC, PrintInfo* pInfo);
    // Draws page pInfo->m_nCurPage in device pixels.
    virtual void OnPrint(PrintContext* pDC, PrintInfo* pInfo);
    // Once at the end, also when the document could not start.
    virtual void OnEndPrinting(PrintContext* pDC, PrintInfo* pInfo);

    // The name the job carries in the printer's queue: the main window's
    // caption, cut to 31 GBK bytes.
    virtual QString GetDocName() const;

    // The job's name, the print dialog (or, for a direct job, the
    // application's printer) and the page range; false when cancelled or no
    // printer can be had. A printer chosen in the dialog runs
    // OnPreparePrinting again for its paper, without a second dialog.
    bool DoPreparePrinting(PrintInfo* pInfo);

    AppPrinter* m_pAppPrinter; // the printer jobs print on; not owned

private:
    class JobPages;

    bool m_bPreparingAgain = false; // OnPreparePrinting runs for the printer the dialog chose
};
