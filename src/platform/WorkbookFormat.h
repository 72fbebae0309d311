#pragma once

#include <QString>

#include <tuple>

// How one cell of a workbook looks. Plain values, compared whole, so that
// equal formats share one style of the written file.
enum class CellLine
{
    None,
    Thin,
    Thick,
    Dotted
};

enum class CellHAlign
{
    General, // numbers right, texts left
    Left,
    Centre,
    Right
};

enum class CellVAlign
{
    Bottom,
    Centre,
    Top
};

struct CellFormat
{
    QString strFontName;  // empty: the workbook's default font
    double dFontSize = 0; // points; 0: the default size
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    CellHAlign hAlign = CellHAlign::General;
    CellVAlign vAlign = CellVAlign::Bottom;
    bool bWrap = false;
    QString strNumberFormat; // Excel's code: "@" text, "#,##0.00"; empty: general
    CellLine left = CellLine::None;
    CellLine top = CellLine::None;
    CellLine right = CellLine::None;
    CellLine bottom = CellLine::None;

    auto key() const
    {
        return std::tie(strFontName, dFontSize, bBold, bItalic, bUnderline, hAlign, vAlign, bWrap,
                        strNumberFormat, left, top, right, bottom);
    }
    bool operator==(const CellFormat& other) const { return key() == other.key(); }
    bool operator<(const CellFormat& other) const { return key() < other.key(); }
};
