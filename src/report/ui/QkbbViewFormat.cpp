/*
 * Connects the format toolbar and the format dialogs to the selected cells. AddFormatCommands
 * binds the buttons, and InitFormatBar fills the frame's face, size and zoom lists and sends picks
 * back to a view. A handler usually reads the present format through CReportSelectionFormat,
 * changes it by a pick or a dialog, and hands the result to the document. Font changes go through
 * ApplyFontChange with two-byte codes naming the properties to set. SyncFormatBar works the other
 * way, from the selection to the lists.
 */
#include "report/ReportSelectionFormat.h"
#include "report/ui/QkbbView.h"

#include "common/ui/FontChooserDlg.h"
#include "platform/Gbk.h"
#include "report/BbCommandIds.h"
#include "report/FormatBarRules.h"
#include "report/QkbbDoc.h"
#include "report/RichText.h"
#include "report/ui/CellAlignDlg.h"
#include "report/ui/FormatComboPick.h"
#include "report/ui/NumberFormatDlg.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/RowColSizeDlg.h"
#include "report/ui/TableLineDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace {
// The toolbar's alignment commands with their codes for SetAlignment.
struct AlignCommand
{
    int nId;
    // Codes below 10 are horizontal and used as they stand; from 10 up they are vertical with 10
    // added, so RowsTop's 12 is matched against nAlignV 2.
    int nCode;
};
constexpr AlignCommand kAlignCommands[] = {
    {BbCmd::AlignLeft, 0},   {BbCmd::AlignRight, 1},  {BbCmd::AlignCenter, 2}, {BbCmd::AlignDistributed, 3},
    {BbCmd::SpanLeft, 4},    {BbCmd::SpanRight, 5},   {BbCmd::SpanCenter, 6},  {BbCmd::SpanDistributed, 7},
    {BbCmd::RowsMiddle, 10}, {BbCmd::RowsBottom, 11}, {BbCmd::RowsTop, 12},    {BbCmd::RowsCenter, 14}};
// The order matters: the index is passed to OnStyle and picks bBold, bItalic or bUnderline when
// the button is updated.
constexpr int kStyleCommands[] = {BbCmd::Bold, BbCmd::Italic, BbCmd::Underline};

// Builds a property code as the escape byte and a letter; in this file 'O' goes with the face and
// 'P' with the size.
QByteArray Code(char c)
{
    return QByteArray(1, RICH_TEXT_ESC) + c;
}

LogFont ToLogFont(const BbFontState& font)
{
    LogFont lf;
    lf.lfHeight = font.nHeight;
    lf.lfWeight = font.nWeight;
    lf.lfItalic = font.bItalic;
    lf.lfUnderline = font.bUnderline;
    lf.lfStrikeOut = font.bStrikeOut;
    lf.lfCharSet = 134;
    lf.lfFaceName = FromGbk(font.face);
    return lf;
}

// The colour is a separate argument because it travels beside the LogFont, not in it. The face is
// limited to kMaxFace bytes, counted after conversion to GBK.
BbFontState FromLogFont(const LogFont& lf, int nColour)
{
    BbFontState font;
    font.nHeight = lf.lfHeight;
    font.nWeight = lf.lfWeight;
    font.bItalic = lf.lfItalic != 0;
    font.bUnderline = lf.lfUnderline != 0;
    font.bStrikeOut = lf.lfStrikeOut != 0;
    font.face = ToGbk(lf.lfFaceName).left(BbFontState::kMaxFace);
    font.nColour = nColour;
    return font;
}

// An index below 0 means no single list entry fits; an editable box then has its text cleared too,
// so that no old value stays on show.
void SelectText(QComboBox* pCombo, int nIndex)
{
    pCombo->setCurrentIndex(nIndex);
    if (nIndex < 0 && pCombo->lineEdit())
        pCombo->lineEdit()->clear();
}
} // namespace

