/*
 * Shows a CQkDoc as a printable table with totals rows in its foot. The layout, edit model and
 * drawing of CThirdView reach the document through the overrides here, and the document's changed
 * signal comes back to onDocumentChanged, which drops the totals and repaints. Totals are drawn in
 * two stages: labels and rules before the page header, values with the extras. m_bOverlay, set for
 * the length of OverlayPreview, leaves parts of the form out of printed output. Column numbers
 * here count shown columns; ShownIndex maps them to the document's own.
 */
#include "forms/ui/ForthView.h"

#include "common/QkNumber.h"
#include "common/ui/AppPrinter.h"
#include "forms/FormCommandIds.h"
#include "forms/FormTotals.h"
#include "forms/QkDoc.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/CommandIds.h"
#include "platform/CommandState.h"
#include "platform/ui/ViewPrinting.h"
#include "module/QkModuleContext.h"

#include <QPainter>

// New and Open both go through Reopen, which replaces this document by another of the same entry.
// New is enabled only while the view is editable and the entry allows it.
CForthView::CForthView(QWidget* pParent) : CThirdView(pParent)
{
    addCommand(FormCmd::OverlayPreview, [this] { OverlayPreview(); });
    addCommand(Cmd::FileNew, [this] { Reopen(false); });
    addCommand(Cmd::FileOpen, [this] { Reopen(true); });
    addUpdate(Cmd::FileNew, [this](CommandState& s) { s.enabled = m_edit.Editable() && CanReopen(false); });
    addExportCommands();
}

CQkDoc* CForthView::Doc() const
{
    return qobject_cast<CQkDoc*>(document());
}

// The database, year file and application context are filled in before the base class starts, and
// only where they are not set already.
void CForthView::onInitialUpdate()
{
    CQkDoc* pDoc = Doc();
    if (pDoc && !m_pDatabase)
        m_pDatabase = pDoc->Db();
    if (auto* pTemplate = pDoc ? dynamic_cast<CQkDocTemplate*>(pDoc->DocType()) : nullptr;
        pTemplate && !m_pEnvironment)
        if (CQkModuleContext* pContext = pTemplate->Context()) {
            m_pEnvironment = &pContext->YearFile();
            if (!m_pApp)
                m_pApp = pContext;
        }
    CThirdView::onInitialUpdate();
    // UniqueConnection keeps a repeated initial update from connecting twice, which would handle
    // every change twice.
    if (pDoc)
        connect(pDoc, &CQkDoc::changed, this, &CForthView::onDocumentChanged, Qt::UniqueConnection);
}

void CForthView::InitLayout()
{
    CQkDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // Brings the read-only state up to date first, because the next line takes the view's
    // editability from it.
    pDoc->UpdateReadOnly();
    m_edit.SetEditable(!pDoc->ReadOnly());
    m_totals.Clear();
    // An empty document still gets one row, so the table never has zero rows; onDocumentChanged
    // keeps the same minimum.
    m_layout.m_nRows = std::max(1, int(pDoc->Rows().size()));
    SetColumnWidths(pDoc->ShownWidths());
    CThirdView::InitLayout();
}

const CQkFormTemplate* CForthView::GetFormTemplate()
{
    CQkDoc* pDoc = Doc();
    return pDoc ? &pDoc->Template() : nullptr;
}

// Returns the document's whole row count after the insertion, not the number of rows added.
int CForthView::AppendRows(int nCount)
{
    CQkDoc* pDoc = Doc();
    if (!pDoc)
        return CThirdView::AppendRows(nCount);
    pDoc->InsertRows(nCount);
    return int(pDoc->Rows().size());
}

// The view's own operations name it as their source: a change of rows it
// made leaves its row count to its edit model.
void CForthView::BeginOperation()
{
    if (CQkDoc* pDoc = Doc())
        pDoc->BeginOperation(this);
}

