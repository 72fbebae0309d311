#pragma once

#include "platform/ui/ScrollView.h"
#include "report/BbFontState.h"
#include "report/ReportGeometry.h"

#include <functional>
#include <utility>

class CDlgPlacementStore;
class CQkbbDoc;
struct CQkbbChange;
class PaneSplitter;
class QColor;
class QMenu;
class QTimer;

// What a mouse hit test found.
enum HitKind : int
{
    HIT_NONE = 0,
    HIT_HEADER = 1,        // corner box, column or row header
    HIT_BORDER = 2,        // the border zone at a header's far edge
    HIT_HIDDEN_BORDER = 3, // its second half when the next one is hidden
    HIT_CELL = 10,
    HIT_CURRENT_CELL = 11,
};

inline bool IsBorderHit(int nKind)
{
    return nKind == HIT_BORDER || nKind == HIT_HIDDEN_BORDER;
}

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
    // The bold face of the row numbers and column letters at the zoom.
    QFont HeaderFont() const;
    // The face the current cell is typed in: the report's default one, as
    // large as the row leaves room for; and where its text stands in the
    // cell rcCell.
    QFont CurrentCellFont(const QRect& rcCell) const;
    static QRect CurrentTextRect(const QRect& rcCell, const QFont& font);
    // Both as the current cell rcCell shows them now: while an input method
    // composes, the full face, which may rise above a low row, never shrunk.
    std::pair<QFont, QRect> CurrentTextLayout(const QRect& rcCell) const;

    void onInitialUpdate() override;
    // Re-reads the scroll sizes and repaints; the frame calls it on every
    // pane when the split changes.
    void onUpdate(DocumentView* pSender, int nHint, QObject* pHint) override;
    // Paints the pane (header bars, then cells) on any painter.
    void Paint(QPainter& painter, const QRect& rcClient);
    // The word F1 looks up; empty for a cell selection or an empty text.
    QString HelpKeyword() const;
    void ShowCellPosition();
    // Edit layer commands: a new layer repaints every pane, the same one nothing.
    void SetEditMode(int nMode);

    // The font commands' step: strCodes (ESC and letter of each changed
    // attribute) applied to the selection with one undo record.
    void ApplyFontChange(const BbFontState& font, const QByteArray& strCodes);
    // Context menu 305, its items' state up to date; the caller owns it.
    QMenu* CreateContextMenu();

    // The format toolbar and commands (QkbbViewFormat.cpp). InitFormatBar
    // fills the frame's lists once; SyncFormatBar shows the report's zoom and
    // the selection's font and alignment on them.
    void InitFormatBar();
    void SyncFormatBar();
    // nPreset 0..8, or -1 for dialog 828.
    void SetTableLines(int nPreset);
    // 0..7 horizontal, 10 + v vertical, or -1 for dialog 826.
    void SetAlignment(int nCode);
    void OnRowColSize();
    void OnNumberFormat();
    void OnFormatFont();
    // A style button: FormatBarRules::Style.
    void OnStyle(int nStyle);
    // An entry picked in the face, size or zoom list.
    void OnFacePicked(const QString& strFace);
    void OnSizePicked(const QString& strSize);
    void OnZoomPicked(int nIndex);

    // Looks a help keyword up (empty: the help contents); set by the program.
    std::function<void(const QString&)> m_showHelp;
    CDlgPlacementStore* m_pPlacements = nullptr; // where dialog 840 is remembered

