/*
 * Lays out and prints a form from its template and routes the editing keys and the context menu to
 * commands. InitLayout copies the template and turns its system notes into note lines of the
 * layout; the other notes are resolved and drawn at each repaint by DrawNotes. In printing,
 * preparePage picks the real page for the chosen parity and printPage draws it, so the two must
 * run in that order for each page. Menu entries and most keys end in onCommand, with isEnabled
 * deciding which menu entries are available.
 */
#include "forms/ui/ThirdView.h"

#include "common/QkCommandIds.h"
#include "forms/FormCommandIds.h"
#include "forms/FormCommands.h"
#include "forms/ui/FormPageSetupDlg.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/PrintInfo.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/PrintContext.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

CThirdView::CThirdView(QWidget* pParent) : CSecondView(pParent)
{
    addCommand(FormCmd::PrintOdd, [this] { toggleParity(PageParity::Odd); });
    addCommand(FormCmd::PrintEven, [this] { toggleParity(PageParity::Even); });
    addCommand(FormCmd::CellDoubleClick, [this] { OnCellDoubleClick(); });
}

// Choosing the active parity again returns to all pages, and choosing the other one replaces it,
// so odd and even are never both set.
void CThirdView::toggleParity(PageParity parity)
{
    m_parity = m_parity == parity ? PageParity::All : parity;
}

bool CThirdView::RunPageSetupDialog(CQkPageSet& pageSet)
{
    CFormPageSetupDlg dlg(&pageSet, m_nDocType, 0, this);
    return dlg.exec() == QDialog::Accepted;
}

void CThirdView::onInitialUpdate()
{
    // The choice of odd or even pages does not outlast a new initial update; it is reset before
    // the base class runs.
    m_parity = PageParity::All;
    CSecondView::onInitialUpdate();
}

void CThirdView::SetColumnWidths(const QList<int>& widths)
{
    m_layout.SetColumnWidths(widths);
}

void CThirdView::SetLineFields(const QString& strRegion, int nLine, const QList<FormNoteItem>& items)
{
    // Every region name that IsFoot accepts is stored under the one name Foot, so foot lines have
    // a single key; other names pass unchanged.
    m_layout.SetNoteLine(FormRegion::IsFoot(strRegion) ? FormRegion::Foot : strRegion, nLine, items);
}

// Without a template nothing is touched. A template with nTopNum below 1 is still copied and
// marked as loaded, but gets no counts and no note lines.
void CThirdView::InitLayout()
{
    const CQkFormTemplate* pTemplate = GetFormTemplate();
    if (!pTemplate)
        return;
    m_bTemplateLoaded = true;
    m_layout.m_bFullColumnLines = false;
    m_template = *pTemplate;
    if (m_template.nTopNum < 1)
        return;
    // This must come before the loop, which reads the head and foot line counts; all notes are
    // counted, not just the overlay-printed ones.
    applyTemplateCounts(true);
    for (int bIsTail : {1, 0}) {
        const int nLines = bIsTail ? m_layout.m_nFootLines : m_layout.m_nHeadLines;
        // Each line is set even when it has no system note, so an empty list replaces what the
        // line held.
        for (int nLine = 0; nLine < nLines; ++nLine) {
            QList<FormNoteItem> items;
            // Only system notes become items of a line; DrawNotes skips them for that reason. The
            // factor 10 turns a position of 25 into 250.
            for (const CQkFormHeadNote& note : m_template.m_arrNotes)
                if (note.bIsTail == bIsTail && note.nRow == nLine && note.bIsSystem)
                    items.append({note.Position() * 10, note.nColPecent / 100});
            SetLineFields(bIsTail ? FormRegion::Foot : FormRegion::Head, nLine, items);
        }
    }
}

FormPrintEnv CThirdView::PrintEnvironment() const
{
    FormPrintEnv env;
    env.today = QDate::currentDate();
    // Without an environment the result holds only today's date, and the other fields keep their
    // defaults.
    if (!m_pEnvironment)
        return env;
    env.strUnit = m_pEnvironment->GetUnitName();
    env.strSupervisor = m_pEnvironment->GetSupervisor();
    env.strOperatorName = m_pEnvironment->GetOperatorName();
    env.strOperatorNo = m_pEnvironment->GetOperatorNo();
    env.nFileYear = m_pEnvironment->GetYear();
    return env;
}

// Pages are counted with the printing geometry even on the screen, so both show the same numbers.
// With 45 rows and 20 per page, 44 / 20 + 1 gives 3 pages, and a scroll top of 20 gives page 2.
// When no row fits a page the division is skipped and the page fields keep their defaults.
void CThirdView::ResolveSystemField(bool bPrinting, CQkFormHeadNote& note)
{
    FormPrintPage page;
    page.bPrinting = bPrinting;
    page.bOverlay = m_bOverlay;
    const int nPerPage = m_geometry.GetRowsPerPage(true);
    if (nPerPage > 0) {
        page.nPages = (m_layout.m_nRows - 1) / nPerPage + 1;
        page.nPage = m_geometry.GetScrollTop(true) / nPerPage + 1;
    }
    FormPrintFields::ResolveSystemField(note, PrintEnvironment(), page);
}

