/*
 * Holds two command lists as macros that apply X to each entry, so one list can be expanded into
 * whatever a table needs. The first list gives the form framework its own names and numbers, with
 * texts where a command has them. The second gives no numbers: it names ids that exist elsewhere
 * and attaches the wording for a form window. A shortcut shown after the tab in a text and the
 * separate key string are independent arguments: OverlayPrint has both, PasteCells only the text.
 * FormWindowCommands joins the resulting tables into one catalog.
 */
#pragma once

#include "common/QkCommandIds.h"
#include "platform/CommandIdList.h"
#include "platform/CommandIds.h"

// Command ids of the form framework's template list, documents and special
// print settings.
#define VODI_FORM_COMMANDS(X)                                                                                \
    X(PrintChart, 43019, "打印坐标图")                                                                       \
    X(CellDoubleClick, 43201) /* a double click on a cell */                                                 \
    X(RestoreDefaults, 43203, "恢复默认值")                                                                  \
    X(OverlayPrint, 43400, "套打(&T)\tCtrl+T", "", "", "Ctrl+T")                                             \
    X(PasteCells, 43401, "在多个单元格内粘贴(&B)\tCtrl+B")                                                   \
    X(PasteDown, 43402, "将此单元格内容在整栏粘贴\tCtrl+L")                                                  \
    X(InsertRowBefore, 43403, "在当前行处加一空行\tShift+Enter")                                             \
    X(InsertRowAfter, 43404, "在当前行后加一空行\tCtrl+Enter")                                               \
    X(DocProperties, 43405, "文档属性 ...")                                                                  \
    X(Defaults, 43406, "取默认值(De&f)") /* of the properties sheet's lists */                               \
    X(AddTemplate, 43407, "增加文档模板(&A)")                                                                \
    X(OverlayPreview, 43408, "套打预览")                                                                     \
    X(ExportStructure, 43410, "卸出文档结构 ...")                                                            \
    X(ImportStructure, 43411, "载入文档结构 ...")                                                            \
    X(PrintOdd, 43412, "打印奇数页", "", "", "", true)                                                       \
    X(PrintEven, 43413, "打印偶数页", "", "", "", true)                                                      \
    X(ImportText, 43414, "从文本文档中载入 ...")

// How a form document window shows the commands of the folders below where
// it differs from the main window (module/ShellCommandIds.h).
#define VODI_FORM_SHOWN_COMMANDS(X)                                                                          \
    X(Cmd::FileClose, "关闭(&C)", "关闭")                                                                    \
    X(Cmd::FilePrintPreview, "打印预览(&V)", "预览")                                                         \
    X(Cmd::FilePageSetup, "页面设置(&U)...")                                                                 \
    X(Cmd::EditUndo, "撤消(&U)\tCtrl+Z", "", "", "Ctrl+Z")                                                   \
    X(Cmd::EditRedo, "重复(&R)\tCtrl+Y", "", "", "Ctrl+Y")                                                   \
    X(Cmd::EditCut, "剪切(&T)\tCtrl+X", "剪切", "", "Ctrl+X")                                                \
    X(Cmd::EditSelectAll, "全选(&A)\tCtrl+A", "", "", "Ctrl+A")                                              \
    X(Cmd::EditFind, "查找(&F)...\tCtrl+F", "查找", "", "Ctrl+F")                                            \
    X(Cmd::EditRepeat, "查找下一个(&N)\tF3", "", "", "F3")                                                   \
    X(Cmd::EditReplace, "替换(&E)...\tCtrl+H", "", "", "Ctrl+H")                                             \
    X(Cmd::ViewToolBar, "工具栏(&G)", "", "", "", true)                                                      \
    X(QkCmd::DeleteItem, "删除(&D)\tDelete")

namespace FormCmd {
// The list is passed by its macro name, so it must be defined above. A new command needs one more
// X entry there with a number not yet used; every line of the list except the last must end in a
// backslash.
VODI_COMMAND_TABLE(VODI_FORM_COMMANDS);
// Kept as a table of its own because its entries reword commands of other namespaces; entries here
// must name an id that the included headers declare.
VODI_SHOWN_TABLE(VODI_FORM_SHOWN_COMMANDS);
} // namespace FormCmd
