#pragma once

#include "forms/FormCellHost.h"
#include "forms/FormEditModel.h"
#include "forms/FormFontMetrics.h"
#include "forms/FormGeometry.h"
#include "forms/FormLayout.h"
#include "forms/QkPageSet.h"
#include "platform/ui/PrintableView.h"
#include "platform/ui/ScrollView.h"

#include <QBasicTimer>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QPoint>

#include <optional>

class Database;
class QMenu;

// The grid engine under every tabular document: lays out a form of six
// regions (FormLayout, FormGeometry), edits its cells (FormEditModel) and
// draws it with one routine for the screen, the preview and the printer. It
// knows nothing of where cell texts come from: the subclasses answer
// GetCell, SetCell and the other hooks.
//
// Everything the grid once painted straight onto its window (the inverted
// selection, the tracking line of a drag, the caret) is state here that the
// paint event draws. The vertical scroll position counts body rows, the
// horizontal one pixels.
class CQkFormView : public ScrollView, public PrintableView, public FormCellHost
{
    Q_OBJECT

public:
    explicit CQkFormView(QWidget* pParent = nullptr);
    ~CQkFormView() override;

    // Sets up the layout (InitLayout), the edit state and the page settings
    // of (pDb, m_nDocType, key); runs once, before the view is shown.
    void InitMembers(Database* pDb);

    // The layout's hooks; the base builds the sample form and answers sample texts.
    virtual void InitLayout();
    // The sample grid holds no rows: its count is the layout's.
    int AppendRows(int nCount) override;
    virtual void DrawExtras(QPainter& painter, bool bPrinting);
    virtual void DrawCell(QPainter& painter, bool bPrinting, int nRow, int nCol, const QString& strRegion);
    void GetCell(int nRow, int nCol, const QString& strRegion, QString& strText, QString& strType,
                 int& nParam1, int& nParam2, bool bEntering) override;
    void SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText) override;
    bool CanEditCell(int nRow, int nCol, const QString& strRegion) override;
    void OnCellChanged(const QString& strText, int nRow, int nCol, const QString& strRegion) override;
    void MoveRows(int nRow, int nLastRow, int nCount) override;
    void OnEnterCell(int nRow, int nCol, const QString& strRegion) override;
    void OnLeaveCell(int nRow, int nCol, const QString& strRegion) override;
    bool CanAddRows() override;
    virtual void OnBeforePrint() {}
    // The page setup dialog on a copy of the settings; true on OK. The base
    // has no dialog of its own.
    virtual bool RunPageSetupDialog(CQkPageSet& pageSet);

    virtual bool CopySelection();
    virtual bool CutSelection();
    virtual void PasteClipboard();
    void OnEditDelete();
    void OnCalculator();
    void OnFilePageSetup();
    // Fills the context menu's 剪切, 复制 and 粘贴 with their states.
    virtual void PrepareContextMenu(QMenu& menu);

    // Draws the whole form: the grid, the subclass's extras and cells, the
    // body and (on the screen) the selection and the current cell.
    void DrawForm(PrintContext& dc);
    void DrawGrid(QPainter& painter, bool bPrinting, int nPenWidth);
    void DrawBody(QPainter& painter, bool bPrinting);
    void DrawRegionText(QPainter& painter, bool bPrinting, int nRow, const QString& strText,
                        const QString& strAlign, const QString& strRegion);
    // Sets the region's font and text colour on painter; the font's height.
    int UseRegionFont(QPainter& painter, const QString& strRegion, bool bPrinting) const;
    // Whether rc (form coordinates) is to be drawn: always on paper, on the
    // screen when it meets the area being repainted, so that a repaint of one
    // cell neither fetches nor measures the texts of the others.
    bool InPaintArea(const QRect& rc, bool bPrinting) const;
    // Rows nFirst to nLast of a region, across the whole form.
    QRect RowsBand(int nFirst, int nLast, const QString& strRegion, bool bPrinting) const;
    static QColor ColorOf(int nColor); // 0x00BBGGRR

    void UpdateScrollSizes();
    void EnsureVisible();
    void SetCurrentCell(int nRow, int nCol, int nPos, const QString& strRegion, bool bUpdateSelection = true);
    void ResetEditState() { m_edit.ResetEditState(); }
    // The document's flag; without a document, whether the grid was edited.
    bool IsModified() const;

    // PrintableView
    bool preparePrinting(PrintInfo& info) override;
    void printPage(PrintContext& dc, PrintInfo& info) override;
    QString printTitle() const override; // the document's title
    void drawPagesWaiting(const std::function<void()>& draw) override;

    FormLayout m_layout;
    CQkPageSet m_pageSet;
    FormGeometry m_geometry;
    FormEditModel m_edit;
    Database* m_pDatabase = nullptr;
    int m_nDocType = 0;
    int m_nMouseMode = 0;    // 0 idle, 1 selecting, 2 dragging a line
    bool m_bOverlay = false; // overlay printing (套打): paper gets no grid lines

protected:
    // After a change of cells, rows or the current cell: the scroll range
    // follows, the cell comes into view.
    void afterEdit();
    void showRefusedTyping(const QString& strTyped);
    void draw(PrintContext& dc) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void onText(const QString& strText) override;
    QRect caretRect() const override;
    void onInitialUpdate() override;
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    // Keeps the metrics of the font last measured, and its characters' widths:
    // the geometry measures the same few fonts and the width of "T" over and
    // over, and making metrics or shaping a text costs more than looking up.
    class Metrics : public FormFontMetrics
    {
    public:
        int TextWidth(const LogFont& lf, int nPixelHeight, const QString& strText,
                      bool bPrinting) const override;

    private:
        mutable LogFont m_font;
        mutable int m_nPixelHeight = 0;
        mutable std::optional<QFontMetrics> m_metrics;
        mutable QHash<QChar, int> m_charWidths;
    };

    void addCommands();
    void drawSelection(QPainter& painter);
    void drawCurrentCell(QPainter& painter);
    void drawCellFrame(QPainter& painter, const QRect& rcCell) const;
    void drawComposition(QPainter& painter, const QRect& rcText, const QString& strBefore,
                         const QString& strAfter);
    int preeditCaretOffset() const;
    // A region's font as the screen shows it.
    QFont screenFont(const QString& strRegion) const;
    int caretFromPoint(int nRow, int nCol, const QString& strRegion, int x);
    int visibleStart(const QString& strText, int nPos, int nRoom) const;
    void handleKey(QKeyEvent* pEvent);
    QPoint viewPoint(const QPoint& pt) const;
    FormHit clickHit(const QPoint& pt);
    void trackResize(const QPoint& pt, int nAction);
    void finishResize(const QPoint& pt);
    void setHitCursor(const FormHit& hit);

    Metrics m_metrics;
    bool m_bInitialised = false;
    bool m_bCaretOn = false;
    QRect m_rcPaint; // the viewport's area being repainted; none outside a paint event
    QBasicTimer m_caretTimer;
    QPoint m_ptDragStart;
    QPoint m_ptDragLast;
    int m_nDragRow = 0;
    int m_nDragCol = 0;
    QString m_strDragRegion;
};
