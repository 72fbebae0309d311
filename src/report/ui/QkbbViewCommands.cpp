#include "report/ui/QkbbView.h"

#include "common/ui/AppPrinter.h"
#include "formula/ui/CalculatorDlg.h"
#include "formula/ui/VariablesDlg.h"
#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ViewPrinting.h"
#include "report/BbPageSetupRules.h"
#include "report/QkbbDoc.h"
#include "report/ui/BbPageSetupDlg.h"
#include "report/ui/BbSetPasswordDlg.h"
#include "report/ui/ReportPrinting.h"

#include <QToolBar>

namespace {
constexpr int kVariables = 43119;
constexpr int kEncrypt = 43324;
constexpr int kCalculator = 43002;
} // namespace

void CQkbbView::AddReportCommands()
{
    addCommand(kVariables, [this] { OnVariables(); });
    addCommand(kEncrypt, [this] { OnEncrypt(); });
    addCommand(kCalculator, [this] { OnCalculator(); });
    addUpdate(kCalculator, [](CommandState& state) { state.enabled = true; });
    addCommand(Cmd::FilePageSetup, [this] { OnPageSetup(); });
    for (const int nId : {int(Cmd::FilePrint), int(Cmd::FilePrintDirect), int(Cmd::FilePrintPreview)})
        addCommand(nId, [this, nId] { OnPrint(nId); });
}

void CQkbbView::OnVariables()
{
    CQkbbDoc* pDoc = Doc();
    CVariablesDlg dlg(pDoc->m_data.varList, m_pPlacements, nullptr);
    if (dlg.exec() != QDialog::Accepted || dlg.m_result == pDoc->m_data.varList)
        return;
    pDoc->m_data.varList = dlg.m_result;
    pDoc->NoteChangeWithoutUndo();
}

void CQkbbView::OnEncrypt()
{
    CQkbbDoc* pDoc = Doc();
    CQkbbData& d = pDoc->m_data;
    CBbSetPasswordDlg dlg(pDoc->strFilePath, d.sReadPsd, d.sWritePsd, nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.NewReadPassword() == d.sReadPsd && dlg.NewWritePassword() == d.sWritePsd)
        return;
    d.sReadPsd = dlg.NewReadPassword();
    d.sWritePsd = dlg.NewWritePassword();
    pDoc->NoteChangeWithoutUndo();
}

void CQkbbView::OnCalculator()
{
    setFocus();
    CQkbbDoc* pDoc = Doc();
    CQkbbData& d = pDoc->m_data;
    pDoc->ClampSelection();
    const bool bSend = d.nRowNum > 0 && d.nColNum > 0 && !pDoc->bReadOnly;
    const QString strExpression = d.nSelMode == SEL_NONE ? QString() : FromGbk(pDoc->GetSelectionSumText());
    CCalculatorDlg dlg(bSend, strExpression, nullptr);
    if (dlg.exec() != QDialog::Accepted || !bSend)
        return;
    BbUndoRecord record;
    record.nType = UNDO_TYPING;
    record.strData = d.arrCellText.value(d.nCurCol + d.nCurRow * d.nColNum);
    pDoc->PushUndo(record, true, true, true);
    pDoc->SetCellLayerText(d.nCurCol, d.nCurRow, ToGbk(dlg.Result()));
    RedrawAllPanes(false);
    pDoc->updateAllViews(nullptr);
}

void CQkbbView::OnPageSetup()
{
    CQkbbDoc* pDoc = Doc();
    CBbPageSetupDlg dlg(CBbPageSetupRules::FromReport(pDoc->m_data), nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return;
    CBbPageSetupRules::ToReport(dlg.m_values, pDoc->m_data);
    pDoc->NoteChangeWithoutUndo();
}

void CQkbbView::OnPrint(int nId)
{
    QToolBar* pToolBar = nullptr;
    for (QWidget* p = parentWidget(); p && !pToolBar; p = p->parentWidget())
        if (auto* pFrame = qobject_cast<ChildFrame*>(p))
            pToolBar = pFrame->toolBars().value(0);
    CReportPrinting printing(*Doc(), pToolBar);
    QPrinter& printer = AppPrinter::Instance().Printer();
    if (nId == Cmd::FilePrintPreview)
        ShowPrintPreview(printing, printer, this);
    else
        PrintView(printing, printer, nId == Cmd::FilePrintDirect, this);
}
