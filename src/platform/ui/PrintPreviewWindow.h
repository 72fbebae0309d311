#pragma once

#include "platform/PrintInfo.h"

#include <QDialog>

class PrintableView;
class QAction;
class QPrintPreviewWidget;
class QPrinter;

// The print preview of a view: the pages its print hooks draw on the printer's
// paper, with the usual buttons to print, page, show two pages and zoom.
class PrintPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // exec's answer when the operator chose to print.
    enum
    {
        PrintChosen = 2
    };

    PrintPreviewWindow(PrintableView& view, QPrinter& printer, QWidget* pParent = nullptr);
    ~PrintPreviewWindow() override;

    // Prepares the view and draws the pages; false (and nothing to show) when
    // the view declined.
    bool start();
    int pageCount() const;
    QPrintPreviewWidget* previewWidget() const { return m_pPreview; }
    QAction* nextAction() const { return m_pNext; }
    QAction* previousAction() const { return m_pPrevious; }
    QAction* twoPagesAction() const { return m_pTwoPages; }

    void done(int nResult) override;

protected:
    // Home and End (with Ctrl too) go to the first and the last page.
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void drawPages(QPrinter* pPrinter);
    void finish();
    void toggleTwoPages();
    void turnPage(int nBy);
    void updatePaging();
    void zoomKeepingTopLeft(qreal dFactor);

    PrintableView& m_view;
    QPrinter& m_printer;
    PrintInfo m_info;
    QPrintPreviewWidget* m_pPreview;
    QAction* m_pNext;
    QAction* m_pPrevious;
    QAction* m_pTwoPages;
    bool m_bStarted = false;
};
