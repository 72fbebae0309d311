#include "report/ui/QkbbChildFrm.h"

#include "common/ui/ResourceIcon.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PaneSplitter.h"
#include "report/ui/QkbbView.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <iterator>

namespace {
constexpr int kFormatBarId = 43306;

struct FormatItem
{
    int id; // 0 separator, negative: a combo box of that id
    int width;
    const char* text;
};

// The format toolbar's 28 positions.
const FormatItem kFormatItems[] = {
    {-1070, 110, "设置字体"},
    {0, 10, ""},
    {-1071, 47, "设置字体大小"},
    {0, 10, ""},
    {32787, 0, "字体加粗"},
    {43308, 0, "斜体字"},
    {43309, 0, "加下划线"},
    {0, 10, ""},
    {43310, 0, "居左"},
    {43311, 0, "居中"},
    {43312, 0, "居右"},
    {43327, 0, "分散居中"},
    {0, 10, ""},
    {43328, 0, "跨栏居左"},
    {43329, 0, "跨栏居中"},
    {43330, 0, "跨栏居右"},
    {43331, 0, "跨栏分散居中"},
    {0, 10, ""},
    {43332, 0, "跨行靠上"},
    {43334, 0, "垂直居中"},
    {43333, 0, "跨行靠下"},
    {43335, 0, "跨行居中"},
    {0, 10, ""},
    {43336, 0, "框粗网细"},
    {43337, 0, "框粗网无"},
    {43338, 0, "框网皆细"},
    {0, 10, ""},
    {-1072, 55, "显示百分比"},
};

// The format commands that have a standard picture in the desktop theme.
struct FormatThemeIcon
{
    int nId;
    const char* pszName;
};

constexpr FormatThemeIcon kFormatThemeIcons[] = {
    {32787, "format-text-bold"},    {43308, "format-text-italic"},    {43309, "format-text-underline"},
    {43310, "format-justify-left"}, {43311, "format-justify-center"}, {43312, "format-justify-right"},
    {43327, "format-justify-fill"},
};

QList<CommandItem> items(std::initializer_list<std::pair<int, const char*>> list)
{
    QList<CommandItem> result;
    for (const auto& [id, text] : list)
        result.append(CommandItem(id, QString::fromUtf8(text)));
    return result;
}
} // namespace

CQkbbChildFrm::CQkbbChildFrm(QWidget* pParent) : ChildFrame(pParent)
{
    addCommand(Cmd::NextPane, [this] { m_pSplitter->activateNextPane(false); });
    addCommand(Cmd::PrevPane, [this] { m_pSplitter->activateNextPane(true); });
    addCommand(kFormatBarId, [this] { m_pFormatBar->setVisible(!m_pFormatBar->isVisible()); });
    addUpdate(kFormatBarId, [this](CommandState& state) {
        state.enabled = true;
        state.checked = m_pFormatBar->isVisible();
    });
}

