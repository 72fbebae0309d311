/*
 * Lets the user pick printer, paper and orientation, and leaves the caller's printer alone until
 * accept. The constructor starts from that printer's page; a change of printer refills the paper
 * list through FillPapers, which asks a temporary QPrinter. The paper box and m_papers share one
 * order, so the index in the box selects the entry that accept applies.
 */
#include "common/ui/PrintSetupDlg.h"

#include "common/ui/PrinterPaperSetup.h"
#include "platform/ui/Printers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

CPrintSetupDlg::CPrintSetupDlg(QPrinter& printer, QWidget* pParent)
    : QDialog(pParent), m_printer(printer), m_pPrinters(new QComboBox(this)), m_pPapers(new QComboBox(this)),
      m_pPortrait(new QRadioButton(QStringLiteral("纵向(&O)"), this)),
      m_pLandscape(new QRadioButton(QStringLiteral("横向(&A)"), this))
{
    setWindowTitle(QStringLiteral("打印设置"));
    m_pPrinters->setObjectName(QStringLiteral("printers"));
    m_pPapers->setObjectName(QStringLiteral("papers"));
    m_pLandscape->setObjectName(QStringLiteral("landscape"));
    m_pPrinters->addItems(GetPrinterNames());
    m_pPrinters->addItem(PrintToFileName());
    // findText gives -1 for a printer that is not listed, and the first entry is then taken.
    // FillPapers reads this box, so the choice has to stand before it runs.
    m_pPrinters->setCurrentIndex(std::max(0, m_pPrinters->findText(GetPrinterKey(printer))));

    const QPageLayout layout = printer.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    FillPapers(qRound(mm.width() * 10), qRound(mm.height() * 10));
    (layout.orientation() == QPageLayout::Landscape ? m_pLandscape : m_pPortrait)->setChecked(true);
    // Connected after the boxes are filled, so the setup above does not trigger a refill.
    connect(m_pPrinters, &QComboBox::currentIndexChanged, this, [this] {
        // A copy, taken before FillPapers clears the list, so that the new printer opens on the
        // paper closest to the previous one.
        const PaperEntry current = m_papers.value(m_pPapers->currentIndex());
        FillPapers(current.nWidth, current.nLength);
    });

    auto* pOrientation = new QHBoxLayout;
    pOrientation->addWidget(m_pPortrait);
    pOrientation->addWidget(m_pLandscape);
    pOrientation->addStretch();
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pForm = new QFormLayout(this);
    pForm->addRow(QStringLiteral("打印机(&N)："), m_pPrinters);
    pForm->addRow(QStringLiteral("纸张(&Z)："), m_pPapers);
    pForm->addRow(QStringLiteral("方向："), pOrientation);
    pForm->addRow(pButtons);
}

bool CPrintSetupDlg::IsPrintToFile() const
{
    // The file entry is added last in the constructor, so its position identifies it, not its
    // text.
    return m_pPrinters->currentIndex() == m_pPrinters->count() - 1;
}

void CPrintSetupDlg::FillPapers(int nWidth, int nLength)
{
    QPrinter printer(QPrinter::HighResolution);
    if (IsPrintToFile())
        SetPdfOutput(printer, QString());
    else
        SetPrinterOutput(printer, m_pPrinters->currentText());
    m_papers.clear();
    GetPrinterPapers(printer, m_papers);
    m_pPapers->clear();
    int nNearest = 0;
    int nDistance = -1;
    for (int i = 0; i < m_papers.size(); ++i) {
        const PaperEntry& p = m_papers[i];
        m_pPapers->addItem(
            QStringLiteral("%1 (%2×%3 毫米)")
                .arg(p.strName, QString::number(p.nWidth / 10.0), QString::number(p.nLength / 10.0)));
        // The distance adds the differences of both sides: for a wanted 2100 x 2970, a paper of
        // 2159 x 2794 scores 59 + 176 = 235 and beats 1480 x 2100 with 620 + 870 = 1490. On a tie
        // the earlier paper stays.
        const int d = std::abs(p.nWidth - nWidth) + std::abs(p.nLength - nLength);
        if (nDistance < 0 || d < nDistance) {
            nNearest = i;
            nDistance = d;
        }
    }
    m_pPapers->setCurrentIndex(nNearest);
}

void CPrintSetupDlg::accept()
{
    if (IsPrintToFile()) {
        // A printer that already writes PDF is not set up again, so its present output setup is
        // kept.
        if (!IsPdfOutput(m_printer))
            SetPdfOutput(m_printer, QString());
    } else {
        SetPrinterOutput(m_printer, m_pPrinters->currentText());
    }
    // The index is -1 when the printer listed no papers; no page is set then.
    if (m_pPapers->currentIndex() >= 0) {
        const PaperEntry& paper = m_papers[m_pPapers->currentIndex()];
        PrinterPaperInfo measured;
        // Called to set the page, which must follow the choice of output above; the measurements
        // are not used here.
        MeasurePrinterPage(&m_printer, paper.nPaper, paper.nWidth, paper.nLength,
                           m_pLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait, true,
                           &measured);
    }
    QDialog::accept();
}
