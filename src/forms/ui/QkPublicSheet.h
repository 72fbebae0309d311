#pragma once

#include "common/ui/QkDlg.h"
#include "forms/DocProperties.h"

class CColumnListCtrl;
class CDlgPlacementStore;
class CFormDataTypeUi;
class CHeadNoteListCtrl;
class CQkDoc;
class CQkPublicPage1;
class CTopWordListCtrl;
class QPushButton;
class QTabWidget;

// The document-properties sheet "文档属性": four pages on a working copy of
// the template of a document: 综合设置 (page 1), 栏 属 性 (the columns),
// 栏头属性 (the header blocks) and 表头表尾属性 (the notes). OK stores the
// copy as CDocProperties says and, when title or number changed, refreshes
// the module's template list and selects the entry; Cancel drops the copy.
// The document's loaded template is not touched.
class CQkPublicSheet : public CQkDlg
{
    Q_OBJECT

public:
    // pModule (may be null) is the widget side of the document's module,
    // whose template list shows the template; pStore keeps the item dialogs'
    // places.
    CQkPublicSheet(CQkDoc* pDoc, const QString& strCaption, CFormDataTypeUi* pModule,
                   CDlgPlacementStore* pStore, QWidget* pParent = nullptr, int iSelectPage = 0);
    ~CQkPublicSheet() override;

    CDocProperties m_props;
    QTabWidget* m_pTabs;
    CQkPublicPage1* m_pPage1;
    CColumnListCtrl* m_pColumns;
    CTopWordListCtrl* m_pTopWords;
    CHeadNoteListCtrl* m_pNotes;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

protected:
    bool CheckOK() override;

private:
    void onPageChanged(int nPage);
    void refreshTemplateList();

    CFormDataTypeUi* m_pModule;
    int m_nPage = 0;
};
