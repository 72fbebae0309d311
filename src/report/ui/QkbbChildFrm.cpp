/*
 * Builds the window of one report and declares the menus, main toolbar and shortcuts of its
 * document type. DeclareCommands is static and serves the whole type; everything else happens per
 * window. createClient makes the splitter whose panes are views of the one document, and
 * createBars adds the format toolbar and the status bar to what the base class makes. The member
 * pointers stay null until those two have run, while the command handlers of the constructor read
 * them only when a command runs.
 */
#include "report/ui/QkbbChildFrm.h"

#include "common/ui/ResourceIcon.h"
#include "common/QkCommandIds.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PaneSplitter.h"
#include "report/BbCommandIds.h"
#include "report/ReportCommands.h"
#include "report/ui/QkbbView.h"
#include "module/ShellCommandIds.h"
#include "platform/ui/PlainLabel.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace {
// The format toolbar's three lists.
struct FormatCombo
{
    // Becomes the combo box's object name and decides which member pointer CreateFormatBar stores
    // it in.
    int id;
    // A lower bound in pixels: the box grows beyond it when its font needs more room.
    int width;
    const char* tip;
};
// The order is bound to the negative entries of kFormatItems: a list inserted in the middle would
// move the later ones to other positions. A further list also needs its own case in
// CreateFormatBar, where an id other than 1070 and 1071 is stored as the zoom list.
constexpr FormatCombo kFormatCombos[] = {
    {1070, 110, "设置字体"}, {1071, 47, "设置字体大小"}, {1072, 55, "显示百分比"}};

// The format toolbar's 28 positions: a command, 0 a gap of 10 pixels, -n the
// list n of kFormatCombos.
constexpr int kFormatItems[] = {-1,
                                0,
                                -2,
                                0,
                                BbCmd::Bold,
                                BbCmd::Italic,
                                BbCmd::Underline,
                                0,
                                BbCmd::AlignLeft,
                                BbCmd::AlignCenter,
                                BbCmd::AlignRight,
                                BbCmd::AlignDistributed,
                                0,
                                BbCmd::SpanLeft,
                                BbCmd::SpanCenter,
                                BbCmd::SpanRight,
                                BbCmd::SpanDistributed,
                                0,
                                BbCmd::RowsTop,
                                BbCmd::RowsMiddle,
                                BbCmd::RowsBottom,
                                BbCmd::RowsCenter,
                                0,
                                BbCmd::LinesThickFrameThinGrid,
                                BbCmd::LinesThickFrameNoGrid,
                                BbCmd::LinesAllThin,
                                0,
                                -3};
} // namespace

// The handlers capture this and not the bar or splitter, which do not exist yet. They must
// therefore not run before createClient and createBars have finished.
CQkbbChildFrm::CQkbbChildFrm(QWidget* pParent) : ChildFrame(pParent)
{
    // The flag is the direction: false steps forward, true steps back.
    addCommand(Cmd::NextPane, [this] { m_pSplitter->activateNextPane(false); });
    addCommand(Cmd::PrevPane, [this] { m_pSplitter->activateNextPane(true); });
    addCommand(BbCmd::FormatBar, [this] { m_pFormatBar->setVisible(!m_pFormatBar->isVisible()); });
    // The check mark is read from the bar itself, so it stays right however the bar was shown or
    // hidden, with no second flag to keep in step.
    addUpdate(BbCmd::FormatBar, [this](CommandState& state) {
        state.enabled = true;
        state.checked = m_pFormatBar->isVisible();
    });
}

