/*
 * Edits a page-settings record that the caller owns. Numbers travel from the record through
 * showNumbers into the edits and return only in CheckOK, after all of them have passed the check;
 * colours, fonts and defaults change the record at once. The record counts in 0.1 mm and the edits
 * show millimetres. One field index ties together the edits, their labels and arrows, and the
 * value arrays, so these must keep the same order.
 */
#include "forms/ui/FormPageSetupDlg.h"

#include "common/QkCommandIds.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/ColorPopupDlg.h"
#include "forms/QkPageSet.h"
#include "forms/ui/PageFontList.h"
#include "platform/Message.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <iterator>
#include <utility>

namespace {

using namespace PageSetupRules;

// A sample filled with a colour, 2 pixels inside its frame.
class ColorSample : public QFrame
{
public:
    // Keeps a pointer to the colour, not its value, so a repaint is enough to show a change; the
    // record must outlive the sample.
    ColorSample(const int* pColor, const QString& strId, QWidget* pParent) : QFrame(pParent), m_pColor(pColor)
    {
        setObjectName(strId);
        setFrameStyle(QFrame::Box | QFrame::Sunken);
        setMinimumSize(40, 20);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        QFrame::paintEvent(pEvent);
        QPainter(this).fillRect(contentsRect().adjusted(2, 2, -2, -2), CColorPopupDlg::ToQColor(*m_pColor));
    }

private:
    const int* m_pColor;
};

// The label of one number field and the object names of its edit and its pair of arrows.
struct FieldControl
{
    const char* pLabel;
    const char* pEditId;
    const char* pSpinId;
};
// Indexed by PageSetupRules::Field. The order must match the values array in showNumbers and the
// enumerators CheckOK reads by, or a number lands in the wrong setting.
const FieldControl kFields[FieldCount] = {
    {"宽(&W)", "1017", "1026"}, {"长(&L)", "1018", "1027"}, {"行距(&R)", "1038", "1040"},
    {"上(&I)", "1019", "1028"}, {"下(&M)", "1020", "1000"}, {"左(&J)", "1021", "1030"},
    {"右(&K)", "1022", "1031"},
};

QPushButton* button(const char* pText, const char* pId, QWidget* pParent)
{
    auto* pButton = new QPushButton(QString::fromUtf8(pText), pParent);
    pButton->setObjectName(QString::fromLatin1(pId));
    // With autoDefault on, a focused button in a dialog becomes the one Enter presses; this keeps
    // focus from choosing it.
    pButton->setAutoDefault(false);
    return pButton;
}

} // namespace

