/*
 * Turns the sheets held in memory into an .xlsx file and puts it at the path asked for. save() has
 * writeTo() produce the workbook in a temporary file, then copies the bytes into a QSaveFile and
 * commits that, so the target is not opened before the library has finished. Within writeTo() a
 * Build walks the sheets in order and turns each distinct cell format into one library format. It
 * keeps only the first failure, whose text ends up in m_strError together with a false result.
 */
#include "platform/WorkbookWriter.h"

#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <locale.h>
#include <map>

namespace {
// The C locale for this thread while it lives, the one the library is
// written for: it prints numbers and sizes with printf, which under the
// user's locale may write a decimal comma (1234,5), a workbook Excel must
// repair.
class CLocaleScope
{
public:
    // When newlocale fails, m_locale is null; both the switch here and the restoring in the
    // destructor are then skipped, and the thread stays in the locale it had.
    CLocaleScope() : m_locale(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~CLocaleScope()
    {
        if (m_locale) {
            // The thread must leave the locale before it is freed: freeing one still in use is
            // undefined.
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    // A copy would free the same locale a second time.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

uint8_t lineStyle(CellLine line)
{
    switch (line) {
    case CellLine::Thin:
        return LXW_BORDER_THIN;
    case CellLine::Thick:
        return LXW_BORDER_THICK;
    case CellLine::Dotted:
        return LXW_BORDER_DOTTED;
    case CellLine::None:
        break;
    }
    // None ends here, and so would a value outside the enum: the edge simply has no line.
    return LXW_BORDER_NONE;
}

uint8_t hAlign(CellHAlign align)
{
    switch (align) {
    case CellHAlign::Left:
        return LXW_ALIGN_LEFT;
    case CellHAlign::Centre:
        return LXW_ALIGN_CENTER;
    case CellHAlign::Right:
        return LXW_ALIGN_RIGHT;
    case CellHAlign::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

uint8_t vAlign(CellVAlign align)
{
    switch (align) {
    case CellVAlign::Centre:
        return LXW_ALIGN_VERTICAL_CENTER;
    case CellVAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    case CellVAlign::Bottom:
        break;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

// Fields left at their defaults are not passed on, so the library's own font, size and number
// format stand. The toUtf8() buffers live only until the end of each call, which is enough because
// the library copies the strings into the format.
void describe(lxw_format* f, const CellFormat& format)
{
    if (!format.strFontName.isEmpty())
        format_set_font_name(f, format.strFontName.toUtf8().constData());
    if (format.dFontSize > 0)
        format_set_font_size(f, format.dFontSize);
    if (format.bBold)
        format_set_bold(f);
    if (format.bItalic)
        format_set_italic(f);
    if (format.bUnderline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (format.hAlign != CellHAlign::General)
        format_set_align(f, hAlign(format.hAlign));
    // Set without a condition, unlike the horizontal one. The library keeps the two directions
    // apart, so this second call does not undo the first.
    format_set_align(f, vAlign(format.vAlign));
    if (format.bWrap)
        format_set_text_wrap(f);
    if (!format.strNumberFormat.isEmpty())
        format_set_num_format(f, format.strNumberFormat.toUtf8().constData());
    format_set_left(f, lineStyle(format.left));
    format_set_top(f, lineStyle(format.top));
    format_set_right(f, lineStyle(format.right));
    format_set_bottom(f, lineStyle(format.bottom));
}

// The clerk reads why in Chinese; the library's own texts are English.
QString errorText(lxw_error err)
{
    switch (err) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("无法建立文件");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("临时文件读写失败");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("写入文件失败，磁盘可能已满");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("工作表名称不正确");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("文字超过32767个字符");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("超出工作表的行、列范围");
    default:
        return QStringLiteral("工作簿写入失败（错误%1）").arg(int(err));
    }
}

// One save: the open libxlsxwriter workbook, its styles and the first failure.
class Build
{
public:
    // The workbook is borrowed: writeTo() opens and closes it, and the formats in m_styles are
    // freed with it, so style() must not be used after the close.
    explicit Build(lxw_workbook* wb) : m_wb(wb) {}

    // An empty text means success, so fail() must be given a text that is not empty.
    bool ok() const { return m_strError.isEmpty(); }
    const QString& error() const { return m_strError; }

    // Later failures are dropped: when a cell fails and the close then fails too, the clerk is
    // told of the cell.
    void fail(const QString& strWhat)
    {
        if (ok())
            m_strError = strWhat;
    }
    void check(lxw_error err, const QString& strWhere)
    {
        if (err != LXW_NO_ERROR)
            fail(strWhere + QStringLiteral("：") + errorText(err));
    }

    // Returns the one library format for all cells whose CellFormat compares equal, so a thousand
    // cells framed alike add a single style to the workbook. A null result comes with the failure
    // already recorded, and nothing is cached for it.
    lxw_format* style(const CellFormat& format)
    {
        auto it = m_styles.find(format);
        if (it != m_styles.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_wb);
        if (!f) {
            fail(QStringLiteral("内存不足"));
            return nullptr;
        }
        describe(f, format);
        return m_styles[format] = f;
    }

    // The order matters: merging writes to every cell of its rectangle, so the cells come last and
    // put the real content of the top left one, and the formats of the others, over it.
    void writeSheet(const WorkbookSheet& sheet)
    {
        const QByteArray name = sheet.name().toUtf8();
        // Checked ahead of the adding, which would only return null without telling why. An empty
        // name skips the check and is passed as null, for which the library picks the name.
        if (!sheet.name().isEmpty())
            check(workbook_validate_sheet_name(m_wb, name.constData()), sheet.name());
        // Also skips the remaining sheets once an earlier one has failed.
        if (!ok())
            return;
        lxw_worksheet* ws = workbook_add_worksheet(m_wb, sheet.name().isEmpty() ? nullptr : name.constData());
        if (!ws)
            return fail(QStringLiteral("工作表“%1”无法建立").arg(sheet.name()));
        // Each width is its own range of one column, with no format. A failure is reported at the
        // column's first cell, such as D1 for column 3.
        for (const auto& [col, width] : sheet.columnWidths())
            check(worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr), cellName(0, col));
        for (const auto& [row, height] : sheet.rowHeights())
            check(worksheet_set_row(ws, lxw_row_t(row), height, nullptr), cellName(row, 0));
        for (const WorkbookSheet::Range& m : sheet.merges())
            writeMerge(ws, sheet, m);
        for (const auto& [at, cell] : sheet.cells())
            writeCell(ws, at.first, at.second, cell);
    }

private:
    // Gives the place as Excel names it, for the error text: row 2, column 1 becomes B3.
    static QString cellName(int nRow, int nCol)
    {
        char name[LXW_MAX_CELL_NAME_LENGTH];
        lxw_rowcol_to_cell(name, lxw_row_t(nRow), lxw_col_t(nCol));
        return QString::fromLatin1(name);
    }

    // The whole rectangle takes the format of its top left cell, or the default when that cell was
    // never set. The text is left empty because writeCell() fills the cell in afterwards.
    void writeMerge(lxw_worksheet* ws, const WorkbookSheet& sheet, const WorkbookSheet::Range& m)
    {
        const auto first = sheet.cells().find({m.nRow1, m.nCol1});
        lxw_format* f = style(first == sheet.cells().end() ? CellFormat() : first->second.format);
        check(worksheet_merge_range(ws, lxw_row_t(m.nRow1), lxw_col_t(m.nCol1), lxw_row_t(m.nRow2),
                                    lxw_col_t(m.nCol2), "", f),
              cellName(m.nRow1, m.nCol1));
    }

    void writeCell(lxw_worksheet* ws, int nRow, int nCol, const WorkbookSheet::Cell& cell)
    {
        lxw_format* f = style(cell.format);
        // True also after a failure in an earlier cell or merge, so the rest of the cells are
        // passed over quickly; beyond this point f is not null.
        if (!ok())
            return;
        const auto row = lxw_row_t(nRow);
        const auto col = lxw_col_t(nCol);
        const QString where = cellName(nRow, nCol);
        switch (cell.kind) {
        case WorkbookSheet::Kind::Text:
            return check(worksheet_write_string(ws, row, col, cell.strText.toUtf8().constData(), f), where);
        case WorkbookSheet::Kind::Number:
            // The file format has no way to write a NaN or an infinity as a cell's number.
            if (!std::isfinite(cell.dNumber))
                return fail(where + QStringLiteral("：不是有限的数"));
            return check(worksheet_write_number(ws, row, col, cell.dNumber, f), where);
        case WorkbookSheet::Kind::Formula:
            // No result is stored with the formula; Excel computes it when it opens the file.
            return check(worksheet_write_formula(ws, row, col, cell.strText.toUtf8().constData(), f), where);
        case WorkbookSheet::Kind::Blank:
            // A blank cell is still written for its format, such as the border of an empty box in
            // a frame.
            return check(worksheet_write_blank(ws, row, col, f), where);
        }
    }

    lxw_workbook* m_wb;
    std::map<CellFormat, lxw_format*> m_styles;
    QString m_strError;
};

} // namespace

// A deque does not move its elements when one is added at the end, which keeps references handed
// out earlier valid; a vector would break them.
WorkbookSheet& WorkbookWriter::addSheet(const QString& strName)
{
    return m_sheets.emplace_back(strName);
}

bool WorkbookWriter::writeTo(const QString& strFile)
{
    // Declared first so that it outlives the close, where the library prints most of the file's
    // numbers.
    const CLocaleScope cLocale;
    lxw_workbook_options options{};
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(strFile).constData(), &options);
    if (!wb) {
        m_strError = QStringLiteral("无法建立工作簿");
        return false;
    }
    Build build(wb);
    // Without this the library would add an empty sheet of its own at the close and report
    // success.
    if (m_sheets.empty())
        build.fail(QStringLiteral("工作簿没有工作表"));
    for (const WorkbookSheet& s : m_sheets)
        build.writeSheet(s);
    // The close writes the file and frees the workbook, so it runs on failure too.
    build.check(workbook_close(wb), QStringLiteral("保存工作簿"));
    // Read only after the close, which can itself record the first failure.
    m_strError = build.error();
    return build.ok();
}

bool WorkbookWriter::save(const QString& strPath)
{
    m_strError.clear();
    const QFileInfo target(strPath);
    if (target.isDir()) {
        m_strError = QStringLiteral("“%1”是文件夹").arg(strPath);
        return false;
    }
    // The library writes by name only: it builds the workbook in the system's
    // temporary folder, so that a crash meanwhile leaves no part file beside
    // the clerk's; the copy in place has no name until it is whole.
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/vodi-xlsx-XXXXXX"));
    if (!temp.open()) {
        m_strError = QStringLiteral("不能在“%1”中建立文件").arg(QDir::tempPath());
        return false;
    }
    // Closing keeps the file and its name, so the library can write to it by that name; it is
    // removed when temp goes out of scope, on every return below.
    temp.close();
    if (!writeTo(temp.fileName()))
        return false;
    QSaveFile file(strPath);
    if (!OpenSaveFile(file)) {
        m_strError = QStringLiteral("不能在“%1”中建立文件").arg(target.absolutePath());
        return false;
    }
    // Opens the same file again, from its start, now holding the finished workbook.
    if (!temp.open()) {
        m_strError = temp.errorString();
        return false;
    }
    // The system's reason: a full disk is told as such.
    QString strWhy;
    const bool bCopied = CopyContent(temp, file, &strWhy);
    if (!bCopied)
        file.cancelWriting();
    if (bCopied && CommitSaveFile(file, &strWhy))
        return true;
    // A failed copy and a failed commit both arrive here; the general text serves when neither
    // gave a reason.
    m_strError = strWhy.isEmpty() ? QStringLiteral("不能替换“%1”").arg(strPath) : strWhy;
    return false;
}
