#pragma once

#include <QString>

// Pinyin initials of Chinese characters (GB2312), for type-ahead finding.

// The upper-case initial of the first character of strChar; a text that is
// not a single letter ("[" for a radical without a reading, or empty) when
// the character has none (not Chinese, or outside GB2312).
QString GetPinyinInitial(const QString& strChar);

// str with every Chinese character replaced by its initial; other characters
// of one GBK byte are copied unchanged, characters without an initial dropped.
// "部门" gives "BM", "工资abc" gives "GZabc".
QString GetPinyinInitials(const QString& str);