CFormPageSetupDlg::CFormPageSetupDlg(CQkPageSet* pSettings, int nFlag, int, QWidget* pParent)
    : CQkDlg(850, pParent), m_pSettings(pSettings), m_nFlag(nFlag)
{
    // The constructor reads the record and the colour samples point into it, so null is not
    // allowed.
    Q_ASSERT(pSettings);
    setWindowTitle(QStringLiteral("泓岳丰软件－页面设置"));
    auto* pPage = new QGroupBox(QStringLiteral("页面(毫米)"), this);
    auto* pMargins = new QGroupBox(QStringLiteral("页边距(毫米)"), this);
    auto* pPageGrid = new QGridLayout(pPage);
    auto* pMarginGrid = new QGridLayout(pMargins);
    for (int i = 0; i < FieldCount; ++i) {
        m_pEdits[i] = new QLineEdit(this);
        m_pEdits[i]->setObjectName(QString::fromLatin1(kFields[i].pEditId));
        auto* pLabel = new QLabel(QString::fromUtf8(kFields[i].pLabel), this);
        pLabel->setBuddy(m_pEdits[i]);
        // Fields up to Spacing belong to the page group and keep their index as row; the margins
        // start again at row 0, so the top margin is the first row of its own group.
        QGridLayout* pGrid = i <= Spacing ? pPageGrid : pMarginGrid;
        const int nRow = i <= Spacing ? i : i - Top;
        pGrid->addWidget(pLabel, nRow, 0);
        pGrid->addWidget(m_pEdits[i], nRow, 1);
        pGrid->addWidget(spinButtons(i, QString::fromLatin1(kFields[i].pSpinId)), nRow, 2);
    }
    auto* pOrientation = new QGroupBox(QStringLiteral("打印方向"), this);
    auto* pOrientationRow = new QHBoxLayout(pOrientation);
    m_pPortrait = new QRadioButton(QStringLiteral("纵向(正常)"), pOrientation);
    m_pPortrait->setObjectName(QStringLiteral("1008"));
    m_pLandscape = new QRadioButton(QStringLiteral("横向"), pOrientation);
    m_pLandscape->setObjectName(QStringLiteral("1009"));
    pOrientationRow->addWidget(m_pPortrait);
    pOrientationRow->addWidget(m_pLandscape);

    QPushButton* pOk = button("确认(&S)", "1", this);
    QPushButton* pDefaults = button("取默认值(&G)", "1041", this);
    QPushButton* pBox = button("框线...", "1011", this);
    QPushButton* pLine = button("表线...", "1010", this);
    QPushButton* pCancel = button("取消(&X)", "2", this);
    QPushButton* pPaper = button("可用纸", "1179", this);
    // The buttons setButtonsEnabled turns off while a colour or font chooser runs.
    m_buttons = {pOk, pDefaults, pBox, pLine, pCancel};
    m_pLineSample = new ColorSample(&m_pSettings->FormLine, QStringLiteral("1001"), this);
    m_pBoxSample = new ColorSample(&m_pSettings->OutBox, QStringLiteral("1130"), this);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pDefaults, &QPushButton::clicked, this, &CFormPageSetupDlg::OnDefaults);
    connect(pLine, &QPushButton::clicked, this, [this] { chooseColor(m_pSettings->FormLine); });
    connect(pBox, &QPushButton::clicked, this, [this] { chooseColor(m_pSettings->OutBox); });
    connect(pPaper, &QPushButton::clicked, this, [] {
        PrinterPaperInfo info;
        info.nWidth = -1;
        info.nLength = -1;
        AppPrinter::Instance().PreparePrinter(&info);
    });

    m_pFontList = new CPageFontList(m_pSettings, this);
    m_pFontList->setObjectName(QStringLiteral("1005"));
    // The font list reports when its chooser starts and ends, which gives fonts the same button
    // lock that chooseColor applies itself.
    connect(m_pFontList, &CPageFontList::chooserRunning, this,
            [this](bool bRunning) { setButtonsEnabled(!bRunning); });

    auto* pColors = new QGridLayout;
    pColors->addWidget(pLine, 0, 0);
    pColors->addWidget(m_pLineSample, 0, 1);
    pColors->addWidget(pBox, 1, 0);
    pColors->addWidget(m_pBoxSample, 1, 1);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pPage);
    pTop->addWidget(pMargins);
    auto* pMiddle = new QHBoxLayout;
    pMiddle->addWidget(pOrientation);
    pMiddle->addLayout(pColors);
    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(pDefaults);
    pButtons->addWidget(pPaper);
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pTop);
    pMain->addLayout(pMiddle);
    pMain->addWidget(m_pFontList);
    pMain->addLayout(pButtons);
    // Tab reads the dialog as laid out: fields, orientation, colours, fonts,
    // then the buttons, OK and Cancel last.
    QList<QWidget*> order(std::begin(m_pEdits), std::end(m_pEdits));
    order << m_pPortrait << m_pLandscape << pLine << pBox << m_pFontList << pDefaults << pPaper << pOk
          << pCancel;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The record holds the paper as printed; the dialog shows it as in portrait.
    if (m_pSettings->PageCopies == 0)
        showNumbers(m_pSettings->PageLength, m_pSettings->PageWidth);
    else
        showNumbers(m_pSettings->PageWidth, m_pSettings->PageLength);
}

// Makes the up and down arrows of one edit. Each click goes to Spin with the field index captured
// here.
QWidget* CFormPageSetupDlg::spinButtons(int nField, const QString& strId)
{
    auto* pSpin = new QWidget(this);
    pSpin->setObjectName(strId);
    auto* pColumn = new QVBoxLayout(pSpin);
    pColumn->setContentsMargins(0, 0, 0, 0);
    pColumn->setSpacing(0);
    for (bool bUp : {true, false}) {
        auto* pArrow = new QToolButton(pSpin);
        pArrow->setArrowType(bUp ? Qt::UpArrow : Qt::DownArrow);
        pArrow->setFixedSize(16, 10);
        // Clicking an arrow leaves the focus where it was, and Tab passes the arrows by.
        pArrow->setFocusPolicy(Qt::NoFocus);
        connect(pArrow, &QToolButton::clicked, this, [this, nField, bUp] { Spin(nField, bUp); });
        pColumn->addWidget(pArrow);
    }
    return pSpin;
}