protected:
    void draw(PrintContext& dc) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    // Keyboard and typing (QkbbViewKeys.cpp).
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    bool focusNextPrevChild(bool bNext) override;
    void onText(const QString& strText) override;
    QRect caretRect() const override;
    // Mouse and selection (QkbbViewMouse.cpp).
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    // What the document announced: the pane repaints, re-reading its scroll
    // sizes when rows, columns or the layout changed.
    void OnDocumentChanged(const CQkbbChange& change);
    bool FollowsCurrentCell() const;
    PaneSplitter* Splitter() const;
    void UpdateScrollSizes();
    void OnScrollAction(Qt::Orientation orientation, int nAction);
    void SetFirst(Qt::Orientation orientation, int nIndex);
    void DrawHeaders(QPainter& painter, const QRect& rcClient, const QPoint& scroll);
    void DrawHeaderCell(QPainter& painter, int nCol, int nRow, const QRect& rc);
    void DrawCells(QPainter& painter, const QRect& rcClient, const QPoint& scroll);
    void DrawCurrentCell(QPainter& painter, const QRect& rc);
    void DrawComposition(QPainter& painter, const QRect& rcText, const QByteArray& visible);
    void DrawCurrentText(QPainter& painter, const QRect& rcText, const QByteArray& visible, const QColor& pen,
                         const QColor& back);
    void OnHelp();
    // Calculation 43319, audit 43320 and the formula dialog 33359 (QkbbViewCompute.cpp).
    void AddComputeCommands();
    void OnReportCalc();
    void OnReportAudit();
    void OnEditCellText();
    // 变量表: the report's variables edited in dialog 820.
    void OnVariables();
    // 计算器 (F12): starts from the selection's sum and may send its result
    // into the current cell.
    void OnCalculator();
    void DeclareEditCommands();
    void AddFormatCommands();
    bool HasGrid() const;
    bool CanFormat() const;
    // Copy, cut and paste; rows and columns 43302 and 43317; summary 43323
    // (QkbbViewEdit.cpp).
    void AddGridCommands();
    void OnReportSummary();
    bool OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnRowsCols(bool bInsert);
    // Encryption, page setup, printing, preview and Save As (QkbbViewCommands.cpp).
    void AddReportCommands();
    void OnEncrypt();
    void OnPageSetup();
    void OnPrint(int nId);
    void OnSaveAs();
    bool Shift() const { return m_mods & Qt::ShiftModifier; }
    bool Ctrl() const { return m_mods & Qt::ControlModifier; }
    QRect DataArea() const; // logical pixels
    QPoint ScrollOffset() const;
    void PrepareKeyMove(int nKey);
    void DeleteAtCaretKey(int nKey);
    void MoveVert(int nKey);
    void MoveHorz(int nKey);
    void OnPageKey(int nKey);
    void OnHomeEnd(int nKey);
    bool FindNextRow(int nKey, QPoint& cell) const;
    bool FindNextCol(int nKey, QPoint& cell) const;
    bool FindPageRow(int nKey, QPoint& cell) const;
    bool CaretMove(bool bRight);
    void EnsureCellVisible(int nKey, const QPoint* pCell);
    void FitAfterZoom();
    // This pane and those that share its column (row) start at nIndex.
    void ShowFirst(Qt::Orientation orientation, int nIndex);
    void MoveCurrentCell(const QPoint& cell);
    // After an arrow key found target: extends the selection to it or makes
    // it current, then, when it is out of view along o, shows it (Ctrl) or
    // scrolls one step (back with bBack).
    void FollowArrowMove(int nKey, const QPoint& target, bool bExtend, Qt::Orientation o, bool bBack);
    void ScrollSynced(Qt::Orientation orientation, int nAction);
    // The panes of this pane's splitter column (horizontal) or row take its
    // first column (row); all are repainted.
    void SyncPanes(Qt::Orientation orientation);
    // What lies under a logical point: 0, HIT_CELL or HIT_CURRENT_CELL with
    // the cell (-1 or the count beyond the grid's sides).
    int CellHitTest(const QPoint& pt, QPoint& cell) const;
    // 0, HIT_HEADER, HIT_BORDER or HIT_HIDDEN_BORDER with the header (-1 on
    // its own axis) and the edge position.
    int HeaderHitTest(const QPoint& pt, QPoint& hit, QPoint& edge) const;
    // The caret position of the current cell's text nearest to logical x.
    int CaretAt(int x) const;
    void LeftPress(const QPoint& pt);
    void LeftRelease(const QPoint& pt);
    void SelectAtPress(const QPoint& pt);
    void TrackSelection(const QPoint& pt);
    void DragBorder(const QPoint& pt, int nPhase);
    void ShowResizeSize(int nPhase);
    void FinishBorderDrag();
    void ShowBorderLineInPanes();
    void SetHitCursor();

    int m_nLeftCol = 0;
    int m_nTopRow = 0;
    bool m_bCaretOn = false;
    Qt::KeyboardModifiers m_mods; // of the key or mouse event being handled
    bool bTracking = false;       // the left button is held over the grid
    int nHitCol = -1;             // cell, header (-1 on its axis) or border of the last hit test
    int nHitRow = -1;
    int nHitKind = 0;           // HIT_NONE ... HIT_CURRENT_CELL; the press's kind until the release
    QPoint ptHitEdge;           // header edge; a dragged border's line, logical pixels
    int nDragOffset = 0;        // mouse to border line when a border is pressed
    QPoint ptLastMouse;         // logical pixels, for the autoscroll timer
    bool m_bBorderLine = false; // the dragged border's line is shown
    QTimer* m_pTrackTimer;      // autoscroll, 100 ms while the button is held
    QTimer* m_pCaretTimer;
    QRect m_rcPainted; // the part of the viewport being painted; null outside a paint
};
