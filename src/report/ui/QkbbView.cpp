#include "report/ui/QkbbView.h"

#include "common/QkColumn.h"
#include "common/ui/QkColor.h"
#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/PaneSplitBox.h"
#include "platform/ui/PaneSplitter.h"
#include "platform/ui/PrintContext.h"
#include "report/CellLayers.h"
#include "report/HelpKeyword.h"
#include "report/QkbbDoc.h"
#include "report/ReportCellFrame.h"
#include "report/ReportSelection.h"
#include "report/RichText.h"
#include "report/RichTextEdit.h"
#include "report/ui/ReportCellPainter.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

namespace {
QColor sys(QPalette::ColorRole role)
{
    return QGuiApplication::palette().color(role);
}
} // namespace

CQkbbView::CQkbbView(QWidget* pParent)
    : ScrollView(pParent), m_pTrackTimer(new QTimer(this)), m_pCaretTimer(new QTimer(this))
{
    m_pTrackTimer->setInterval(100);
    connect(m_pTrackTimer, &QTimer::timeout, this, [this] { TrackSelection(ptLastMouse); });
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The bars always show, as a splitter's do, since they carry the split boxes.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addScrollBarWidget(new PaneSplitBox(Qt::Horizontal), Qt::AlignLeft);
    addScrollBarWidget(new PaneSplitBox(Qt::Vertical), Qt::AlignTop);
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* pBar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        pBar->setTracking(true);
        connect(pBar, &QAbstractSlider::actionTriggered, this,
                [this, o](int nAction) { ScrollSynced(o, nAction); });
    }
    m_pCaretTimer->setInterval(qMax(100, QGuiApplication::styleHints()->cursorFlashTime() / 2));
    connect(m_pCaretTimer, &QTimer::timeout, this, [this] {
        m_bCaretOn = !m_bCaretOn;
        // A blink repaints the current cell alone; a composition may rise
        // above it.
        const CQkbbDoc* pDoc = Doc();
        if (!pDoc || !preedit().isEmpty() || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0) {
            viewport()->update();
            return;
        }
        const CQkbbData& d = pDoc->Data();
        viewport()->update(
            Geometry().CellRect(d.nCurCol, d.nCurRow).translated(-ScrollOffset()).adjusted(-2, -2, 2, 2));
    });
    addCommand(Cmd::Help, [this] { OnHelp(); });
    DeclareEditCommands();
    for (const bool bUndo : {true, false}) {
        const int nId = bUndo ? Cmd::EditUndo : Cmd::EditRedo;
        addCommand(nId, [this, bUndo] {
            setFocus();
            if (!Doc() || !Doc()->UndoRedo(bUndo))
                return;
            // The clerk sees what changed back: the block selection goes, the
            // current cell comes into view (Ctrl of Ctrl+Z adds no range).
            const CQkbbData& d = Doc()->Data();
            Doc()->Selection().BeginKeyMove(d.nCurCol, d.nCurRow, false, false);
            EnsureCellVisible(0, nullptr);
        });
        addUpdate(nId, [this, bUndo](CommandState& state) {
            state.enabled = Doc() && (bUndo ? Doc()->CanUndo() : Doc()->CanRedo());
        });
    }
    AddComputeCommands();
    AddFormatCommands();
    AddGridCommands();
    AddReportCommands();
}

CQkbbDoc* CQkbbView::Doc() const
{
    return qobject_cast<CQkbbDoc*>(document());
}

PaneSplitter* CQkbbView::Splitter() const
{
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* pSplitter = qobject_cast<PaneSplitter*>(p))
            return pSplitter;
    return nullptr;
}

int CQkbbView::GetPaneIndex() const
{
    const PaneSplitter* pSplitter = Splitter();
    return pSplitter ? qMax(0, pSplitter->paneIndex(this)) : 0;
}