void CQkbbChildFrm::DeclareCommands(DocumentTemplate& type)
{
    const CommandCatalog& c = ReportCommands();
    type.addMenu(MenuRole::File, QStringLiteral("文件(&F)"),
                 c.menu({Cmd::FileNew, Cmd::FileOpen, Cmd::FileClose, 0, Cmd::FileSave, Cmd::FileSaveAs, 0,
                         Cmd::FilePrint, Cmd::FilePrintPreview, Cmd::FilePrintSetup, Cmd::FilePageSetup, 0,
                         Cmd::AppExit}));
    type.addMenu(
        MenuRole::Edit, QStringLiteral("编辑(&E)"),
        c.menu({Cmd::EditUndo, Cmd::EditRedo, 0, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, 0,
                BbCmd::MotherText, BbCmd::ChildText, BbCmd::FetchFormula, BbCmd::AuditFormula, 0,
                BbCmd::PrintByRow, BbCmd::PrintByCol, 0, BbCmd::SaveFormatDatabase, BbCmd::SaveFormatFile}));
    // This menu and the next have no standard role, hence MenuRole::Other.
    type.addMenu(MenuRole::Other, QStringLiteral("格式(&F)"),
                 c.menu({BbCmd::FormatFont, BbCmd::TableLines, BbCmd::CellLayout, BbCmd::NumberFormat, 0,
                         BbCmd::InsertRowsCols, BbCmd::DeleteRowsCols, BbCmd::RowColSizes}));
    type.addMenu(MenuRole::Other, QStringLiteral("填制(&R)"),
                 c.menu({BbCmd::ReportCalc, BbCmd::ReportAudit, 0, BbCmd::ReportSummary, 0, BbCmd::Variables,
                         BbCmd::Encrypt, 0, QkCmd::Calculator}));
    type.addMenu(MenuRole::View, QStringLiteral("查看(&V)"),
                 c.menu({Cmd::ViewToolBar, BbCmd::FormatBar, Cmd::ViewStatusBar}));
    type.addMenu(MenuRole::Help, QStringLiteral("帮助(&H)"), c.menu({Cmd::HelpFinder, 0, Cmd::AppAbout}));
    // The six line commands from LinesThickFrame on are in none of the menus above, so dropping
    // them here would take away the access this type declares for them.
    type.addToolBar(QStringLiteral("工具栏"), c.toolBar({Cmd::FileNew,
                                                         Cmd::FileOpen,
                                                         Cmd::FileSave,
                                                         0,
                                                         BbCmd::MotherText,
                                                         BbCmd::ChildText,
                                                         BbCmd::FetchFormula,
                                                         BbCmd::AuditFormula,
                                                         0,
                                                         BbCmd::PrintByRow,
                                                         BbCmd::PrintByCol,
                                                         0,
                                                         Cmd::FilePrintPreview,
                                                         Cmd::FilePrint,
                                                         0,
                                                         BbCmd::ReportCalc,
                                                         BbCmd::ReportAudit,
                                                         BbCmd::ReportSummary,
                                                         QkCmd::Calculator,
                                                         0,
                                                         Cmd::EditCut,
                                                         Cmd::EditCopy,
                                                         Cmd::EditPaste,
                                                         0,
                                                         Cmd::EditUndo,
                                                         Cmd::EditRedo,
                                                         0,
                                                         Cmd::AppAbout,
                                                         Cmd::ContextHelp,
                                                         0,
                                                         BbCmd::LinesThickFrame,
                                                         BbCmd::LinesThinFrame,
                                                         0,
                                                         BbCmd::LinesThickGrid,
                                                         BbCmd::LinesThinGrid,
                                                         BbCmd::LinesNoGrid,
                                                         BbCmd::LinesNoFrame}));
    // The list only chooses commands; their keys come from the catalog. EditCellText, Help,
    // NextPane, PrevPane and TemplateBox stand in no menu or toolbar declared above, so their
    // entries here matter most.
    type.setShortcuts(
        c.shortcuts({Cmd::FileNew,       Cmd::FileOpen,        Cmd::FileSave,       Cmd::FilePrint,
                     Cmd::EditCopy,      Cmd::EditPaste,       Cmd::EditCut,        Cmd::EditUndo,
                     Cmd::EditRedo,      BbCmd::EditCellText,  Cmd::Help,           Cmd::ContextHelp,
                     BbCmd::MotherText,  BbCmd::ChildText,     BbCmd::FetchFormula, BbCmd::ReportCalc,
                     BbCmd::ReportAudit, BbCmd::ReportSummary, QkCmd::Calculator,   Cmd::NextPane,
                     Cmd::PrevPane,      Cmd::FileClose,       Cmd::AppExit,        ShellCmd::TemplateBox}));
}