void CForthView::EndOperation(bool bModified)
{
    if (CQkDoc* pDoc = Doc())
        pDoc->EndOperation(bModified);
}

void CForthView::GetCell(int nRow, int nCol, const QString& strRegion, QString& strText, QString& strType,
                         int& nParam1, int& nParam2, bool)
{
    if (CQkDoc* pDoc = Doc())
        pDoc->GetCell(nRow, nCol, strRegion, strText, strType, nParam1, nParam2);
}

void CForthView::SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText)
{
    if (CQkDoc* pDoc = Doc())
        pDoc->SetCell(nRow, nCol, strRegion, strText);
}

void CForthView::MoveRows(int nRow, int nLastRow, int nCount)
{
    if (CQkDoc* pDoc = Doc())
        pDoc->MoveRows(nRow, nLastRow, nCount);
}

// Draws one cell in up to three steps: an overlay print may leave it out, DrawCustomCell may take
// it over, and otherwise the document's text is drawn. Table cells are aligned by their column,
// head and foot cells by their note's position.
void CForthView::DrawCell(QPainter& painter, bool bPrinting, int nRow, int nCol, const QString& strRegion)
{
    CQkDoc* pDoc = Doc();
    if (!pDoc)
        return;
    const bool bText = strRegion == FormRegion::Text;
    const QList<QList<int>>& cells = strRegion == FormRegion::Head ? pDoc->HeadCells() : pDoc->FootCells();
    // In an overlay print, head and foot cells whose note has bIsUse unset are left out. A cell
    // without a note gives -1 and is drawn as usual.
    if (!bText && bPrinting && m_bOverlay) {
        const int nNote = cells.value(nRow).value(nCol, -1);
        if (nNote >= 0 && !pDoc->Template().m_arrNotes.value(nNote).bIsUse)
            return;
    }
    if (DrawCustomCell(painter, bPrinting, nRow, nCol, strRegion))
        return;
    QString strText, strType;
    int n1 = 0, n2 = 0;
    if (!pDoc->GetCell(nRow, nCol, strRegion, strText, strType, n1, n2))
        return;
    if (bText) {
        // Decimals and alignment are stored by document column: if ShownIndex is 0, 2, 3, shown
        // column 1 uses the settings of column 2. A column without a mapping gives -1, for which
        // value() returns defaults.
        const int nIndex = pDoc->ShownIndex().value(nCol, -1);
        if (strType.startsWith(QStringLiteral("NUMBER")))
            strText = FormatNumber(StrToDouble(strText), 0, pDoc->MinDecimals().value(nIndex),
                                   pDoc->MaxDecimals().value(nIndex), false);
        DrawNoteText(painter, bPrinting, nRow, nCol, strText, pDoc->Aligns().value(nIndex), strRegion);
        return;
    }
    const QList<FormNoteItem>* pLine = m_layout.NoteLine(strRegion, nRow);
    // For PERCENT, DrawNoteText gets the note's position where table cells pass a column number; 0
    // serves when the line has no such note.
    const int nPosition = pLine && nCol < pLine->size() ? pLine->at(nCol).nPosition : 0;
    DrawNoteText(painter, bPrinting, nRow, nPosition, strText, QStringLiteral("PERCENT"), strRegion);
}

void CForthView::DrawPageHeader(QPainter& painter, bool bPrinting)
{
    if (m_layout.m_nFormFootRows > 0)
        DrawTotals(painter, bPrinting);
    CThirdView::DrawPageHeader(painter, bPrinting);
}

// The values come first and the rules are drawn again last, so neither the values nor the base
// class's extras cover them.
void CForthView::DrawExtras(QPainter& painter, bool bPrinting)
{
    if (m_layout.m_nFormFootRows > 0)
        CalcTotals(painter, bPrinting);
    CThirdView::DrawExtras(painter, bPrinting);
    if (m_layout.m_nFormFootRows > 0)
        DrawTotalLines(painter, bPrinting);
}

