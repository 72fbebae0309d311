#include "forms/ui/FormChildFrm.h"

#include "common/QkCommandIds.h"
#include "common/ui/ResourceIcon.h"
#include "forms/FormCommandIds.h"
#include "forms/QkDoc.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/CommandIds.h"
#include "shell/QkApp.h"
#include "shell/ShellCommandIds.h"
#include "shell/ui/OperatorStatusBar.h"
#include "shell/ui/QkMainFrm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace {
// Menu 307's first popup with the system commands of the main menu that a
// document window keeps.
QList<CommandItem> fileMenu()
{
    return {{AdminCmd::Login, QStringLiteral("操作环境注册 ...\tAlt+1")},
            {AdminCmd::ChangePassword, QStringLiteral("设置或更改口令")},
            {},
            {Cmd::FileNew, QStringLiteral("新建(&N)\tCtrl+N")},
            {Cmd::FileOpen, QStringLiteral("打开(&O)...\tCtrl+O")},
            {Cmd::FileSave, QStringLiteral("保存(&S)\tCtrl+S")},
            {Cmd::FileSaveAs, QStringLiteral("另存为(&A)...")},
            {FormCmd::ImportText, QStringLiteral("从文本文档中载入 ...")},
            {Cmd::FileClose, QStringLiteral("关闭(&C)")},
            {},
            {QkCmd::Calculator, QStringLiteral("计算器(D)...\tF12")},
            {AdminCmd::DataCheck, QStringLiteral("数据关系检测...")},
            {},
            {FormCmd::OverlayPrint, QStringLiteral("套打 ...")},
            {FormCmd::OverlayPreview, QStringLiteral("套打预览")},
            {Cmd::FilePrint, QStringLiteral("打印(&P)...\tCtrl+P")},
            {Cmd::FilePrintPreview, QStringLiteral("打印预览(&V)")},
            {Cmd::FilePrintSetup, QStringLiteral("打印设置(&R)...")},
            {AdminCmd::SpecialPrint, QStringLiteral("特殊打印设置 ...")},
            {Cmd::FilePageSetup, QStringLiteral("页面设置(&U)...")},
            {FormCmd::DocProperties, QStringLiteral("文档属性 ...")},
            {},
            {Cmd::AppExit, QStringLiteral("退出(&X)")}};
}

QList<CommandItem> editMenu()
{
    return {{Cmd::EditUndo, QStringLiteral("撤消(&U)\tCtrl+Z")},
            {Cmd::EditRedo, QStringLiteral("重复(&R)\tCtrl+Y")},
            {},
            {Cmd::EditCopy, QStringLiteral("复制(&C)\tCtrl+C")},
            {Cmd::EditCut, QStringLiteral("剪切(&T)\tCtrl+X")},
            {Cmd::EditPaste, QStringLiteral("粘贴(&P)\tCtrl+V")},
            {FormCmd::PasteCells, QStringLiteral("粘贴到多个单元格")},
            {FormCmd::PasteDown, QStringLiteral("向下粘贴")},
            {},
            {FormCmd::InsertRowBefore, QStringLiteral("在当前行前插入空行")},
            {FormCmd::InsertRowAfter, QStringLiteral("在当前行后插入空行")},
            {QkCmd::DeleteItem, QStringLiteral("删除(&D)\tDelete")},
            {Cmd::EditSelectAll, QStringLiteral("全选(&A)\tCtrl+A")},
            {},
            {Cmd::EditFind, QStringLiteral("查找(&F)...\tCtrl+F")},
            {Cmd::EditRepeat, QStringLiteral("查找下一个(&N)\tF3")},
            {Cmd::EditReplace, QStringLiteral("替换(&E)...\tCtrl+H")}};
}

// Menu 128's 查看, with its bar commands turned to the frame's own bars.
QList<CommandItem> viewMenu()
{
    return {{Cmd::ViewToolBar, QStringLiteral("工具栏(&G)")},
            {Cmd::ViewStatusBar, QStringLiteral("状态栏(&S)")},
            {ShellCmd::TemplateBox, QStringLiteral("模板框(&G)\tAlt+2")},
            {},
            {QkCmd::Calculator, QStringLiteral("计算器(D)...\tF12")},
            {QkCmd::ChangeBackground, QStringLiteral("改变框架背景图案...")}};
}

QList<CommandItem> helpMenu()
{
    return {{Cmd::Help, QStringLiteral("帮助主题(&H)\tF1")},
            {},
            {Cmd::AppAbout, QStringLiteral("关于本软件(&A)...")}};
}