void CQkbbChildFrm::DeclareCommands(DocumentTemplate& type)
{
    type.addMenu(MenuRole::File, QStringLiteral("文件(&F)"),
                 items({{Cmd::FileNew, "新建(&N)\tCtrl+N"},
                        {Cmd::FileOpen, "打开(&O)...\tCtrl+O"},
                        {Cmd::FileClose, "关闭(&C)\tCtrl+F4"},
                        {0, ""},
                        {Cmd::FileSave, "保存(&S)\tCtrl+S"},
                        {Cmd::FileSaveAs, "另存为(&A)..."},
                        {0, ""},
                        {Cmd::FilePrint, "打印(&P)...\tCtrl+P"},
                        {Cmd::FilePrintPreview, "打印预览(&V)"},
                        {Cmd::FilePrintSetup, "打印设置(&R)..."},
                        {Cmd::FilePageSetup, "打印页面设置(&L)..."},
                        {0, ""},
                        {Cmd::AppExit, "退出(&X)\tAlt+F4"}}));
    type.addMenu(MenuRole::Edit, QStringLiteral("编辑(&E)"),
                 items({{Cmd::EditUndo, "撤消(&U)\tCtrl+Z"},
                        {Cmd::EditRedo, "恢复撤消(&R)\tCtrl+Y"},
                        {0, ""},
                        {Cmd::EditCut, "剪切(&T)\tCtrl+X"},
                        {Cmd::EditCopy, "复制(&C)\tCtrl+C"},
                        {Cmd::EditPaste, "粘贴(&P)\tCtrl+V"},
                        {0, ""},
                        {43313, "母表正文编辑状态\tF2"},
                        {43314, "子表正文编辑状态\tF3"},
                        {43316, "取数公式编辑状态\tF4"},
                        {43315, "审核公式编辑状态"},
                        {0, ""},
                        {43325, "逐行打印状态(&H)"},
                        {43326, "逐栏打印状态(&L)"},
                        {0, ""},
                        {32850, "表保存格式：数据库"},
                        {43349, "表保存格式：文件"}}));
    type.addMenu(MenuRole::Other, QStringLiteral("格式(&F)"),
                 items({{43301, "字体 ..."},
                        {43303, "表线、背景色 ..."},
                        {43304, "单元格版面 ..."},
                        {43318, "单元格数值格式..."},
                        {0, ""},
                        {43302, "增加行、栏 ..."},
                        {43317, "删除行、栏 ..."},
                        {43305, "设置行高、栏宽 ..."}}));
    type.addMenu(MenuRole::Other, QStringLiteral("填制(&R)"),
                 items({{43319, "报表计算(&R)...\tF5"},
                        {43320, "报表审核(&S)...\tF7"},
                        {0, ""},
                        {43323, "报表汇总(&H)...\tF8"},
                        {0, ""},
                        {43119, "变量表..."},
                        {43324, "报表加密..."},
                        {0, ""},
                        {43002, "计算器(D)...\tF12"}}));
    type.addMenu(MenuRole::View, QStringLiteral("查看(&V)"),
                 items({{Cmd::ViewToolBar, "工具栏(&T)"},
                        {kFormatBarId, "对话栏(&D)"},
                        {Cmd::ViewStatusBar, "状态栏(&S)"}}));
    type.addMenu(MenuRole::Help, QStringLiteral("帮助(&H)"),
                 items({{Cmd::HelpFinder, "帮助主题(&H)"}, {0, ""}, {Cmd::AppAbout, "关于报表软件(&A)..."}}));
    type.addToolBar(QStringLiteral("工具栏"), items({{Cmd::FileNew, "新建"},
                                                     {Cmd::FileOpen, "打开"},
                                                     {Cmd::FileSave, "保存"},
                                                     {0, ""},
                                                     {43313, "母表状态"},
                                                     {43314, "子表状态"},
                                                     {43316, "取数公式状态"},
                                                     {43315, "审核公式状态"},
                                                     {0, ""},
                                                     {43325, "逐行打印"},
                                                     {43326, "逐栏打印"},
                                                     {0, ""},
                                                     {Cmd::FilePrintPreview, "打印预览"},
                                                     {Cmd::FilePrint, "打印"},
                                                     {0, ""},
                                                     {43319, "报表计算"},
                                                     {43320, "报表审核"},
                                                     {43323, "报表汇总"},
                                                     {43002, "计算器"},
                                                     {0, ""},
                                                     {Cmd::EditCut, "剪切"},
                                                     {Cmd::EditCopy, "复制"},
                                                     {Cmd::EditPaste, "粘贴"},
                                                     {0, ""},
                                                     {Cmd::EditUndo, "撤消"},
                                                     {Cmd::EditRedo, "重新执行"},
                                                     {0, ""},
                                                     {Cmd::AppAbout, "关于"},
                                                     {Cmd::ContextHelp, "帮助"},
                                                     {0, ""},
                                                     {43339, "框粗"},
                                                     {43340, "框细"},
                                                     {0, ""},
                                                     {43341, "网粗"},
                                                     {43342, "网细"},
                                                     {43343, "去掉网格线"},
                                                     {33354, "去掉边框线"}}));
    QList<ShortcutItem> keys{{"Ctrl+N", Cmd::FileNew},
                             {"Ctrl+O", Cmd::FileOpen},
                             {"Ctrl+S", Cmd::FileSave},
                             {"Ctrl+P", Cmd::FilePrint},
                             {"Ctrl+C", Cmd::EditCopy},
                             {"Ctrl+Ins", Cmd::EditCopy},
                             {"Ctrl+V", Cmd::EditPaste},
                             {"Shift+Ins", Cmd::EditPaste},
                             {"Ctrl+X", Cmd::EditCut},
                             {"Shift+Del", Cmd::EditCut},
                             {"Ctrl+Z", Cmd::EditUndo},
                             {"Alt+Backspace", Cmd::EditUndo},
                             {"Ctrl+Y", Cmd::EditRedo},
                             {"Ctrl+Return", 33359},
                             {"F1", Cmd::Help},
                             {"Shift+F1", Cmd::ContextHelp},
                             {"F2", 43313},
                             {"F3", 43314},
                             {"F4", 43316},
                             {"F5", 43319},
                             {"F7", 43320},
                             {"F8", 43323},
                             {"F12", 43002},
                             {"F6", Cmd::NextPane},
                             {"Shift+F6", Cmd::PrevPane},
                             {"Ctrl+F4", Cmd::FileClose},
                             {"Alt+F4", Cmd::AppExit},
                             {"Alt+2", 43101}};
    type.setShortcuts(keys);
}

