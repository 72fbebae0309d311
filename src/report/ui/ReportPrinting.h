#pragma once

#include "platform/ui/PrintableView.h"
#include "report/QkbbData.h"

#include <QList>
#include <QRect>
#include <QSize>

class CQkbbDoc;
class QPainter;
class QToolBar;

// Printing and previewing a report: the printer is prepared with the
// report's upright sheet, margins and orientation, the report is paginated
// (CBbPagination) and each page is drawn as the bands of the fixed columns
// and rows around its body cells, every cell with the report's cell painter
// at the print scale. Pages are numbered across first, or down first when
// bit 0 of bIsRowFirst (先栏后行) is set, as the page-setup dialog pictures it.
class CReportPrinting : public PrintableView
{
public:
    // pToolBar: the report frame's toolbar, hidden while a preview shows; may be null.
    CReportPrinting(CQkbbDoc& doc, QToolBar* pToolBar);

    bool preparePrinting(PrintInfo& info) override;
    void beginPrinting(PrintContext& dc, PrintInfo& info, bool bPreview) override;
    void printPage(PrintContext& dc, PrintInfo& info) override;
    QString printTitle() const override; // the report's name
    void drawPagesWaiting(const std::function<void()>& draw) override;
    void endPrinting(PrintContext& dc, PrintInfo& info, bool bPreview) override;

    // The area of the page that holds the report, device pixels; false
    // when the margins leave none.
    bool GetPrintRect(QRect& rc) const;
    // Drawn size of a block at the print scale: each column and row
    // truncated on its own, then summed.
    QSize MeasureBlock(const BbRect& block) const;
    // Drawn position of a cell's top-left corner from the report's.
    QPoint GetCellOrigin(int nCol, int nRow) const;

    int m_nPrintPageCount = 0;
    int m_nPrintPage = 0;

private:
    struct Band
    {
        int nFirst = 0;
        int nEnd = 0; // exclusive
        int nPos = 0; // where it starts on paper, device pixels
        bool bClose = false;
    };
    // The cells of every column band against every row band.
    void DrawBands(QPainter& painter, const QList<Band>& cols, const QList<Band>& rows);
    void DrawBlock(QPainter& painter, const BbRect& block, bool bCloseRight, bool bCloseBottom);
    // Bands placed one after the other from nStart.
    static QList<Band> Place(const QList<BbPair>& ranges, int nStart, const QList<int>& pixels);
    void MeasureCells();

    CQkbbDoc& m_doc;
    QToolBar* m_pToolBar;
    int m_nUnprintableLeft = 0; // 0.1 mm, of the prepared printer
    int m_nUnprintableTop = 0;
    int m_nLineUnit = 1;    // device pixels per quarter millimetre
    double m_dPrintX = 0.0; // device pixels per 0.1 mm across
    double m_dPrintY = 0.0; // and down
    BbRect m_rectPages;     // the job's first and last page column and row
    QList<int> m_colPixels; // drawn width of each column at the print scale
    QList<int> m_rowPixels;
};
