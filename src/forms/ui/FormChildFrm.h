#pragma once

#include "common/ui/QkChildFrm.h"

class CQkDocTemplate;
class QLabel;

// The window of every form document: maximised, with its own tool bar and a
// status bar whose pane shows the operator who was logged in when it was
// made ("操作：102,张三"). Its 查看 commands 工具栏 and 状态栏 switch these
// bars, not the main window's, which are hidden while a form window is open.
//
// The menus and keys a form document type brings (文件, 编辑, 查看, 窗口,
// 帮助 and the shortcuts) are declared once per type by DeclareCommands; the
// main window merges them by role while one of the type's windows is
// active, so a second window adds nothing. 文档属性 (43405) runs the
// document-properties sheet on the window's document. 设置 stays the main window's: the
// selected module's settings, absent for a module without any.
class CFormChildFrm : public CQkChildFrm
{
    Q_OBJECT

public:
    explicit CFormChildFrm(QWidget* pParent = nullptr);

    // Declares the menus, tool bar and shortcuts of a form document type;
    // before the type is registered with the main window.
    static void DeclareCommands(CQkDocTemplate& type);

    QLabel* OperatorPane() const { return m_pOperatorPane; }
    // 43405 文档属性: the properties sheet on the window's document.
    void OnDocProperties();

protected:
    void createBars(DocumentTemplate* pTemplate) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void CreateStatusBar();
    void ShowOperator(DocumentTemplate* pTemplate);

    QLabel* m_pOperatorPane = nullptr;
};
