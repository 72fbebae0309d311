#pragma once

class Database;

// The view style of a form module's template list, kept in the parameters
// file as SysCsTab row (1201, module number): 0 icons, 1 report, 2 small
// icons, 3 list.

// The stored style (its low two bits); -1 when none is stored.
int LoadListStyle(Database* pParamDb, int nModule);
// Replaces the module's row at once.
void SaveListStyle(Database* pParamDb, int nModule, int nStyle);
