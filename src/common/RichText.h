#pragma once

#include <QChar>

// Inline codes of cell and list texts: ESC followed by one letter; the codes
// that carry a value (face, size, colour) end it with RICH_TEXT_END.
inline constexpr QChar RICH_TEXT_ESC = QChar(0x1B);
inline constexpr QChar RICH_TEXT_END = QChar(0x1C);