QWidget* CQkbbChildFrm::createClient(DocumentTemplate* pTemplate, Document* pDocument)
{
    m_pSplitter = new PaneSplitter([pTemplate, pDocument] { return pTemplate->createView(pDocument); });
    connect(m_pSplitter, &PaneSplitter::splitChanged, this, [this] {
        for (CQkbbView* pView : Panes())
            pView->onUpdate(nullptr, 0, nullptr);
    });
    return m_pSplitter;
}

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
    ChildFrame::createBars(pTemplate);
    // The format bar takes a row of its own, so that it is whole at 1366 pixels.
    body()->addToolBarBreak();
    CreateFormatBar();
    for (QToolBar* pBar : toolBars())
        ShowImages(pBar);
    CreateStatusBar();
}

// Panes 0 (stretching), 1, 2 (the current cell, 2.5 x the width of pane 3),
// 3 and 4, the Caps and Num Lock indicators, which Qt cannot read portably
// and therefore stay empty.
void CQkbbChildFrm::CreateStatusBar()
{
    QStatusBar* pBar = body()->statusBar();
    const int nIndicator = pBar->fontMetrics().horizontalAdvance(QStringLiteral("大写")) + 8;
    const int widths[5] = {0, 0, nIndicator * 5 / 2, nIndicator, nIndicator};
    for (int i = 0; i < 5; ++i) {
        auto* pPane = new QLabel(pBar);
        pPane->setObjectName(QStringLiteral("pane%1").arg(i));
        if (widths[i] > 0)
            pPane->setMinimumWidth(widths[i]);
        pBar->addPermanentWidget(pPane, i == 0 ? 1 : 0);
    }
}

void CQkbbChildFrm::CreateFormatBar()
{
    m_pFormatBar = body()->addToolBar(QStringLiteral("对话栏"));
    m_pFormatBar->setObjectName(QString::number(kFormatBarId));
    CommandTable* pCommands = docTemplate()->mainFrame()->commandTable();
    for (const FormatItem& item : kFormatItems) {
        if (item.id == 0) {
            auto* pGap = new QWidget(m_pFormatBar);
            pGap->setFixedWidth(item.width);
            m_pFormatBar->addWidget(pGap);
        } else if (item.id < 0) {
            auto* pCombo = new QComboBox(m_pFormatBar);
            pCombo->setObjectName(QString::number(-item.id));
            pCombo->setToolTip(QString::fromUtf8(item.text));
            pCombo->setEditable(item.id != -1072);
            // Room for "100%" or "10.5" whole, with the arrow, in whatever font.
            pCombo->setMinimumContentsLength(4);
            pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            pCombo->setFixedWidth(qMax(item.width, pCombo->sizeHint().width()));
            m_pFormatBar->addWidget(pCombo);
            (item.id == -1070 ? m_pFaceCombo : item.id == -1071 ? m_pSizeCombo : m_pZoomCombo) = pCombo;
        } else {
            pCommands->fillToolBar(m_pFormatBar, {CommandItem(item.id, QString::fromUtf8(item.text))});
        }
    }
    GroupAlignmentButtons();
}

// The buttons show their pictures only and name themselves in their tips;
// the format commands with a standard picture take the desktop theme's.
void CQkbbChildFrm::ShowImages(QToolBar* pBar)
{
    pBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* pAction : pBar->actions()) {
        const int nId = CommandTable::commandId(pAction);
        if (nId == 0)
            continue;
        const auto* pTheme = std::find_if(std::begin(kFormatThemeIcons), std::end(kFormatThemeIcons),
                                          [nId](const FormatThemeIcon& icon) { return icon.nId == nId; });
        const QIcon own = ResourceIcon(nId);
        pAction->setIcon(pTheme != std::end(kFormatThemeIcons)
                             ? QIcon::fromTheme(QLatin1String(pTheme->pszName), own)
                             : own);
    }
}

// The horizontal and the vertical alignment buttons each show at most one
// choice; the view's update step sets which.
void CQkbbChildFrm::GroupAlignmentButtons()
{
    const QList<int> groups[] = {{43310, 43311, 43312, 43327, 43328, 43329, 43330, 43331},
                                 {43332, 43333, 43334, 43335}};
    for (const QList<int>& ids : groups) {
        auto* pGroup = new QActionGroup(m_pFormatBar);
        pGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (QAction* pAction : m_pFormatBar->actions())
            if (ids.contains(CommandTable::commandId(pAction)))
                pGroup->addAction(pAction);
    }
}
