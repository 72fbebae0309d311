/*
 * Edits the page settings for printing a list: texts, paper, row heights, margins, fonts and
 * orientation. The constructor builds empty controls, and the first showing loads m_settings from
 * the database and fills them. Font changes go straight into m_settings, while the other controls
 * are read back in OnOK, which checks the values, saves them and closes the dialog only if both
 * succeed. Regions and sides are addressed by index throughout, so the id arrays, the labels and
 * the constants of CListPrintSettings must keep the same order.
 */
#include "common/ui/ListPageSetupDlg.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "common/ScanInts.h"
#include "common/ui/FontChooserDlg.h"
#include "common/ui/QkEdit.h"
#include "platform/Gbk.h"
#include "platform/Message.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {
const int kMaxTextBytes = 200; // what a SysCsTab value holds

// The leading "width x length", in tenths of a millimetre, is a format and not mere display:
// OnInitDialog looks an entry up by it and TakeOverPaper reads the numbers out of it.
const char* const kPapers[] = {"3556 x 2794 宽行打印纸", "2100 x 2970 A4纸",  "2970 x 4200 A3纸",
                               "1480 x 2100 A5纸",       "1820 x 2570 B5纸",  "2600 x 3680 8开",
                               "1840 x 2600 16开",       "1400 x 2030 大32开"};

CQkEdit* numberEdit(const QString& strId, QWidget* pParent)
{
    auto* pEdit = new CQkEdit(pParent);
    pEdit->setObjectName(strId);
    pEdit->SetInputType(QStringLiteral("STRING DIGIT"), 3);
    return pEdit;
}

QPlainTextEdit* linesEdit(const QString& strId, QWidget* pParent)
{
    auto* pEdit = new QPlainTextEdit(pParent);
    pEdit->setObjectName(strId);
    // Tab moves on to the next control instead of entering a tab character into the stored text.
    pEdit->setTabChangesFocus(true);
    pEdit->setFixedHeight(pEdit->fontMetrics().lineSpacing() * 3 + 12);
    return pEdit;
}

// Lines are kept with CR LF; the edit shows them with LF.
QString storedLines(const QPlainTextEdit* pEdit)
{
    // Undoes the replacement made when OnInitDialog fills the edit.
    return pEdit->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}
} // namespace

