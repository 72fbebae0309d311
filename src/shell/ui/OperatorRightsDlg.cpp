/*
 * Joins the operator list on the left to the rights list on the right, which shows one operator
 * and one tab at a time. A new selection reaches the rights list through OnOperatorChanged, a new
 * tab through OnTabChanged. The constructor fills both lists first and connects the signals last.
 * In the other direction, operatorGone from the rights list makes the operator list read the file
 * again.
 */
#include "shell/ui/OperatorRightsDlg.h"

#include "common/QkNumber.h"
#include "shell/QkApp.h"
#include "module/QkDataType.h"
#include "shell/ui/OperatorListCtrl.h"
#include "shell/ui/RightListCtrl.h"
#include "platform/ui/PlainLabel.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

COperatorRightsDlg::COperatorRightsDlg(CQkApp& app, Database* pDb, CDlgPlacementStore* pStore,
                                       QWidget* pParent)
    : CQkDlg(810, pParent), m_pOperators(new COperatorListCtrl(app, pDb, pStore, this)),
      m_pTabs(new QTabBar(this)), m_pRights(new CRightListCtrl(app, pDb, this)),
      m_pLabel(new PlainLabel(this))
{
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("操作员及其操作权限表"));

    // The modules list and the tabs grow in step, so a tab index is also an index into modules:
    // tab 0 is "00", and a type numbered 3 adds "03" with its own tab.
    QStringList modules{QStringLiteral("00")};
    m_pTabs->addTab(QStringLiteral("共享权限"));
    for (const CQkDataType* pType : app.DataTypes()) {
        modules.append(GetZeroPaddedText(pType->m_nType, 2));
        m_pTabs->addTab(pType->m_strLabel);
    }

    m_pOperators->Initialize();
    m_pOperators->InsertColumns({60, 100}, {QStringLiteral("代码"), QStringLiteral("姓  名")});
    m_pRights->Initialize();
    m_pRights->AddExtendedStyle(CQkListCtrl::ExCheckBoxes);
    m_pRights->InsertColumns({240}, {QStringLiteral("操作权限")});

    QStringList codes, names;
    app.GetRightList(&codes, &names);
    m_pRights->SetRightList(modules, codes, names);
    m_pRights->SetTab(0);
    // The rights list needs an operator and a tab before its first Reload below.
    m_pRights->SetOperator(QStringLiteral("101"), QString());

    auto* pClose = new QPushButton(QStringLiteral("&X.关闭"), this);
    pClose->setAutoDefault(false); // Enter modifies the operator, it never closes
    connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(m_pLabel);
    pRight->addWidget(m_pTabs);
    pRight->addWidget(m_pRights, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pClose);
    auto* pLists = new QHBoxLayout;
    pLists->addWidget(m_pOperators, 1);
    pLists->addLayout(pRight, 2);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pLists, 1);
    pLayout->addLayout(pButtons);

    m_pOperators->Reload();
    m_pOperators->ShowRow(0);
    m_pRights->Reload();
    // The signals are not connected yet, so selecting row 0 did not run OnOperatorChanged and the
    // label is set by hand.
    if (m_pOperators->GetItemCount() > 0)
        m_pLabel->setText(m_pOperators->GetItemText(0, 0) + QLatin1Char(' ') +
                          m_pOperators->GetItemText(0, 1) + QStringLiteral("的操作权限："));

    connect(m_pOperators->currentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &COperatorRightsDlg::OnOperatorChanged);
    connect(m_pTabs, &QTabBar::currentChanged, this, &COperatorRightsDlg::OnTabChanged);
    connect(m_pRights, &CRightListCtrl::operatorGone, this,
            [this] { m_pOperators->ReloadShowing(m_pRights->Operator()); });
}

void COperatorRightsDlg::OnOperatorChanged()
{
    // A reload of the operator list empties the selection before setting it again; the label and
    // the rights stay as they are in between.
    const int nRow = m_pOperators->GetFirstSelectedItem();
    if (nRow < 0)
        return;
    const QString code = m_pOperators->GetItemText(nRow, 0);
    const QString name = m_pOperators->GetItemText(nRow, 1);
    // A name changed under the same code shows as well.
    m_pLabel->setText(QStringLiteral("“") + code + name + QStringLiteral("”的操作权限："));
    // Compared before SetOperator replaces the old code. Renaming operator 102 while it is
    // selected changes the label only; moving from 102 to 103 reads the rights again.
    const bool bOther = code != m_pRights->Operator();
    m_pRights->SetOperator(code, name);
    if (bOther)
        m_pRights->Reload();
}

void COperatorRightsDlg::OnTabChanged(int nTab)
{
    m_pRights->SetTab(nTab);
    m_pRights->Reload();
}

bool COperatorRightsDlg::CheckOK()
{
    // OK stands for modifying here, and the false result keeps the dialog open whatever came of
    // it; the close button goes through reject instead.
    m_pOperators->OnModifyItem();
    return false;
}