void CQkbbView::AddFormatCommands()
{
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, since the handler runs long after the loop has ended.
        addCommand(kStyleCommands[i], [this, i] { OnStyle(i); });
        addUpdate(kStyleCommands[i], [this, i](CommandState& state) {
            const CQkbbDoc* pDoc = Doc();
            state.enabled = true;
            state.checked = pDoc && (i == 0   ? pDoc->Tools().bBold
                                     : i == 1 ? pDoc->Tools().bItalic
                                              : pDoc->Tools().bUnderline);
        });
    }
    for (const AlignCommand& a : kAlignCommands) {
        addCommand(a.nId, [this, a] { SetAlignment(a.nCode); });
        addUpdate(a.nId, [this, a](CommandState& state) {
            const CQkbbDoc* pDoc = Doc();
            state.enabled = true;
            // For example, SpanCenter (6) is checked when nAlignH is 6, and RowsCenter (14) when
            // nAlignV is 4.
            state.checked = pDoc && (a.nCode < 10 ? pDoc->Tools().nAlignH == a.nCode
                                                  : pDoc->Tools().nAlignV == a.nCode - 10);
        });
    }
    addCommand(BbCmd::FormatFont, [this] { OnFormatFont(); });
    // A negative preset asks SetTableLines for the dialog; 0 and above are applied at once.
    addCommand(BbCmd::TableLines, [this] { SetTableLines(-1); });
    // The preset is the distance from the first id, so the ids in this range must stay consecutive
    // and in preset order.
    addCommandRange(BbCmd::LinesThickFrameThinGrid, BbCmd::LinesNoGrid,
                    [this](int nId) { SetTableLines(nId - BbCmd::LinesThickFrameThinGrid); });
    // This id is bound on its own and passes its preset number directly, so it does not depend on
    // the range above.
    addCommand(BbCmd::LinesNoFrame, [this] { SetTableLines(8); });
    addCommand(BbCmd::CellLayout, [this] { SetAlignment(-1); });
    addCommand(BbCmd::RowColSizes, [this] { OnRowColSize(); });
    addCommand(BbCmd::NumberFormat, [this] { OnNumberFormat(); });
}

// A document with no rows or no columns counts as having no grid. After a true result callers may
// use Doc() without testing it again.
bool CQkbbView::HasGrid() const
{
    const CQkbbDoc* pDoc = Doc();
    return pDoc && pDoc->Data().nRowNum > 0 && pDoc->Data().nColNum > 0;
}

// The style and alignment buttons and the face and size lists stay enabled
// on a read-only report, but must not change it.
bool CQkbbView::CanFormat() const
{
    // HasGrid comes first because it also proves that Doc() is not null.
    return HasGrid() && !Doc()->ReadOnly();
}

// The frame's lists are filled by its first pane; a pick goes to the frame's
// active pane.
void CQkbbView::InitFormatBar()
{
    auto* pFrame = qobject_cast<CQkbbChildFrm*>(frame());
    if (!pFrame || !pFrame->FaceCombo() || !Doc())
        return;
    QComboBox* pZoom = pFrame->ZoomCombo();
    // An empty face list means that no pane has set up the bar yet; later panes skip to the zoom
    // at the end, so the lists and pick objects are made once per frame.
    if (pFrame->FaceCombo()->count() == 0) {
        QStringList faces = CFontChoice::FaceNames(QFontDatabase::families()) + FormatBarRules::OwnFaces();
        faces.removeDuplicates();
        faces.sort();
        // The view is looked up at each pick, not stored, because the active pane changes. If the
        // active view is no CQkbbView the first pane stands in, and with no panes the result is
        // null, which the callers test.
        const auto target = [pFrame] {
            auto* pView = dynamic_cast<CQkbbView*>(pFrame->activeView());
            return pView ? pView : pFrame->Panes().value(0);
        };
        const struct
        {
            QComboBox* pCombo;
            QStringList entries;
            QString selected;
        } lists[] = {{pFrame->FaceCombo(), faces, QStringLiteral("宋体")},
                     {pFrame->SizeCombo(), FormatBarRules::SizeTexts(), QStringLiteral("12")},
                     {pZoom, FormatBarRules::ZoomTexts(), QString()}};
        for (const auto& list : lists) {
            // Text typed into an editable box must not become a new list entry.
            list.pCombo->setInsertPolicy(QComboBox::NoInsert);
            list.pCombo->addItems(list.entries);
            // The first selections are made before the FormatComboPick objects exist, so they
            // cannot reach the pick handlers as if the user had chosen them.
            SelectText(list.pCombo, list.pCombo->findText(list.selected));
        }
        // The box is narrow; its list shows every face name whole.
        QAbstractItemView* pFaces = pFrame->FaceCombo()->view();
        // The scroll bar and both frame edges take room from the column, so their widths are added
        // to that of the widest name.
        pFaces->setMinimumWidth(pFaces->sizeHintForColumn(0) +
                                pFaces->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                2 * pFaces->frameWidth());
        // A list the wheel or a key turned shows what the report has again.
        const auto refuse = [target] {
            if (CQkbbView* pView = target())
                pView->SyncFormatBar();
        };
        new FormatComboPick(
            pFrame->FaceCombo(),
            [pFrame, target](int i) {
                if (CQkbbView* pView = target())
                    pView->OnFacePicked(pFrame->FaceCombo()->itemText(i));
            },
            refuse);
        new FormatComboPick(
            pFrame->SizeCombo(),
            [pFrame, target](int i) {
                if (CQkbbView* pView = target())
                    pView->OnSizePicked(pFrame->SizeCombo()->itemText(i));
            },
            refuse);
        new FormatComboPick(
            pZoom,
            [target](int i) {
                if (CQkbbView* pView = target())
                    pView->OnZoomPicked(i);
            },
            refuse);
    }
    // Outside the block above, so that a pane opened later also brings the zoom up to date.
    pZoom->setCurrentIndex(FormatBarRules::ZoomIndex(Doc()->Data().nScrFact));
}