CListPageSetupDlg::CListPageSetupDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("列表视图打印页面设置"));

    m_pTitle = new CQkEdit(this);
    m_pTitle->setObjectName(QStringLiteral("1015"));
    m_pTitle->SetInputType(QStringLiteral("MDBSTRING"), kMaxTextBytes);
    m_pHeader = linesEdit(QStringLiteral("1016"), this);
    m_pFooter = linesEdit(QStringLiteral("1017"), this);
    // Connected before a text is loaded, so stored text passes the same limit as typed text.
    LimitMultiLine(m_pHeader);
    LimitMultiLine(m_pFooter);
    m_pPaper = new QComboBox(this);
    m_pPaper->setObjectName(QStringLiteral("1019"));
    // A size outside the list can be typed, and NoInsert keeps it from being added as an entry.
    m_pPaper->setEditable(true);
    m_pPaper->setInsertPolicy(QComboBox::NoInsert);

    // The heights run title, header, footer, body and the margins left, top, right, bottom. The
    // ids do not rise in step with the index: the last two are exchanged in both arrays, so they
    // cannot be computed from i.
    const char* const heightIds[] = {"1021", "1022", "1033", "1032"};
    const char* const marginIds[] = {"1023", "1024", "1026", "1025"};
    for (int i = 0; i < 4; ++i) {
        m_pHeights[i] = numberEdit(QString::fromLatin1(heightIds[i]), this);
        m_pMargins[i] = numberEdit(QString::fromLatin1(marginIds[i]), this);
    }

    auto* pTexts = new QGridLayout;
    pTexts->addWidget(new QLabel(QStringLiteral("标题："), this), 0, 0);
    pTexts->addWidget(m_pTitle, 0, 1);
    pTexts->addWidget(new QLabel(QStringLiteral("页头："), this), 1, 0, Qt::AlignTop);
    pTexts->addWidget(m_pHeader, 1, 1);
    pTexts->addWidget(new QLabel(QStringLiteral("页脚："), this), 2, 0, Qt::AlignTop);
    pTexts->addWidget(m_pFooter, 2, 1);
    pTexts->addWidget(new QLabel(QStringLiteral("纸张："), this), 3, 0);
    pTexts->addWidget(m_pPaper, 3, 1);

    const QString regions[] = {QStringLiteral("标题"), QStringLiteral("页头"), QStringLiteral("页脚"),
                               QStringLiteral("正文")};
    const QString sides[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                             QStringLiteral("下")};
    auto* pHeightBox = new QGroupBox(QStringLiteral("行高(0.1毫米)"), this);
    auto* pMarginBox = new QGroupBox(QStringLiteral("边距(0.1毫米)"), this);
    auto* pFontBox = new QGroupBox(QStringLiteral("字体"), this);
    auto* pHeightGrid = new QGridLayout(pHeightBox);
    auto* pMarginGrid = new QGridLayout(pMarginBox);
    auto* pFontRow = new QHBoxLayout(pFontBox);
    const char* const fontIds[] = {"1028", "1029", "1031", "1030"};
    for (int i = 0; i < 4; ++i) {
        pHeightGrid->addWidget(new QLabel(regions[i], this), i, 0);
        pHeightGrid->addWidget(m_pHeights[i], i, 1);
        pMarginGrid->addWidget(new QLabel(sides[i], this), i, 0);
        pMarginGrid->addWidget(m_pMargins[i], i, 1);
        auto* pFont = new QPushButton(regions[i], pFontBox);
        pFont->setObjectName(QString::fromLatin1(fontIds[i]));
        // In a QDialog an auto-default button can be pressed by Enter from another field, which
        // would open a font dialog unasked.
        pFont->setAutoDefault(false);
        // i is captured by value and is the region that OnFont uses to index the fonts and
        // colours.
        connect(pFont, &QPushButton::clicked, this, [this, i] { OnFont(i); });
        pFontRow->addWidget(pFont);
    }

    auto* pOrientationBox = new QGroupBox(QStringLiteral("方向"), this);
    auto* pOrientationRow = new QHBoxLayout(pOrientationBox);
    // Radio buttons with the same parent exclude each other, so both are made children of the
    // group box.
    m_pPortrait = new QRadioButton(QStringLiteral("纵向(正常)"), pOrientationBox);
    m_pPortrait->setObjectName(QStringLiteral("1034"));
    m_pLandscape = new QRadioButton(QStringLiteral("横向"), pOrientationBox);
    m_pLandscape->setObjectName(QStringLiteral("1035"));
    pOrientationRow->addWidget(m_pPortrait);
    pOrientationRow->addWidget(m_pLandscape);

    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1027"));
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    // Enter does not close the dialog; only the two buttons do.
    pOk->setAutoDefault(false);
    pCancel->setAutoDefault(false);
    // Goes to OnOK and not to accept, so that nothing closes the dialog as confirmed before the
    // checks and the save.
    connect(pOk, &QPushButton::clicked, this, &CListPageSetupDlg::OnOK);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pNumbers = new QHBoxLayout;
    pNumbers->addWidget(pHeightBox);
    pNumbers->addWidget(pMarginBox);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pTexts);
    pMain->addLayout(pNumbers);
    pMain->addWidget(pFontBox);
    pMain->addWidget(pOrientationBox);
    pMain->addLayout(pButtons);
}

void CListPageSetupDlg::showEvent(QShowEvent* pEvent)
{
    // A show event comes again whenever the dialog is shown anew; loading a second time would
    // overwrite what the operator has entered.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(pEvent);
}

