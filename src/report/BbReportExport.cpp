/*
 * Writes a report's cells to a tab-separated text file or to an Excel workbook. Both exports take
 * a cell's text from ExportCellText; the workbook adds number formats, fonts, lines and merged
 * ranges. GridText, ShownNumber and StackedText build on one another to decide whether a cell
 * becomes a number, a plain text or several lines. Cells are indexed by column + row * nColNum
 * throughout. Both exports return false on failure and fill pError when it is given.
 */
#include "report/BbReportExport.h"

#include "common/QkColumn.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "platform/FileReplace.h"
#include "platform/Gbk.h"
#include "platform/WorkbookWriter.h"
#include "report/QkbbData.h"
#include "report/RichText.h"

#include <QSaveFile>

namespace {
CellLine LineOf(int nCode)
{
    switch (nCode) {
    case 1:
        return CellLine::Thin;
    case 2:
        return CellLine::Thick;
    case 3:
        return CellLine::Dotted;
    default:
        return CellLine::None;
    }
}

// Codes 4 and 5 fall back to plain left and right.
CellHAlign HAlignOf(int nCode)
{
    if (nCode == 0 || nCode == 4)
        return CellHAlign::Left;
    if (nCode == 1 || nCode == 5)
        return CellHAlign::Right;
    return CellHAlign::Centre; // distributed alignment too
}

// Any other code is centred, including the 4 that StackedText looks for.
CellVAlign VAlignOf(int nCode)
{
    return nCode == 1 ? CellVAlign::Bottom : nCode == 2 ? CellVAlign::Top : CellVAlign::Centre;
}

// The value of an 'O', 'P' or 'Q' code from nPos (its letter) to its end
// mark; false when the mark is missing.
bool CodeValue(const QByteArray& text, int nPos, QByteArray& value, int& nNext)
{
    // The search starts after the letter. Without a mark, value and nNext are left as they were.
    const int nEnd = int(text.indexOf(RICH_TEXT_END, nPos + 1));
    if (nEnd < 0)
        return false;
    value = text.mid(nPos + 1, nEnd - nPos - 1);
    nNext = nEnd + 1;
    return true;
}
} // namespace

CBbReportExport::CBbReportExport(const CQkbbData& data) : m_data(data) {}

QString CBbReportExport::ExportName() const
{
    return m_data.sNa.isEmpty() ? QStringLiteral("泓岳丰报表") : m_data.sNa;
}

QByteArray CBbReportExport::ExportCellText(int nCol, int nRow, int nLayer) const
{
    // value() gives an empty text for an index outside the list, so a short list reads as blank
    // cells.
    const QByteArray cell = m_data.arrCellText.value(nCol + nRow * m_data.nColNum);
    const QByteArray text = StripRichCodes(CQkbbData::GetCellPart(cell, 0));
    // Part 0 goes before the layer's part, which is used only when part 0 is blank once its codes
    // are stripped. The text is returned untrimmed, in GBK.
    if (!text.trimmed().isEmpty())
        return text;
    return StripRichCodes(CQkbbData::GetCellPart(cell, nLayer));
}

bool CBbReportExport::ExportText(const QString& strPath, int nLayer, QString* pError) const
{
    QSaveFile file(strPath);
    QString strError;
    if (OpenSaveFile(file)) {
        for (int r = 0; r < m_data.nRowNum; ++r) {
            // Separators are written before each row and cell except the first, so the file has no
            // trailing tab or line end.
            if (r > 0)
                file.write("\r\n");
            for (int c = 0; c < m_data.nColNum; ++c) {
                if (c > 0)
                    file.write("\t");
                file.write(ExportCellText(c, r, nLayer));
            }
        }
        if (CommitSaveFile(file, &strError))
            return true;
    }
    // strError is still empty when opening the file failed, and then the file's own message is
    // used.
    if (pError)
        *pError = strError.isEmpty() ? file.errorString() : strError;
    return false;
}

