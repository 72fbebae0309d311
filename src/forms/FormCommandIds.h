#pragma once

// Command ids of the form framework's template list and documents.
namespace FormCmd {
enum : int
{
    DocProperties = 43405,   // 文档属性
    AddTemplate = 43407,     // 增加文档模板
    ExportStructure = 43410, // 卸出文档结构
    ImportStructure = 43411, // 载入文档结构
};
} // namespace FormCmd
