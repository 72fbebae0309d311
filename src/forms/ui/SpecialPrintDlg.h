#pragma once

#include "common/ui/QkDlg.h"

#include <functional>

class CPrintFieldList;
class CQkModuleContext;
class Database;
class QComboBox;
class QPushButton;

// Dialog 819 "特殊打印设置": the paper size and print fields of the special
// print items that the modules supply (CQkApp::GetSpecialPrintItems). The
// field list works on the chosen item; 纸张 lets the operator type the
// item's paper size and 确认 stores it, 取消 gives it up. Every change is
// stored at once; Enter modifies the selected field and never closes the
// dialog. Without items the dialog is empty and offers nothing.
class CSpecialPrintDlg : public CQkDlg
{
    Q_OBJECT

public:
    CSpecialPrintDlg(CQkModuleContext& app, Database* pDb, QWidget* pParent = nullptr);

    // The number of the chosen item; -1 when none is chosen.
    int CurrentItem() const;
    bool IsEditingPaper() const { return m_bEditing; }

    // The items combo closed: a different item refills the list.
    void OnItemChosen();
    // 纸张 starts editing the paper size, 确认 checks and stores it.
    void OnPaperButton();
    // 取消: the size shown before editing comes back.
    void OnPaperCancel();

    QComboBox* itemsCombo() const { return m_pItems; }
    CPrintFieldList* list() const { return m_pList; }
    QComboBox* paperCombo() const { return m_pPaper; }
    QPushButton* paperButton() const { return m_pPaperButton; }
    QPushButton* cancelButton() const { return m_pCancel; }

protected:
    bool CheckOK() override;

private:
    void buildLayout();
    void fillItems();
    // The list and the paper size of the current item.
    void fillItem();
    void showPaper(const QString& strText);
    void setEditing(bool bEditing);
    void storePaper();

    CQkModuleContext& m_app;
    Database* m_pDb;    // the year data file; not owned
    int m_nItem = -1;   // the item shown
    QString m_strPaper; // the paper size shown, PaperText's form
    bool m_bEditing = false;
    QComboBox* m_pItems;         // 1000
    CPrintFieldList* m_pList;    // 1004
    QComboBox* m_pPaper;         // 1008
    QPushButton* m_pPaperButton; // 1009
    QPushButton* m_pCancel;      // 1010
};

// The special print settings of command 43124 as the application runs them
// (CQkApp::SetSpecialPrintDialog): the dialog, modal over the year data file
// it is given, with what context supplies.
std::function<void(Database*, QWidget*)> MakeSpecialPrintDialog(CQkModuleContext& context);
