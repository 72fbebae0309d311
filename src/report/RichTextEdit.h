#pragma once

#include <QByteArray>

// Editing a cell's part-0 text with its inline codes (RichText.h), on GBK
// bytes. A visible position counts bytes of the text without its codes.
namespace RichText {
// Bytes of the code at nPos (an ESC) as editing skips it: two for a letter up
// to 'I', through the FS for 'O', 'P', 'Q' (the ESC alone without one), the
// ESC alone otherwise.
int CodeLength(const QByteArray& text, int nPos);
// Walks text to nVisible visible bytes (extended to a whole character);
// returns the raw bytes consumed, the codes in front of the last byte taken
// included, and leaves the visible bytes taken in text and their count in
// nVisible.
int CutFormatted(QByteArray& text, int& nVisible);
// The raw bytes CutFormatted consumes for nVisible, text left as it is.
int RawOffset(const QByteArray& text, int nVisible);
void InsertAtCaret(QByteArray& text, const QByteArray& insert, int& nCaret);
// Deletes |nCount| bytes before (negative) or after the caret, whole
// characters, and normalises the codes.
void DeleteAtCaret(QByteArray& text, int& nCaret, int nCount);
// Cuts the visible range out, keeping the font of what follows; returns the
// visible text removed.
QByteArray CutRange(QByteArray& text, int nStart, int nEnd);
// The caret moved over one whole character; false when it cannot move.
bool CaretStep(const QByteArray& visible, int& nCaret, bool bRight);
} // namespace RichText