CReportGeometry CQkbbView::Geometry() const
{
    const PaneSplitter* pSplitter = Splitter();
    const int nIndex = GetPaneIndex();
    const int nCols = pSplitter ? pSplitter->columnCount() : 1;
    const CQkbbDoc* pDoc = Doc();
    CReportGeometry g(pDoc->Data(), pDoc->ScreenScale().dX, pDoc->ScreenScale().dY, nIndex % nCols == 0,
                      nIndex / nCols == 0);
    // The highlight edges and the dark line take three pixels, a margin of
    // two on each side the rest.
    const QString strLargest = QString::number(pDoc->Data().nRowNum);
    g.SetRowBarMinimum(QFontMetrics(HeaderFont()).horizontalAdvance(strLargest) + 7);
    return g;
}

QFont CQkbbView::CurrentCellFont(const QRect& rcCell) const
{
    LogFont lf;
    Doc()->Data().util.GetDefaultFont(lf);
    const int nPx = qAbs(lf.lfHeight);
    const QFont font = FontFromLogFont(lf, nPx);
    // A low row (a small zoom) takes a smaller face rather than cutting the
    // text; an empty rect asks for the full face.
    if (rcCell.isEmpty())
        return font;
    const int nRoom = rcCell.height() - 2;
    const int nLine = QFontMetrics(font).height();
    return nLine <= nRoom ? font : FontFromLogFont(lf, qMax(1, nPx * nRoom / nLine));
}

QRect CQkbbView::CurrentTextRect(const QRect& rcCell, const QFont& font)
{
    const int dy = qBound(1, (rcCell.height() - QFontMetrics(font).height()) / 2, 3);
    return rcCell.adjusted(3, dy, -3, -dy);
}

std::pair<QFont, QRect> CQkbbView::CurrentTextLayout(const QRect& rcCell) const
{
    if (!preedit().isEmpty())
        return {CurrentCellFont(QRect()), rcCell.adjusted(3, 3, -3, -3)};
    const QFont font = CurrentCellFont(rcCell);
    return {font, CurrentTextRect(rcCell, font)};
}

QFont CQkbbView::HeaderFont() const
{
    LogFont lf;
    lf.lfWeight = 600;
    lf.lfCharSet = 134;
    lf.lfFaceName = QStringLiteral("宋体");
    return FontFromLogFont(lf, qMax(1, CReportGeometry::HeaderFontHeight(Doc()->Data().nScrFact)));
}

void CQkbbView::onInitialUpdate()
{
    m_nLeftCol = m_nTopRow = 0;
    if (CQkbbDoc* pDoc = Doc()) {
        pDoc->SetScreenScale(
            {CReportGeometry::kScreenPixelsPerTenthMm, CReportGeometry::kScreenPixelsPerTenthMm});
        connect(pDoc, &CQkbbDoc::changed, this, &CQkbbView::OnDocumentChanged, Qt::UniqueConnection);
    }
    UpdateScrollSizes();
    InitFormatBar();
    viewport()->update();
}

void CQkbbView::onUpdate(DocumentView*, int, QObject*)
{
    UpdateScrollSizes();
    viewport()->update();
}

void CQkbbView::OnDocumentChanged(const CQkbbChange& change)
{
    if (change.kind == CQkbbChange::Settings)
        return;
    if (change.kind == CQkbbChange::RowsCols || change.kind == CQkbbChange::Layout)
        UpdateScrollSizes();
    viewport()->update();
    if ((change.kind == CQkbbChange::Selection || change.kind == CQkbbChange::Layout) && FollowsCurrentCell())
        SyncFormatBar();
    else if (change.kind != CQkbbChange::Cells && change.kind != CQkbbChange::PrintMode)
        ShowCellPosition();
}

// The format toolbar shows the current cell of a report that may change, as
// a click, a key or an undo leaves it, through the pane the operator works
// in; a range dragged with the mouse only once the button is released.
bool CQkbbView::FollowsCurrentCell() const
{
    const ChildFrame* pFrame = frame();
    const CQkbbDoc* pDoc = Doc();
    return pFrame && pFrame->activeView() == this && HasGrid() && !pDoc->ReadOnly() &&
           !(bTracking && pDoc->Data().nSelMode == SEL_CELLS);
}

