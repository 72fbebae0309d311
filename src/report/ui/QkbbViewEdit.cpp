/*
 * Runs the clipboard, row and column, and summary commands of the grid view. AddGridCommands ties
 * command ids to handlers, which get the document from Doc(), ask a dialog where one is needed and
 * leave the change to the document. Copy and paste carry the selection in two forms: plain text on
 * the system clipboard, and a block with codes in ClipBlock. The document works on GBK bytes, so
 * both forms are converted on the way in and out.
 */
#include "report/ui/QkbbView.h"

#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/Database.h"
#include "report/BbCalcRun.h"
#include "report/BbCommandIds.h"
#include "report/BbSummaryRun.h"
#include "report/QkbbDoc.h"
#include "report/ui/BbSummaryDlg.h"
#include "report/ui/RowColDlg.h"
#include "report/ui/QkbbDocTemplate.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// The copied block with its codes: kept by the report module, or here while
// no report module is registered.
QString& ClipBlock(const CQkbbDoc& doc)
{
    // Static because a reference to it is returned; documents without a registered block share it.
    static QString strUnregistered;
    const auto* pTemplate = qobject_cast<const CQkbbDocTemplate*>(doc.docTemplate());
    return pTemplate && pTemplate->m_pClipBlock ? *pTemplate->m_pClipBlock : strUnregistered;
}
} // namespace

void CQkbbView::AddGridCommands()
{
    addCommand(Cmd::EditCopy, [this] { OnEditCopy(); });
    addCommand(Cmd::EditCut, [this] { OnEditCut(); });
    addCommand(Cmd::EditPaste, [this] { OnEditPaste(); });
    addCommand(BbCmd::InsertRowsCols, [this] { OnRowsCols(true); });
    addCommand(BbCmd::DeleteRowsCols, [this] { OnRowsCols(false); });
    addCommand(BbCmd::ReportSummary, [this] { OnReportSummary(); });
    addUpdate(BbCmd::ReportSummary,
              [this](CommandState& state) { state.enabled = Doc() && BbSummary::IsEnabled(*Doc()); });
    addUpdate(BbCmd::InsertRowsCols,
              [this](CommandState& state) { state.enabled = Doc() && Doc()->CanInsertRowsCols(); });
}

bool CQkbbView::OnEditCopy()
{
    setFocus();
    CQkbbDoc* pDoc = Doc();
    if (!pDoc)
        return false;
    // CopySelection writes to a local GBK copy, so the stored block changes only with the
    // assignment after the call.
    QByteArray block = ToGbk(ClipBlock(*pDoc));
    const QByteArray plain = pDoc->CopySelection(block);
    ClipBlock(*pDoc) = FromGbk(block);
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // With nothing to copy the system clipboard keeps its old text, and the false result stops
    // OnEditCut from deleting.
    if (plain.isEmpty() || !pClipboard)
        return false;
    pClipboard->setText(FromGbk(plain));
    return true;
}

void CQkbbView::OnEditCut()
{
    setFocus();
    // A true result implies a document, so Doc() needs no test of its own here. On a read-only
    // report a cut is just a copy.
    if (OnEditCopy() && !Doc()->ReadOnly())
        Doc()->DeleteSelection();
}

void CQkbbView::OnEditPaste()
{
    setFocus();
    CQkbbDoc* pDoc = Doc();
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pDoc || pDoc->ReadOnly() || !pClipboard || !pClipboard->mimeData() ||
        !pClipboard->mimeData()->hasText())
        return;
    QByteArray block = ToGbk(ClipBlock(*pDoc));
    pDoc->PasteText(ToGbk(pClipboard->text()), block);
    ClipBlock(*pDoc) = FromGbk(block);
    EnsureCellVisible(0, nullptr);
}

void CQkbbView::OnRowsCols(bool bInsert)
{
    CQkbbDoc* pDoc = Doc();
    // CanInsertRowsCols limits insertion alone; deletion needs just a writable document.
    if (!pDoc || pDoc->ReadOnly() || (bInsert && !pDoc->CanInsertRowsCols()))
        return;
    CRowColDlg dlg(bInsert, this);
    dlg.m_nRows = pDoc->Data().nRowNum;
    dlg.m_nCols = pDoc->Data().nColNum;
    dlg.m_nCurRow = pDoc->Data().nCurRow;
    dlg.m_nCurCol = pDoc->Data().nCurCol;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Columns come before rows in this argument list, the other way round from the dialog's setup
    // above.
    pDoc->ChangeRowsCols(bInsert, dlg.m_nStartCol, dlg.m_nStartRow, dlg.m_nColCount, dlg.m_nRowCount);
}

// The summary's values go into the value layer with one undo record.
void CQkbbView::OnReportSummary()
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc || !BbSummary::IsEnabled(*pDoc))
        return;
    // Without a data file the dialog gets an empty path and an empty suffix.
    const QString strDataFile = pDoc->DataFile() ? pDoc->DataFile()->path() : QString();
    CBbSummaryDlg dlg(pDoc, strDataFile, QFileInfo(strDataFile).suffix(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int nLayer = BbCompute::ValueLayer(*pDoc);
    pDoc->ReplaceLayers(nLayer, {{nLayer, BbCompute::CellBytes(dlg.Target().m_aCell)}}, UNDO_BLOCK_TEXT);
}