// The zoom shows with or without a grid.
void CQkbbView::SyncFormatBar()
{
    CQkbbDoc* pDoc = Doc();
    auto* pFrame = qobject_cast<CQkbbChildFrm*>(frame());
    // Without a bar the tool state and the cell position are still brought up to date below; only
    // the lists are left out.
    const bool bBar = pDoc && pFrame && pFrame->FaceCombo();
    if (bBar)
        pFrame->ZoomCombo()->setCurrentIndex(FormatBarRules::ZoomIndex(pDoc->Data().nScrFact));
    if (!HasGrid())
        return;
    BbFontState font;
    QByteArray mixed;
    pDoc->SyncToolState(font, mixed);
    if (bBar) {
        QComboBox* pFace = pFrame->FaceCombo();
        QComboBox* pSize = pFrame->SizeCombo();
        // The code 'O' in mixed blanks the face box, and 'P' the size box. A value missing from
        // its list does the same, because findText then returns -1.
        SelectText(pFace, mixed.contains(Code('O')) ? -1 : pFace->findText(FromGbk(font.face)));
        SelectText(pSize, mixed.contains(Code('P')) ? -1 : pSize->findText(QString::number(font.nHeight)));
    }
    ShowCellPosition();
}

// After a key the toolbar follows the selection, or the caret of a report
// that may change.
void CQkbbView::keyReleaseEvent(QKeyEvent* pEvent)
{
    if (HasGrid() && (Doc()->Data().nSelMode != SEL_NONE || !Doc()->ReadOnly()))
        SyncFormatBar();
    ScrollView::keyReleaseEvent(pEvent);
}

void CQkbbView::OnFacePicked(const QString& strFace)
{
    if (!CanFormat())
        return;
    // Takes the focus back from the list, so that the next keys go to the grid.
    setFocus();
    BbFontState font;
    QByteArray mixed;
    // The full font state is read first and only the face replaced, so the other fields keep the
    // selection's values; the single code passed on names the face as the one change.
    CReportSelectionFormat(Doc()->Data(), Doc()->EditMode()).FontState(font, mixed);
    font.face = ToGbk(strFace).left(BbFontState::kMaxFace);
    ApplyFontChange(font, Code('O'));
}

void CQkbbView::OnSizePicked(const QString& strSize)
{
    if (!CanFormat())
        return;
    setFocus();
    BbFontState font;
    QByteArray mixed;
    CReportSelectionFormat(Doc()->Data(), Doc()->EditMode()).FontState(font, mixed);
    // The size is used as the number shown: the text "12" gives nHeight 12, and SyncFormatBar
    // turns 12 back into "12" to find the entry.
    font.nHeight = strSize.toInt();
    ApplyFontChange(font, Code('P'));
}

void CQkbbView::OnZoomPicked(int nIndex)
{
    // HasGrid is enough here, unlike for face and size: the zoom may also be changed on a
    // read-only report.
    if (!HasGrid())
        return;
    setFocus();
    // The view is fitted again only if SetZoom returns true.
    if (Doc()->SetZoom(FormatBarRules::ZoomOfIndex(nIndex)))
        FitAfterZoom();
}