void CQkbbView::resizeEvent(QResizeEvent* pEvent)
{
    ScrollView::resizeEvent(pEvent);
    if (Doc())
        UpdateScrollSizes();
}

// The bars count in pixels: the position is the first column's (row's) start.
void CQkbbView::UpdateScrollSizes()
{
    const CQkbbDoc* pDoc = Doc();
    if (!pDoc)
        return;
    const CReportGeometry g = Geometry();
    const QList<int> cols = g.ColumnWidths();
    const QList<int> rows = g.RowHeights();
    // Rows or columns deleted under the pane leave it on the last one left,
    // not past the grid, where it showed nothing.
    m_nLeftCol = qBound(0, m_nLeftCol, qMax(0, int(cols.size()) - 1));
    m_nTopRow = qBound(0, m_nTopRow, qMax(0, int(rows.size()) - 1));
    const QSignalBlocker hb(horizontalScrollBar()), vb(verticalScrollBar());
    // The whole grid: a thumb dragged to the end shows the last column (row)
    // first, which the start of the last alone would leave to the one before.
    horizontalScrollBar()->setRange(0, ReportScroll::Start(cols, int(cols.size())));
    verticalScrollBar()->setRange(0, ReportScroll::Start(rows, int(rows.size())));
    horizontalScrollBar()->setPageStep(qMax(1, viewport()->width()));
    verticalScrollBar()->setPageStep(qMax(1, viewport()->height()));
    horizontalScrollBar()->setValue(ReportScroll::Start(cols, m_nLeftCol));
    verticalScrollBar()->setValue(ReportScroll::Start(rows, m_nTopRow));
}

void CQkbbView::OnScrollAction(Qt::Orientation o, int nAction)
{
    const CQkbbDoc* pDoc = Doc();
    QScrollBar* pBar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const bool bH = o == Qt::Horizontal;
    if (!pDoc || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0) {
        pBar->setSliderPosition(pBar->value());
        return;
    }
    const CReportGeometry g = Geometry();
    const QList<int> sizes = bH ? g.ColumnWidths() : g.RowHeights();
    const int nFirst = bH ? m_nLeftCol : m_nTopRow;
    const int nLast = int(sizes.size()) - 1;
    const int nVisible =
        bH ? viewport()->width() - g.HeaderSize().width() : viewport()->height() - g.HeaderSize().height();
    int nNew = nFirst;
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        nNew = qMax(0, nFirst - 1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        nNew = qMin(nLast, nFirst + 1);
        break;
    case QAbstractSlider::SliderPageStepSub:
        nNew = ReportScroll::PageBack(sizes, nFirst, nVisible);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        nNew = ReportScroll::PageForward(sizes, nFirst, nVisible);
        break;
    case QAbstractSlider::SliderMove:
        nNew = ReportScroll::ThumbTrack(sizes, pBar->sliderPosition());
        break;
    case QAbstractSlider::SliderToMinimum:
        nNew = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        nNew = nLast;
        break;
    default:
        break;
    }
    SetFirst(o, nNew);
}

void CQkbbView::SetFirst(Qt::Orientation o, int nIndex)
{
    const CReportGeometry g = Geometry();
    const bool bH = o == Qt::Horizontal;
    (bH ? m_nLeftCol : m_nTopRow) = nIndex;
    QScrollBar* pBar = bH ? horizontalScrollBar() : verticalScrollBar();
    const int nPos = ReportScroll::Start(bH ? g.ColumnWidths() : g.RowHeights(), nIndex);
    const QSignalBlocker block(pBar); // a slider move here is no new scroll action
    pBar->setSliderPosition(nPos);
    pBar->setValue(nPos);
    viewport()->update();
}

void CQkbbView::wheelEvent(QWheelEvent* pEvent)
{
    // A tilt of the wheel (or a sideways swipe) has no rows to scroll.
    if (pEvent->angleDelta().y() == 0) {
        pEvent->accept();
        return;
    }
    // The panes of its splitter row follow, as with the scroll bar.
    ScrollSynced(Qt::Vertical, pEvent->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                            : QAbstractSlider::SliderSingleStepAdd);
    pEvent->accept();
}

