/*
 * Sets up the grid view, connects its commands to the edit model and keeps scroll bars, geometry
 * and current cell in step. InitMembers builds the layout that the geometry measures, so
 * resizeEvent does nothing until it has run. Commands that change cells go through m_edit and
 * finish in afterEdit, which refreshes the scroll ranges, brings the cell into view and repaints.
 * The vertical scroll value is copied into m_geometry, while the horizontal one stays in its
 * scroll bar and is added or subtracted where points and rectangles are converted.
 */
#include "forms/ui/QkFormView.h"

#include "common/QkCommandIds.h"
#include "common/QkLogTask.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/CalculatorHook.h"
#include "forms/QkDoc.h"
#include "forms/QkDocType.h"
#include "platform/CommandIds.h"
#include "platform/Document.h"
#include "platform/Message.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/ViewPrinting.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>

namespace {
// The context of the module whose document type the view shows; null outside one.
CQkModuleContext* formViewContext(Document* pDocument)
{
    auto* pDoc = qobject_cast<CQkDoc*>(pDocument);
    return pDoc && pDoc->DocType() ? pDoc->DocType()->Context() : nullptr;
}
} // namespace

int CQkFormView::Metrics::TextWidth(const LogFont& lf, int nPixelHeight, const QString& strText, bool) const
{
    // The cache holds one font at one pixel height. A request for another replaces the metrics and
    // must also drop the character widths, which were measured with the old font.
    if (!m_metrics || !(m_font == lf) || m_nPixelHeight != nPixelHeight) {
        m_metrics.emplace(FontFromLogFont(lf, nPixelHeight));
        m_font = lf;
        m_nPixelHeight = nPixelHeight;
        m_charWidths.clear();
    }
    // Only single characters are cached; an empty text also leaves here, so front() below always
    // has a character to return.
    if (strText.size() != 1)
        return m_metrics->horizontalAdvance(strText);
    auto found = m_charWidths.constFind(strText.front());
    if (found == m_charWidths.cend())
        found = m_charWidths.insert(strText.front(), m_metrics->horizontalAdvance(strText));
    return *found;
}

CQkFormView::CQkFormView(QWidget* pParent)
    : ScrollView(pParent), m_geometry(m_layout, m_pageSet, m_metrics), m_edit(m_layout, *this)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // Without tracking, Qt reports moves only while a button is down, and mouseMoveEvent could not
    // set the cursor shape for an idle mouse.
    viewport()->setMouseTracking(true);
    addCommands();
}

CQkFormView::~CQkFormView() = default;

// Resets the edit state first, since CQkDocTemplate::ShowProperties calls this again on an open
// view. InitLayout is virtual and runs after the default row count and field mode are set, so an
// override can replace them; the page settings are then loaded under the mode it leaves. A null
// pDb skips the load.
void CQkFormView::InitMembers(Database* pDb)
{
    m_pDatabase = pDb;
    m_edit.Clear();
    m_nMouseMode = 0;
    m_layout.m_nRows = 1;
    m_pageSet.m_strFieldMode = QStringLiteral("0");
    InitLayout();
    m_edit.ResetEditState();
    if (m_pDatabase)
        m_pageSet.Load(m_pDatabase, m_nDocType, m_pageSet.m_strFieldMode, formViewContext(document()));
    m_layout.SyncColumnWidths(m_pageSet);
    m_bInitialised = true;
    UpdateScrollSizes();
}

void CQkFormView::onInitialUpdate()
{
    if (!m_bInitialised)
        InitMembers(m_pDatabase);
    // Saved (or undone back to the save): the grid's undo leads back to here.
    if (Document* pDoc = document())
        connect(pDoc, &Document::modifiedChanged, this, [this](bool bModified) {
            // Only the change to unmodified is passed on; a document marked modified leaves the
            // grid's own flag alone.
            if (!bModified)
                m_edit.SetModified(false);
        });
    UpdateScrollSizes();
}

void CQkFormView::InitLayout()
{
    m_layout.SetSample();
}

int CQkFormView::AppendRows(int nCount)
{
    return m_layout.m_nRows + nCount;
}
void CQkFormView::DrawExtras(QPainter&, bool) {}
void CQkFormView::DrawCell(QPainter&, bool, int, int, const QString&) {}

void CQkFormView::GetCell(int, int, const QString&, QString& strText, QString& strType, int& nParam1, int&,
                          bool)
{
    strText = QStringLiteral("派生类无值提供");
    strType = QStringLiteral("STRING");
    nParam1 = 20;
}

void CQkFormView::SetCell(int, int, const QString&, const QString&) {}

bool CQkFormView::CanEditCell(int, int, const QString&)
{
    return true;
}

void CQkFormView::OnCellChanged(const QString&, int, int, const QString&) {}
void CQkFormView::MoveRows(int, int, int) {}
void CQkFormView::OnEnterCell(int, int, const QString&) {}
void CQkFormView::OnLeaveCell(int, int, const QString&) {}

