/*
 * Holds the report window's commands as data. Each list is a macro that takes another macro X and
 * applies it once per row, so a row has no effect until a table macro expands it inside BbCmd. The
 * first list gives the report commands numbers of their own, while the second takes existing Cmd
 * names and supplies the text and keys the report window uses for them. Arguments go by position
 * and trailing ones may be left out, which is why an unused one in the middle is written as an
 * empty string. The includes must stand before the expansions, which need the table macros and
 * Cmd.
 */
#pragma once

#include "platform/CommandIdList.h"
#include "platform/CommandIds.h"

// Commands of the report module's tree, windows and format bar: name, id,
// menu text, toolbar tooltip, theme picture, keys and whether it is a toggle
// (platform/CommandIdList.h).
#define VODI_REPORT_COMMANDS(X)                                                                              \
    X(Bold, 32787, "", "字体加粗", "format-text-bold", "", true)                                             \
    X(SaveFormatDatabase, 32850, "表保存格式：数据库", "", "", "", true)                                     \
    X(LinesNoFrame, 33354, "", "去掉边框线")                                                                 \
    X(MonthChildren, 33355, "产生当前报表的月子表")                                                          \
    X(QuarterChildren, 33356, "产生当前报表的季子表")                                                        \
    X(UnitChildren, 33357, "产生当前报表的单位子表")                                                         \
    X(EditCellText, 33359, "单元格文本编辑 ...\tCtrl+Enter", "", "", "Ctrl+Return")                          \
    X(Variables, 43119, "变量表...")                                                                         \
    X(FormatFont, 43301, "字体 ...")                                                                         \
    X(InsertRowsCols, 43302, "增加行、栏 ...")                                                               \
    X(TableLines, 43303, "表线、背景色 ...")                                                                 \
    X(CellLayout, 43304, "单元格版面 ...")                                                                   \
    X(RowColSizes, 43305, "设置行高、栏宽 ...")                                                              \
    X(FormatBar, 43306, "对话栏(&D)", "", "", "", true)                                                      \
    X(Italic, 43308, "", "斜体字", "format-text-italic", "", true)                                           \
    X(Underline, 43309, "", "加下划线", "format-text-underline", "", true)                                   \
    X(AlignLeft, 43310, "", "居左", "format-justify-left", "", true)                                         \
    X(AlignCenter, 43311, "", "居中", "format-justify-center", "", true)                                     \
    X(AlignRight, 43312, "", "居右", "format-justify-right", "", true)                                       \
    X(MotherText, 43313, "母表正文编辑状态\tF2", "母表状态", "", "F2", true)                                 \
    X(ChildText, 43314, "子表正文编辑状态\tF3", "子表状态", "", "F3", true)                                  \
    X(AuditFormula, 43315, "审核公式编辑状态", "审核公式状态", "", "", true)                                 \
    X(FetchFormula, 43316, "取数公式编辑状态\tF4", "取数公式状态", "", "F4", true)                           \
    X(DeleteRowsCols, 43317, "删除行、栏 ...")                                                               \
    X(NumberFormat, 43318, "单元格数值格式...")                                                              \
    X(ReportCalc, 43319, "报表计算(&R)...\tF5", "报表计算", "", "F5")                                        \
    X(ReportAudit, 43320, "报表审核(&S)...\tF7", "报表审核", "", "F7")                                       \
    X(ReportSummary, 43323, "报表汇总(&H)...\tF8", "报表汇总", "", "F8")                                     \
    X(Encrypt, 43324, "报表加密...")                                                                         \
    X(PrintByRow, 43325, "逐行打印状态(&H)", "逐行打印", "", "", true)                                       \
    X(PrintByCol, 43326, "逐栏打印状态(&L)", "逐栏打印", "", "", true)                                       \
    X(AlignDistributed, 43327, "", "分散居中", "format-justify-fill", "", true)                              \
    X(SpanLeft, 43328, "", "跨栏居左", "", "", true)                                                         \
    X(SpanCenter, 43329, "", "跨栏居中", "", "", true)                                                       \
    X(SpanRight, 43330, "", "跨栏居右", "", "", true)                                                        \
    X(SpanDistributed, 43331, "", "跨栏分散居中", "", "", true)                                              \
    X(RowsTop, 43332, "", "跨行靠上", "", "", true)                                                          \
    X(RowsBottom, 43333, "", "跨行靠下", "", "", true)                                                       \
    X(RowsMiddle, 43334, "", "垂直居中", "", "", true)                                                       \
    X(RowsCenter, 43335, "", "跨行居中", "", "", true)                                                       \
    X(LinesThickFrameThinGrid, 43336, "", "框粗网细")                                                        \
    X(LinesThickFrameNoGrid, 43337, "", "框粗网无")                                                          \
    X(LinesAllThin, 43338, "", "框网皆细")                                                                   \
    X(LinesThickFrame, 43339, "", "框粗")                                                                    \
    X(LinesThinFrame, 43340, "", "框细")                                                                     \
    X(LinesThickGrid, 43341, "", "网粗")                                                                     \
    X(LinesThinGrid, 43342, "", "网细")                                                                      \
    X(LinesNoGrid, 43343, "", "去掉网格线")                                                                  \
    X(SaveFormatFile, 43349, "表保存格式：文件", "", "", "", true)                                           \
    X(OpenFiles, 43350, "用文件对话框打开 ...")                                                              \
    X(PasteChildStructure, 43351, "粘贴子表结构 ...")                                                        \
    X(ExportReports, 43352, "导出报表 ...")                                                                  \
    X(ImportReports, 43353, "载入报表 ...")