// A multi-line edit keeps at most what a stored value holds, its line breaks
// counted as CR LF.
void CListPageSetupDlg::LimitMultiLine(QPlainTextEdit* pEdit)
{
    // strLast lives in the lambda, one for each connected edit, and holds the last text that
    // fitted; the lambda is mutable so that it can update it.
    connect(pEdit, &QPlainTextEdit::textChanged, pEdit, [pEdit, strLast = QString()]() mutable {
        const QString strText = pEdit->toPlainText();
        // One is added per line break for the CR that storedLines puts in: "ab" and "cd" on two
        // lines are 5 characters here and 6 when stored.
        if (GbkLength(strText) + int(strText.count(u'\n')) <= kMaxTextBytes) {
            strLast = strText;
            return;
        }
        // Putting the old text back would emit textChanged and run this slot again.
        const QSignalBlocker blocker(pEdit);
        pEdit->setPlainText(strLast);
        // setPlainText leaves the cursor at the start; at the end the operator can go on typing.
        pEdit->moveCursor(QTextCursor::End);
    });
}

void CListPageSetupDlg::OnInitDialog()
{
    m_settings.Load(&m_db);
    // For landscape the two sides are exchanged before the paper text is built: 2970 by 2100 is
    // shown as "2100 x 2970" and so finds the A4 entry.
    if (m_settings.m_nLandscape != 0)
        std::swap(m_settings.m_nPaperWidth, m_settings.m_nPaperLength);

    for (const char* pszPaper : kPapers)
        m_pPaper->addItem(QString::fromUtf8(pszPaper));
    m_strPaper = QStringLiteral("%1 x %2").arg(m_settings.m_nPaperWidth).arg(m_settings.m_nPaperLength);
    // The text made from the numbers lacks the paper's name, so it is matched against the
    // beginning of the entries.
    const int nIndex = m_pPaper->findText(m_strPaper, Qt::MatchStartsWith);
    if (nIndex >= 0) {
        m_pPaper->setCurrentIndex(nIndex);
    } else {
        m_strPaper += QStringLiteral(" 自定义");
        // Filling the list made its first entry current. Dropping that also clears the edit, so
        // the custom text has to be set afterwards.
        m_pPaper->setCurrentIndex(-1);
        m_pPaper->setEditText(m_strPaper);
    }

    m_pTitle->setText(m_settings.m_strTitle);
    m_pHeader->setPlainText(
        QString(m_settings.m_strHeader).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_pFooter->setPlainText(
        QString(m_settings.m_strFooter).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (int i = 0; i < 4; ++i) {
        m_pHeights[i]->setText(QString::number(m_settings.m_nRowHeights[i]));
        m_pMargins[i]->setText(QString::number(m_settings.m_nMargins[i]));
    }
    m_pPortrait->setChecked(m_settings.m_nLandscape == 0);
    m_pLandscape->setChecked(m_settings.m_nLandscape != 0);
}

void CListPageSetupDlg::OnFont(int nRegion)
{
    CFontChooserDlg dlg(m_settings.m_lfFonts[nRegion], m_settings.m_crColors[nRegion], QString(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString strCodes;
    // No control shows the new font; it waits in m_settings until OnOK saves it, and cancelling
    // the page dialog leaves it unsaved.
    dlg.GetChosenFont(&m_settings.m_lfFonts[nRegion], &m_settings.m_crColors[nRegion], strCodes);
}

// The paper text must begin with its width; a further number, if any, is the
// length, else the length stays.
bool CListPageSetupDlg::TakeOverPaper()
{
    QString strText = m_strPaper;
    qsizetype nStart = 0;
    // Leading spaces are dropped because the comparison below wants the width at the very start;
    // the bound ends the loop for a text of spaces alone.
    while (nStart < strText.size() && strText[nStart] == u' ')
        ++nStart;
    strText.remove(0, nStart);
    // Full-width digits would pass for the length's start and read as none.
    if (HasNonAsciiDigit(strText))
        return false;
    int nWidth = 0;
    // The number is written out again and compared with the start of the text, so a width that
    // follows other text, as in "abc 2100", is refused.
    if (ScanInts(strText, &nWidth, 1) != 1 || !strText.startsWith(QString::number(nWidth)))
        return false;
    m_settings.m_nPaperWidth = nWidth;
    // For "2100 x 2970 A4纸" the rest is " x 2970 A4纸"; its first digit starts the length 2970, and
    // the break keeps the 4 of A4 from being read. For "2100 A4" that 4 does become the length,
    // which the minimum size in OnOK then refuses.
    const QString strRest = strText.mid(QString::number(nWidth).size());
    for (qsizetype i = 0; i < strRest.size(); ++i) {
        if (strRest[i] >= u'0' && strRest[i] <= u'9') {
            ScanInts(strRest.mid(i), &m_settings.m_nPaperLength, 1);
            break;
        }
    }
    return true;
}

void CListPageSetupDlg::OnOK()
{
    // The controls are copied before anything is checked. After a refusal m_settings holds the
    // rejected entries, and the next OnOK copies the controls afresh.
    m_settings.m_strTitle = m_pTitle->text();
    m_settings.m_strHeader = storedLines(m_pHeader);
    m_settings.m_strFooter = storedLines(m_pFooter);
    m_strPaper = m_pPaper->currentText();
    for (int i = 0; i < 4; ++i) {
        m_settings.m_nRowHeights[i] = StrToIntDef(m_pHeights[i]->text(), 0);
        m_settings.m_nMargins[i] = StrToIntDef(m_pMargins[i]->text(), 0);
    }
    m_settings.m_nLandscape = m_pLandscape->isChecked() ? 1 : 0;

    // Returns nothing, so "return refuse(...)" can end OnOK in one statement; the focus goes to
    // the control to be corrected.
    auto refuse = [](const QString& strMessage, QWidget* pFocus) {
        ShowMessage(strMessage, Msg::IconError);
        pFocus->setFocus();
    };
    // A reference and not a copy: the checks below must see the paper size that TakeOverPaper
    // writes after this line.
    const CListPrintSettings& s = m_settings;
    if (!TakeOverPaper())
        return refuse(QStringLiteral("未录入有效的纸张宽度！"), m_pPaper);
    // 500 tenths of a millimetre are 50 mm. The test covers the length too, which TakeOverPaper
    // takes without checking it.
    if (s.m_nPaperWidth < 500 || s.m_nPaperLength < 500)
        return refuse(QStringLiteral("纸张太小！"), m_pPaper);
    // Margins of 300 and 250 need a paper at least 550 wide.
    if (s.m_nPaperWidth < s.m_nMargins[CListPrintSettings::Left] + s.m_nMargins[CListPrintSettings::Right])
        return refuse(QStringLiteral("纸张宽度无法与纸边距匹配！"), m_pMargins[CListPrintSettings::Left]);
    if (s.m_nPaperLength < s.m_nMargins[CListPrintSettings::Top] + s.m_nMargins[CListPrintSettings::Bottom])
        return refuse(QStringLiteral("纸张长度无法与纸边距匹配！"), m_pMargins[CListPrintSettings::Top]);
    // A body row of no height would leave the rows of a page undefined.
    if (s.m_nRowHeights[CListPrintSettings::Body] < 1)
        return refuse(QStringLiteral("正文行高太小！"), m_pHeights[CListPrintSettings::Body]);
    try {
        m_settings.Save(&m_db);
    } catch (const DatabaseError& e) {
        ShowMessage(e.message(), Msg::IconError);
        // The dialog stays open with its entries, so the operator can try again after a failed
        // save.
        return;
    }
    accept();
}
