#pragma once

#include "platform/ui/ScrollView.h"
#include "report/ReportGeometry.h"

#include <functional>

class CDlgPlacementStore;
class CQkbbDoc;
class PaneSplitter;
class QTimer;

// One pane of the report window: the document's report in the sheet's pixel
// geometry, with the row bar only in the left column of panes and the column
// bar only in the top row. It scrolls by whole columns and rows (one row per
// wheel event whatever its delta), paints the visible cells with the cell
// painter and the current cell unformatted with a blinking caret of its own.
class CQkbbView : public ScrollView
{
    Q_OBJECT

public:
    explicit CQkbbView(QWidget* pParent = nullptr);

    CQkbbDoc* Doc() const;
    int LeftCol() const { return m_nLeftCol; }
    int TopRow() const { return m_nTopRow; }
    // nRow x columns + nCol in the frame's splitter; 0 without one.
    int GetPaneIndex() const;
    CReportGeometry Geometry() const;

    void onInitialUpdate() override;
    void onUpdate(DocumentView* pSender, int nHint, QObject* pHint) override;
    // Paints the pane (header bars, then cells) on any painter.
    void Paint(QPainter& painter, const QRect& rcClient);
    // The word F1 looks up; empty for a cell selection or an empty text.
    QString HelpKeyword() const;
    void ShowCellPosition();

    // Looks a help keyword up (empty: the help contents); set by the program.
    std::function<void(const QString&)> m_showHelp;
    CDlgPlacementStore* m_pPlacements = nullptr; // where dialog 840 is remembered

protected:
    void draw(PrintContext& dc) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    PaneSplitter* Splitter() const;
    void UpdateScrollSizes();
    void OnScrollAction(Qt::Orientation orientation, int nAction);
    void SetFirst(Qt::Orientation orientation, int nIndex);
    void DrawHeaders(QPainter& painter, const QRect& rcClient, const QPoint& scroll);
    void DrawHeaderCell(QPainter& painter, int nCol, int nRow, const QRect& rc);
    void DrawCells(QPainter& painter, const QRect& rcClient, const QPoint& scroll);
    void DrawCurrentCell(QPainter& painter, const QRect& rc);
    void OnHelp();
    // Calculation 43319, audit 43320 and the formula dialog 33359 (QkbbViewCompute.cpp).
    void AddComputeCommands();
    void OnReportCalc();
    void OnReportAudit();
    void OnEditCellText();

    int m_nLeftCol = 0;
    int m_nTopRow = 0;
    bool m_bCaretOn = false;
    QTimer* m_pCaretTimer;
};
