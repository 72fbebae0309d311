#pragma once

#include "common/PrinterPaper.h"

#include <QPrinter>

class QWidget;

// The application's printer: the system's default printer until the
// operator chooses another (in the print dialog or 打印设置), kept for the
// rest of the run with the page that the last preparation measured. Every
// print job, view and report prints through it.
class AppPrinter
{
public:
    AppPrinter();
    AppPrinter(const AppPrinter&) = delete;
    AppPrinter& operator=(const AppPrinter&) = delete;

    // The one printer of the running program.
    static AppPrinter& Instance();

    QPrinter& Printer() { return m_printer; }
    bool HasPrinter() const { return m_bHasPrinter; }

    // Chooses a system printer, or a PDF file in a printer's place.
    void SelectPrinter(const QString& strName);
    void SelectPdfFile(const QString& strFile);
    // Makes sure a printer is chosen, without asking: the system's default
    // printer, or a PDF file (asked for when printing) where there is none.
    // The print dialog that follows a preparation offers every other.
    void EnsurePrinter();
    // 打印设置: lets the operator choose the printer and its paper; false
    // when cancelled.
    bool SetupPrinter(QWidget* pParent = nullptr);

    // Makes sure a printer is chosen (EnsurePrinter) and prepares its paper
    // from pInfo (PreparePrinterPaper). Keeps the measured unprintable left
    // and top margins. False when the paper does not suit the printer
    // (message shown).
    bool PreparePrinter(PrinterPaperInfo* pInfo);

    int UnprintableLeft() const { return m_nUnprintableLeft; } // 0.1 mm
    int UnprintableTop() const { return m_nUnprintableTop; }   // 0.1 mm

private:
    QPrinter m_printer;
    bool m_bHasPrinter = false;
    int m_nUnprintableLeft = 0; // 0.1 mm, of the page last prepared
    int m_nUnprintableTop = 0;  // 0.1 mm
};
