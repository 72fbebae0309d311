/*
 * Shows the variable list beside its buttons and works on a copy throughout. The constructor puts
 * the caller's list into the list control, whose own handlers carry out the button clicks, and
 * CheckOK copies the outcome to m_result. The control's changed signal drives which buttons are
 * enabled.
 */
#include "formula/ui/VariablesDlg.h"

#include "common/ui/ResourceIcon.h"
#include "formula/ui/VariableListCtrl.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* makeButton(const QString& strText, const QString& strId, QWidget* pParent)
{
    auto* pButton = new QPushButton(strText, pParent);
    pButton->setObjectName(strId);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them while the list
    // is in use. This turns that off.
    pButton->setAutoDefault(false);
    return pButton;
}
} // namespace

CVariablesDlg::CVariablesDlg(const CQkVarList& list, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkDlg(820, pParent), m_pList(new CVariableListCtrl(this)),
      m_pModify(makeButton(QStringLiteral("&M.修改"), QStringLiteral("1003"), this)),
      m_pDelete(makeButton(QStringLiteral("&D.删除"), QStringLiteral("1004"), this))
{
    setWindowTitle(QStringLiteral("变量的增加、修改及删除"));
    setWindowIcon(ResourceIcon(128));
    QPushButton* pNew = makeButton(QStringLiteral("&A.新增"), QStringLiteral("1059"), this);
    QPushButton* pOk = makeButton(QStringLiteral("&S.确认"), QStringLiteral("1"), this);
    QPushButton* pCancel = makeButton(QStringLiteral("&X. 取消"), QStringLiteral("2"), this);

    auto* pButtons = new QVBoxLayout;
    for (QPushButton* pButton : {pNew, m_pModify, m_pDelete})
        pButtons->addWidget(pButton);
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addWidget(m_pList, 1);
    pLayout->addLayout(pButtons);
    resize(820, 360);

    m_pList->m_varList = list;
    m_pList->m_pPlacements = pStore;
    m_pList->Initialize();
    m_pList->AddExtendedStyle(0x21); // grid lines, full-row selection
    m_pList->InsertColumns({65, 400, 50, 160}, {QStringLiteral("变量名"), QStringLiteral("公式"),
                                                QStringLiteral("类型"), QStringLiteral("说明")});
    // Connected before the first Reload, whose changed signal gives the two buttons their initial
    // state. The list and the columns must also be set by then, since Reload fills rows from them.
    connect(m_pList, &CVariableListCtrl::changed, this, &CVariablesDlg::RefreshButtons);
    m_pList->Reload();

    connect(pNew, &QPushButton::clicked, m_pList, &CVariableListCtrl::OnNewItem);
    connect(m_pModify, &QPushButton::clicked, m_pList, &CVariableListCtrl::OnModifyItem);
    connect(m_pDelete, &QPushButton::clicked, m_pList, &CVariableListCtrl::OnDeleteItem);
    connect(pOk, &QPushButton::clicked, this, &CVariablesDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CVariablesDlg::reject);
}

// The same limits stand in CVariableListCtrl::IsCommandAllowed for the menu and keys; change both
// together.
void CVariablesDlg::RefreshButtons()
{
    const int nSelected = m_pList->GetSelectedCount();
    m_pModify->setEnabled(nSelected == 1);
    m_pDelete->setEnabled(nSelected > 0);
}

// Nothing is left to check here, since names are checked as they are typed or pasted. m_result is
// filled only at this point, so it holds no edits after Cancel.
bool CVariablesDlg::CheckOK()
{
    m_result = m_pList->m_varList;
    return true;
}
