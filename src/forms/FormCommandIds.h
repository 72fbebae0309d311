#pragma once

// Command ids of the form framework's template list, documents and special
// print settings.
namespace FormCmd {
enum : int
{
    PrintChart = 43019,      // 打印坐标图
    RestoreDefaults = 43203, // 恢复默认值
    OverlayPrint = 43400,    // 套打
    PasteCells = 43401,      // 粘贴到多个单元格
    PasteDown = 43402,       // 向下粘贴
    InsertRowBefore = 43403, // 在当前行前插入空行
    InsertRowAfter = 43404,  // 在当前行后插入空行
    DocProperties = 43405,   // 文档属性
    Defaults = 43406,        // 取默认值 of the properties sheet's lists
    AddTemplate = 43407,     // 增加文档模板
    OverlayPreview = 43408,  // 套打预览
    ExportStructure = 43410, // 卸出文档结构
    ImportStructure = 43411, // 载入文档结构
    PrintOdd = 43412,        // 打印奇数页
    PrintEven = 43413,       // 打印偶数页
    ImportText = 43414,      // 从文本文档中载入
};
} // namespace FormCmd
