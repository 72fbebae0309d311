#pragma once

#include <functional>

class CQkModuleContext;
class Database;

// The page settings belong to the form framework, which the application does
// not see: the product plugs their table creation and default writer into the
// application (CQkApp::SetPageSetHooks) with these.
struct PageSetHooks
{
    std::function<void(Database*)> createTables; // QKPAGESET, FIELDWIDTH, then QKFONT
    std::function<void(Database*, int nFlag, CQkModuleContext& context)> saveDefaults;
};