bool CQkFormView::CanAddRows()
{
    return true;
}

bool CQkFormView::RunPageSetupDialog(CQkPageSet&)
{
    return false;
}

void CQkFormView::addCommands()
{
    addCommand(Cmd::EditCopy, [this] { CopySelection(); });
    addCommand(Cmd::EditCut, [this] { CutSelection(); });
    addCommand(Cmd::EditPaste, [this] { PasteClipboard(); });
    addCommand(QkCmd::DeleteItem, [this] { OnEditDelete(); });
    addCommand(Cmd::EditUndo, [this] {
        m_edit.Undo(true);
        afterEdit();
    });
    addCommand(Cmd::EditRedo, [this] {
        m_edit.Undo(false);
        afterEdit();
    });
    addCommand(QkCmd::Calculator, [this] { OnCalculator(); });
    addCommand(Cmd::FilePageSetup, [this] { OnFilePageSetup(); });
    addCommand(Cmd::FilePrint, [this] { PrintView(*this, AppPrinter::Instance().Printer(), false, this); });
    addCommand(Cmd::FilePrintDirect,
               [this] { PrintView(*this, AppPrinter::Instance().Printer(), true, this); });
    addCommand(Cmd::FilePrintPreview,
               [this] { ShowPrintPreview(*this, AppPrinter::Instance().Printer(), this); });
    addUpdate(Cmd::EditCopy, [this](CommandState& s) { s.enabled = m_edit.CanCopy(); });
    addUpdate(Cmd::EditCut, [this](CommandState& s) { s.enabled = m_edit.CanCut(); });
    addUpdate(Cmd::EditPaste,
              [this](CommandState& s) { s.enabled = m_edit.Editable() && ClipboardHasText(); });
    addUpdate(QkCmd::DeleteItem, [this](CommandState& s) { s.enabled = m_edit.CanDelete(); });
    addUpdate(Cmd::EditUndo, [this](CommandState& s) { s.enabled = m_edit.CanUndo(); });
    addUpdate(Cmd::EditRedo, [this](CommandState& s) { s.enabled = m_edit.CanRedo(); });
    addUpdate(Cmd::FileNew, [this](CommandState& s) { s.enabled = m_edit.Editable(); });
}

bool CQkFormView::IsModified() const
{
    return document() ? document()->isModified() : m_edit.IsModified();
}

void CQkFormView::afterEdit()
{
    // The ranges must be refreshed before EnsureVisible, because a scroll bar cuts any value to
    // its range. With 10 rows per page and 30 rows the maximum is 20; after a 31st row it is 21,
    // and with the old maximum the new row would stay just below the page.
    UpdateScrollSizes();
    EnsureVisible();
    m_bCaretOn = true;
    viewport()->update();
}

bool CQkFormView::CopySelection()
{
    QString strText;
    // CutSelection relies on this false: when nothing was copied, nothing is deleted.
    if (!m_edit.CopyText(strText))
        return false;
    if (auto* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        pApp->clipboard()->setText(strText);
    return true;
}

bool CQkFormView::CutSelection()
{
    if (!m_edit.Editable() || !CopySelection())
        return false;
    OnEditDelete();
    return true;
}

void CQkFormView::PasteClipboard()
{
    auto* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!m_edit.Editable() || !pApp || !ClipboardHasText())
        return;
    m_edit.Paste(pApp->clipboard()->text());
    afterEdit();
}

void CQkFormView::OnEditDelete()
{
    m_edit.DeleteSelection();
    afterEdit();
}

void CQkFormView::OnCalculator()
{
    const bool bSend = m_edit.CanSendCalculator() && m_geometry.GetRowsPerPage(false) >= 1;
    // Taken before the calculator runs, so that the result is applied with the record of the cell
    // as it was then. With bSend false the calculator still opens, but its result is dropped.
    const CFormUndoItem before = m_edit.CurrentRecord();
    QString strResult;
    if (!RunCalculator(bSend, m_edit.CalculatorPreset(), strResult) || !bSend)
        return;
    if (!m_edit.ApplyCalculatorResult(before, strResult)) {
        ShowMessage(QStringLiteral("计算结果“%1”超出该单元格的位数，未能送数！").arg(strResult),
                    Msg::IconWarning);
        return;
    }
    afterEdit();
}

void CQkFormView::OnFilePageSetup()
{
    // Dragging a column line changes only the layout's widths, so they are copied into the
    // settings before the dialog sees them. The dialog edits a copy, and a cancel therefore leaves
    // the other settings untouched.
    m_pageSet.m_arrWidths = m_layout.m_colWidths;
    CQkPageSet copy = m_pageSet;
    if (!RunPageSetupDialog(copy))
        return;
    m_pageSet = copy;
    m_layout.SyncColumnWidths(m_pageSet);
    UpdateScrollSizes();
    viewport()->update();
    if (!m_pDatabase)
        return;
    // The view already uses the new settings at this point; a text that fails the check only keeps
    // them from being stored.
    const QString strError = m_pageSet.CheckTexts(m_pageSet.m_strFieldMode);
    if (!strError.isEmpty()) {
        ShowMessage(strError);
        return;
    }
    m_pageSet.Save(m_pDatabase, m_nDocType, m_pageSet.m_strFieldMode);
    if (Document* pDoc = document())
        CQkLogTask(16, QStringLiteral("设置了“") + pDoc->title() + QStringLiteral("”的页面属性"));
}

