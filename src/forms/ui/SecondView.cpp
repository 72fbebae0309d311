/*
 * Gives a form view its template header, its texts and its editing commands. InitLayout loads the
 * template if none is there and sets the layout's row counts from it; painting then goes from
 * DrawExtras to DrawPageHeader, which draws title, notes and column header through the text
 * helpers. The editing commands act on m_edit and finish with afterEdit. Find, FindNext and
 * Replace share the search range and the whole-cell choice, and OverlayPrint steers DrawExtras
 * through the m_bOverlay flag.
 */
#include "forms/ui/SecondView.h"

#include "common/QkField.h"
#include "common/QkInputType.h"
#include "forms/FormCommandIds.h"
#include "forms/FormPrintFields.h"
#include "forms/ui/FormFindDlg.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/CommandIds.h"
#include "platform/Document.h"
#include "platform/Gbk.h"
#include "platform/PrintInfo.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FontFromLogFont.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {
QString clipboardText()
{
    auto* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return pApp ? pApp->clipboard()->text() : QString();
}
} // namespace

CSecondView::CSecondView(QWidget* pParent) : CQkFormView(pParent)
{
    addFormCommands();
}

void CSecondView::addFormCommands()
{
    addCommand(Cmd::EditSelectAll, [this] { SelectAll(); });
    addCommand(FormCmd::PasteCells, [this] { PasteIntoCells(); });
    addCommand(FormCmd::PasteDown, [this] { PasteDownColumn(); });
    addCommand(FormCmd::InsertRowBefore, [this] { InsertBlankRow(false); });
    addCommand(FormCmd::InsertRowAfter, [this] { InsertBlankRow(true); });
    addCommand(Cmd::EditRepeat, [this] { FindNext(); });
    addCommand(Cmd::EditFind, [this] { OnEditFind(); });
    addCommand(Cmd::EditReplace, [this] { OnEditReplace(); });
    addCommand(FormCmd::OverlayPrint, [this] { OverlayPrint(); });
    addUpdate(FormCmd::PasteCells, [this](CommandState& s) {
        s.enabled = m_edit.Editable() && ClipboardHasText() && m_edit.SelectionInOneRegion();
    });
    // Two rows at least, as a single row has none below it to fill.
    addUpdate(FormCmd::PasteDown,
              [this](CommandState& s) { s.enabled = canEditText() && m_layout.m_nRows >= 2; });
    // Repeat needs an earlier search, which leaves its text in m_strFind even when nothing was
    // found.
    addUpdate(Cmd::EditRepeat, [this](CommandState& s) { s.enabled = !m_strFind.isEmpty(); });
    addUpdate(Cmd::EditReplace, [this](CommandState& s) { s.enabled = canEditText(); });
    // Where the document takes no new rows (a salary table) there is no blank row to add.
    for (int nId : {int(FormCmd::InsertRowBefore), int(FormCmd::InsertRowAfter)})
        addUpdate(nId, [this](CommandState& s) { s.enabled = canEditText() && CanAddRows(); });
}

bool CSecondView::canEditText() const
{
    return m_edit.Editable() && m_edit.Current().strRegion == FormRegion::Text;
}

void CSecondView::InitLayout()
{
    m_bTemplateLoaded = true;
    m_layout.m_bFullColumnLines = false;
    // A template that already has its columns is kept, so a caller may set one up beforehand.
    if (m_template.m_arrColumns.isEmpty() && m_pDatabase) {
        m_template.SetKey(m_pDatabase, m_nDocType, 0);
        m_template.EnsureAndLoadHeader();
        m_template.LoadColumns();
        m_template.LoadTopWords();
        m_template.LoadNotes();
    }
    if (m_template.m_arrColumns.isEmpty() || m_template.nTopNum < 1)
        return;
    applyTemplateCounts(false);
    // Every column gets the same width of 8 here; the template's columns give only their number.
    m_layout.SetColumnWidths(QList<int>(m_template.m_arrColumns.size(), 8));
}

