/*
 * Builds one tab per module and keeps a single module window active, going through SelectTab
 * whether the change comes from a caller or from the tab control. OnCreate loads the icons and has
 * each module make its window before AddTab uses both. m_bSelecting marks the changes the box
 * makes itself, so that currentChanged does not start a second selection.
 */
#include "module/ui/QkTemplateBox.h"

#include "common/ui/ResourceIcon.h"
#include "module/QkDataType.h"
#include "module/ui/ModuleNameDlg.h"
#include "module/ui/QkDataTypeUi.h"

#include <QTabWidget>

CQkTemplateBox::CQkTemplateBox(QList<CQkDataTypeUi*> modules, QWidget* pParent)
    : CQkBar(pParent), m_modules(std::move(modules)), m_wndTab(new QTabWidget(this))
{
    m_wndTab->setObjectName(QStringLiteral("1300"));
    m_wndTab->setTabPosition(QTabWidget::South);
    m_wndTab->setDocumentMode(true);
    setWidget(m_wndTab);
    connect(m_wndTab, &QTabWidget::currentChanged, this, &CQkTemplateBox::onCurrentChanged);
}

bool CQkTemplateBox::OnCreate()
{
    m_images.clear();
    for (const CQkDataTypeUi* pModule : std::as_const(m_modules))
        m_images.append(ResourceIcon(pModule->DataType().m_nResourceId));
    for (CQkDataTypeUi* pModule : std::as_const(m_modules)) {
        if (!pModule->CreateWnd(this))
            return false;
        AddTab(pModule);
    }
    return true;
}

bool CQkTemplateBox::AddTab(CQkDataTypeUi* pModule)
{
    // A module that made no window still gets its tab, so tab and list index agree.
    if (!pModule->m_pWnd)
        pModule->m_pWnd = new QWidget(m_wndTab);
    m_pCurWnd = pModule->m_pWnd;
    const int nIndex = m_wndTab->count();
    // Adding the first tab to an empty QTabWidget makes it current and emits currentChanged;
    // without the flag that would run SelectTab while the tabs are still being built.
    m_bSelecting = true;
    m_wndTab->addTab(pModule->m_pWnd, m_images.value(nIndex), pModule->DataType().m_strLabel);
    m_bSelecting = false;
    if (nIndex > 0)
        pModule->m_pWnd->setEnabled(false);
    return true;
}

int CQkTemplateBox::GetTabCount() const
{
    return m_wndTab->count();
}

void CQkTemplateBox::SelectTab(int nIndex)
{
    for (int i = 0; i < m_modules.size(); ++i)
        if (i != nIndex && m_modules[i]->m_pWnd)
            m_modules[i]->m_pWnd->setEnabled(false);
    m_nCurTab = nIndex;
    m_bSelecting = true;
    m_wndTab->setCurrentIndex(nIndex);
    m_bSelecting = false;
    if (nIndex >= 0 && nIndex < m_modules.size() && m_modules[nIndex]->m_pWnd) {
        m_pCurWnd = m_modules[nIndex]->m_pWnd;
        m_pCurWnd->setEnabled(true);
        m_pCurWnd->show();
    } else if (m_wndTab->currentWidget()) {
        // An index with no module, -1 say, does not move the tab control, so the page still
        // showing is the one to hide.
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
    // value() gives null for an index outside the list, which ends the rename quietly.
    CQkDataTypeUi* pModule = m_modules.value(m_nCurTab);
    if (!pModule)
        return;
    CQkDataType& type = pModule->DataType();
    CModuleNameDlg dlg(type.m_strLabel, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    type.m_strLabel = dlg.Label();
    m_wndTab->setTabText(m_nCurTab, type.m_strLabel);
    type.SaveLabel(pModule->Context());
}