void CQkFormView::PrepareContextMenu(QMenu& menu)
{
    const bool bOneRegion = !m_edit.SelectionEmpty() && m_edit.SelectionInOneRegion();
    menu.addAction(QStringLiteral("剪切"), this, [this] { CutSelection(); })
        ->setEnabled(m_edit.Editable() && bOneRegion);
    menu.addAction(QStringLiteral("复制"), this, [this] { CopySelection(); })->setEnabled(bOneRegion);
    menu.addAction(QStringLiteral("粘贴"), this, [this] { PasteClipboard(); })
        ->setEnabled(m_edit.Editable() && ClipboardHasText());
}

void CQkFormView::SetCurrentCell(int nRow, int nCol, int nPos, const QString& strRegion,
                                 bool bUpdateSelection)
{
    m_edit.SetCurrentCell(nRow, nCol, nPos, strRegion, bUpdateSelection);
    m_bCaretOn = true;
    viewport()->update();
}

void CQkFormView::UpdateScrollSizes()
{
    // The client size comes first because the rows per page depend on it. With 30 rows and 10 per
    // page the range is 0 to 20. When no row fits, k is raised to 1 to keep the page step
    // positive.
    m_geometry.SetClientSize(viewport()->size());
    const int k = std::max(1, m_geometry.GetRowsPerPage(false));
    QScrollBar* pV = verticalScrollBar();
    pV->setRange(0, std::max(0, m_layout.m_nRows - k));
    pV->setPageStep(k);
    pV->setSingleStep(1);
    // setRange may have pulled the value back, for instance after rows were removed, so the
    // geometry reads it from the bar again.
    m_geometry.SetScrollTop(pV->value());
    QScrollBar* pH = horizontalScrollBar();
    pH->setRange(0, std::max(0, m_geometry.GetPageExtent(false).width() - viewport()->width()));
    pH->setPageStep(std::max(1, viewport()->width() / 4));
    pH->setSingleStep(std::max(1, 3 * viewport()->width() / 4));
}

void CQkFormView::EnsureVisible()
{
    const FormCellPos& cur = m_edit.Current();
    const int k = m_geometry.GetRowsPerPage(false);
    if (cur.strRegion == FormRegion::Text && k > 0) {
        const int nFirst = verticalScrollBar()->value();
        if (cur.nRow < nFirst || cur.nRow >= nFirst + k) {
            // From four rows per page up, two rows stay visible below the cell: with k = 10, row
            // 30 gives top row 23 and rows 23 to 32. A smaller page puts the cell on its last row,
            // since with k = 2 the same formula would start the page at row 31 and hide the cell.
            const int nTop = k < 4 ? cur.nRow - k + 1 : cur.nRow - k + 3;
            verticalScrollBar()->setValue(std::clamp(nTop, 0, std::max(0, m_layout.m_nRows - k)));
        }
    }
    const QRect rc = m_geometry.GetCellRect(cur.nRow, cur.nCol, cur.strRegion, false);
    QScrollBar* pH = horizontalScrollBar();
    const int h = pH->value();
    // The last and first body columns scroll to the very end, so the form's margins show too.
    // Other cells move only as far as needed: a cell from x 900 to 1100 in a viewport 800 wide
    // gives 300.
    if (cur.strRegion == FormRegion::Text && cur.nCol == m_layout.m_nCols - 1 && pH->maximum() > 0)
        pH->setValue(pH->maximum());
    else if (cur.strRegion == FormRegion::Text && cur.nCol == 0)
        pH->setValue(0);
    else if (rc.x() < h)
        pH->setValue(std::max(0, rc.x() - m_geometry.CharWidth(cur.strRegion, false) -
                                     m_layout.m_rcScreenMargins.nLeft));
    else if (rc.x() + rc.width() > h + viewport()->width())
        pH->setValue(rc.x() + rc.width() - viewport()->width());
}

void CQkFormView::resizeEvent(QResizeEvent* pEvent)
{
    ScrollView::resizeEvent(pEvent);
    if (!m_bInitialised)
        return;
    UpdateScrollSizes();
    viewport()->update();
    updateMicroFocus(); // the input method's caret follows the moved cell
}

void CQkFormView::scrollContentsBy(int, int)
{
    // The base version is not called and the distances are ignored: the vertical bar counts rows,
    // not pixels, so the content is repainted from the new first row instead of being shifted.
    m_geometry.SetScrollTop(verticalScrollBar()->value());
    viewport()->update();
}