void CThirdView::DrawNotes(QPainter& painter, bool bPrinting)
{
    for (const CQkFormHeadNote& stored : m_template.m_arrNotes) {
        // The work is done on a copy, so the template keeps its stored words and the page number
        // can be resolved afresh on the next page.
        CQkFormHeadNote note = stored;
        ResolveSystemField(bPrinting, note);
        // This runs after the system field is resolved, so a derived view sees the filled text and
        // can still change or empty it. The test below reads the copy and so respects such
        // changes.
        ResolveNoteText(note);
        // Notes without bIsUse are left out only when overlay printing; on the screen they still
        // appear.
        if (note.sWords.isEmpty() || note.bIsSystem || (bPrinting && m_bOverlay && !note.bIsUse))
            continue;
        DrawNoteText(painter, bPrinting, note.nRow, note.Position() * 10, note.sWords,
                     QStringLiteral("PERCENT"), note.bIsTail ? FormRegion::Foot : FormRegion::Head);
    }
}

void CThirdView::DrawExtras(QPainter& painter, bool bPrinting)
{
    // The base class draws first, so the notes come on top of its output.
    CSecondView::DrawExtras(painter, bPrinting);
    if (m_bTemplateLoaded)
        DrawNotes(painter, bPrinting);
}

// The notes are absent here because DrawExtras draws them. Nothing is drawn before a template is
// loaded or when no row fits a page.
void CThirdView::DrawPageHeader(QPainter& painter, bool bPrinting)
{
    if (!m_bTemplateLoaded || m_geometry.GetRowsPerPage(bPrinting) < 1)
        return;
    DrawRegionText(painter, bPrinting, 0, m_template.sFna, QStringLiteral("MID"), FormRegion::Topic);
    DrawColumnHeader(painter, bPrinting, m_template);
}

void CThirdView::preparePage(PrintContext& dc, PrintInfo& info)
{
    CSecondView::preparePage(dc, info);
    // The page counter runs without gaps while the parity selects real pages, so the real number
    // is kept for printPage. A result of 0 means that no page is left and ends the printing.
    m_nPrintedPage = OddEvenPage(info, m_parity);
    if (m_nPrintedPage == 0)
        info.m_bContinuePrinting = false;
}

void CThirdView::printPage(PrintContext& dc, PrintInfo& info)
{
    // The page number is replaced in a copy, so the caller's own counter goes on undisturbed. If
    // the counter is 2 and the real page is 3, page 3 is drawn and the counter stays 2.
    PrintInfo mapped = info;
    mapped.m_nCurPage = m_nPrintedPage > 0 ? m_nPrintedPage : info.m_nCurPage;
    CSecondView::printPage(dc, mapped);
}

bool CThirdView::isEnabled(int nId)
{
    // A command that is switched off stays off whatever the selection; the cases below can only
    // restrict further.
    if (!IsCommandEnabled(nId))
        return false;
    const bool bEdit = m_edit.Editable();
    // Current and anchor are the two ends of the selection; pasting into cells and deleting need
    // both in one region.
    const bool bSameRegion = m_edit.Current().strRegion == m_edit.Anchor().strRegion;
    const bool bText = m_edit.Current().strRegion == FormRegion::Text;
    switch (nId) {
    case Cmd::EditCopy:
        return m_edit.CanCopy();
    case Cmd::EditCut:
        return m_edit.CanCut();
    case Cmd::EditPaste:
        return bEdit && ClipboardHasText();
    case FormCmd::PasteCells:
        return bEdit && bSameRegion && ClipboardHasText();
    case FormCmd::PasteDown:
        // Pasting down needs a row below, so a form with a single row does not offer it.
        return bEdit && bText && m_layout.m_nRows > 1;
    case FormCmd::InsertRowBefore:
    case FormCmd::InsertRowAfter:
        return bEdit && bText && CanAddRows();
    case Cmd::EditReplace:
        return bEdit && bText;
    case QkCmd::DeleteItem:
        return bEdit && bSameRegion;
    case Cmd::EditRepeat:
        return !m_strFind.isEmpty();
    default:
        return true;
    }
}

