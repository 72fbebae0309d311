#pragma once

#include <QString>

struct LogFont;

// What the grid's geometry measures of fonts: the width of a text in a stored
// font made nPixelHeight device pixels high, on the screen or on the printer.
// The widget side measures with Qt's font metrics; tests give fixed widths.
class FormFontMetrics
{
public:
    virtual ~FormFontMetrics() = default;
    virtual int TextWidth(const LogFont& lf, int nPixelHeight, const QString& strText,
                          bool bPrinting) const = 0;
};
