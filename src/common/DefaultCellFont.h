#pragma once

#include "platform/LogFont.h"

// The default font of report cells, which list and form printing start from:
// height 14 (hundredths of an inch), weight 400, character set GB2312, Swiss
// family, face 宋体.
LogFont GetDefaultCellFont();