// Applies the codes in order until nMaxBytes of visible text have passed, leaving the font and
// colour in force there. With 0 it stops at the first visible character, which gives the format
// the text starts with.
void CBbReportExport::ParseFormattedText(const QByteArray& text, int nMaxBytes, LogFont& font, int& nColor,
                                         const LogFont* pDefFont, const int* pDefColor) const
{
    if (pDefFont)
        font = *pDefFont;
    else
        m_data.util.GetDefaultFont(font);
    nColor = pDefColor ? *pDefColor : 0;
    int nTaken = 0;
    for (int i = 0; i < text.size();) {
        if (text[i] != RICH_TEXT_ESC) {
            if (nMaxBytes == 0 || nTaken >= nMaxBytes)
                return;
            // A byte from 0x80 up takes the next one with it as one GBK character. The limit is
            // tested before each character, so a limit of 3 over two such characters consumes 4
            // bytes.
            const int nChar = static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
            nTaken += nChar;
            i += nChar;
            continue;
        }
        // An escape byte at the very end has no letter and ends the parse.
        if (i + 1 >= text.size())
            return;
        const char c = text[i + 1];
        QByteArray value;
        int nNext = i + 2;
        if (c == 'O' || c == 'P' || c == 'Q') {
            if (!CodeValue(text, i + 1, value, nNext)) {
                // Without an end mark only the escape byte is skipped, so the letter counts as
                // visible text on the next turn.
                ++i;
                continue;
            }
            // A height or colour that is not a number reads as 0.
            if (c == 'O')
                font.lfFaceName = FromGbk(value);
            else if (c == 'P')
                font.lfHeight = value.trimmed().toInt();
            else
                nColor = value.trimmed().toInt();
        }
        // O, P and Q were dealt with above and fall to the default, as do unknown letters, whose
        // two bytes are skipped.
        switch (c) {
        case 'A':
        case 'B':
            font.lfItalic = c == 'A';
            break;
        case 'C':
        case 'D':
            font.lfUnderline = c == 'C';
            break;
        case 'E':
        case 'F':
            font.lfStrikeOut = c == 'E';
            break;
        case 'G':
        case 'H':
            // ExportExcel takes exactly 700 as bold.
            font.lfWeight = c == 'G' ? 700 : 400;
            break;
        default:
            break;
        }
        i = nNext;
    }
}

QString CBbReportExport::GridText(int nCol, int nRow, int nLayer) const
{
    const BbPair format = m_data.arrNumFormat.value(nCol + nRow * m_data.nColNum);
    const QString text = FromGbk(ExportCellText(nCol, nRow, nLayer)).trimmed();
    // A negative first value marks a cell without a number format, whose text is kept as it is.
    // Blank text is returned too, so an empty cell does not turn into a zero.
    if (format.first < 0 || !IsNumberText(text, -1, -1) || text.isEmpty())
        return text;
    return FormatNumber(text.toDouble(), 0, format.first, format.second, false);
}

QString CBbReportExport::ShownNumber(int nCol, int nRow, int nLayer) const
{
    const BbPair format = m_data.arrNumFormat.value(nCol + nRow * m_data.nColNum);
    const QString shown = GridText(nCol, nRow, nLayer);
    // A zero, or a number that rounds to it, shows as nothing, yet it is
    // the number 0 at the least decimals.
    if (shown.isEmpty() && !FromGbk(ExportCellText(nCol, nRow, nLayer)).trimmed().isEmpty())
        return format.first > 0 ? QStringLiteral("0.") + QString(format.first, u'0') : QStringLiteral("0");
    return shown;
}

// Joins the texts that the rows of a merged block hold in its first column, one line each. A null
// result means there is nothing to stack and the cell is exported the usual way.
QString CBbReportExport::StackedText(int nCol, int nRow, int nRows, int nLayer) const
{
    const BbPair align = m_data.arrAlign.value(nCol + nRow * m_data.nColNum);
    if (nRows < 2 || align.second != 4 || (align.first >= 4 && nRows == 2))
        return {};
    QStringList texts;
    for (int r = nRow; r < nRow + nRows; ++r)
        if (const QString text = GridText(nCol, r, nLayer); !text.isEmpty())
            texts.append(text);
    // Text in the first row alone needs no stacking, and returning null lets it still become a
    // number.
    if (texts.isEmpty() || texts == QStringList{GridText(nCol, nRow, nLayer)})
        return {};
    return texts.join(u'\n');
}