QWidget* CQkbbChildFrm::createClient(DocumentTemplate* pTemplate, Document* pDocument)
{
    // The splitter gets a factory instead of a finished view, so that it can make a further view
    // of the same document for each new pane. The lambda keeps both raw pointers, so template and
    // document must live as long as the splitter can still split.
    m_pSplitter = new PaneSplitter([pTemplate, pDocument] { return pTemplate->createView(pDocument); });
    // After a split every pane is updated, the old ones too, with no sending view and no hint to
    // narrow the update.
    connect(m_pSplitter, &PaneSplitter::splitChanged, this, [this] {
        for (CQkbbView* pView : Panes())
            pView->onUpdate(nullptr, 0, nullptr);
    });
    return m_pSplitter;
}

// Asks the splitter anew at each call, so the list follows every split. It is empty before
// createClient has run, and a pane that is not a CQkbbView is left out.
QList<CQkbbView*> CQkbbChildFrm::Panes() const
{
    QList<CQkbbView*> views;
    if (m_pSplitter)
        for (QWidget* p : m_pSplitter->panes())
            if (auto* pView = qobject_cast<CQkbbView*>(p))
                views.append(pView);
    return views;
}

void CQkbbChildFrm::createBars(DocumentTemplate* pTemplate)
{
    // The base class goes first: its toolbars must be there before the break that puts the format
    // bar below them.
    ChildFrame::createBars(pTemplate);
    // The format bar takes a row of its own, so that it is whole at 1366 pixels.
    body()->addToolBarBreak();
    CreateFormatBar();
    // Runs after CreateFormatBar, so that the format bar's buttons get their pictures too.
    for (QToolBar* pBar : toolBars())
        ShowImages(pBar);
    CreateStatusBar();
}

// Panes 0 (stretching), 1, 2 (the current cell, 2.5 x the width of pane 3),
// 3 and 4, the Caps and Num Lock panes, greyed as in the main window, since
// Qt cannot read the lock keys portably.
void CQkbbChildFrm::CreateStatusBar()
{
    QStatusBar* pBar = body()->statusBar();
    const QString locks[2] = {QStringLiteral("大写"), QStringLiteral("数字")};
    // The text's width plus 12 pixels of margin: a text 24 pixels wide gives 36, and pane 2 then
    // gets 90.
    const int nIndicator = pBar->fontMetrics().horizontalAdvance(locks[0]) + 12;
    // Multiplying before dividing keeps the half: 37 * 5 / 2 is 92, where 5 / 2 taken first would
    // give 74. A width of 0 means neither a minimum nor a frame.
    const int widths[5] = {0, 0, nIndicator * 5 / 2, nIndicator, nIndicator};
    for (int i = 0; i < 5; ++i) {
        auto* pPane = new PlainLabel(pBar);
        // The names are looked up elsewhere: ShowPrompt and the template's showStatus search for
        // "pane0" and do nothing when it is not found, so a renamed pane would lose its texts
        // without any error.
        pPane->setObjectName(QStringLiteral("pane%1").arg(i));
        if (widths[i] > 0) {
            pPane->setMinimumWidth(widths[i]);
            pPane->setFrameShape(QFrame::Panel);
            pPane->setFrameShadow(QFrame::Sunken);
        }
        // Panes 3 and 4 take locks[0] and locks[1].
        if (i >= 3) {
            pPane->setText(locks[i - 3]);
            pPane->setAlignment(Qt::AlignCenter);
            pPane->setEnabled(false);
        }
        // Permanent widgets are not covered by QStatusBar's temporary messages. Only pane 0 has a
        // stretch, so it takes all the width the others leave.
        pBar->addPermanentWidget(pPane, i == 0 ? 1 : 0);
    }
}

void CQkbbChildFrm::ShowPrompt(const QString& strText)
{
    // Before CreateStatusBar has run there is no such pane, and the prompt is dropped.
    if (auto* pPane = statusBar()->findChild<QLabel*>(QStringLiteral("pane0")))
        pPane->setText(strText);
}