void CQkbbView::focusInEvent(QFocusEvent* pEvent)
{
    ScrollView::focusInEvent(pEvent);
    if (Doc() && !Doc()->ReadOnly()) {
        m_pCaretTimer->start();
        SyncFormatBar();
    }
    ShowCellPosition();
}

void CQkbbView::focusOutEvent(QFocusEvent* pEvent)
{
    ScrollView::focusOutEvent(pEvent);
    m_pCaretTimer->stop();
    m_bCaretOn = false;
    viewport()->update();
}

void CQkbbView::paintEvent(QPaintEvent* pEvent)
{
    m_rcPainted = pEvent->rect();
    ScrollView::paintEvent(pEvent);
    m_rcPainted = QRect();
}

void CQkbbView::draw(PrintContext& dc)
{
    if (Doc())
        Paint(dc.Painter(), viewport()->rect());
}

void CQkbbView::Paint(QPainter& painter, const QRect& rcClient)
{
    const CReportGeometry g = Geometry();
    const QPoint scroll(ReportScroll::Start(g.ColumnWidths(), m_nLeftCol),
                        ReportScroll::Start(g.RowHeights(), m_nTopRow));
    painter.fillRect(rcClient, sys(QPalette::Base));
    painter.save();
    painter.translate(-scroll);
    DrawCells(painter, rcClient, scroll);
    DrawHeaders(painter, rcClient, scroll);
    if (m_bBorderLine) {
        const bool bRow = nHitCol == -1;
        painter.fillRect(bRow ? QRect(scroll.x(), ptHitEdge.y(), rcClient.width(), 1)
                              : QRect(ptHitEdge.x(), scroll.y(), 1, rcClient.height()),
                         sys(QPalette::WindowText));
    }
    painter.restore();
}

void CQkbbView::DrawHeaders(QPainter& painter, const QRect& rcClient, const QPoint& S)
{
    const CQkbbData& d = Doc()->Data();
    const CReportGeometry g = Geometry();
    const QSize H = g.HeaderSize();
    if (GetPaneIndex() == 0 && H.width() > 0 && H.height() > 0)
        DrawHeaderCell(painter, -1, -1, QRect(S, H));
    if (H.height() > 0) {
        for (int c = m_nLeftCol; c < d.nColNum; ++c) {
            const QPoint p = g.CellTopLeft(c, 0);
            if (p.x() > rcClient.right() + S.x())
                break;
            DrawHeaderCell(painter, c, -1, QRect(p.x(), S.y(), g.ColumnWidth(c), H.height()));
        }
    }
    if (H.width() > 0) {
        for (int r = m_nTopRow; r < d.nRowNum; ++r) {
            const QPoint p = g.CellTopLeft(0, r);
            if (p.y() > rcClient.bottom() + S.y())
                break;
            DrawHeaderCell(painter, -1, r, QRect(S.x(), p.y(), H.width(), g.RowHeight(r)));
        }
    }
}

void CQkbbView::DrawHeaderCell(QPainter& painter, int nCol, int nRow, const QRect& rc)
{
    if (rc.width() <= 0 || rc.height() <= 0)
        return;
    const bool bKeep = !CReportSelection(Doc()->Data(), Doc()->EditMode()).Contains(nCol, nRow);
    const QColor face = GetInverseColor(sys(QPalette::Button), bKeep);
    const QColor text = GetInverseColor(sys(QPalette::WindowText), bKeep);
    const QColor light = GetInverseColor(sys(QPalette::Base), bKeep);
    painter.fillRect(rc, face);
    painter.fillRect(QRect(rc.left(), rc.top(), 2, rc.height()), light);
    painter.fillRect(QRect(rc.left(), rc.top(), rc.width(), 2), light);
    painter.fillRect(QRect(rc.left(), rc.bottom(), rc.width(), 1), text);
    painter.fillRect(QRect(rc.right(), rc.top(), 1, rc.height()), text);
    const QString label = nRow >= 0 && nCol < 0 ? QString::number(nRow + 1)
                          : nCol >= 0           ? GetColumnName(nCol)
                                                : QString();
    if (label.isEmpty())
        return;
    painter.setFont(HeaderFont());
    painter.setPen(text);
    painter.drawText(rc.adjusted(2, 2, -1, -1), Qt::AlignCenter, label);
}

