/*
 * Edits one label in a small dialog: the constructor puts the given text in both m_strLabel and
 * the edit field, and CheckOK copies the field back, so Label() returns the old text until CheckOK
 * has run.
 */
#include "module/ui/ModuleNameDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CModuleNameDlg::CModuleNameDlg(const QString& strLabel, QWidget* pParent)
    : CQkDlg(818, pParent), m_strLabel(strLabel), m_pEdit(new QLineEdit(strLabel, this))
{
    setWindowTitle(QStringLiteral("修改软件模块名称"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("软件模块名称："), this));
    pLayout->addWidget(m_pEdit);
    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pOk = pButtons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CModuleNameDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CModuleNameDlg::reject);
    pLayout->addWidget(pButtons);
    // With the whole label selected, the first key typed replaces it.
    m_pEdit->selectAll();
}

bool CModuleNameDlg::CheckOK()
{
    // Taken as typed, without trimming, so blanks around the name are kept.
    m_strLabel = m_pEdit->text();
    return true;
}
