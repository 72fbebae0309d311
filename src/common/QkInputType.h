#pragma once

#include <QString>

// The input type specification: a keyword text that says what may be typed
// into a field, with two integers kept beside it (-1: none).
//
//   ""                      anything
//   "NUMBER [min [max]]"    a decimal number; nParam1 most integer digits
//                           (<= 0: no limit), nParam2 most decimals (0: no
//                           point, < 0: no limit)
//   "DOUBLE [min [max]]"    as NUMBER once the inserted text loses its ","
//   "STRING [allowed [forbidden]]"  nParam1 most bytes of the whole text
//   "MDBSTRING"             "STRING NOT |[]'": texts stored in the data files
//   "TIMESTRING"            digits of a date; nParam1 the presence code of
//                           year, month and day (111 yyyymmdd, 110 yyyymm, ...)
//   "CLASSNOSTRING [sep]"   a code such as 1-2-15; nParam1 most separators
//                           (< 0: no limit), nParam2 most bytes
//   anything else           anything
//
// Lengths and positions are GBK bytes.

// The exact text "MDBSTRING" stands for this specification.
inline const QString kMdbStringSpec = QStringLiteral("STRING NOT |[]'");

// True when inserting strInsert at byte nPos of strOld gives a text that
// strSpec allows. A whole text is checked as strInsert with strOld empty and
// nPos 0. An empty strInsert is always allowed, so clearing never fails.
bool ValidateInputText(const QString& strInsert, const QString& strOld, int nPos, const QString& strSpec,
                       int nParam1, int nParam2);

// True when the one character ch belongs to the character class strClass:
// a keyword (NOT, UPPERCHAR, LOWERCHAR, SPACE, DIGIT, ASCII, CHAR_DIGIT, CHAR,
// recognised by what the class begins with) or a literal list of characters.
// A two-byte character passes only under NOT or when the list holds it.
bool IsCharInClass(const QString& strClass, QChar ch);

// 1 when every character of strText belongs to strClass (also for an empty
// text), -1 when none does, 0 when some do and some do not.
int CheckCharClass(const QString& strClass, const QString& strText);
