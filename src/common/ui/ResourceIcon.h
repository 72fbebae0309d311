#pragma once

#include <QIcon>

// The program's icon resource nId, kept in the resources as ":/icons/<nId>.png"
// (the numbers are those of the program's resource table). A null icon when
// there is no such resource.
QIcon ResourceIcon(int nId);