// How the report window shows the commands of the folders below where it
// differs from the main window (module/ShellCommandIds.h).
#define VODI_REPORT_SHOWN_COMMANDS(X)                                                                        \
    X(Cmd::FileClose, "关闭(&C)\tCtrl+F4", "", "", "Ctrl+F4")                                                \
    X(Cmd::FilePrintPreview, "打印预览(&V)", "打印预览")                                                     \
    X(Cmd::FilePageSetup, "打印页面设置(&L)...")                                                             \
    X(Cmd::AppExit, "退出(&X)\tAlt+F4", "", "", "Alt+F4")                                                    \
    X(Cmd::EditUndo, "撤消(&U)\tCtrl+Z", "撤消", "", "Ctrl+Z; Alt+Backspace")                                \
    X(Cmd::EditRedo, "恢复撤消(&R)\tCtrl+Y", "重新执行", "", "Ctrl+Y")                                       \
    X(Cmd::EditCut, "剪切(&T)\tCtrl+X", "剪切", "", "Ctrl+X; Shift+Del")                                     \
    X(Cmd::EditCopy, "复制(&C)\tCtrl+C", "复制", "", "Ctrl+C; Ctrl+Ins")                                     \
    X(Cmd::EditPaste, "粘贴(&P)\tCtrl+V", "粘贴", "", "Ctrl+V; Shift+Ins")                                   \
    X(Cmd::ViewToolBar, "工具栏(&T)", "", "", "", true)                                                      \
    X(Cmd::HelpFinder, "帮助主题(&H)")                                                                       \
    X(Cmd::ContextHelp, "", "帮助", "", "Shift+F1")                                                          \
    X(Cmd::AppAbout, "关于报表软件(&A)...", "关于")                                                          \
    X(Cmd::NextPane, "", "", "", "F6")                                                                       \
    X(Cmd::PrevPane, "", "", "", "Shift+F6")

namespace BbCmd {
// MotherText shows how a row is read: number 43313, menu text ending in a tab and F2, tooltip
// 母表状态, no picture, key F2 and the toggle mark. The key stands twice, as the hint after the tab
// and as the key argument, so changing it means editing both. The two spellings may differ:
// EditCellText shows Ctrl+Enter but binds Ctrl+Return. Numbers are unique within the list but not
// continuous (43307, 43321 and 43322 do not occur), and the rows are sorted by number, which makes
// a clash easy to spot when a row is added.
VODI_COMMAND_TABLE(VODI_REPORT_COMMANDS);
// These rows start with a Cmd name in place of a name and a number, so the command keeps its
// identity and just its presentation is given here. The other arguments keep the order of the
// first list, one place further left: for EditUndo they are menu text, tooltip, an empty picture
// and the keys. A semicolon separates alternative keys, so Ctrl+Z and Alt+Backspace both belong to
// undo. NextPane and PrevPane have blank texts and carry just F6 and Shift+F6. ViewToolBar is the
// one row here with the toggle mark.
VODI_SHOWN_TABLE(VODI_REPORT_SHOWN_COMMANDS);
} // namespace BbCmd
