#pragma once

#include "common/PrinterPaper.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPrinter;
class QRadioButton;

// 打印设置: chooses the printer (a system printer or a PDF file, asked for
// when printing) and its paper and orientation, without printing. It opens
// on the printer's present choice; 确定 puts the choice on the printer.
class CPrintSetupDlg : public QDialog
{
    Q_OBJECT

public:
    CPrintSetupDlg(QPrinter& printer, QWidget* pParent = nullptr);

    void accept() override;

private:
    // Lists the papers of the printer chosen in the box, the one nearest the
    // given size (0.1 mm) chosen.
    void FillPapers(int nWidth, int nLength);
    bool IsPrintToFile() const;

    QPrinter& m_printer;
    QComboBox* m_pPrinters;
    QComboBox* m_pPapers;
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
    QList<PaperEntry> m_papers; // of the printer in the box, in the paper box's order
};