void CSecondView::applyTemplateCounts(bool bAllNotes)
{
    m_nDocType = m_template.nFlag;
    m_pageSet.m_strFieldMode = QString::number(m_template.nForm);
    // The body and form-foot row counts go back in as they are; only header and note rows follow
    // the template.
    m_layout.SetLayoutCounts(m_layout.m_nRows, m_template.nTopNum, m_layout.m_nFormFootRows,
                             m_template.GetNextNoteRow(0, bAllNotes),
                             m_template.GetNextNoteRow(1, bAllNotes));
}

void CSecondView::DrawExtras(QPainter& painter, bool bPrinting)
{
    // In an overlay print the title, notes and column header are left out on paper; the screen
    // shows them even then.
    if (!bPrinting || !m_bOverlay)
        DrawPageHeader(painter, bPrinting);
}

void CSecondView::DrawPageHeader(QPainter& painter, bool bPrinting)
{
    if (!m_bTemplateLoaded || m_geometry.GetRowsPerPage(bPrinting) < 1)
        return;
    DrawRegionText(painter, bPrinting, 0, m_template.sFna, QStringLiteral("MID"), FormRegion::Topic);
    for (const CQkFormHeadNote& stored : m_template.m_arrNotes) {
        // A copy, because ResolveNoteText writes into sWords and the template must keep the stored
        // note. A note whose words are still empty afterwards is not drawn.
        CQkFormHeadNote note = stored;
        ResolveNoteText(note);
        // Percent times 10 gives thousandths: 25 becomes 250.
        if (!note.sWords.isEmpty() && note.bIsUse)
            DrawNoteText(painter, bPrinting, note.nRow, note.nColPecent * 10, note.sWords,
                         QStringLiteral("PERCENT"), note.bIsTail ? FormRegion::Foot : FormRegion::Head);
    }
    DrawColumnHeader(painter, bPrinting, m_template);
}

int CSecondView::PenWidth(const QPainter& painter, bool bPrinting) const
{
    if (!bPrinting || !painter.device())
        return 1;
    // At 600 dpi this is 5.9, so 6 dots; at 96 dpi it is 0.94, so 1. The lower bound keeps coarse
    // devices from width 0, which Qt draws as a cosmetic line.
    return std::max(1, qRound(painter.device()->logicalDpiX() / 101.6));
}

QPen CSecondView::LinePen(const QPainter& painter, bool bPrinting) const
{
    return QPen(ColorOf(m_pageSet.FormLine), PenWidth(painter, bPrinting), Qt::SolidLine, Qt::FlatCap);
}

// The meaning of nPosition depends on strKind: thousandths across the page for PERCENT, a column
// number for the other kinds.
void CSecondView::DrawNoteText(QPainter& painter, bool bPrinting, int nRow, int nPosition,
                               const QString& strText, const QString& strKind, const QString& strRegion,
                               int nOffset)
{
    if (!InPaintArea(RowsBand(nRow, nRow, strRegion, bPrinting), bPrinting))
        return;
    painter.save();
    const int nHeight = UseRegionFont(painter, strRegion, bPrinting);
    const int y = m_geometry.GetRowTop(nRow, bPrinting, strRegion) + nOffset;
    if (strKind == QStringLiteral("PERCENT")) {
        const int x = m_geometry.GetColumnTextX(nPosition, bPrinting, strRegion, nRow, false);
        ShrinkFontToFit(painter, strText, noteRoom(bPrinting, nRow, nPosition, strRegion));
        // This drawText takes the baseline, hence the ascent added to the row's top.
        painter.drawText(x, y + painter.fontMetrics().ascent(), strText);
    } else {
        const QRect rcCell = m_geometry.GetCellRect(nRow, nPosition, strRegion, bPrinting);
        const int nInset = m_geometry.CharWidth(strRegion, bPrinting) / 2;
        // Half a character stays free on either side, and one pixel more: a cell 100 wide with
        // characters of 8 leaves 100 - 8 - 1 = 91.
        const QRect rc(rcCell.left() + nInset, y, std::max(0, rcCell.width() - 2 * nInset - 1), nHeight);
        Qt::Alignment align = Qt::AlignLeft;
        if (strKind == QStringLiteral("MID"))
            align = Qt::AlignHCenter;
        else if (strKind == QStringLiteral("RIGHT"))
            align = Qt::AlignRight;
        // Opaque on the screen, so a changed text leaves nothing of the old
        // one; on paper the page is blank and a fill would cover the lines.
        // A pixel short of the next lines: at a screen scale of 125 % or
        // 150 % the cell's edge rounds onto them.
        if (!bPrinting)
            painter.fillRect(rcCell.adjusted(0, 0, -1, -1), viewport()->palette().color(QPalette::Base));
        // Intersected rather than replaced, so a clip already set on the painter still holds.
        painter.setClipRect(rc, Qt::IntersectClip);
        ShrinkFontToFit(painter, strText, rc.width());
        painter.drawText(rc, align | Qt::AlignVCenter, strText);
    }
    painter.restore();
}