// Width and length as shown (portrait), in 0.1 mm, and the record's other numbers.
void CFormPageSetupDlg::showNumbers(int nWidth, int nLength)
{
    const CQkPageSet& s = *m_pSettings;
    // The paper comes from the parameters, since the caller decides whether to exchange width and
    // length; the other fields come straight from the record.
    const int values[FieldCount] = {nWidth,       nLength,    s.PageRow,  s.PageTop,
                                    s.PageBottom, s.PageLeft, s.PageRight};
    // Tenths of a millimetre become millimetres with one decimal: 2100 is shown as 210.0.
    for (int i = 0; i < FieldCount; ++i)
        m_pEdits[i]->setText(QString::number(values[i] / 10.0, 'f', 1));
    // PageCopies carries the orientation here: 0 is landscape, any other value portrait.
    m_pPortrait->setChecked(s.PageCopies != 0);
    m_pLandscape->setChecked(s.PageCopies == 0);
    m_pFontList->Fill();
    update();
}

// Every edit is read afresh so that the test sees what the operator sees.
void CFormPageSetupDlg::Spin(int nField, bool bUp)
{
    double numbers[FieldCount];
    for (int i = 0; i < FieldCount; ++i)
        ReadNumber(m_pEdits[i]->text(), numbers[i]);
    // The test gets every field, not just the one being stepped. A refused step beeps and leaves
    // the text unchanged.
    if (!CanStep(nField, bUp, numbers)) {
        QApplication::beep();
        return;
    }
    // Formatting with one decimal also rounds off the binary error of adding 0.1, so repeated
    // steps stay on whole tenths: 20.9 up gives 21.0.
    const double dValue = numbers[nField] + (bUp ? 0.1 : -0.1);
    m_pEdits[nField]->setText(QString::number(dValue, 'f', 1));
}

// The defaults come in the stored (portrait) form: shown as they are.
void CFormPageSetupDlg::OnDefaults()
{
    // The record itself is overwritten, not only the display, so the old settings are gone from it
    // even if the dialog is then cancelled. Numbers typed but not yet confirmed are replaced too.
    m_pSettings->LoadDefaults(m_nFlag, m_pSettings->m_strFieldMode);
    showNumbers(m_pSettings->PageWidth, m_pSettings->PageLength);
}

// Takes a reference into the record, so a chosen colour is stored without waiting for OK. The
// final update repaints the samples, which read the new value through their pointers.
void CFormPageSetupDlg::chooseColor(int& nColor)
{
    setButtonsEnabled(false);
    const QColor color = QColorDialog::getColor(CColorPopupDlg::ToQColor(nColor), this);
    // Cancelling the chooser returns an invalid colour, and the old one stays.
    if (color.isValid())
        nColor = CColorPopupDlg::FromQColor(color);
    setButtonsEnabled(true);
    update();
}

void CFormPageSetupDlg::setButtonsEnabled(bool bEnabled)
{
    for (QPushButton* pButton : std::as_const(m_buttons))
        pButton->setEnabled(bEnabled);
}

// Works in two passes: all texts are checked first and the record is written only after that, so
// refused input leaves its numbers and orientation untouched.
bool CFormPageSetupDlg::CheckOK()
{
    // With the focus in the font list, confirming opens the selected font item instead, and
    // returning false keeps the dialog open.
    if (m_pFontList->isAncestorOf(QApplication::focusWidget()) &&
        m_pFontList->IsCommandEnabled(QkCmd::OpenItem)) {
        m_pFontList->OnOpenItem();
        return false;
    }
    QStringList texts;
    for (QLineEdit* pEdit : m_pEdits)
        texts << pEdit->text();
    // Check sets this to the field at fault, and the focus goes to that edit after the message.
    int nField = -1;
    const QString strMessage = Check(texts, nField);
    if (!strMessage.isEmpty()) {
        ShowMessage(strMessage, Msg::IconError, QStringLiteral("泓岳丰软件-页面设置"));
        m_pEdits[nField]->setFocus();
        return false;
    }
    int values[FieldCount];
    for (int i = 0; i < FieldCount; ++i) {
        double dValue = 0;
        ReadNumber(texts[i], dValue);
        values[i] = ToTenthMm(dValue);
    }
    CQkPageSet& s = *m_pSettings;
    // Any nonzero value that was in the record is reduced to 1 for portrait.
    s.PageCopies = m_pPortrait->isChecked() ? 1 : 0;
    s.PageWidth = values[Width];
    s.PageLength = values[Length];
    // The edits hold the paper as in portrait, so landscape is turned before storing: 210.0 by
    // 297.0 becomes width 2970 and length 2100. The constructor makes the opposite exchange; the
    // two must change together.
    if (s.PageCopies == 0)
        std::swap(s.PageWidth, s.PageLength);
    s.PageRow = values[Spacing];
    s.PageTop = values[Top];
    s.PageBottom = values[Bottom];
    s.PageLeft = values[Left];
    s.PageRight = values[Right];
    return true;
}