// Walks kFormatItems once and appends each position at the end of the bar, so the table's order is
// the order on screen.
void CQkbbChildFrm::CreateFormatBar()
{
    m_pFormatBar = body()->addToolBar(QStringLiteral("对话栏"));
    // Qt's saveState and restoreState tell toolbars apart by object name, so the name should stay
    // fixed.
    m_pFormatBar->setObjectName(QString::number(BbCmd::FormatBar));
    // The buttons are made by the main frame's command table, so the template must already have
    // its main frame when the bars are created.
    CommandTable* pCommands = docTemplate()->mainFrame()->commandTable();
    for (const int nItem : kFormatItems) {
        if (nItem == 0) {
            // A plain widget gives a gap of an exact width, which a separator would leave to the
            // style.
            auto* pGap = new QWidget(m_pFormatBar);
            pGap->setFixedWidth(10);
            m_pFormatBar->addWidget(pGap);
        } else if (nItem < 0) {
            // -1 gives element 0, the font face, and -3 gives element 2, the zoom.
            const FormatCombo& combo = kFormatCombos[-nItem - 1];
            auto* pCombo = new QComboBox(m_pFormatBar);
            pCombo->setObjectName(QString::number(combo.id));
            pCombo->setToolTip(QString::fromUtf8(combo.tip));
            // A font name or size may be typed in; a zoom can only be chosen from the list.
            pCombo->setEditable(combo.id != 1072);
            // Room for "100%" or "10.5" whole, with the arrow, in whatever font.
            pCombo->setMinimumContentsLength(4);
            pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // The size hint depends on the two settings above, so it is read after them. With a
            // hint of 60 the size list grows from 47 to 60, while the font list keeps its 110.
            pCombo->setFixedWidth(qMax(combo.width, pCombo->sizeHint().width()));
            m_pFormatBar->addWidget(pCombo);
            (combo.id == 1070 ? m_pFaceCombo : combo.id == 1071 ? m_pSizeCombo : m_pZoomCombo) = pCombo;
        } else {
            // A catalog list of one command adds just this button, which keeps it in its place
            // between the gaps and lists.
            pCommands->fillToolBar(m_pFormatBar, ReportCommands().toolBar({nItem}));
        }
    }
    // Comes last because it searches the bar for buttons already added.
    GroupAlignmentButtons();
}

// The buttons show their pictures only and name themselves in their tips;
// the format commands with a standard picture take the desktop theme's.
void CQkbbChildFrm::ShowImages(QToolBar* pBar)
{
    pBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* pAction : pBar->actions()) {
        // An action that stands for no command gives 0 and keeps its look.
        const int nId = CommandTable::commandId(pAction);
        if (nId == 0)
            continue;
        // The image name may be empty but not null, since its first character is read below.
        const char* pszTheme = ReportCommands().entry(nId).image;
        // Serves alone when the entry names no theme picture, and as the fallback when the desktop
        // theme lacks the named one.
        const QIcon own = ResourceIcon(nId);
        pAction->setIcon(*pszTheme ? QIcon::fromTheme(QLatin1String(pszTheme), own) : own);
    }
}

// The horizontal and the vertical alignment buttons each show at most one
// choice; the view's update step sets which.
void CQkbbChildFrm::GroupAlignmentButtons()
{
    // Align and Span commands share the first list, so choosing SpanCenter releases AlignLeft,
    // while a choice from the second list leaves both untouched.
    const QList<int> groups[] = {{BbCmd::AlignLeft, BbCmd::AlignCenter, BbCmd::AlignRight,
                                  BbCmd::AlignDistributed, BbCmd::SpanLeft, BbCmd::SpanCenter,
                                  BbCmd::SpanRight, BbCmd::SpanDistributed},
                                 {BbCmd::RowsTop, BbCmd::RowsBottom, BbCmd::RowsMiddle, BbCmd::RowsCenter}};
    for (const QList<int>& ids : groups) {
        // The bar owns the group, which therefore goes when the bar does.
        auto* pGroup = new QActionGroup(m_pFormatBar);
        // The optional policy lets the checked button be released again, leaving none checked; the
        // plain exclusive one would hold on to the last choice.
        pGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (QAction* pAction : m_pFormatBar->actions())
            if (ids.contains(CommandTable::commandId(pAction)))
                pGroup->addAction(pAction);
    }
}