void CForthView::DrawTotals(QPainter& painter, bool bPrinting)
{
    DrawTotalLabels(painter, bPrinting);
    DrawTotalLines(painter, bPrinting);
}

void CForthView::DrawTotalLabels(QPainter& painter, bool bPrinting)
{
    CQkDoc* pDoc = Doc();
    // A missing document also gives -1, so the one test below guards every later use of pDoc.
    const int nCol = pDoc ? FormTotals::LabelColumn(*pDoc) : -1;
    if (nCol < 0)
        return;
    // CalcTotals builds its plan from the same arguments. Both must stay alike, or labels and
    // values would disagree about which rows are split.
    const FormTotalsPlan plan =
        FormTotals::Plan(m_layout.m_nRows, m_geometry.GetRowsPerPage(bPrinting), m_layout.m_nFormFootRows,
                         m_geometry.GetScrollTop(bPrinting), bPrinting, pDoc->PageSum());
    const int nIndex = pDoc->ShownIndex().value(nCol);
    const int nWidth = pDoc->Template().m_arrColumns.value(nIndex).nFact / 100;
    for (const FormTotalLabel& label : FormTotals::Labels(m_layout.m_nFormFootRows, nWidth, plan.bSplit))
        DrawTextBox(painter, bPrinting, nCol, label.nFirstRow, label.nLastRow, label.strText,
                    FormRegion::FormFoot, QStringLiteral("MID"));
}

// RowsBand takes the last row inclusively, hence the minus one: two foot rows are rows 0 to 1.
bool CForthView::TotalsInPaintArea(bool bPrinting) const
{
    return InPaintArea(RowsBand(0, m_layout.m_nFormFootRows - 1, FormRegion::FormFoot, bPrinting), bPrinting);
}

void CForthView::DrawTotalLines(QPainter& painter, bool bPrinting)
{
    CQkDoc* pDoc = Doc();
    if (!pDoc || !TotalsInPaintArea(bPrinting))
        return;
    for (int c = 0; c < pDoc->ShownCols(); ++c)
        if (pDoc->Types().value(pDoc->ShownIndex().value(c)).startsWith(QStringLiteral("NUMBER")))
            DrawTotalLine(c, painter, bPrinting);
}

void CForthView::DrawTotalLine(int nCol, QPainter& painter, bool bPrinting)
{
    if ((bPrinting && m_bOverlay) || nCol < 0)
        return;
    painter.save();
    painter.setPen(LinePen(painter, bPrinting));
    const int yT = m_geometry.GetRowLineY(0, bPrinting, FormRegion::FormFoot);
    const int yB = m_geometry.GetRowLineY(m_layout.m_nFormFootRows, bPrinting, FormRegion::FormFoot);
    for (int c : {nCol, nCol + 1}) {
        const int x = m_geometry.GetColumnLineX(c, bPrinting);
        painter.drawLine(x, yT, x, yB);
    }
    painter.restore();
}

// Without a split, range A fills all foot rows. With a split, A goes in row 0 and range B in the
// rest: of three foot rows, B spans rows 1 and 2. A single foot row has no place for B, which is
// then not calculated.
void CForthView::CalcTotals(QPainter& painter, bool bPrinting)
{
    CQkDoc* pDoc = Doc();
    const int nFoot = m_layout.m_nFormFootRows;
    if (!pDoc || !TotalsInPaintArea(bPrinting))
        return;
    const FormTotalsPlan plan =
        FormTotals::Plan(m_layout.m_nRows, m_geometry.GetRowsPerPage(bPrinting), nFoot,
                         m_geometry.GetScrollTop(bPrinting), bPrinting, pDoc->PageSum());
    const QStringList rowA = m_totals.Row(*pDoc, plan.nFirstA, plan.nLastA);
    if (!plan.bSplit) {
        GetTotalValues(0, nFoot - 1, rowA, painter, bPrinting);
        return;
    }
    GetTotalValues(0, 0, rowA, painter, bPrinting);
    if (nFoot > 1)
        GetTotalValues(1, nFoot - 1, m_totals.Row(*pDoc, plan.nFirstB, plan.nLastB), painter, bPrinting);
}

