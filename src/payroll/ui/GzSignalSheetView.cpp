/*
 * Shows one employee of the annual table at a time and steps through the chosen ones. The document
 * holds the position; command states, menu items and moves all ask IsCommandEnabled, so the two
 * ends of the sequence are judged in one place.
 */
#include "payroll/ui/GzSignalSheetView.h"

#include "common/QkCommandIds.h"
#include "payroll/GzSignalSheetDoc.h"
#include "platform/CommandState.h"

#include <QMenu>

CGzSignalSheetView::CGzSignalSheetView(QWidget* pParent) : CForthView(pParent)
{
    addCommand(QkCmd::PreviousItem, [this] { OnPrevious(); });
    addCommand(QkCmd::NextItem, [this] { OnNext(); });
    for (int nId : {int(QkCmd::PreviousItem), int(QkCmd::NextItem)})
        addUpdate(nId, [this, nId](CommandState& s) { s.enabled = IsCommandEnabled(nId); });
}

CGzSignalSheetDoc* CGzSignalSheetView::SheetDoc() const
{
    return qobject_cast<CGzSignalSheetDoc*>(Doc());
}

void CGzSignalSheetView::onInitialUpdate()
{
    CForthView::onInitialUpdate();
    // A switched template makes the members set up so far out of date, so they are initialised
    // again. With this view as context, the connection ends when the view is destroyed.
    if (CGzSignalSheetDoc* pDoc = SheetDoc())
        connect(pDoc, &CGzSignalSheetDoc::templateSwitched, this, [this] { InitMembers(m_pDatabase); });
}

void CGzSignalSheetView::InitLayout()
{
    m_layout.m_nFormFootRows = 1;
    CForthView::InitLayout();
}

void CGzSignalSheetView::ResolveNoteText(CQkFormHeadNote& note)
{
    const CGzSignalSheetDoc* pDoc = SheetDoc();
    if (!pDoc)
        return;
    const auto codeName = [](const QString& strCode, const QString& strName) {
        return u'(' + strCode + u')' + strName;
    };
    // A note that matches neither name keeps its words, as does the name note while there is no
    // current employee. Code 01 with name Office gives "(01)Office".
    if (note.sNote == QStringLiteral("部门"))
        note.sWords = codeName(pDoc->Department().strCode, pDoc->Department().strName);
    else if (const GzMenRecord* pMan = pDoc->CurrentEmployee(); pMan && note.sNote == QStringLiteral("姓名"))
        note.sWords = codeName(pMan->strCode, pMan->strName);
}

void CGzSignalSheetView::ExtendContextMenu(QMenu& menu)
{
    // Taken before anything is inserted, so both items and the separator land in order ahead of
    // the old entries. In an empty menu it is null, and inserting before null appends.
    QAction* pFirst = menu.actions().value(0);
    const std::pair<int, const char*> items[] = {{QkCmd::PreviousItem, "上一人\tCtrl+PaUp"},
                                                 {QkCmd::NextItem, "下一人\tCtrl+PaDn"}};
    for (const auto& [nId, text] : items) {
        auto* pAction = new QAction(QString::fromUtf8(text), &menu);
        pAction->setData(nId);
        pAction->setEnabled(IsCommandEnabled(nId));
        // The init capture copies the id, since a structured binding cannot be captured plainly
        // before C++20.
        connect(pAction, &QAction::triggered, this, [this, nCmd = nId] { onCommand(nCmd); });
        menu.insertAction(pFirst, pAction);
    }
    menu.insertSeparator(pFirst);
}

bool CGzSignalSheetView::IsCommandEnabled(int nId)
{
    const CGzSignalSheetDoc* pDoc = SheetDoc();
    if (nId == QkCmd::PreviousItem)
        return pDoc && pDoc->CanMovePrevious();
    if (nId == QkCmd::NextItem)
        return pDoc && pDoc->CanMoveNext();
    return true;
}

void CGzSignalSheetView::OnPrevious()
{
    move(-1);
}

void CGzSignalSheetView::OnNext()
{
    move(1);
}

void CGzSignalSheetView::move(int nStep)
{
    CGzSignalSheetDoc* pDoc = SheetDoc();
    // Tested again here because OnPrevious and OnNext are public and can be called without the
    // command state having been asked.
    if (!pDoc || !IsCommandEnabled(nStep < 0 ? QkCmd::PreviousItem : QkCmd::NextItem))
        return;
    pDoc->MoveEmployee(nStep);
}
