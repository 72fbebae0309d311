#pragma once

#include <QByteArray>
#include <QString>

// GBK (code page 936) at the edges: files defined in GBK are written and read
// through these, and texts are measured in GBK bytes where the program's rules
// count bytes (column widths, field lengths, cuts). Inside, text is QString.
//
// A character GBK cannot hold becomes '?' (one byte), as the Windows
// conversion did.
QByteArray ToGbk(const QString& text);
QString FromGbk(const QByteArray& bytes);

// True when GBK holds every character of text, so that files written in GBK
// give it back unchanged.
bool FitsGbk(const QString& text);

// True when every character is ASCII: one GBK byte each, so byte counts are
// character counts.
bool IsAsciiText(const QString& text);

// Number of GBK bytes of text: 1 for ASCII, 2 for a Chinese character.
int GbkLength(const QString& text);
// The same of a UTF-8 text, counted without converting it when it holds
// nothing but ASCII and the common Chinese characters (U+4E00..U+9FA5, all
// in GBK), as nearly every text the program stores does.
int GbkLengthOfUtf8(const char* pUtf8, qsizetype nBytes);

// True when b begins a two-byte GBK character (0x81..0xFE).
inline bool IsGbkLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}
