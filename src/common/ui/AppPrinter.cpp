/*
 * Keeps one QPrinter for the whole run and makes sure it has an output before it is set up or
 * measured. Either Select method sets m_bHasPrinter, which turns later EnsurePrinter calls into
 * no-ops, so a choice made through them is not replaced by the default.
 */
#include "common/ui/AppPrinter.h"

#include "common/ui/PrintSetupDlg.h"
#include "common/ui/PrinterPaperSetup.h"
#include "platform/ui/Printers.h"

AppPrinter::AppPrinter() : m_printer(QPrinter::HighResolution) {}

AppPrinter& AppPrinter::Instance()
{
    static AppPrinter printer;
    return printer;
}

void AppPrinter::SelectPrinter(const QString& strName)
{
    SetPrinterOutput(m_printer, strName);
    m_bHasPrinter = true;
}

void AppPrinter::SelectPdfFile(const QString& strFile)
{
    SetPdfOutput(m_printer, strFile);
    m_bHasPrinter = true;
}

void AppPrinter::EnsurePrinter()
{
    if (m_bHasPrinter)
        return;
    const QString strDefault = GetDefaultPrinterName();
    if (strDefault.isEmpty())
        SelectPdfFile(QString());
    else
        SelectPrinter(strDefault);
}

bool AppPrinter::SetupPrinter(QWidget* pParent)
{
    EnsurePrinter();
    CPrintSetupDlg dlg(m_printer, pParent);
    return dlg.exec() == QDialog::Accepted;
}

bool AppPrinter::PreparePrinter(PrinterPaperInfo* pInfo)
{
    EnsurePrinter();
    const bool bPrepared = PreparePrinterPaper(&m_printer, pInfo);
    // The margins are stored even when the preparation fails, so they follow the latest attempt.
    m_nUnprintableLeft = pInfo->nLeft;
    m_nUnprintableTop = pInfo->nTop;
    return bPrepared;
}