QList<CommandItem> toolBar()
{
    return {{Cmd::FileSave, QStringLiteral("保存")},
            {Cmd::FilePrint, QStringLiteral("打印")},
            {Cmd::FilePrintPreview, QStringLiteral("预览")},
            {},
            {Cmd::EditCopy, QStringLiteral("复制")},
            {Cmd::EditCut, QStringLiteral("剪切")},
            {Cmd::EditPaste, QStringLiteral("粘贴")},
            {},
            {Cmd::EditFind, QStringLiteral("查找")},
            {QkCmd::Calculator, QStringLiteral("计算器")},
            {},
            {Cmd::FileClose, QStringLiteral("关闭")}};
}

QList<ShortcutItem> shortcuts()
{
    return {{QStringLiteral("Alt+1"), AdminCmd::Login},   {QStringLiteral("Alt+2"), ShellCmd::TemplateBox},
            {QStringLiteral("Ctrl+N"), Cmd::FileNew},     {QStringLiteral("Ctrl+O"), Cmd::FileOpen},
            {QStringLiteral("Ctrl+S"), Cmd::FileSave},    {QStringLiteral("Ctrl+P"), Cmd::FilePrint},
            {QStringLiteral("Ctrl+Z"), Cmd::EditUndo},    {QStringLiteral("Ctrl+Y"), Cmd::EditRedo},
            {QStringLiteral("Ctrl+C"), Cmd::EditCopy},    {QStringLiteral("Ctrl+X"), Cmd::EditCut},
            {QStringLiteral("Ctrl+V"), Cmd::EditPaste},   {QStringLiteral("Ctrl+A"), Cmd::EditSelectAll},
            {QStringLiteral("Ctrl+F"), Cmd::EditFind},    {QStringLiteral("F3"), Cmd::EditRepeat},
            {QStringLiteral("Ctrl+H"), Cmd::EditReplace}, {QStringLiteral("F1"), Cmd::Help},
            {QStringLiteral("F12"), QkCmd::Calculator}};
}
} // namespace

CFormChildFrm::CFormChildFrm(QWidget* pParent) : CQkChildFrm(pParent)
{
    addCommand(FormCmd::DocProperties, [this] { OnDocProperties(); });
    addUpdate(FormCmd::DocProperties, [this](CommandState& state) {
        auto* pDoc = qobject_cast<CQkDoc*>(document());
        state.enabled = pDoc && pDoc->m_template.nTopNum != 0;
    });
}

void CFormChildFrm::OnDocProperties()
{
    auto* pDoc = qobject_cast<CQkDoc*>(document());
    auto* pType = qobject_cast<CQkDocTemplate*>(docTemplate());
    if (pDoc && pType)
        pType->ShowProperties(pDoc);
}

void CFormChildFrm::DeclareCommands(CQkDocTemplate& type)
{
    type.addMenu(MenuRole::File, QStringLiteral("文件(&F)"), fileMenu());
    type.addMenu(MenuRole::Edit, QStringLiteral("编辑(&E)"), editMenu());
    type.addMenu(MenuRole::View, QStringLiteral("查看(&V)"), viewMenu());
    type.addMenu(MenuRole::Help, QStringLiteral("帮助(&H)"), helpMenu());
    type.addToolBar(QStringLiteral("工具栏"), toolBar());
    type.setShortcuts(shortcuts());
}

void CFormChildFrm::createBars(DocumentTemplate* pTemplate)
{
    CQkChildFrm::createBars(pTemplate);
    for (QToolBar* pBar : toolBars()) {
        pBar->setObjectName(QString::number(Cmd::ViewToolBar));
        pBar->setAllowedAreas(Qt::AllToolBarAreas);
        pBar->setMovable(true);
        SetToolBarIcons(pBar);
    }
    CreateStatusBar();
    ShowOperator(pTemplate);
}

void CFormChildFrm::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    pBar->setObjectName(QString::number(Cmd::ViewStatusBar));
    m_pOperatorPane = AddOperatorPanes(pBar, Qt::AlignLeft | Qt::AlignVCenter);
}

void CFormChildFrm::ShowOperator(DocumentTemplate* pTemplate)
{
    auto* pMain = qobject_cast<CQkMainFrm*>(pTemplate->mainFrame());
    if (!pMain)
        return;
    m_pOperatorPane->setText(OperatorPaneText(pMain->App().m_env));
}

void CFormChildFrm::closeEvent(QCloseEvent* pEvent)
{
    CQkChildFrm::closeEvent(pEvent);
    if (!isClosed())
        return;
    if (auto* pType = qobject_cast<CQkDocTemplate*>(docTemplate()))
        pType->OnFrameClosed();
}
