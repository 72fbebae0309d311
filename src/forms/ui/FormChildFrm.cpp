/*
 * Frame window of a form document: it adds the document-properties command, declares the menus,
 * tool bar and shortcuts of a document type, and sets up the bars around the view. Declaring and
 * building are separate steps: DeclareCommands only hands lists of command ids to the type, while
 * createBars works on the bars of one window. Document and type are reached through qobject_cast,
 * and a result of another class ends the action or disables the command.
 */
#include "forms/ui/FormChildFrm.h"

#include "common/QkCommandIds.h"
#include "common/ui/ResourceIcon.h"
#include "forms/FormCommandIds.h"
#include "forms/FormCommands.h"
#include "forms/QkDoc.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Message.h"
#include "forms/ui/QkDocTemplate.h"
#include "module/QkModuleContext.h"
#include "module/ShellCommandIds.h"
#include "module/ui/OperatorStatusBar.h"
#include "module/ui/QkModuleFrame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

CFormChildFrm::CFormChildFrm(QWidget* pParent) : CQkChildFrm(pParent)
{
    addCommand(FormCmd::DocProperties, [this] { OnDocProperties(); });
    // The document is looked up inside the lambda, not captured, so the state follows the document
    // the frame holds at that moment. A template whose nTopNum is 0 offers no properties.
    addUpdate(FormCmd::DocProperties, [this](CommandState& state) {
        auto* pDoc = qobject_cast<CQkDoc*>(document());
        state.enabled = pDoc && pDoc->Template().nTopNum != 0;
    });
}

void CFormChildFrm::OnDocProperties()
{
    auto* pDoc = qobject_cast<CQkDoc*>(document());
    auto* pType = qobject_cast<CQkDocTemplate*>(docTemplate());
    if (!pDoc || !pType)
        return;
    // The stored template can be renumbered or deleted while this window is open. The properties
    // would then refer to a key that no longer holds it, so the operator is told to reopen the
    // document.
    if (!pDoc->TemplateStillStored()) {
        ShowMessage(QStringLiteral("此文档的模板已被改号或删除，请关闭窗口后重新打开！"), Msg::IconWarning);
        return;
    }
    pType->ShowProperties(pDoc);
}

// Uses nothing of a frame, only the type passed in. In the lists a 0 stands between groups of
// commands. The DocProperties entry is served by the handler that the constructor adds under the
// same id.
void CFormChildFrm::DeclareCommands(CQkDocTemplate& type)
{
    const CommandCatalog& c = FormWindowCommands();
    // Menu 307's first popup keeps the system commands of the main menu.
    type.addMenu(MenuRole::File, QStringLiteral("文件(&F)"),
                 c.menu({AdminCmd::Login,
                         AdminCmd::ChangePassword,
                         0,
                         Cmd::FileNew,
                         Cmd::FileOpen,
                         Cmd::FileSave,
                         Cmd::FileSaveAs,
                         FormCmd::ImportText,
                         Cmd::FileClose,
                         0,
                         QkCmd::Calculator,
                         AdminCmd::DataCheck,
                         0,
                         FormCmd::OverlayPrint,
                         FormCmd::OverlayPreview,
                         Cmd::FilePrint,
                         Cmd::FilePrintPreview,
                         Cmd::FilePrintSetup,
                         AdminCmd::SpecialPrint,
                         Cmd::FilePageSetup,
                         FormCmd::DocProperties,
                         0,
                         Cmd::AppExit}));
    type.addMenu(
        MenuRole::Edit, QStringLiteral("编辑(&E)"),
        c.menu({Cmd::EditUndo, Cmd::EditRedo, 0, Cmd::EditCopy, Cmd::EditCut, Cmd::EditPaste,
                FormCmd::PasteCells, FormCmd::PasteDown, 0, FormCmd::InsertRowBefore, FormCmd::InsertRowAfter,
                QkCmd::DeleteItem, Cmd::EditSelectAll, 0, Cmd::EditFind, Cmd::EditRepeat, Cmd::EditReplace}));
    // Menu 128's 查看, with its bar commands turned to the frame's own bars.
    type.addMenu(MenuRole::View, QStringLiteral("查看(&V)"),
                 c.menu({Cmd::ViewToolBar, Cmd::ViewStatusBar, ShellCmd::TemplateBox, 0, QkCmd::Calculator,
                         QkCmd::ChangeBackground}));
    type.addMenu(MenuRole::Help, QStringLiteral("帮助(&H)"), c.menu({Cmd::Help, 0, Cmd::AppAbout}));
    type.addToolBar(
        QStringLiteral("工具栏"),
        c.toolBar({Cmd::FileSave, Cmd::FilePrint, Cmd::FilePrintPreview, 0, Cmd::EditCopy, Cmd::EditCut,
                   Cmd::EditPaste, 0, Cmd::EditFind, QkCmd::Calculator, 0, Cmd::FileClose}));
    // Each id here also stands in one of the menus above; the keys themselves come from the
    // catalog.
    type.setShortcuts(
        c.shortcuts({AdminCmd::Login, ShellCmd::TemplateBox, Cmd::FileNew, Cmd::FileOpen, Cmd::FileSave,
                     Cmd::FilePrint, Cmd::EditUndo, Cmd::EditRedo, Cmd::EditCopy, Cmd::EditCut,
                     Cmd::EditPaste, Cmd::EditSelectAll, Cmd::EditFind, Cmd::EditRepeat, Cmd::EditReplace,
                     Cmd::Help, QkCmd::Calculator, FormCmd::OverlayPrint}));
}

void CFormChildFrm::createBars(DocumentTemplate* pTemplate)
{
    // The base class goes first, so that the loop below finds the tool bars it has created.
    CQkChildFrm::createBars(pTemplate);
    for (QToolBar* pBar : toolBars()) {
        pBar->setObjectName(QString::number(Cmd::ViewToolBar));
        pBar->setAllowedAreas(Qt::AllToolBarAreas);
        pBar->setMovable(true);
        SetToolBarIcons(pBar);
    }
    CreateStatusBar();
    // Has to follow CreateStatusBar, which sets the pane this call writes to.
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
    auto* pType = qobject_cast<CQkDocTemplate*>(pTemplate);
    // Without a context there is no year file to name the operator from, and the pane keeps the
    // text it was created with.
    if (!pType || !pType->Context())
        return;
    m_pOperatorPane->setText(OperatorPaneText(pType->Context()->YearFile()));
}

void CFormChildFrm::closeEvent(QCloseEvent* pEvent)
{
    CQkChildFrm::closeEvent(pEvent);
    // The base class decides whether the window closes. If the close was refused, the frame lives
    // on and the type must not be told that it is gone.
    if (!isClosed())
        return;
    if (auto* pType = qobject_cast<CQkDocTemplate*>(docTemplate()))
        pType->OnFrameClosed();
}