void CQkbbView::DrawCells(QPainter& painter, const QRect& rcClient, const QPoint& S)
{
    const CQkbbDoc* pDoc = Doc();
    const CQkbbData& d = pDoc->Data();
    const CReportGeometry g = Geometry();
    const QSize H = g.HeaderSize();
    ReportPaintScale scale;
    scale.dPxX = pDoc->ScreenScale().dX;
    scale.dPxY = pDoc->ScreenScale().dY;
    scale.nZoom = d.nScrFact;
    scale.dFont = d.nScrFact * 0.01;
    const QRect rcArea = rcClient.adjusted(H.width(), H.height(), 0, 0).translated(S);
    CReportCellPainter cells(
        painter, *pDoc, scale, [&g](int c, int r) { return g.CellTopLeft(c, r); }, rcArea);
    painter.save();
    painter.setClipRect(rcArea);
    // Cells outside the part being painted are passed over: a caret blink
    // paints one cell, and a cell of a megabyte elsewhere took seconds.
    const QRect rcDirty =
        (m_rcPainted.isNull() ? rcClient : m_rcPainted).translated(S).adjusted(-2, -2, 2, 2);
    QRect rcCurrent;
    for (int r = m_nTopRow; r < d.nRowNum; ++r) {
        if (g.CellTopLeft(0, r).y() > rcClient.bottom() + S.y())
            break;
        for (int c = m_nLeftCol; c < d.nColNum; ++c) {
            const QRect rc = g.CellRect(c, r);
            if (rc.left() > rcClient.right() + S.x())
                break;
            if (!rc.intersects(rcDirty))
                continue;
            if (c == d.nCurCol && r == d.nCurRow && hasFocus()) {
                rcCurrent = rc;
                continue;
            }
            const CReportCellFrame frame = CReportCellFrame::Of(pDoc->Data(), c, r);
            cells.DrawCellContent(c, r, rc, frame,
                                  CellLayers::GetCellShowText(d, c, r, pDoc->EditMode(), true, true));
            cells.DrawCellLines(c, r, rc, m_nLeftCol, m_nTopRow, frame);
        }
    }
    if (!rcCurrent.isNull()) {
        cells.DrawCellLines(d.nCurCol, d.nCurRow, rcCurrent, m_nLeftCol, m_nTopRow,
                            CReportCellFrame::Of(pDoc->Data(), d.nCurCol, d.nCurRow));
        DrawCurrentCell(painter, rcCurrent);
    }
    painter.restore();
}

namespace {
// The first visible byte that keeps the caret inside a text nWidth pixels
// wide: from 0 when the caret lies before nScroll; when the text up to the
// caret is too wide, the character that excess lies on and, before the
// caret, one more.
int scrollToCaret(const QByteArray& visible, int nScroll, int nCaret, int nWidth, const QFontMetrics& fm)
{
    nCaret = qBound(0, nCaret, int(visible.size()));
    if (nScroll > nCaret)
        nScroll = 0;
    const int nExcess = fm.horizontalAdvance(FromGbk(visible.mid(nScroll, nCaret - nScroll))) - nWidth;
    if (nExcess < 0)
        return nScroll;
    // The skipped width grows a character at a time: measuring the whole run
    // again at each step took minutes on a formula of some thousand characters.
    int nAt = nScroll, nSkipped = 0;
    while (nAt < nCaret && nSkipped < nExcess) {
        const int nFrom = nAt;
        RichText::CaretStep(visible, nAt, true);
        nSkipped += fm.horizontalAdvance(FromGbk(visible.mid(nFrom, nAt - nFrom)));
    }
    if (nAt < nCaret)
        RichText::CaretStep(visible, nAt, true);
    return nAt;
}
} // namespace

