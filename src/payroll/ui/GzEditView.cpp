/*
 * Shows the salary table of a CGzEditDoc for editing and printing, with its own cell texts, footer
 * and calculate command. Columns are counted in two ways: by shown position, which drawing uses,
 * and by template position, which ShownIndex maps to and which kinds, types and decimals go by.
 * canCalculate is the one test behind the command's state, the context menu and the handler. The
 * footer works differently depending on whether both the code and the name column are shown.
 */
#include "payroll/ui/GzEditView.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "common/ui/WaitBox.h"
#include "forms/FormLayout.h"
#include "forms/FormTotals.h"
#include "forms/QkDoc.h"
#include "payroll/GzEditDoc.h"
#include "payroll/PayrollCommandIds.h"
#include "platform/CommandIds.h"

#include <QMenu>

CGzEditView::CGzEditView(QWidget* pParent) : CForthView(pParent)
{
    addCommand(PayrollCmd::CalculateColumns, [this] { OnCalculateColumns(); });
    addUpdate(PayrollCmd::CalculateColumns, [this](CommandState& state) { state.enabled = canCalculate(); });
}

CGzEditDoc* CGzEditView::GzDoc() const
{
    // Null both without a document and with one of another class, so callers test the result.
    return qobject_cast<CGzEditDoc*>(Doc());
}

bool CGzEditView::canCalculate() const
{
    const CGzEditDoc* pDoc = GzDoc();
    return pDoc && CGzEditDoc::IsEditingType(pDoc->Flag());
}

void CGzEditView::InitLayout()
{
    // Two footer rows give a printed page room for its own total and the running total; otherwise
    // the label covers both.
    m_layout.m_nFormFootRows = 2;
    m_bEnterAsDown = true;
    CForthView::InitLayout();
    // Editing starts in the second shown column, or in the first if it is the only one.
    if (const CQkDoc* pDoc = Doc())
        m_edit.StartInColumn(pDoc->ShownCols() > 1 ? 1 : 0);
}

// Finds the shown position of the first column of a kind, or -1 if none is shown or there is no
// document.
int CGzEditView::shownColumn(int nKind) const
{
    const CQkDoc* pDoc = Doc();
    for (int c = 0; pDoc && c < pDoc->ShownCols(); ++c)
        if (pDoc->Template().m_arrColumns.value(pDoc->ShownIndex().value(c)).KindCode() == nKind)
            return c;
    return -1;
}

bool CGzEditView::CanEditCell(int nRow, int nCol, const QString& strRegion)
{
    const CGzEditDoc* pDoc = GzDoc();
    if (!pDoc || strRegion != FormRegion::Text || !CForthView::CanEditCell(nRow, nCol, strRegion))
        return false;
    // IsItemColumn takes the shown position, while the template's column array needs the mapped
    // one.
    return pDoc->IsItemColumn(nCol) ||
           pDoc->Template().m_arrColumns.value(pDoc->ShownIndex().value(nCol)).KindCode() == 0;
}

void CGzEditView::ResolveNoteText(CQkFormHeadNote& note)
{
    const CGzEditDoc* pDoc = GzDoc();
    if (!pDoc)
        return;
    if (note.sNote == QStringLiteral("部门"))
        note.sWords = pDoc->DepartmentName();
    else if (note.sNote == QStringLiteral("工资时间"))
        note.sWords =
            QString::number(pDoc->Year()) + QStringLiteral("年") + pDoc->Month() + QStringLiteral("月");
}

void CGzEditView::ExtendContextMenu(QMenu& menu)
{
    if (!canCalculate())
        return;
    // Without a Cut entry this stays null, and Qt then appends the new entries at the end of the
    // menu.
    QAction* pBefore = nullptr;
    for (QAction* pAction : menu.actions())
        if (pAction->data().toInt() == Cmd::EditCut)
            pBefore = pAction;
    // The menu is the parent and deletes the action. The id is stored as data, the same place
    // where the loop above looks for the command of an entry.
    auto* pCalc = new QAction(QStringLiteral("生成工资表计算栏\tF5"), &menu);
    pCalc->setData(int(PayrollCmd::CalculateColumns));
    connect(pCalc, &QAction::triggered, this, [this] { OnCalculateColumns(); });
    menu.insertAction(pBefore, pCalc);
    menu.insertSeparator(pBefore);
}

bool CGzEditView::IsCommandEnabled(int nId)
{
    return nId != PayrollCmd::CalculateColumns || canCalculate();
}

void CGzEditView::OnCalculateColumns()
{
    CGzEditDoc* pDoc = GzDoc();
    // Also covers the null document, so pDoc can be used below without another test.
    if (!canCalculate())
        return;
    // Lives until the function returns and so spans the whole calculation.
    CWaitBox wait;
    pDoc->CalculateOnRequest();
}

void CGzEditView::OnLeaveCell(int nRow, int nCol, const QString& strRegion)
{
    CForthView::OnLeaveCell(nRow, nCol, strRegion);
    if (CGzEditDoc* pDoc = GzDoc())
        pDoc->EndTyping();
}

