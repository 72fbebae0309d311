/*
 * Writes a form document into a worksheet that looks like its printout. Fill hands the document,
 * the layout and the sheet to a Builder, whose constructor gathers the per-column settings and
 * whose build then writes title, header, body, totals and notes. Sheet rows and columns count from
 * 0 here, and each part derives its first row from the same counts: head lines, header rows,
 * document rows and totals rows. A change to one of these offsets must be made in the other parts
 * and in the frame as well.
 */
#include "forms/FormWorkbook.h"

#include "common/QkColumn.h"
#include "common/QkNumber.h"
#include "forms/FormTotals.h"
#include "forms/QkDoc.h"
#include "platform/LogFont.h"
#include "platform/WorkbookSheet.h"

#include <algorithm>
#include <cstdlib>

namespace {
const QString kTextFormat = QStringLiteral("@");

// Everything the export needs of one shown column.
struct Column
{
    QString strType;
    CellHAlign align = CellHAlign::Centre;
    int nMinDecimals = 0;
    int nMaxDecimals = 0;
    int nWidth = 4; // characters, 4 to 99
};

CellHAlign alignOf(const QString& strAlign)
{
    if (strAlign == u"LEFT")
        return CellHAlign::Left;
    if (strAlign == u"RIGHT")
        return CellHAlign::Right;
    // Any alignment other than LEFT or RIGHT, an empty one included, is centred.
    return CellHAlign::Centre;
}

void setFont(CellFormat& f, const FormWorkbookFont& font)
{
    f.strFontName = font.strFace;
    f.dFontSize = font.dPoints;
}

// Writes a number cell as the view shows it: rounded to the column's most
// decimals, in a format with the decimals shown; empty when blank or zero. A
// text that is no number stays text.
void putNumber(WorkbookSheet& sheet, int nRow, int nCol, const QString& strText, const Column& col)
{
    // Thousands separators are taken out for parsing only; a text that proves to be no number is
    // written with them.
    const QString trimmed = QString(strText).remove(u',').trimmed();
    ExcelNumber number;
    if (trimmed.isEmpty() || !GetExcelNumber(trimmed, number)) {
        if (!trimmed.isEmpty())
            sheet.setText(nRow, nCol, strText);
        return;
    }
    // The formatted text is parsed again so that the cell holds the rounded value, and
    // number.strFormat then fits the decimals shown. Without the second parse the sheet would keep
    // digits the view doesn't show.
    const QString shown = FormatNumber(number.dValue, 0, col.nMinDecimals, col.nMaxDecimals, false);
    if (shown.isEmpty() || !GetExcelNumber(shown, number))
        return;
    sheet.format(nRow, nCol).strNumberFormat = number.strFormat;
    sheet.setNumber(nRow, nCol, number.dValue);
}

// Holds references to the document, layout and sheet, so it must not outlive them; Fill uses it as
// a temporary. The counts are taken once at construction, so the document's rows and shown columns
// must stay as they are until build returns.
class Builder
{
public:
    Builder(CQkDoc& doc, const FormWorkbookLayout& layout, WorkbookSheet& sheet)
        : m_doc(doc), m_layout(layout), m_sheet(sheet), m_nCols(doc.ShownCols()), m_nHead(layout.nHeadLines),
          m_nTop(doc.Template().nTopNum), m_nRows(int(doc.Rows().size()))
    {
        for (int c = 0; c < m_nCols; ++c) {
            const int nIndex = doc.ShownIndex().value(c);
            // A missing width reads as 0 and is raised to 4, so no column has zero width and
            // noteColumn can divide by their sum.
            m_columns.append({doc.Types().value(nIndex), alignOf(doc.Aligns().value(nIndex)),
                              doc.MinDecimals().value(nIndex), doc.MaxDecimals().value(nIndex),
                              std::clamp(layout.widths.value(c), 4, 99)});
        }
    }