// The current cell shows its editable text unformatted from nTextScroll,
// framed in the highlight colour, with the caret blinking at nCaretPos.
void CQkbbView::DrawCurrentCell(QPainter& painter, const QRect& rc)
{
    const CQkbbDoc* pDoc = Doc();
    const CQkbbData& d = pDoc->Data();
    const CReportCellFrame frame = CReportCellFrame::Of(pDoc->Data(), d.nCurCol, d.nCurRow);
    const bool bKeep = !CReportSelection(pDoc->Data(), pDoc->EditMode()).Contains(d.nCurCol, d.nCurRow);
    const QColor back = GetInverseColor(ColorFromRef(frame.nBackColor), bKeep);
    painter.fillRect(rc.adjusted(1, 1, 0, 0), back);
    painter.setPen(GetInverseColor(sys(QPalette::Highlight), bKeep));
    painter.drawRect(rc.adjusted(2, 2, -3, -3));
    const bool bComposing = !preedit().isEmpty();
    const auto [font, rcText] = CurrentTextLayout(rc);
    const QByteArray visible =
        StripRichCodes(CellLayers::GetCellLayerText(d, d.nCurCol, d.nCurRow, pDoc->EditMode()));
    const QFontMetrics fm(font);
    painter.save();
    painter.setClipRect(rcText);
    painter.setFont(font);
    if (bComposing) {
        // The composition stands on the cell's bottom; a row lower than the
        // font lets it rise above the cell rather than lose its top.
        const QRect rcFont(rcText.left(), rcText.bottom() + 1 - fm.height(), rcText.width(), fm.height());
        if (!rcText.contains(rcFont)) {
            painter.setClipRect(rcText.united(rcFont));
            painter.fillRect(rcText.united(rcFont), back);
        }
        painter.setPen(GetInverseColor(sys(QPalette::WindowText), bKeep));
        DrawComposition(painter, rcText, visible);
        painter.restore();
        return;
    }
    const int nScroll = scrollToCaret(visible, d.nTextScroll, d.nCaretPos, rcText.width(), fm);
    if (nScroll != d.nTextScroll)
        Doc()->Selection().KeepTextScroll(nScroll);
    DrawCurrentText(painter, rcText, visible, GetInverseColor(sys(QPalette::WindowText), bKeep), back);
    if (m_bCaretOn && !pDoc->ReadOnly()) {
        const int nFrom = qBound(0, d.nTextScroll, int(visible.size()));
        const int nTo = qBound(nFrom, d.nCaretPos, int(visible.size()));
        const int x = rcText.left() + fm.horizontalAdvance(FromGbk(visible.mid(nFrom, nTo - nFrom)));
        const int t = fm.height();
        painter.fillRect(QRect(x, rc.bottom() + 1 - t - 3, t / 15 + 1, t),
                         GetInverseColor(sys(QPalette::WindowText), bKeep));
    }
    painter.restore();
}

// The current cell while an input method composes: the composition stands at
// the caret, underlined, and the text is shifted left so its caret shows.
void CQkbbView::DrawComposition(QPainter& painter, const QRect& rcText, const QByteArray& visible)
{
    const CQkbbData& d = Doc()->Data();
    const QFontMetrics fm(painter.font());
    const int nFrom = qBound(0, d.nTextScroll, int(visible.size()));
    const int nTo = qBound(nFrom, d.nCaretPos, int(visible.size()));
    const QString before = FromGbk(visible.mid(nFrom, nTo - nFrom));
    const int nCaret = fm.horizontalAdvance(before) + preedit().caretOffset(fm);
    const int x = rcText.left() - qMax(0, nCaret + 2 - rcText.width());
    const int y = rcText.bottom() + 1 - fm.descent();
    painter.drawText(x, y, before);
    const int xPreedit = x + fm.horizontalAdvance(before);
    const int xCaret = preedit().draw(painter, xPreedit, y);
    painter.drawText(xPreedit + fm.horizontalAdvance(preedit().text()), y, FromGbk(visible.mid(nTo)));
    if (m_bCaretOn && !Doc()->ReadOnly()) {
        const int t = fm.height();
        painter.fillRect(QRect(xCaret, rcText.bottom() + 1 - t, t / 15 + 1, t), painter.pen().color());
    }
}

