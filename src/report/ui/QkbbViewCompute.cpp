/*
 * Opens the calculation, audit, formula and variables dialogs and the calculator, and carries
 * their results into the document. Calculation, audit and formula editing ask the same BbCompute
 * check twice, once for the command's enabled state and again in the handler. An accepted
 * calculation or audit is carried out by applying the dialog's run, while formulas, variables and
 * calculator results go through document methods.
 */
#include "report/ReportSelectionFormat.h"
#include "report/ui/QkbbView.h"

#include "common/QkCommandIds.h"
#include "common/ui/CalculatorHook.h"
#include "formula/ui/VariablesDlg.h"
#include "platform/Database.h"
#include "report/BbAuditRun.h"
#include "report/BbCommandIds.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"
#include "report/ui/BbAuditDlg.h"
#include "report/ui/BbCalcDlg.h"
#include "report/ui/BbFormulaDlg.h"

namespace {
// Without an open data file the reference text is built with an empty path.
QString referenceText(const CQkbbDoc& doc)
{
    const Database* pDb = doc.DataFile();
    return BbCompute::ReferenceText(doc, pDb ? pDb->path() : QString());
}
} // namespace

void CQkbbView::AddComputeCommands()
{
    addCommand(BbCmd::ReportCalc, [this] { OnReportCalc(); });
    addCommand(BbCmd::ReportAudit, [this] { OnReportAudit(); });
    addCommand(BbCmd::EditCellText, [this] { OnEditCellText(); });
    addCommand(BbCmd::Variables, [this] { OnVariables(); });
    addCommand(QkCmd::Calculator, [this] { OnCalculator(); });
    addUpdate(BbCmd::ReportCalc,
              [this](CommandState& state) { state.enabled = Doc() && BbCompute::IsEnabled(*Doc(), false); });
    addUpdate(BbCmd::ReportAudit,
              [this](CommandState& state) { state.enabled = Doc() && BbCompute::IsEnabled(*Doc(), true); });
    addUpdate(BbCmd::EditCellText, [this](CommandState& state) {
        state.enabled = Doc() && BbCompute::IsFormulaEditEnabled(*Doc());
    });
}

void CQkbbView::OnReportCalc()
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc || !BbCompute::IsEnabled(*pDoc, false))
        return;
    CBbCalcDlg dlg(pDoc, referenceText(*pDoc));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The run is obtained from the dialog, so it is applied while dlg still exists; a cancelled
    // dialog never gets here.
    dlg.Run().Apply();
}

void CQkbbView::OnReportAudit()
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc || !BbCompute::IsEnabled(*pDoc, true))
        return;
    CBbAuditDlg dlg(pDoc, referenceText(*pDoc));
    if (dlg.exec() != QDialog::Accepted)
        return;
    dlg.Run().Apply();
}

void CQkbbView::OnEditCellText()
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc || !BbCompute::IsFormulaEditEnabled(*pDoc))
        return;
    CBbFormulaDlg dlg(pDoc, referenceText(*pDoc), m_pPlacements, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    pDoc->SetCurrentFormula(dlg.Formula());
}

void CQkbbView::OnVariables()
{
    CQkbbDoc* pDoc = Doc();
    // This command has no enabled-state callback, so the handler itself turns away a read-only
    // report or an empty grid.
    if (!pDoc || pDoc->ReadOnly() || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0)
        return;
    CVariablesDlg dlg(pDoc->Data().varList, m_pPlacements);
    if (dlg.exec() == QDialog::Accepted)
        pDoc->SetVariables(dlg.m_result);
}

void CQkbbView::OnCalculator()
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc)
        return;
    setFocus();
    // The selection is clamped before its mode is read and its cells are summed.
    pDoc->Selection().Clamp();
    const CQkbbData& d = pDoc->Data();
    // In a read-only report or an empty grid the calculator still opens, but its result is not
    // written back.
    const bool bSend = d.nRowNum > 0 && d.nColNum > 0 && !pDoc->ReadOnly();
    // With SEL_NONE the calculator starts from an empty text instead of a sum.
    const QString strStart =
        d.nSelMode == SEL_NONE
            ? QString()
            : CellBytesToText(CReportSelectionFormat(pDoc->Data(), pDoc->EditMode()).SumText());
    QString strResult;
    if (!RunCalculator(bSend, strStart, strResult) || !bSend)
        return;
    // The result is converted to cell bytes, the reverse of the conversion applied to the starting
    // sum.
    pDoc->ReplaceCurrentText(TextToCellBytes(strResult));
}
