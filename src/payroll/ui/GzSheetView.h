#pragma once

#include "forms/ui/ForthView.h"
#include "payroll/GzSlipLayout.h"

class CGzSheetDoc;

// The pay slips on the screen and on paper: as many slips to a page as fit
// (GzSlipLayout), the page's leftover room spread between them, one page at
// a time on the screen (Ctrl+PgUp, Ctrl+PgDn). It keeps the form view's
// window, page settings and page setup but draws and prints its own layout
// and takes no mouse or keyboard input: a slip is never edited.
//
// The counts across and down come from the screen; printing keeps them
// where they fit on the paper and takes the paper's own where they do not,
// so every printed slip lies inside the page body.
class CGzSheetView : public CForthView
{
    Q_OBJECT

public:
    explicit CGzSheetView(QWidget* pParent = nullptr);

    CGzSheetDoc* SheetDoc() const;
    // The screen layout with the page settings as they are now.
    GzSlipLayout ScreenLayout() const;
    // The paper layout of the last printer preparation.
    const GzSlipLayout& PaperLayout() const { return m_paper; }
    // Screen layout, page count and first page again (after the page settings changed).
    void UpdateLayout();
    // 57605: the page setup dialog; on OK the settings are stored, logged
    // (16) and laid out again.
    void OnPageSetup();
    void OnPreviousPage();
    void OnNextPage();

    // PrintableView
    bool preparePrinting(PrintInfo& info) override;
    void printPage(PrintContext& dc, PrintInfo& info) override;

    int m_nAcross = 0;
    int m_nDown = 0;
    int m_nPages = 0;               // 0 when no slip fits
    int m_nCurrentPage = 0;         // from 0
    double m_dScreenFactorX = 0.38; // screen pixels per 0.1 mm across
    double m_dScreenFactorY = 0.305;

protected:
    void onInitialUpdate() override;
    void draw(PrintContext& dc) override;
    void onText(const QString&) override {}
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Metrics : public FormFontMetrics
    {
    public:
        int TextWidth(const LogFont& lf, int nPixelHeight, const QString& strText,
                      bool bPrinting) const override;
    };

    GzSlipLayout layoutFor(const GzSlipDevice& device) const;
    void onSlipsChanged(const FormChange& change);
    void updateScrollBars();
    // nPen: the width of a thin line, device pixels.
    void drawPage(QPainter& painter, const GzSlipLayout& layout, int nPage, bool bPrinting, int nPen);
    void drawSlip(QPainter& painter, const GzSlipLayout& layout, int n, bool bPrinting, int nPen);
    void drawFrame(QPainter& painter, const GzSlipLayout& layout, QPoint origin, int nPen);
    void drawText(QPainter& painter, const QRect& rc, const QString& strText, int nAlign,
                  const QString& strRegion, bool bPrinting);

    Metrics m_slipMetrics;
    GzSlipLayout m_paper;
};