void CQkbbView::OnStyle(int nStyle)
{
    if (!CanFormat())
        return;
    setFocus();
    BbFontState font;
    // ToggleStyle supplies both the font and the codes, so the new state of the style is decided
    // in the document and not here.
    const QByteArray codes = Doc()->ToggleStyle(nStyle, font);
    ApplyFontChange(font, codes);
}

void CQkbbView::OnFormatFont()
{
    if (!HasGrid())
        return;
    BbFontState font;
    QByteArray mixed;
    CReportSelectionFormat(Doc()->Data(), Doc()->EditMode()).FontState(font, mixed);
    // The dialog gets the mixed codes along with the font, so it can tell shared properties from
    // differing ones.
    CFontChooserDlg dlg(ToLogFont(font), font.nColour, QString::fromLatin1(mixed));
    if (dlg.exec() != QDialog::Accepted)
        return;
    LogFont lf;
    int nColour = font.nColour;
    QString codes;
    dlg.GetChosenFont(&lf, &nColour, codes);
    if (codes.isEmpty())
        return; // nothing set, nothing to record
    ApplyFontChange(FromLogFont(lf, nColour), codes.toLatin1());
}

void CQkbbView::SetTableLines(int nPreset)
{
    CQkbbDoc* pDoc = Doc();
    LineState state;
    // The present lines are read before the choice of path, because both the dialog and the preset
    // start from them. If Lines returns false nothing is opened or changed.
    if (!pDoc || !CReportSelectionFormat(pDoc->Data(), pDoc->EditMode()).Lines(state))
        return;
    if (nPreset < 0) {
        CTableLineDlg dlg(state);
        if (dlg.exec() != QDialog::Accepted)
            return;
        dlg.GetResult(state);
    } else {
        state = LineState::Preset(state, nPreset);
    }
    pDoc->ApplyLineState(state);
}

// A code of 0 or more is applied directly, as from the toolbar; a negative one opens the cell
// layout dialog with the selection's present alignment.
void CQkbbView::SetAlignment(int nCode)
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc)
        return;
    if (nCode >= 0) {
        if (pDoc->ReadOnly())
            return;
        pDoc->AlignSelection(nCode);
        return;
    }
    int hv[2];
    bool set[2];
    bool bMulti = false;
    CReportSelectionFormat(pDoc->Data(), pDoc->EditMode()).Alignment(hv, set, &bMulti);
    CCellAlignDlg dlg(hv[0], hv[1], set[0], set[1], bMulti);
    if (dlg.exec() != QDialog::Accepted)
        return;
    pDoc->ApplyAlignment(dlg.nAlignH, dlg.nAlignV, dlg.bSetH, dlg.bSetV);
}

void CQkbbView::OnRowColSize()
{
    if (!HasGrid())
        return;
    CQkbbDoc* pDoc = Doc();
    BbRect rc;
    BbPair size;
    bool uniform[2];
    CReportSelectionFormat(pDoc->Data(), pDoc->EditMode()).Sizes(rc, size, uniform);
    CRowColSizeDlg dlg(pDoc->Data(), rc, size, uniform);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The range is taken from the dialog's order and not from rc, so the dialog may size other
    // cells than those selected at the start.
    const RowColSizeOrder& o = dlg.Order();
    pDoc->ApplySizes(o.rc, o.nWidth, o.nHeight, o.bSetWidth, o.bSetHeight);
    // New sizes can push the current cell out of the pane.
    EnsureCellVisible(0, nullptr);
}

void CQkbbView::OnNumberFormat()
{
    if (!HasGrid())
        return;
    CQkbbDoc* pDoc = Doc();
    BbPair pair;
    bool bSame = true;
    CReportSelectionFormat(pDoc->Data(), pDoc->EditMode()).NumFormatState(pair, bSame);
    CNumberFormatDlg dlg(pair.first, pair.second, bSame);
    // An accepted dialog whose choice is to keep the formats ends like a cancelled one, with no
    // call to the document.
    if (dlg.exec() != QDialog::Accepted || dlg.Choice().bKeep)
        return;
    const BbPair result = dlg.Choice().Result();
    pDoc->ApplyNumFormat(result.first, result.second);
}
