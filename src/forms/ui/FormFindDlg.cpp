/*
 * Asks for a search text and, in Replace, a replacement, and keeps the words used in per-box
 * histories. The constructor fills each box through makeBox from its history; CheckOK copies the
 * input to the public members, which the caller reads after OK, and writes the histories and the
 * whole-cell flag back. Find has no replacement box, so m_pWith stays null there.
 */
#include "forms/ui/FormFindDlg.h"

#include "common/QkString.h"
#include "common/ui/DlgPlacement.h"
#include "forms/FindWordHistory.h"
#include "platform/Gbk.h"
#include "platform/ui/DropDownList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QValidator>

namespace {
// Serves both as the dialog's number and as the key under which its place is stored and restored.
constexpr int kIDD = 851;

// Refuses input beyond what a history row holds, and a tab or line break,
// which no cell holds.
class FindWordValidator : public QValidator
{
public:
    // The limit counts GBK bytes, not characters: a Chinese character takes two, so 20 bytes hold
    // ten of them.
    FindWordValidator(int nBytes, QObject* pParent) : QValidator(pParent), m_nBytes(nBytes) {}
    State validate(QString& input, int&) const override
    {
        // Invalid, unlike Intermediate, makes the line edit reject the keystroke at once, so
        // typing cannot pass the limit.
        return GbkLength(input) <= m_nBytes && !HasControlCharacter(input) ? Acceptable : Invalid;
    }

private:
    int m_nBytes;
};
} // namespace

CFormFindDlg::CFormFindDlg(bool bFindOnly, const QString& strSelected, Database* pDb,
                           CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkDlg(kIDD, pParent), m_bFindOnly(bFindOnly), m_pDb(pDb), m_pStore(pStore)
{
    using namespace FindWordHistory;
    setWindowTitle(bFindOnly ? QStringLiteral("查找") : QStringLiteral("替换"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找目标"), this), 0, 0);
    m_pFind = makeBox(bFindOnly ? CS_FIND : CS_REPLACE_FIND, strSelected);
    grid->addWidget(m_pFind, 0, 1);
    if (!bFindOnly) {
        grid->addWidget(new QLabel(QStringLiteral("替 换 成"), this), 1, 0);
        m_pWith = makeBox(CS_REPLACE_WITH, strSelected);
        grid->addWidget(m_pWith, 1, 1);
    }
    m_pWhole = new QCheckBox(QStringLiteral("全部匹配"), this);
    m_pWhole->setChecked(ReadWholeCell(pDb));
    grid->addWidget(m_pWhole, 2, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确认(&S)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&X)"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFormFindDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFormFindDlg::reject);
    grid->addWidget(buttons, 3, 0, 1, 2);
    if (m_pStore)
        RestorePlacement(m_pStore, kIDD, this);
}

// Builds an editable box over the history nCs. A proposed text wins over the history; without one
// the first history row is shown, or nothing when the history is empty.
QComboBox* CFormFindDlg::makeBox(int nCs, const QString& strProposed)
{
    QComboBox* box = DropDownList::Extended(this);
    box->setEditable(true);
    // Enter must not add the typed text to the list; words enter a history only through Add in
    // CheckOK.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(FindWordHistory::Read(m_pDb, nCs));
    box->lineEdit()->setValidator(new FindWordValidator(FindWordHistory::kMaxWordBytes, box));
    if (strProposed.isEmpty())
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    else
        box->setEditText(strProposed);
    return box;
}

// A place remembered on a monitor that is gone, or on a larger screen, is
// replaced by the centre, as for the dialogs that keep their place themselves.
void CFormFindDlg::showEvent(QShowEvent* pEvent)
{
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and must not move the dialog.
    if (!pEvent->spontaneous())
        KeepOnScreen(this);
    CQkDlg::showEvent(pEvent);
}

bool CFormFindDlg::CheckOK()
{
    using namespace FindWordHistory;
    m_strFind = m_pFind->currentText();
    if (m_strFind.isEmpty())
        return false;
    m_strWith = m_pWith ? m_pWith->currentText() : QString();
    m_bWholeCell = m_pWhole->isChecked();
    // Find and Replace keep separate histories for the search text, so a word searched in one is
    // not offered by the other.
    Add(m_pDb, m_bFindOnly ? CS_FIND : CS_REPLACE_FIND, m_strFind);
    if (!m_bFindOnly)
        Add(m_pDb, CS_REPLACE_WITH, m_strWith);
    WriteWholeCell(m_pDb, m_bWholeCell);
    // The place is stored only here, so cancelling does not store a moved dialog's place.
    if (m_pStore)
        RememberPlacement(m_pStore, kIDD, this);
    return true;
}
