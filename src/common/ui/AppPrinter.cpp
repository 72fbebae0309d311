#include "common/ui/AppPrinter.h"

#include "common/ui/PrinterPaperSetup.h"
#include "platform/ui/PrintDialog.h"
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

bool AppPrinter::ChoosePrinter(QWidget* pParent)
{
    PrintRange range;
    if (!RunPrintDialog(m_printer, range, pParent))
        return false;
    m_bHasPrinter = true;
    return true;
}

bool AppPrinter::PreparePrinter(PrinterPaperInfo* pInfo)
{
    if (!m_bHasPrinter && !ChoosePrinter())
        return false;
    const bool bPrepared = PreparePrinterPaper(&m_printer, pInfo);
    m_nUnprintableLeft = pInfo->nLeft;
    m_nUnprintableTop = pInfo->nTop;
    return bPrepared;
}
