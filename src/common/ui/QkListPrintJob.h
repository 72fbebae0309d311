#pragma once

#include "common/ListPrintSettings.h"
#include "common/ui/QkPrintJob.h"
#include "platform/Database.h"

#include <QFont>
#include <QList>
#include <QStringList>

class ListPrintSource;

// Prints a list as a paged table: the title, header lines, a framed grid of
// the list's column headings and rows, and footer lines with page marks, laid
// out by the list's print settings.
//
// Use: set m_settings.m_nPrintId and the default title m_settings.m_strTitle,
// m_pList and open m_db on the list's data file, then DoPrint.
class CQkListPrintJob : public CQkPrintJob
{
public:
    CQkListPrintJob();

    // Loads the settings from m_db, the list's columns, and splits header
    // and footer into lines.
    void LoadColumns();

    // Appends the pieces of strText between CR LF pairs, the last one too
    // (an empty text gives one empty line).
    static void SplitLines(const QString& strText, QStringList& arr);

    // %0 becomes the page number, %1 the page count; a % before any other
    // character, or at the end, is dropped.
    static QString ExpandPageMarks(const QString& strText, int nPage, int nPages);

    CListPrintSettings m_settings;
    QList<int> m_arrColWidths; // screen pixels, printer pixels after OnBeginPrinting
    QList<int> m_arrColAligns; // ListPrintSource::Align
    QStringList m_arrColTitles;
    QStringList m_arrHeaderLines;
    QStringList m_arrFooterLines;
    const ListPrintSource* m_pList; // the list printed; not owned
    Database m_db;                  // the data file holding the settings

protected:
    // The list's title.
    QString GetDocName() const override;
    bool OnPreparePrinting(PrintInfo* pInfo) override;
    void OnBeginPrinting(PrintContext* pDC, PrintInfo* pInfo) override;
    void OnPrint(PrintContext* pDC, PrintInfo* pInfo) override;

private:
    void DrawBandLines(PrintContext* pDC, const QStringList& lines, int nRegion, int nTop, int nPage,
                       int nPages);

    int m_nRowsPerPage = 1;     // body rows of every page, from the paper in 0.1 mm
    int m_nRowHeights[4] = {};  // printer pixels, region order
    int m_nMargins[4] = {};     // printer pixels from the printable corner, side order
    int m_nPageWidth = 0;       // printer pixels
    int m_nPageLength = 0;      // printer pixels
    int m_nFontHeights[4] = {}; // printer pixels
    QFont m_fonts[4];
};
