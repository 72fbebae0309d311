#pragma once

// Command ids of the common library's lists, trees and docking bars. The
// framework's own commands (copy, paste, find, print ...) are in
// platform/CommandIds.h.
namespace QkCmd {
enum : int
{
    Calculator = 43002,
    NewItem = 43004,
    OpenItem = 43005,
    ModifyItem = 43006,
    DeleteItem = 43007,
    ViewLargeIcon = 43008,
    ViewSmallIcon = 43009,
    ViewList = 43010,
    ViewDetails = 43011,
    PreviousItem = 43012,
    NextItem = 43013,
    HideBar = 43020,
    MinimizeBar = 43021,
    InvertSelection = 43025,
};
} // namespace QkCmd