    void build()
    {
        // Without columns the merges would end at column -1.
        if (m_nCols <= 0)
            return;
        title();
        header();
        body();
        totals();
        widths();
        // With 2 head lines, 1 header row, 3 document rows and 1 totals row the table is 5 rows
        // high: header in row 3, body in 4 to 6, totals in 7, and foot notes from row 8.
        const int nTable = m_nTop + m_layout.nTotalRows + m_nRows;
        if (nTable > 0)
            m_sheet.frameRange({m_nHead + 1, 0, m_nHead + nTable, m_nCols - 1}, CellLine::Thick,
                               CellLine::Thin);
        notes(false, m_nHead, 1);
        notes(true, m_layout.nFootLines, m_nHead + nTable + 1);
    }

private:
    void title()
    {
        m_sheet.setText(0, 0, m_doc.Template().sFna);
        m_sheet.merge({0, 0, 0, m_nCols - 1});
        CellFormat& f = m_sheet.format(0, 0);
        f.strNumberFormat = kTextFormat;
        f.hAlign = CellHAlign::Centre;
        f.vAlign = CellVAlign::Centre;
        setFont(f, m_layout.title);
        // The row is 4 points higher than the title's font size, which leaves some room around the
        // text.
        m_sheet.setRowHeight(0, m_layout.title.dPoints + 4);
    }

    void header()
    {
        for (const CQkFormTopWord& block : m_doc.Template().m_arrTopWords) {
            // The template counts header rows and columns from 1. Row 1 becomes the row right
            // below the head notes, since the title takes sheet row 0, while columns move down by
            // one.
            const int r1 = block.nRow1 + m_nHead, r2 = block.nRow2 + m_nHead;
            const int c1 = block.nCol1 - 1, c2 = block.nCol2 - 1;
            // A block that would touch the title row, runs backwards or reaches past the shown
            // columns is left out whole rather than cut to fit.
            if (r1 < 1 || r2 < r1 || c1 < 0 || c2 < c1 || c2 >= m_nCols)
                continue;
            m_sheet.merge({r1, c1, r2, c2});
            // Backslashes in the template's words are dropped, and wrapping lets the text break
            // within the merged block.
            m_sheet.setText(r1, c1, QString(block.sWords).remove(u'\\'));
            CellFormat& f = m_sheet.format(r1, c1);
            setFont(f, m_layout.text);
            f.hAlign = CellHAlign::Centre;
            f.vAlign = CellVAlign::Centre;
            f.bWrap = true;
            f.strNumberFormat = kTextFormat;
        }
    }

    void body()
    {
        const int nFirst = m_nHead + m_nTop + 1;
        for (int i = 0; i < m_nRows; ++i) {
            for (int c = 0; c < m_nCols; ++c) {
                const Column& col = m_columns[c];
                CellFormat& f = m_sheet.format(nFirst + i, c);
                setFont(f, m_layout.text);
                f.vAlign = CellVAlign::Centre;
                f.hAlign = col.align;
                if (col.strType == u"NUMBER") {
                    // Set before putNumber, so a cell left empty or holding text still has the
                    // column's number format; a number written there replaces it.
                    f.strNumberFormat = GetExcelNumberFormat(col.nMinDecimals);
                    putNumber(m_sheet, nFirst + i, c, m_doc.CellText(i, c), col);
                } else {
                    f.strNumberFormat = kTextFormat;
                    m_sheet.setText(nFirst + i, c, m_doc.CellText(i, c));
                }
            }
        }
    }

    void totals()
    {
        const int nF = m_layout.nTotalRows;
        if (nF <= 0)
            return;
        const int r = m_nHead + m_nTop + m_nRows + 1;
        // The sums cover all document rows, whatever page the view or printout is on.
        const QStringList sums = FormTotals::Row(m_doc, 0, m_nRows - 1);
        const int nLabel = FormTotals::LabelColumn(m_doc);
        for (int c = 0; c < m_nCols; ++c) {
            const Column& col = m_columns[c];
            // The F totals rows become one merged cell per column, so text and format go to its
            // top cell only.
            m_sheet.merge({r, c, r + nF - 1, c});
            CellFormat& f = m_sheet.format(r, c);
            f.vAlign = CellVAlign::Centre;
            f.hAlign = col.align;
            setFont(f, m_layout.text);
            if (col.strType.startsWith(u"NUMBER")) {
                f.strNumberFormat = GetExcelNumberFormat(col.nMinDecimals);
                if (FormTotals::ShowsTotal(m_doc, c))
                    putNumber(m_sheet, r, c, sums.value(c), col);
            } else {
                f.strNumberFormat = kTextFormat;
                if (c == nLabel) {
                    m_sheet.setText(r, c, QStringLiteral("合计"));
                    // Overrides the column's own alignment set above.
                    f.hAlign = CellHAlign::Centre;
                }
            }
        }
    }

