#pragma once

#include <QString>

#include <functional>

struct PrintInfo;
class PrintContext;

// What a view does to be printed and previewed. PrintView and the preview
// window call these in the same order for both: preparePrinting once, then
// beginPrinting, then for each page preparePage and printPage, then
// endPrinting. A view draws its pages with the same paint routine it uses on
// the screen.
class PrintableView
{
public:
    virtual ~PrintableView();

    // Prepares a run: sets the page range (info.m_nMinPage, info.m_nMaxPage;
    // 65535 when the end is found while printing) and the paper of
    // info.m_pPrinter. False when nothing is to be printed.
    virtual bool preparePrinting(PrintInfo& info) = 0;
    // Once before the first page; in a preview once when it opens.
    virtual void beginPrinting(PrintContext& dc, PrintInfo& info, bool bPreview);
    // Before page info.m_nCurPage; clearing info.m_bContinuePrinting ends the
    // run before it. What it sets on the painter holds for this page only.
    virtual void preparePage(PrintContext& dc, PrintInfo& info);
    // Draws page info.m_nCurPage.
    virtual void printPage(PrintContext& dc, PrintInfo& info) = 0;
    // Once after the last page; in a preview when it closes.
    virtual void endPrinting(PrintContext& dc, PrintInfo& info, bool bPreview);
    // The name the print job carries in the printer's queue: the title of
    // what is printed.
    virtual QString printTitle() const = 0;
    // Runs draw, which draws the pages of a preview: a view may stand a wait
    // box before the clerk meanwhile. By default draw alone.
    virtual void drawPagesWaiting(const std::function<void()>& draw);
};