// Enabled and checked states are worked out once while the menu is built, so it has to be built
// anew for each opening. Derived views add their entries at the end, through ExtendContextMenu.
void CThirdView::PrepareContextMenu(QMenu& menu)
{
    const auto add = [&](int nId, const QString& strText) {
        // The key name after the tab in a caption is only displayed; the keys themselves are
        // handled in handleEditingKey.
        QAction* pAction = menu.addAction(strText, this, [this, nId] { onCommand(nId); });
        pAction->setData(nId);
        pAction->setEnabled(isEnabled(nId));
        return pAction;
    };
    const auto addToggle = [&](int nId, bool bChecked) {
        // Text and checkability come from the command catalog, while the check mark follows
        // m_parity.
        const CommandItem item = FormWindowCommands().item(nId);
        QAction* pAction = add(nId, item.text);
        pAction->setCheckable(item.checkable);
        pAction->setChecked(bChecked);
    };
    addToggle(FormCmd::PrintOdd, m_parity == PageParity::Odd);
    addToggle(FormCmd::PrintEven, m_parity == PageParity::Even);
    menu.addSeparator();
    add(Cmd::EditCut, QStringLiteral("剪切(&T)\tCtrl+X"));
    add(Cmd::EditCopy, QStringLiteral("复制(&C)\tCtrl+C"));
    add(Cmd::EditPaste, QStringLiteral("粘贴(&P)\tCtrl+V"));
    for (int nId :
         {FormCmd::PasteCells, FormCmd::PasteDown, FormCmd::InsertRowBefore, FormCmd::InsertRowAfter})
        add(nId, FormWindowCommands().item(nId).text);
    add(QkCmd::DeleteItem, QStringLiteral("删除(D)\tDelete"));
    add(Cmd::EditSelectAll, QStringLiteral("全选(&L)\tCtrl+A"));
    menu.addSeparator();
    add(Cmd::EditFind, QStringLiteral("查找(&F)...\tCtrl+F"));
    add(Cmd::EditRepeat, QStringLiteral("查找下一个(&I)\tF3"));
    add(Cmd::EditReplace, QStringLiteral("替换(&E)\tCtrl+H"));
    ExtendContextMenu(menu);
}

// True means the key is used up; false lets keyPressEvent pass it on. Plain Enter is the exception
// in that OnEnterKey decides.
bool CThirdView::handleEditingKey(QKeyEvent* pEvent)
{
    // The keypad modifier is masked out, so Enter on the number pad counts as plain Enter.
    const Qt::KeyboardModifiers mods =
        pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int nKey = pEvent->key();
    if (mods == Qt::NoModifier) {
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter)
            return OnEnterKey();
        if (nKey == Qt::Key_Delete)
            return onCommand(QkCmd::DeleteItem), true;
        if (nKey == Qt::Key_F3)
            return onCommand(Cmd::EditRepeat), true;
        return false;
    }
    if (mods == Qt::ShiftModifier) {
        if (nKey == Qt::Key_Insert)
            return PasteClipboard(), true;
        if (nKey == Qt::Key_Delete)
            return CutSelection(), true;
        return false;
    }
    // The comparison is exact, so Ctrl+Shift+C or Ctrl+Alt+V is not taken for the plain Ctrl key.
    if (mods != Qt::ControlModifier)
        return false;
    // Return and the keypad's Enter have different key codes, so both are listed for inserting a
    // row after the current one.
    static const QList<QPair<int, int>> ctrlKeys = {{Qt::Key_Insert, Cmd::EditCopy},
                                                    {Qt::Key_C, Cmd::EditCopy},
                                                    {Qt::Key_A, Cmd::EditSelectAll},
                                                    {Qt::Key_F, Cmd::EditFind},
                                                    {Qt::Key_H, Cmd::EditReplace},
                                                    {Qt::Key_V, Cmd::EditPaste},
                                                    {Qt::Key_X, Cmd::EditCut},
                                                    {Qt::Key_Y, Cmd::EditRedo},
                                                    {Qt::Key_Z, Cmd::EditUndo},
                                                    {Qt::Key_B, FormCmd::PasteCells},
                                                    {Qt::Key_L, FormCmd::PasteDown},
                                                    {Qt::Key_Return, FormCmd::InsertRowAfter},
                                                    {Qt::Key_Enter, FormCmd::InsertRowAfter}};
    for (const auto& [nCode, nId] : ctrlKeys)
        if (nKey == nCode)
            return onCommand(nId), true;
    return false;
}

void CThirdView::keyPressEvent(QKeyEvent* pEvent)
{
    // In a form that cannot be edited the editing keys, Ctrl+C among them, go to the base class
    // instead.
    if (m_edit.Editable() && handleEditingKey(pEvent))
        return;
    const bool bShiftEnter = pEvent->modifiers() == Qt::ShiftModifier &&
                             (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter);
    // Shift+Enter gets this far because handleEditingKey returns false for it; it inserts the
    // blank row before the current one, the counterpart of Ctrl+Enter.
    if (m_edit.Editable() && bShiftEnter)
        return InsertBlankRow(false);
    CSecondView::keyPressEvent(pEvent);
}

void CThirdView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The base class handles the click first, so OnCellDoubleClick works on the state it leaves
    // behind.
    CSecondView::mouseDoubleClickEvent(pEvent);
    OnCellDoubleClick();
}

void CThirdView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu menu(this);
    PrepareContextMenu(menu);
    // exec returns only after the menu has closed, so the menu can live on the stack while its
    // entries run.
    menu.exec(pEvent->globalPos());
}
