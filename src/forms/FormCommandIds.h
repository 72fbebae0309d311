#pragma once

#include "platform/CommandIdList.h"

// Command ids of the form framework's template list, documents and special
// print settings.
#define VODI_FORM_COMMANDS(X)                                                                                \
    X(PrintChart, 43019)                      /* 打印坐标图 */                                          \
    X(CellDoubleClick, 43201)                 /* a double click on a cell */                                 \
    X(RestoreDefaults, 43203)                 /* 恢复默认值 */                                          \
    X(OverlayPrint, 43400)                    /* 套打 */                                                   \
    X(PasteCells, 43401)                      /* 粘贴到多个单元格 */                                 \
    X(PasteDown, 43402)                       /* 向下粘贴 */                                             \
    X(InsertRowBefore, 43403)                 /* 在当前行前插入空行 */                              \
    X(InsertRowAfter, 43404)                  /* 在当前行后插入空行 */                              \
    X(DocProperties, 43405)                   /* 文档属性 */                                             \
    X(Defaults, 43406)                        /* 取默认值 of the properties sheet's lists */             \
    X(AddTemplate, 43407)                     /* 增加文档模板 */                                       \
    X(OverlayPreview, 43408)                  /* 套打预览 */                                             \
    X(ExportStructure, 43410)                 /* 卸出文档结构 */                                       \
    X(ImportStructure, 43411)                 /* 载入文档结构 */                                       \
    X(PrintOdd, 43412, "", "", "", "", true)  /* 打印奇数页 */                                          \
    X(PrintEven, 43413, "", "", "", "", true) /* 打印偶数页 */                                          \
    X(ImportText, 43414)                      /* 从文本文档中载入 */

namespace FormCmd {
enum : int
{
    VODI_FORM_COMMANDS(VODI_COMMAND_ENUMERATOR)
};
inline constexpr CommandIdEntry kAll[] = {VODI_FORM_COMMANDS(VODI_COMMAND_ENTRY)};
} // namespace FormCmd
