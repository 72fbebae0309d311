/*
 * Puts each module's window on a tab page and keeps the tab index equal to the module's index in
 * m_listDataTypes, so one number addresses both. OnCreate fills the tabs in list order. After that
 * a click on a tab and a call from code both end in SelectTab, which leaves only the chosen page
 * enabled and emits tabSelected.
 */
#include "shell/ui/QkTemplateBox.h"

#include "common/ui/ResourceIcon.h"
#include "shell/QkApp.h"
#include "shell/QkDataType.h"
#include "shell/ui/ModuleNameDlg.h"

#include <QTabWidget>

CQkTemplateBox::CQkTemplateBox(CQkApp& app, QWidget* pParent)
    : CQkBar(pParent), m_app(app), m_wndTab(new QTabWidget(this))
{
    m_wndTab->setObjectName(QStringLiteral("1300"));
    m_wndTab->setTabPosition(QTabWidget::South);
    m_wndTab->setDocumentMode(true);
    setWidget(m_wndTab);
    connect(m_wndTab, &QTabWidget::currentChanged, this, &CQkTemplateBox::onCurrentChanged);
}

bool CQkTemplateBox::OnCreate()
{
    // The icons are gathered for all modules first because AddTab looks up its icon by tab index.
    // A module whose window cannot be made stops the loop, and the tabs added before it remain.
    m_images.clear();
    for (const CQkDataType* pType : m_app.m_listDataTypes)
        m_images.append(ResourceIcon(pType->m_nResourceId));
    for (CQkDataType* pType : m_app.m_listDataTypes) {
        if (!pType->CreateWnd(this))
            return false;
        AddTab(pType);
    }
    return true;
}

bool CQkTemplateBox::AddTab(CQkDataType* pType)
{
    // A module that made no window still gets its tab, so tab and list index agree.
    if (!pType->m_pWnd)
        pType->m_pWnd = new QWidget(m_wndTab);
    m_pCurWnd = pType->m_pWnd;
    const int nIndex = m_wndTab->count();
    // Adding the first page to an empty QTabWidget makes it current and emits currentChanged at
    // once. The flag stops that from running SelectTab while later modules still have no window.
    m_bSelecting = true;
    m_wndTab->addTab(pType->m_pWnd, m_images.value(nIndex), pType->m_strLabel);
    m_bSelecting = false;
    if (nIndex > 0)
        pType->m_pWnd->setEnabled(false);
    return true;
}

int CQkTemplateBox::GetTabCount() const
{
    return m_wndTab->count();
}

// With three modules, SelectTab(1) disables pages 0 and 2, then enables and shows page 1. An index
// outside the list, such as -1, disables every page and hides the one still current. tabSelected
// goes out in each case, even when the tab was already current, because it does not depend on
// currentChanged.
void CQkTemplateBox::SelectTab(int nIndex)
{
    const QList<CQkDataType*>& types = m_app.m_listDataTypes;
    for (int i = 0; i < types.size(); ++i)
        if (i != nIndex && types[i]->m_pWnd)
            types[i]->m_pWnd->setEnabled(false);
    m_nCurTab = nIndex;
    m_bSelecting = true;
    m_wndTab->setCurrentIndex(nIndex);
    m_bSelecting = false;
    if (nIndex >= 0 && nIndex < types.size() && types[nIndex]->m_pWnd) {
        m_pCurWnd = types[nIndex]->m_pWnd;
        m_pCurWnd->setEnabled(true);
        m_pCurWnd->show();
    } else if (m_wndTab->currentWidget()) {
        m_wndTab->currentWidget()->hide();
    }
    emit tabSelected(nIndex);
}

void CQkTemplateBox::onCurrentChanged(int nIndex)
{
    if (!m_bSelecting)
        SelectTab(nIndex);
}

void CQkTemplateBox::OnRenameModule()
{
    // value() gives null for an index outside the list, so with no valid tab selected nothing is
    // renamed.
    CQkDataType* pType = m_app.m_listDataTypes.value(m_nCurTab);
    if (!pType)
        return;
    CModuleNameDlg dlg(pType->m_strLabel, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    pType->m_strLabel = dlg.Label();
    m_wndTab->setTabText(m_nCurTab, pType->m_strLabel);
    pType->SaveLabel();
}
