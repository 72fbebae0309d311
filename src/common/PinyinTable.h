#pragma once

// Pinyin initials of the level-2 characters of GB2312 (lead bytes 0xD8..0xF7,
// trail bytes 0xA1..0xFE), indexed by (lead - 0xD8) * 94 + (trail - 0xA1).
// Each entry is an upper-case letter, or '[' for a radical form that has no
// reading of its own. Made by scripts/gen-pinyin-table.py.
inline constexpr int PINYIN_LEVEL2_COUNT = 3008;
extern const char g_szPinyinLevel2[PINYIN_LEVEL2_COUNT + 1];