// The visible text from nTextScroll, its selected part in inverted colours.
void CQkbbView::DrawCurrentText(QPainter& painter, const QRect& rcText, const QByteArray& visible,
                                const QColor& pen, const QColor& back)
{
    const CQkbbData& d = Doc()->Data();
    const int nFrom = qBound(0, d.nTextScroll, int(visible.size()));
    // Only what the cell can show is measured and drawn: a character takes
    // a pixel at least and two bytes at most. A cell of a megabyte from a
    // file took half a minute a paint.
    const int nSize = int(qMin(visible.size(), nFrom + 2 * qsizetype(rcText.width() + 2)));
    const bool bText = d.nSelMode == SEL_TEXT;
    const int a = bText ? qBound(nFrom, qMin(d.nSelStart, d.nSelEnd), nSize) : nSize;
    const int b = bText ? qBound(a, qMax(d.nSelStart, d.nSelEnd), nSize) : nSize;
    const QFontMetrics fm(painter.font());
    const int y = rcText.bottom() + 1 - fm.descent();
    int x = rcText.left();
    const int bounds[4] = {nFrom, a, b, nSize};
    for (int i = 0; i < 3; ++i) {
        const QString part = FromGbk(visible.mid(bounds[i], bounds[i + 1] - bounds[i]));
        const int w = fm.horizontalAdvance(part);
        const bool bSelected = i == 1 && w > 0;
        if (bSelected)
            painter.fillRect(QRect(x, rcText.top(), w, rcText.height()), GetInverseColor(back, false));
        painter.setPen(bSelected ? GetInverseColor(pen, false) : pen);
        painter.drawText(x, y, part);
        x += w;
    }
}

QString CQkbbView::HelpKeyword() const
{
    const CQkbbDoc* pDoc = Doc();
    const CQkbbData& d = pDoc->Data();
    if (d.nSelMode == SEL_CELLS)
        return {};
    QByteArray text = StripRichCodes(CellLayers::GetCellLayerText(d, d.nCurCol, d.nCurRow, pDoc->EditMode()));
    int nCaret = d.nCaretPos;
    if (d.nSelMode == SEL_TEXT) {
        const int a = qMin(d.nSelStart, d.nSelEnd), b = qMax(d.nSelStart, d.nSelEnd);
        text = text.mid(a, b - a);
        nCaret -= a;
    }
    if (text.isEmpty())
        return {};
    nCaret = qBound(0, nCaret, int(text.size()));
    return GetHelpKeyword(FromGbk(text), int(FromGbk(text.left(nCaret)).size()));
}

void CQkbbView::OnHelp()
{
    const CQkbbData& d = Doc()->Data();
    const QString word = d.nRowNum > 0 && d.nColNum > 0 ? HelpKeyword() : QString();
    if (m_showHelp)
        m_showHelp(word);
}

void CQkbbView::ShowCellPosition()
{
    const CQkbbDoc* pDoc = Doc();
    ChildFrame* pFrame = frame();
    if (!pDoc || !pFrame)
        return;
    auto* pPane = pFrame->statusBar()->findChild<QWidget*>(QStringLiteral("pane2"));
    if (!pPane)
        return;
    // A report left without rows or columns has no current cell to name.
    const CQkbbData& d = pDoc->Data();
    pPane->setProperty("text",
                       d.nRowNum > 0 && d.nColNum > 0
                           ? QStringLiteral("%1栏,%2行").arg(GetColumnName(d.nCurCol)).arg(d.nCurRow + 1)
                           : QString());
}