// The width a note at nPosition (thousandths) of line nRow may take: up to
// the next note of the line, a character apart, else to the right margin.
int CSecondView::noteRoom(bool bPrinting, int nRow, int nPosition, const QString& strRegion) const
{
    const int bIsTail = strRegion == FormRegion::Foot ? 1 : 0;
    int nNext = 1000;
    // With notes at 100 and 600 on one line, the first ends a character before 600; the second has
    // no follower and may run to 1000, without the gap.
    for (const CQkFormHeadNote& note : m_template.m_arrNotes)
        if (note.bIsTail == bIsTail && note.nRow == nRow && note.Position() * 10 > nPosition)
            nNext = std::min(nNext, note.Position() * 10);
    const int nGap = nNext < 1000 ? m_geometry.CharWidth(strRegion, bPrinting) : 0;
    return m_geometry.GetColumnTextX(nNext, bPrinting, strRegion, nRow, false) - nGap -
           m_geometry.GetColumnTextX(nPosition, bPrinting, strRegion, nRow, false);
}

void CSecondView::DrawTextBox(QPainter& painter, bool bPrinting, int nCol, int nFirstRow, int nLastRow,
                              const QString& strText, const QString& strRegion, const QString& strAlign)
{
    const int xL = m_geometry.GetColumnLineX(nCol, bPrinting),
              xR = m_geometry.GetColumnLineX(nCol + 1, bPrinting);
    const int yT = m_geometry.GetRowLineY(nFirstRow, bPrinting, strRegion);
    // One past the last row, because nLastRow belongs to the box: its lower line is the upper line
    // of the next row.
    const int yB = m_geometry.GetRowLineY(nLastRow + 1, bPrinting, strRegion);
    const QRect rc(xL, yT, xR - xL, yB - yT);
    if (!InPaintArea(rc, bPrinting))
        return;
    // Left and right texts keep to the body cells' text area (DrawNoteText),
    // on paper as on the screen.
    const QRect cell = m_geometry.GetCellRect(0, nCol, FormRegion::Text, bPrinting);
    const int nInset = m_geometry.CharWidth(FormRegion::Text, bPrinting) / 2;
    // A cell from 200, 100 wide, with an inset of 4 gives the text 204 to 295, the same 91 pixels
    // as in DrawNoteText.
    const int nTextLeft = cell.left() + nInset, nTextEnd = cell.left() + cell.width() - nInset - 1;
    // A text wider than the cell shrinks to the text area: it never runs
    // from line to line. A column without room prints no text, as its body
    // cells print none: a cut last digit would read as the total.
    const bool bMid = strAlign == QStringLiteral("MID");
    const int nRoom = bMid ? rc.width() - 2 * nInset : nTextEnd - nTextLeft;
    if (nRoom <= 0)
        return;
    painter.save();
    UseRegionFont(painter, strRegion, bPrinting);
    ShrinkFontToFit(painter, strText, nRoom);
    // Measured after the shrinking, since the position depends on the final width.
    const int nAdvance = painter.fontMetrics().horizontalAdvance(strText);
    int x = strAlign == QStringLiteral("LEFT") ? nTextLeft : nTextEnd - nAdvance;
    if (bMid)
        x = rc.left() + std::max(0, rc.width() - nAdvance) / 2;
    painter.setClipRect(rc, Qt::IntersectClip);
    painter.drawText(QRect(x, rc.top(), rc.right() - x, rc.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     strText);
    painter.restore();
}

void CSecondView::DrawColumnHeader(QPainter& painter, bool bPrinting, const CQkFormTemplate& tmpl)
{
    painter.save();
    painter.setPen(LinePen(painter, bPrinting));
    for (const CQkFormTopWord& block : tmpl.m_arrTopWords) {
        const int l = m_geometry.GetColumnLineX(block.nCol1 - 1, bPrinting);
        const int r = m_geometry.GetColumnLineX(block.nCol2, bPrinting);
        const int t = m_geometry.GetRowLineY(block.nRow1 - 1, bPrinting, FormRegion::FormHead);
        const int b = m_geometry.GetRowLineY(block.nRow2, bPrinting, FormRegion::FormHead);
        // Grown by a pixel, since the block's lines lie on the edge of the rectangle.
        if (!InPaintArea(QRect(l, t, r - l, b - t).adjusted(-1, -1, 1, 1), bPrinting))
            continue;
        // A block draws only its left and upper line, so neighbours do not draw a shared one
        // twice; a line at 0 is left out.
        if (l > 0)
            painter.drawLine(l, t, l, b);
        if (t > 0)
            painter.drawLine(l, t, r, t);
        painter.save();
        const int nHeight = UseRegionFont(painter, FormRegion::FormHead, bPrinting);
        DrawBlockText(painter, QRect(l, t, r - l, b - t), block.sWords, nHeight);
        painter.restore();
    }
    painter.restore();
}

void CSecondView::DrawBlockText(QPainter& painter, const QRect& rc, const QString& strText, int h)
{
    QStringList lines = FormPrintFields::SplitBlockText(strText);
    // A caption too wide for its block takes two lines where the block has
    // room for them; what still does not fit shrinks.
    if (lines.size() == 1 && 2 * h <= rc.height() && strText.size() > 1 &&
        painter.fontMetrics().horizontalAdvance(strText) > rc.width() - 2) {
        // The first line takes the odd character: 5 are split into 3 and 2.
        qsizetype nHalf = (strText.size() + 1) / 2;
        // A character stored as a surrogate pair is not split between the lines; the cut moves
        // behind its second half.
        if (strText[nHalf - 1].isHighSurrogate())
            ++nHalf;
        lines = {strText.left(nHalf), strText.mid(nHalf)};
    }
    const int n = int(lines.size());
    // The free height is shared evenly above and below each line: 2 lines of 16 in 60 give (60 -
    // 32) / 4 = 7, so a pitch of 30 and texts at 7 and 37. Lines that are too high together get no
    // padding.
    const int nPad = n * h <= rc.height() ? (rc.height() - n * h) / (2 * n) : 0;
    const int nPitch = h + 2 * nPad;
    for (int i = 0; i < n; ++i) {
        const QRect strip(rc.left(), rc.top() + i * nPitch, rc.width(), nPitch);
        painter.save();
        painter.setClipRect(strip, Qt::IntersectClip);
        ShrinkFontToFit(painter, lines[i], strip.width() - h / 4); // a caption is never cut
        painter.drawText(QRect(strip.left(), strip.top() + nPad, strip.width(), h),
                         Qt::AlignHCenter | Qt::AlignTop, lines[i]);
        painter.restore();
    }
}

void CSecondView::SelectAll()
{
    m_edit.SelectRowColumnAll(0, 0, QStringLiteral("FORMHEADL"));
    afterEdit();
}

void CSecondView::PasteIntoCells()
{
    if (m_edit.FillSelection(clipboardText()))
        afterEdit();
}

void CSecondView::PasteDownColumn()
{
    if (m_edit.FillColumnDown())
        afterEdit();
}

void CSecondView::InsertBlankRow(bool bAfter)
{
    if (m_edit.InsertBlankRow(bAfter))
        afterEdit();
}

void CSecondView::goToMatch(int nRow, int nCol)
{
    SetCurrentCell(nRow, nCol, 0, FormRegion::Text);
    EnsureVisible();
    viewport()->update();
}

bool CSecondView::Find(const QString& strFind, bool bWholeCell)
{
    m_strFind = strFind;
    m_bWholeCell = bWholeCell;
    // Kept for FindNext, and taken before goToMatch moves the current cell, as the move may end
    // the selection.
    m_searchRange = FormSearch::RangeOf(m_edit, m_layout);
    const bool bSelection = m_edit.Anchor().strRegion == FormRegion::Text &&
                            m_edit.Current().strRegion == FormRegion::Text &&
                            !m_edit.Anchor().SameCell(m_edit.Current());
    // A selection of several cells is searched from its top left cell; otherwise the search goes
    // on from the current cell. Outside the body -1 is passed, since no body cell is current
    // there.
    int nRow = bSelection ? m_searchRange.nTop : m_edit.Current().nRow;
    int nCol = bSelection ? m_searchRange.nLeft : m_edit.Current().nCol;
    if (!bSelection && m_edit.Current().strRegion != FormRegion::Text)
        nRow = nCol = -1;
    if (!FormSearch::FindNext(*this, m_layout, m_searchRange, nRow, nCol, m_strFind, m_bWholeCell,
                              bSelection))
        return false;
    goToMatch(nRow, nCol);
    return true;
}

bool CSecondView::FindNext()
{
    // The range stays that of the last search; only the start follows the current cell.
    int nRow = m_edit.Current().strRegion == FormRegion::Text ? m_edit.Current().nRow : -1;
    int nCol = m_edit.Current().nCol;
    if (!FormSearch::FindNext(*this, m_layout, m_searchRange, nRow, nCol, m_strFind, m_bWholeCell, false))
        return false;
    goToMatch(nRow, nCol);
    return true;
}

QString CSecondView::SelectedText() const
{
    const QString text = m_edit.CurrentText();
    const FormCellPos& a = m_edit.Anchor();
    const FormCellPos& c = m_edit.Current();
    // Only a span within one cell is cut out; otherwise the whole text of the current cell is
    // returned.
    if (!a.SameCell(c) || a.nPos == c.nPos)
        return text;
    const int nFrom = std::min(a.nPos, c.nPos);
    // Positions count GBK bytes: in "A单价" the span 1 to 3 is the two bytes of 单, where QString
    // indexes would give both 单 and 价.
    return FromGbk(ToGbk(text).mid(nFrom, std::abs(a.nPos - c.nPos)));
}

CDlgPlacementStore* CSecondView::placementStore() const
{
    auto* pType = document() ? qobject_cast<CQkDocTemplate*>(document()->docTemplate()) : nullptr;
    return pType ? pType->PlacementStore() : nullptr;
}

void CSecondView::OnEditFind()
{
    CFormFindDlg dlg(true, SelectedText(), m_pDatabase, placementStore(), this);
    if (dlg.exec() == QDialog::Accepted)
        Find(dlg.m_strFind, dlg.m_bWholeCell);
}

void CSecondView::OnEditReplace()
{
    if (!canEditText())
        return;
    CFormFindDlg dlg(false, SelectedText(), m_pDatabase, placementStore(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_strReplaceFind = dlg.m_strFind;
    m_strReplaceWith = dlg.m_strWith;
    m_bWholeCell = dlg.m_bWholeCell;
    Replace(m_strReplaceFind, m_strReplaceWith, m_bWholeCell);
}

int CSecondView::Replace(const QString& strFind, const QString& strWith, bool bWholeCell)
{
    m_strReplaceFind = strFind;
    m_strReplaceWith = strWith;
    m_bWholeCell = bWholeCell;
    m_searchRange = FormSearch::RangeOf(m_edit, m_layout);
    const int nChanged = m_edit.ReplaceAll(m_searchRange, strFind, strWith, bWholeCell);
    if (nChanged > 0)
        afterEdit();
    return nChanged;
}

void CSecondView::OverlayPrint()
{
    // The flag holds only during the call, so the pages have to be drawn before onCommand returns.
    m_bOverlay = true;
    onCommand(Cmd::FilePrint);
    m_bOverlay = false;
    viewport()->update();
}

bool CSecondView::preparePrinting(PrintInfo& info)
{
    // Set before the base class prepares the print, which thereby sees it; a direct print asked
    // for elsewhere is not taken back.
    info.m_bDirect = info.m_bDirect || m_bPrintDirect;
    return CQkFormView::preparePrinting(info);
}

void CSecondView::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bEnter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
    if (m_bEnterAsDown && bEnter && pEvent->modifiers() == Qt::NoModifier) {
        // The base class gets a Down key in place of a plain Return. The original event stays
        // accepted, as key events are by default, and does not go on to the parent.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        CQkFormView::keyPressEvent(&down);
        return;
    }
    CQkFormView::keyPressEvent(pEvent);
}
