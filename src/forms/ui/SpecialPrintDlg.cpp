/*
 * Shows one special print item at a time with its print fields and paper size, and stores a
 * changed size straight away. Choosing an item sets m_nItem, and fillItem then loads that item's
 * fields and paper text. The paper button switches between two states through setEditing; a valid
 * size is saved and shown, a bad one keeps the editing state. m_strPaper holds the last loaded or
 * stored size, which is what cancelling brings back.
 */
#include "forms/ui/SpecialPrintDlg.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkPrintJob.h"
#include "forms/SpecialPrintRules.h"
#include "forms/ui/PrintFieldList.h"
#include "module/QkModuleContext.h"
#include "platform/Message.h"
#include "platform/ui/DropDownList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

namespace {
// Qt makes push buttons in a dialog auto-default, so Enter could press one; turning that off
// leaves Enter to the field list.
QPushButton* makeButton(const QString& strText, QWidget* pParent, const char* id)
{
    auto* pButton = new QPushButton(strText, pParent);
    pButton->setObjectName(QLatin1String(id));
    pButton->setAutoDefault(false);
    return pButton;
}
} // namespace

CSpecialPrintDlg::CSpecialPrintDlg(CQkModuleContext& app, Database* pDb, QWidget* pParent)
    : CQkDlg(819, pParent), m_app(app), m_pDb(pDb), m_pItems(DropDownList::Extended(this)),
      m_pList(new CPrintFieldList(app, pDb, this)), m_pPaper(DropDownList::Extended(this)),
      m_pPaperButton(makeButton(QStringLiteral("纸张"), this, "1009")),
      m_pCancel(makeButton(QStringLiteral("取消"), this, "1010"))
{
    setWindowTitle(QStringLiteral("特殊打印设置"));
    m_bEnterMovesFocus = false;
    m_pItems->setObjectName(QStringLiteral("1000"));
    m_pPaper->setObjectName(QStringLiteral("1008"));
    m_pPaper->setEditable(true);
    // Typed sizes must not join the entries, because showPaper uses the index from FindPaperSize
    // as a combo index and so needs the order of PaperSizes.
    m_pPaper->setInsertPolicy(QComboBox::NoInsert);
    m_pPaper->addItems(SpecialPrint::PaperSizes());
    buildLayout();
    connect(m_pItems, &QComboBox::activated, this, &CSpecialPrintDlg::OnItemChosen);
    connect(m_pPaperButton, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperButton);
    connect(m_pCancel, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperCancel);
    fillItems();
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so the
    // first item is loaded by hand. m_nItem must be set before fillItem and setEditing, which both
    // read it.
    m_nItem = CurrentItem();
    fillItem();
    setEditing(false);
}

void CSpecialPrintDlg::buildLayout()
{
    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&L.打印项目："), m_pItems, this), 0, 0);
    pLayout->addWidget(m_pItems, 0, 1, 1, 3);
    pLayout->addWidget(m_pList, 1, 0, 1, 4);
    pLayout->addWidget(CreateBuddyLabel(QStringLiteral("&P.纸张尺寸："), m_pPaper, this), 2, 0);
    pLayout->addWidget(m_pPaper, 2, 1);
    pLayout->addWidget(m_pPaperButton, 2, 2);
    pLayout->addWidget(m_pCancel, 2, 3);
    pLayout->setColumnStretch(1, 1);
    resize(860, 420);
}

void CSpecialPrintDlg::fillItems()
{
    QList<int> ids;
    QStringList names;
    m_app.GetSpecialPrintItems(0, -1, &ids, &names, m_pDb);
    m_pItems->clear();
    for (qsizetype i = 0; i < ids.size() && i < names.size(); ++i)
        m_pItems->addItem(SpecialPrint::ItemEntry(ids[i], names[i]));
    m_pItems->setCurrentIndex(m_pItems->count() > 0 ? 0 : -1);
}

