/*
 * Asks for a search text and remembers it per owner window. The constructor loads the history
 * stored under GetHistoryKey and offers it in the combo box; accept closes the dialog once CheckOK
 * has put the text in m_strFind and saved it if it is new.
 */
#include "common/ui/ListFindDlg.h"

#include "common/ListFindHistory.h"
#include "common/ui/AppMainWindow.h"
#include "common/ui/ResourceIcon.h"
#include "platform/ui/DropDownList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

// The dialog stands over the window of the list it searches, so a settings
// dialog stays in front of the main window, and its history goes by that
// window's caption.
CListFindDlg::CListFindDlg(int nColumn, QWidget* pParent)
    : QDialog(pParent ? pParent->window() : AppMainWindow()), m_nColumn(nColumn),
      m_pFind(DropDownList::Extended(this)), m_pNote(new QLabel(this))
{
    setWindowTitle(QStringLiteral("在列表框中查找"));
    setWindowIcon(ResourceIcon(128));
    m_pFind->setEditable(true);
    // The combo box must not add typed text by itself; new texts enter the history through
    // SaveHistory.
    m_pFind->setInsertPolicy(QComboBox::NoInsert);
    m_pFind->setMinimumContentsLength(24);
    auto* pOk = new QPushButton(QStringLiteral("确认(&S)"), this);
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &CListFindDlg::accept);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("查找目标"), this), 0, 0);
    pLayout->addWidget(m_pFind, 0, 1);
    pLayout->addWidget(pOk, 0, 2);
    pLayout->addWidget(m_pNote, 1, 1, 1, 2);

    // Columns count from 0 in the code and from 1 for the operator: column 0 is shown as 1.
    m_pNote->setText(QStringLiteral("注：在第 %1 栏中查找").arg(m_nColumn + 1));
    LoadHistory(m_arrHistory);
    m_pFind->addItems(m_arrHistory);
    // Adding items to the empty box makes the first one current and shows it; this sets the edit
    // back to m_strFind.
    m_pFind->setEditText(m_strFind);
}

bool CListFindDlg::CheckOK()
{
    m_strFind = m_pFind->currentText();
    if (m_strFind.isEmpty())
        return false;
    // A text already in the history is not saved again.
    if (!ListFindHistoryHas(m_arrHistory, m_strFind))
        SaveHistory();
    return true;
}

void CListFindDlg::LoadHistory(QStringList& arr) const
{
    arr = LoadListFindHistory(GetHistoryKey());
}

void CListFindDlg::SaveHistory() const
{
    SaveListFindHistory(GetHistoryKey(), m_arrHistory, m_strFind);
}

QString CListFindDlg::GetHistoryKey() const
{
    const QWidget* pOwner = parentWidget();
    const QString strCaption = pOwner ? pOwner->window()->windowTitle() : QString();
    // Windows with the same caption share one history, and windows without a caption share the
    // fallback key.
    return strCaption.isEmpty() ? QStringLiteral("泓岳丰列表框") : strCaption;
}

void CListFindDlg::accept()
{
    if (CheckOK())
        QDialog::accept();
}
