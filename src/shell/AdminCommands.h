/*
 * Gives the administration commands their menu numbers as plain int constants; they are not in
 * numeric order, so each new entry needs an explicit value that is still free.
 */
#pragma once

#include <optional>

// The application's administration commands (main menu 128).
namespace AdminCmd {
enum : int
{
    Login = 43100,
    ChangePassword = 43105,
    Calculator = 43002,
    DataCheck = 43123,
    SpecialPrint = 43124,
    YearInfo = 43108,
    NewYearFile = 43107,
    YearEndTransfer = 43109,
    MonthStart = 43110,
    Operators = 43104,
    ViewLog = 43115,
    Backup = 43117,
    Restore = 43118,
    ExportInterface = 43132,
    SqlMaintenance = 43130,
    CompactData = 43113,
    CompactLog = 43114,
};
} // namespace AdminCmd
