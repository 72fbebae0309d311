/*
 * Runs a tabbed dialog in which the pages edit one working copy, m_props. The first page holds its
 * input in its controls, so it is saved when it is left or OK is pressed, and loaded again when it
 * returns; the other three work on m_props.m_tmplEdit through a pointer. CheckOK passes the copy
 * to CDocProperties::OnOK, whose result decides whether the dialog may close, which field gets the
 * focus and whether the template list is rebuilt.
 */
#include "forms/ui/QkPublicSheet.h"

#include "forms/QkDoc.h"
#include "common/ui/QkEdit.h"
#include "common/ui/QkSpinBox.h"
#include "forms/ui/ColumnListCtrl.h"
#include "forms/ui/FormDataTypeUi.h"
#include "forms/ui/HeadNoteListCtrl.h"
#include "forms/ui/QkPublicPage1.h"
#include "forms/ui/QkTemplateList.h"
#include "forms/ui/TopWordListCtrl.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// m_props is declared ahead of the pages and so is built first; the pages take a reference to it
// or the address of its m_tmplEdit.
CQkPublicSheet::CQkPublicSheet(CQkDoc* pDoc, const QString& strCaption, CFormDataTypeUi* pModule,
                               CDlgPlacementStore* pStore, QWidget* pParent, int iSelectPage)
    : CQkDlg(0, pParent), m_props(pDoc), m_pTabs(new QTabWidget(this)),
      m_pPage1(new CQkPublicPage1(m_props, pDoc->Entry().m_bStored, this)),
      m_pColumns(new CColumnListCtrl(pDoc, &m_props.m_tmplEdit, pStore, this)),
      m_pTopWords(new CTopWordListCtrl(pDoc, &m_props.m_tmplEdit, pStore, this)),
      m_pNotes(new CHeadNoteListCtrl(pDoc, &m_props.m_tmplEdit, pStore, this)),
      m_pOk(new QPushButton(QStringLiteral("确定"), this)),
      m_pCancel(new QPushButton(QStringLiteral("取消"), this)), m_pModule(pModule)
{
    setWindowTitle(strCaption);
    m_bEnterMovesFocus = false;
    m_pTabs->addTab(m_pPage1, QStringLiteral("综合设置"));
    m_pTabs->addTab(m_pColumns, QStringLiteral("栏 属 性  "));
    m_pTabs->addTab(m_pTopWords, QStringLiteral("栏头属性"));
    m_pTabs->addTab(m_pNotes, QStringLiteral("表头表尾属性"));
    m_pOk->setDefault(true);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pOk);
    pButtons->addWidget(m_pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addLayout(pButtons);
    connect(m_pOk, &QPushButton::clicked, this, &CQkPublicSheet::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CQkPublicSheet::reject);
    m_pTabs->setCurrentIndex(iSelectPage);
    // Read back, because an index with no tab leaves the current page as it was. The signal is
    // connected only after this, so opening does not count as a page change.
    m_nPage = m_pTabs->currentIndex();
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CQkPublicSheet::onPageChanged);
    resize(760, 420);
}

CQkPublicSheet::~CQkPublicSheet() = default;

void CQkPublicSheet::onPageChanged(int nPage)
{
    // m_nPage still names the page being left here.
    if (m_nPage == 0)
        m_pPage1->SaveData();
    m_nPage = nPage;
    if (nPage == 0)
        m_pPage1->LoadData();
    // A column hidden or shown on its page reorders the header blocks: a
    // list filled before would edit or delete another block than it shows.
    if (m_pTabs->widget(nPage) == m_pTopWords)
        m_pTopWords->Fill();
}

bool CQkPublicSheet::CheckOK()
{
    if (m_nPage == 0)
        m_pPage1->SaveData();
    // The page keeps its controls while another is shown: a number it could
    // not take must still be refused here.
    const CDocProperties::Result result = m_props.OnOK(m_pPage1->TopNumText());
    QWidget* pFocus = nullptr;
    switch (result) {
    case CDocProperties::Result::Close:
        return true;
    case CDocProperties::Result::CloseRefresh:
        refreshTemplateList();
        return true;
    case CDocProperties::Result::StayTitle:
        pFocus = m_pPage1->m_pTitle;
        break;
    case CDocProperties::Result::StayTopNum:
        pFocus = m_pPage1->m_pTopNum;
        break;
    case CDocProperties::Result::StayNumber:
        pFocus = m_pPage1->m_pNumber;
        break;
    case CDocProperties::Result::Stay:
        break;
    }
    // The tab comes first, since a control on a hidden page cannot take the focus. Coming from
    // another page, this runs onPageChanged and thus LoadData, which leaves a refused row count in
    // place.
    if (pFocus) {
        m_pTabs->setCurrentIndex(0);
        pFocus->setFocus();
    }
    return false;
}

void CQkPublicSheet::refreshTemplateList()
{
    CQkTemplateList* pList = m_pModule ? m_pModule->TemplateList() : nullptr;
    if (!pList)
        return;
    pList->Refresh();
    // Looked up after the rebuild and with the copy's number, which may be new.
    const int nRow = m_pModule->GetEntryPosition(m_props.m_tmplEdit.nFlag, m_props.m_tmplEdit.nForm);
    if (nRow < 0)
        return;
    // SelectRow only adds to the selection, so the old rows are dropped first.
    pList->currentView()->clearSelection();
    pList->SelectRow(nRow, true);
}