// The totals are indexed by shown column but the decimals by document column, so c and nIndex must
// not be exchanged.
void CForthView::GetTotalValues(int nFirstRow, int nLastRow, const QStringList& totals, QPainter& painter,
                                bool bPrinting)
{
    CQkDoc* pDoc = Doc();
    for (int c = 0; pDoc && c < pDoc->ShownCols(); ++c) {
        if (!FormTotals::ShowsTotal(*pDoc, c))
            continue;
        const int nIndex = pDoc->ShownIndex().value(c);
        const QString strText =
            FormatNumber(StrToDouble(totals.value(c)), 0, pDoc->MinDecimals().value(nIndex),
                         pDoc->MaxDecimals().value(nIndex), false);
        DrawTextBox(painter, bPrinting, c, nFirstRow, nLastRow, strText, FormRegion::FormFoot,
                    QStringLiteral("RIGHT"));
    }
}

void CForthView::onDocumentChanged(const FormChange& change)
{
    const CQkDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // Cleared for every kind of change, since each may alter a sum; the next paint asks for the
    // totals again.
    m_totals.Clear();
    if (change.kind == FormChange::Cells)
        m_edit.CellsChanged(change);
    // For changes made elsewhere the row count is set before the edit model reloads and the scroll
    // sizes are worked out.
    if (change.kind == FormChange::Whole || (change.kind == FormChange::Rows && change.pSource != this)) {
        m_layout.m_nRows = std::max(1, int(pDoc->Rows().size()));
        m_edit.RowsReloaded();
        UpdateScrollSizes();
        EnsureVisible();
    }
    viewport()->update();
}

// Closes this document and opens its entry again through the type, as a new document when bOpen is
// false. The refusals come before the save prompt, so the operator is not asked to save for a
// command that cannot go on.
void CForthView::Reopen(bool bOpen)
{
    CQkDoc* pDoc = Doc();
    auto* pTemplate = pDoc ? dynamic_cast<CQkDocTemplate*>(pDoc->DocType()) : nullptr;
    if (!pTemplate)
        return;
    // Nothing to open in its place: the window stays.
    if (!CanReopen(bOpen))
        return;
    // A cancelled save prompt keeps the document: opening it again would
    // leave two live documents on the same data.
    if (!pDoc->saveModified())
        return;
    pDoc->closeDocument();
    // Taken after the close, which files the choice under the entry it
    // leaves; the document is deleted only later.
    const CQkDocEntry entry = pDoc->Entry();
    pTemplate->OpenEntryForOperator(entry, bOpen, false);
}

// Opening needs only an enabled entry; a new document also needs one without m_bNoNew.
bool CForthView::CanReopen(bool bOpen) const
{
    const CQkDoc* pDoc = Doc();
    if (!pDoc)
        return false;
    const CQkDocEntry& entry = pDoc->Entry();
    return entry.m_bEnabled && (bOpen || !entry.m_bNoNew);
}

// The flag holds until the command ends, not only the preview: the preview's
// 打印 prints the overlay it showed, not the whole form over the forms.
void CForthView::OverlayPreview()
{
    m_bOverlay = true;
    onCommand(Cmd::FilePrintPreview);
    m_bOverlay = false;
    // The flag is cleared before the sizes and the repaint, so both use the normal state of the
    // view again.
    UpdateScrollSizes();
    viewport()->update();
}

void CForthView::endPrinting(PrintContext& dc, PrintInfo& info, bool bPreview)
{
    CThirdView::endPrinting(dc, info, bPreview);
    // After a preview the view's scroll sizes are worked out again and it is repainted; a real
    // print needs nothing beyond the base class.
    if (!bPreview)
        return;
    UpdateScrollSizes();
    viewport()->update();
}