// The number is read back from the entry's text, so ItemNumber must be able to parse what
// ItemEntry wrote.
int CSpecialPrintDlg::CurrentItem() const
{
    const int nIndex = m_pItems->currentIndex();
    return nIndex < 0 ? -1 : SpecialPrint::ItemNumber(m_pItems->itemText(nIndex));
}

void CSpecialPrintDlg::fillItem()
{
    m_pList->Fill(m_nItem);
    CQkPrintJob job;
    job.LoadPaperSize(m_nItem, m_pDb);
    m_strPaper = SpecialPrint::PaperText(job.m_nPaperWidth, job.m_nPaperLength);
    showPaper(m_strPaper);
}

void CSpecialPrintDlg::showPaper(const QString& strText)
{
    const int nIndex = SpecialPrint::FindPaperSize(strText);
    // An index of -1 clears the edit line, so an unlisted size has to be written after this call.
    m_pPaper->setCurrentIndex(nIndex);
    if (nIndex < 0)
        m_pPaper->setEditText(strText);
}

// The item combo and the field list are locked while a size is edited, so m_nItem stays the item
// for which the size will be stored.
void CSpecialPrintDlg::setEditing(bool bEditing)
{
    m_bEditing = bEditing;
    m_pItems->setEnabled(!bEditing);
    m_pList->setEnabled(!bEditing);
    m_pPaper->setEnabled(bEditing);
    m_pCancel->setVisible(bEditing);
    m_pCancel->setEnabled(bEditing);
    m_pPaperButton->setText(bEditing ? QStringLiteral("确认") : QStringLiteral("纸张"));
    // Paper sizes belong to an item: without one the button would do nothing.
    m_pPaperButton->setEnabled(m_nItem > 0);
}

void CSpecialPrintDlg::OnItemChosen()
{
    const int nItem = CurrentItem();
    // The signal also comes when the same entry is picked again; returning here spares a reload of
    // the list.
    if (nItem == m_nItem)
        return;
    m_nItem = nItem;
    fillItem();
    setEditing(false);
}

void CSpecialPrintDlg::OnPaperButton()
{
    if (m_nItem <= 0)
        return;
    if (!m_bEditing) {
        setEditing(true);
        m_pPaper->setFocus();
        return;
    }
    storePaper();
}

void CSpecialPrintDlg::storePaper()
{
    int nWidth = 0;
    int nLength = 0;
    const SpecialPrint::PaperCheck check =
        SpecialPrint::ReadPaperSize(m_pPaper->currentText(), &nWidth, &nLength);
    // A rejected size leaves the typed text and the editing state as they are, so the operator can
    // correct it.
    if (check != SpecialPrint::PaperCheck::Ok) {
        ShowMessage(SpecialPrint::PaperMessage(check), Msg::IconError);
        m_pPaper->setFocus();
        return;
    }
    CQkPrintJob job;
    job.m_nPaperWidth = nWidth;
    job.m_nPaperLength = nLength;
    job.SavePaperSize(m_nItem, m_pDb);
    // The text is rebuilt from the numbers read, so the combo shows the standard form and not the
    // operator's spelling.
    m_strPaper = SpecialPrint::PaperText(nWidth, nLength);
    showPaper(m_strPaper);
    setEditing(false);
}

void CSpecialPrintDlg::OnPaperCancel()
{
    showPaper(m_strPaper);
    setEditing(false);
}

// Enter modifies a field only outside paper editing, and the result is false in either case, so
// the dialog stays open.
bool CSpecialPrintDlg::CheckOK()
{
    if (!m_bEditing && m_pList->IsCommandEnabled(QkCmd::ModifyItem))
        m_pList->OnModifyItem();
    return false;
}

std::function<void(Database*, QWidget*)> MakeSpecialPrintDialog(CQkModuleContext& context)
{
    // The context is captured by reference and must outlive the returned function.
    return [&context](Database* pDb, QWidget* pParent) {
        CSpecialPrintDlg dlg(context, pDb, pParent);
        dlg.exec();
    };
}
