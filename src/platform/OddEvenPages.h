#pragma once

struct PrintInfo;

// Printing only the odd or only the even pages of a run, as a view's page
// preparation does it: the print loop counts its pages on as usual, and the
// view prints, for each, the page this function names.
enum class PageParity
{
    All,  // every page
    Odd,  // 1, 3, 5, ...
    Even, // 2, 4, 6, ...
};

// The page to print for the loop's current page info.m_nCurPage: from the
// first page of the range that has the parity, every second page, in the
// loop's direction. 0 when the run should stop: the page lies past the end of
// the range or outside the document's pages.
int OddEvenPage(const PrintInfo& info, PageParity parity);
