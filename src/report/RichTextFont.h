#pragma once

#include "report/BbFontState.h"

#include <QByteArray>

// The font the inline codes of a cell's part-0 text (RichText.h) give its
// characters, and the codes that change it. A visible position counts bytes
// of the text without its codes.
namespace RichText {
// The font of the character before nVisible (at 0: after the leading codes),
// starting from start.
BbFontState GetFontAt(const QByteArray& text, int nVisible, const BbFontState& start = {});
// The fewest codes that turn from into to.
QByteArray MakeFontCodes(const BbFontState& from, const BbFontState& to);
// Every run of codes replaced by its shortest equivalent; a run ending a text
// with visible text vanishes.
QByteArray NormalizeCodes(const QByteArray& text);
// text with the font applied between two visible positions; what follows
// keeps its own font. strCodes lists the changed attributes as ESC and
// letter, face, size and colour without their values.
QByteArray ApplyCodesToRange(const QByteArray& text, int nStart, int nEnd, const BbFontState& font,
                             const QByteArray& strCodes);
} // namespace RichText