bool CBbReportExport::ExportExcel(const QString& strPath, int nLayer, QString* pError) const
{
    const CQkbbData& d = m_data;
    WorkbookWriter writer;
    WorkbookSheet& sheet = writer.addSheet();
    // Multiplying before the integer division keeps the precision: a height of 70 gives 1960 / 100
    // = 19.
    for (int r = 0; r < d.nRowNum; ++r)
        sheet.setRowHeight(r, d.arrRowHeight.value(r) * 28 / 100);
    for (int c = 0; c < d.nColNum; ++c)
        sheet.setColumnWidth(c, d.arrColWidth.value(c) * 46 / 1000);
    // The line grid has one column more than the cells, because each entry holds the left and top
    // line of its cell: the right edge of the last column is the left line of the column after it,
    // and the bottom edge works the same way one row down.
    const int nStride = d.nColNum + 1;
    const auto line = [&d, nStride](int r, int c, bool bSecond) {
        const BbPair p = d.arrLineStyle.value(r * nStride + c);
        return LineOf(bSecond ? p.second : p.first);
    };
    for (int r = 0; r < d.nRowNum; ++r) {
        for (int c = 0; c < d.nColNum; ++c) {
            const int t = c + r * d.nColNum;
            const BbPair from = d.arrSpanFrom.value(t), to = d.arrSpanTo.value(t);
            int nCols = 1, nRows = 1;
            // Equal ends mean a cell that is not merged.
            if (!(from == to)) {
                nCols = to.first - from.first + 1;
                nRows = to.second - from.second + 1;
                // Only the top left cell of a merged block is written. For a span from (1, 2) to
                // (2, 3) that is column 1, row 2; the other three are skipped.
                if ((nCols > 1 && c != from.first) || (nRows > 1 && r != from.second))
                    continue;
            }
            const WorkbookSheet::Range range{r, c, r + nRows - 1, c + nCols - 1};
            LogFont font;
            int nColor = 0;
            // The font always comes from part 0, even when the text is taken from the layer's
            // part, and its state at the first visible character serves the whole cell.
            ParseFormattedText(CQkbbData::GetCellPart(d.arrCellText.value(t), 0), 0, font, nColor);
            CellFormat f;
            f.strFontName = font.lfFaceName;
            // The sign of the height is dropped, and the integer division rounds down: 14 gives 42
            // / 4 = 10.
            f.dFontSize = qAbs(font.lfHeight) * 3 / 4;
            f.bBold = font.lfWeight == 700;
            f.bItalic = font.lfItalic != 0;
            f.bUnderline = font.lfUnderline != 0;
            f.hAlign = HAlignOf(d.arrAlign.value(t).first);
            f.vAlign = VAlignOf(d.arrAlign.value(t).second);
            // Stacked text needs wrapping to show its line breaks, and it occurs only in blocks of
            // two rows or more.
            f.bWrap = nRows > 1;
            const BbPair numFormat = d.arrNumFormat.value(t);
            // "@" is Excel's text format, which keeps digits in such a cell from being treated as
            // a number.
            f.strNumberFormat =
                numFormat.first >= 0 ? GetExcelNumberFormat(numFormat.first) : QStringLiteral("@");
            const QString stacked = StackedText(c, r, nRows, nLayer);
            // The number is read from the shown text, not from the raw cell, so the workbook holds
            // the value as rounded by the cell's format. Stacked text rules a number out.
            ExcelNumber number;
            const bool bNumber =
                stacked.isNull() && numFormat.first >= 0 && GetExcelNumber(ShownNumber(c, r, nLayer), number);
            if (bNumber)
                f.strNumberFormat = number.strFormat;
            // The lines are read at the block's top left cell and at the entries just past its
            // right and bottom edges, so one line style serves a whole side.
            const CellLine left = line(r, c, false), top = line(r, c, true);
            const CellLine right = line(r, c + nCols, false), bottom = line(r + nRows, c, true);
            // This replaces the complete format and must come before the four edge calls, or it
            // would wipe their lines.
            sheet.formatRange(range, [&](CellFormat& cf) { cf = f; });
            sheet.formatRange({r, c, range.nRow2, c}, [left](CellFormat& cf) { cf.left = left; });
            sheet.formatRange({r, c, r, range.nCol2}, [top](CellFormat& cf) { cf.top = top; });
            sheet.formatRange({r, range.nCol2, range.nRow2, range.nCol2},
                              [right](CellFormat& cf) { cf.right = right; });
            sheet.formatRange({range.nRow2, c, range.nRow2, range.nCol2},
                              [bottom](CellFormat& cf) { cf.bottom = bottom; });
            if (bNumber)
                sheet.setNumber(r, c, number.dValue);
            else
                sheet.setText(r, c, stacked.isNull() ? FromGbk(ExportCellText(c, r, nLayer)) : stacked);
            // The content sits in the top left cell, the one a merged range displays.
            if (nRows > 1 || nCols > 1)
                sheet.merge(range);
        }
    }
    if (writer.save(strPath))
        return true;
    if (pError)
        *pError = writer.errorText();
    return false;
}