bool CGzEditView::DrawCustomCell(QPainter& painter, bool bPrinting, int nRow, int nCol,
                                 const QString& strRegion)
{
    const CQkDoc* pDoc = Doc();
    // Rows past the end of the data are not drawn here; false hands the cell back.
    if (!pDoc || strRegion != FormRegion::Text || nRow >= pDoc->Rows().size())
        return false;
    const int nIndex = pDoc->ShownIndex().value(nCol);
    const QString strAlign = pDoc->Aligns().value(nIndex);
    QString strText = pDoc->CellText(nRow, nCol);
    if (pDoc->Template().m_arrColumns.value(nIndex).KindCode() == CGzEditDoc::KIND_CODE) {
        // With a name column shown, the code cell is left to the ordinary drawing. Without one,
        // the code column shows the employee's name instead.
        if (shownColumn(CGzEditDoc::KIND_NAME) >= 0 || !GzDoc())
            return false;
        strText = GzDoc()->EmployeeName(nRow);
    } else if (pDoc->Types().value(nIndex).startsWith(QStringLiteral("NUMBER"))) {
        // Grouping commas are stripped, so 1,234.50 is shown as 1234.50.
        strText = RemoveChars(FormatNumber(pDoc->CellNumber(nRow, nCol), 0, pDoc->MinDecimals().value(nIndex),
                                           pDoc->MaxDecimals().value(nIndex), false),
                              QStringLiteral(","));
    }
    DrawNoteText(painter, bPrinting, nRow, nCol, strText, strAlign, strRegion);
    return true;
}

void CGzEditView::DrawTotalLabels(QPainter& painter, bool bPrinting)
{
    // The exact opposite of the test in writeTotalLabels, so the base class's labels and the ones
    // written here never appear together.
    if (shownColumn(CGzEditDoc::KIND_CODE) >= 0 && shownColumn(CGzEditDoc::KIND_NAME) >= 0)
        return;
    CForthView::DrawTotalLabels(painter, bPrinting);
}

void CGzEditView::CalcTotals(QPainter& painter, bool bPrinting)
{
    CForthView::CalcTotals(painter, bPrinting);
    writeTotalLabels(painter, bPrinting);
}

void CGzEditView::GetTotalValues(int nFirstRow, int nLastRow, const QStringList& totals, QPainter& painter,
                                 bool bPrinting)
{
    const CQkDoc* pDoc = Doc();
    for (int c = 0; pDoc && c < pDoc->ShownCols(); ++c) {
        if (!FormTotals::ShowsTotal(*pDoc, c))
            continue;
        // totals goes by shown position, the decimals by template position.
        const int nIndex = pDoc->ShownIndex().value(c);
        const QString strText =
            RemoveChars(FormatNumber(StrToDouble(totals.value(c)), 0, pDoc->MinDecimals().value(nIndex),
                                     pDoc->MaxDecimals().value(nIndex), false),
                        QStringLiteral(","));
        DrawTextBox(painter, bPrinting, c, nFirstRow, nLastRow, strText, FormRegion::FormFoot,
                    QStringLiteral("RIGHT"));
    }
}

void CGzEditView::writeTotalLabels(QPainter& painter, bool bPrinting)
{
    const int nCode = shownColumn(CGzEditDoc::KIND_CODE), nName = shownColumn(CGzEditDoc::KIND_NAME);
    // Also returns without a document, since shownColumn gives -1 then; that is why Doc() is used
    // below untested.
    if (nCode < 0 || nName < 0)
        return;
    const int nPerPage = m_geometry.GetRowsPerPage(bPrinting);
    const int nRows = int(Doc()->Rows().size());
    const auto label = [&](int nFirstRow, int nLastRow, const QString& strLabel, int nCount) {
        DrawTextBox(painter, bPrinting, nCode, nFirstRow, nLastRow, strLabel, FormRegion::FormFoot,
                    QStringLiteral("MID"));
        DrawTextBox(painter, bPrinting, nName, nFirstRow, nLastRow,
                    QString::number(nCount) + QStringLiteral("人"), FormRegion::FormFoot,
                    QStringLiteral("MID"));
    };
    // Only a print of more than one page separates page total and running total. With 45 employees
    // and 20 per page, the page starting at row 40 ends at min(60, 45) = 45 and shows 合计 5人 above
    // 累计 45人.
    if (bPrinting && nPerPage > 0 && nPerPage < nRows) {
        const int nFirst = m_geometry.GetScrollTop(bPrinting);
        const int nEnd = std::min(nFirst + nPerPage, nRows);
        label(0, 0, QStringLiteral("合计"), nEnd - nFirst);
        label(1, 1, QStringLiteral("累计"), nEnd);
        return;
    }
    // On screen, or when one page holds everything, a single label spans both footer rows and
    // counts all employees.
    label(0, 1, QStringLiteral("合计"), nRows);
}
