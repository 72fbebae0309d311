/*
 * Gives the optional print hooks empty bodies, so a view overrides just those it needs;
 * drawPagesWaiting runs draw at once.
 */
#include "platform/ui/PrintableView.h"

PrintableView::~PrintableView() = default;

void PrintableView::beginPrinting(PrintContext&, PrintInfo&, bool) {}

void PrintableView::preparePage(PrintContext&, PrintInfo&) {}

void PrintableView::endPrinting(PrintContext&, PrintInfo&, bool) {}

void PrintableView::drawPagesWaiting(const std::function<void()>& draw)
{
    draw();
}