    void widths()
    {
        for (int c = 0; c < m_nCols; ++c)
            m_sheet.setColumnWidth(c, m_columns[c].nWidth);
    }

    // The column a note at nPosition per cent falls in; -1 when none.
    int noteColumn(int nPosition) const
    {
        // The columns' widths stand in for the form's width. With widths 10, 20 and 10 the columns
        // end at 25, 75 and 100 per cent, so position 50 falls in the second and position 25
        // already does too.
        int nTotal = 0;
        for (const Column& col : m_columns)
            nTotal += col.nWidth;
        int nSum = 0;
        for (int c = 0; c < m_nCols; ++c) {
            nSum += m_columns[c].nWidth;
            if (nPosition % 100 < nSum * 100 / nTotal)
                return c;
        }
        return -1;
    }

    static bool hasColon(const QString& s) { return s.contains(u':') || s.contains(u'：'); }

    // Appends a note to those already in its cell. Head notes follow each other directly. Foot
    // notes are set apart by four spaces, except that a cell ending in a colon takes a text
    // without a colon right after it, which keeps a caption and its value together.
    static void join(QString& cell, const QString& strText, bool bFoot)
    {
        if (bFoot && !cell.isEmpty() &&
            !((cell.endsWith(u':') || cell.endsWith(u'：')) && !hasColon(strText)))
            cell += QStringLiteral("    ");
        cell += strText;
    }

    // Head and foot notes share one list, so each line picks its own by bFoot and nLine. Notes
    // that fall in the same column are joined in list order.
    void notes(bool bFoot, int nLines, int nFirstRow)
    {
        for (int l = 0; l < nLines; ++l) {
            QStringList cells(m_nCols);
            for (const FormWorkbookNote& note : m_layout.notes) {
                if (note.bFoot != bFoot || note.nLine != l || note.strText.isEmpty())
                    continue;
                const int c = noteColumn(note.nPosition);
                if (c >= 0)
                    join(cells[c], note.strText, bFoot);
            }
            writeNoteLine(cells, nFirstRow + l, bFoot);
        }
    }

    void writeNoteLine(const QStringList& cells, int nRow, bool bFoot)
    {
        for (int c = 0; c < m_nCols; ++c) {
            if (cells[c].isEmpty())
                continue;
            // A note spreads over the empty cells to its right up to the next note. With notes in
            // columns 0 and 3 of 5, the merges are 0 to 2 and 3 to 4. Empty cells before the first
            // note stay unmerged.
            int nEnd = c;
            while (nEnd + 1 < m_nCols && cells[nEnd + 1].isEmpty())
                ++nEnd;
            m_sheet.merge({nRow, c, nRow, nEnd});
            m_sheet.setText(nRow, c, cells[c]);
            CellFormat& f = m_sheet.format(nRow, c);
            setFont(f, m_layout.foot);
            f.vAlign = CellVAlign::Centre;
            // The foot note that reaches the last column is set to the right edge; the others
            // start at the left of their merge.
            f.hAlign = bFoot && nEnd == m_nCols - 1 ? CellHAlign::Right : CellHAlign::Left;
            f.strNumberFormat = kTextFormat;
        }
    }

    CQkDoc& m_doc;
    const FormWorkbookLayout& m_layout;
    WorkbookSheet& m_sheet;
    const int m_nCols;
    const int m_nHead;
    const int m_nTop;
    const int m_nRows;
    QList<Column> m_columns;
};
} // namespace

FormWorkbookFont FormWorkbook::Font(const LogFont& font)
{
    // The height's sign doesn't matter: -16 gives -32 / 3 = -10 in integer division, hence 10
    // points.
    return {font.lfFaceName, double(std::abs((2 * font.lfHeight) / 3))};
}

void FormWorkbook::Fill(CQkDoc& doc, const FormWorkbookLayout& layout, WorkbookSheet& sheet)
{
    Builder(doc, layout, sheet).build();
}
