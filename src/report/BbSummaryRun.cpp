/*
 * Turns a report's summary program into a list of source reports, and adds such a list into a copy
 * of the report's values. RunProgram scans the text and hands a closed block to SearchBlock, which
 * walks folders and years, and SearchFile, which looks up child tables in a data file's catalogue.
 * The references come back as text. Summarize takes such a list as text, builds a target table and
 * passes it through AddSource source by source. The document is const in both halves, so the
 * result reaches the caller through the reference list or the target table alone.
 */
#include "report/BbSummaryRun.h"

#include "common/BbUtil.h"
#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "common/QkPathName.h"
#include "common/QkString.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "report/BbCalcRun.h"
#include "report/BbCatalogEntry.h"
#include "report/BbTableRefOps.h"
#include "report/QkbbDoc.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {
// The values index Words::keywords, Block::fields, Block::lines and the defaults in SearchBlock,
// so all of these must keep the same order.
enum Field : int
{
    FIELD_EXT,
    FIELD_FOLDERS,
    FIELD_YEARS,
    FIELD_MOTHERS,
    FIELD_CHILDREN,
};

// The block words and the five keywords in GBK.
struct Words
{
    QByteArray begin = ToGbk(QStringLiteral("开始"));
    QByteArray end = ToGbk(QStringLiteral("结束"));
    // Same order as Field. The words are held in GBK because RunProgram compares them with the raw
    // program bytes.
    QByteArray keywords[5] = {ToGbk(QStringLiteral("文件")), ToGbk(QStringLiteral("账套位置")),
                              ToGbk(QStringLiteral("年度")), ToGbk(QStringLiteral("母表号")),
                              ToGbk(QStringLiteral("子表号"))};
};

// nLine counts from 0 and is shown from 1. This only tells the user; the caller has to end the run
// itself.
void lineError(int nLine, const QString& strText)
{
    ShowMessage(QStringLiteral("第%1行错误：\n\n").arg(nLine + 1) + strText, Msg::IconError);
}

// Working on bytes is sound for GBK, as the second byte of a double-byte character is 0x40 or
// above and can't equal one of these four blanks.
QByteArray trimmed(const QByteArray& text)
{
    int nStart = 0, nEnd = int(text.size());
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    while (nStart < nEnd && blank(text[nStart]))
        ++nStart;
    while (nEnd > nStart && blank(text[nEnd - 1]))
        --nEnd;
    return text.mid(nStart, nEnd - nStart);
}

// True for an empty text, so callers test the length or emptiness as well. A sign fails, which
// keeps negative numbers out of ranges.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// first and last of "a:b", or of "a" alone.
void splitRange(const QString& item, QString& first, QString& last)
{
    const qsizetype n = item.indexOf(u':');
    first = n < 0 ? item : item.left(n);
    last = n < 0 ? item : item.mid(n + 1);
}

// Empty items vanish: "1;;3" gives "1" and "3", and a field of separators alone gives an empty
// list.
QStringList items(const QByteArray& field)
{
    QStringList list;
    for (const QString& item : FromGbk(field).split(u';'))
        if (!item.trimmed().isEmpty())
            list.append(item.trimmed());
    return list;
}

// The first spelling and its place in the list are kept; later ones differing only in case go.
void removeRepeats(QStringList& refs)
{
    QStringList kept;
    for (const QString& ref : std::as_const(refs))
        if (!kept.contains(ref, Qt::CaseInsensitive))
            kept.append(ref);
    refs = kept;
}

// Whether a reference to a report kept in a data file names that file. One
// that does not is no source: it would read a report of the open year file.
bool namesItsDataFile(const QString& strRef)
{
    QString strPath, strSub;
    int nNo = 0;
    return CBbUtil().ParseReportRef(strRef, strPath, nNo, strSub) != 1 || !strPath.isEmpty();
}

// Depth first below strFolder, in name order, without following links.
void addSubFolders(const QString& strFolder, QStringList& folders)
{
    // A link to a folder further up would make this recursion endless, hence NoSymLinks. Hidden
    // folders are searched too.
    const QFileInfoList subs = QDir(strFolder).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& sub : subs) {
        folders.append(sub.filePath());
        addSubFolders(sub.filePath(), folders);
    }
}
} // namespace

bool BbSummary::IsEnabled(const CQkbbDoc& doc)
{
    const CQkbbData& d = doc.Data();
    if (d.nRowNum <= 0 || d.nColNum <= 0 || doc.ReadOnly() || !doc.IsChild())
        return false;
    return !doc.SavesToDatabase() || (doc.ReportNo() > 0 && !doc.SubNo().isEmpty());
}

QString BbSummary::ScaleName(int nScale)
{
    // The index is the power of ten the sources are divided by: 3 stands for a thousand.
    static const char16_t* const names[] = {u"不缩小", u"十  倍", u"一百倍", u"一千倍",
                                            u"一万倍", u"十万倍", u"百万倍"};
    return nScale >= 0 && nScale <= 6 ? QString::fromUtf16(names[nScale]) : QString();
}

QByteArray BbSummary::DefaultProgram(const QString& strDataExt)
{
    // Run unchanged, its comments are skipped and the last four fields stay empty, so SearchBlock
    // fills them with the report's own folder, year, number and child path.
    return ToGbk(QStringLiteral("开始\r\n  文件 ") + strDataExt +
                 QStringLiteral(" //在此输入要汇总的文件类型标识\r\n"
                                "  账套位置  //请在此处输入要汇总的账套位置\r\n"
                                "  年度    //请在此处输入要汇总的年份\r\n"
                                "  母表号  //请在此处输入要汇总的母表号\r\n"
                                "  子表号  //请在此处输入要汇总的子表号\r\n"
                                "结束\r\n"));
}

QByteArray BbSummary::PrepareText(const QByteArray& program)
{
    QByteArray text;
    text.reserve(program.size());
    for (qsizetype i = 0; i < program.size(); ++i) {
        const char c = program[i];
        // The second byte of a double-byte character may fall in the range of a to z; changing its
        // case would make another character, so the pair is copied whole.
        if (uchar(c) >= 0x80) {
            text += program.mid(i, 2);
            ++i;
        } else {
            text += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
    }
    // The pair goes first; otherwise "\r\n" would become two line ends and the line numbers in
    // error messages would run ahead.
    text.replace("\r\n", "\n").replace('\r', '\n').replace('\t', ' ');
    return text;
}

void BbSummary::ReadStored(const QByteArray& stored, QByteArray& program, BbSummarySettings& settings)
{
    const qsizetype nEsc = stored.indexOf('\x1B');
    // The prefix counts only if ESC is the fourth byte: "421", ESC gives scale 4, 2 decimals,
    // clear on. Without it settings keeps what the caller put there, so it should arrive holding
    // the defaults.
    if (nEsc == 3) {
        settings.nScale = qBound(0, stored[0] - '0', 6);
        settings.nDecimals = qBound(0, stored[1] - '0', 6);
        settings.bClear = stored[2] == '0' ? 0 : 1;
    }
    program = nEsc >= 0 ? stored.mid(nEsc + 1) : stored;
}

QByteArray BbSummary::WithSettings(const QByteArray& program, const BbSummarySettings& settings)
{
    if (settings.IsDefault())
        return program;
    // Each setting must be a single digit, as ReadStored expects ESC right after three bytes.
    return QByteArray::number(settings.nScale) + QByteArray::number(settings.nDecimals) +
           QByteArray::number(settings.bClear) + '\x1B' + program;
}

bool BbSummary::StoreProgram(CQkbbDoc& doc, const QByteArray& text, const QByteArray& stored, bool bAsk,
                             const QString& strDataExt)
{
    // Blanks and line breaks at the ends don't count as a change, so they raise no question.
    if (trimmed(text) == trimmed(stored))
        return false;
    if (bAsk &&
        ShowMessage(QStringLiteral("汇总程序被改变，认可吗？"), Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return false;
    const QByteArray value = trimmed(text);
    // A text with a settings prefix doesn't match here, so the default program with other settings
    // is stored in full.
    const bool bDefault =
        FromGbk(value).compare(FromGbk(trimmed(DefaultProgram(strDataExt))), Qt::CaseInsensitive) == 0;
    doc.SetSumProgram(bDefault ? QByteArray() : value);
    return true;
}

QStringList BbSummary::SplitSources(const QString& strList)
{
    // Unlike PrepareText this keeps the case, since references carry paths and child names as they
    // were found.
    QString text = strList;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\t', u' ');
    QStringList refs;
    // Blanks after a reference too, as a pasted list has them: no child path
    // ends in one, and "1 " would read as a child table never made.
    for (const QString& line : text.split(u'\n'))
        if (const QString ref = line.trimmed(); !ref.isEmpty())
            refs.append(ref);
    removeRepeats(refs);
    return refs;
}

// Only a reference to doc is kept, so the document must outlive the run.
CBbSummaryRun::CBbSummaryRun(const CQkbbDoc& doc, const QString& strDataFile, const QString& strDataExt)
    : m_doc(doc), m_strDataFile(strDataFile), m_strDataExt(strDataExt)
{
}

// One pass over the bytes: comments are tested first, then block words, then keywords, and what
// remains is value text for the current field. "开始 母表号 1:3;5 结束" puts "1:3;5" into field 3 and
// searches the block at the end word. Keywords are recognised inside values too, so a value can't
// contain one.
bool CBbSummaryRun::RunProgram(const QByteArray& program, QStringList& refs)
{
    const QByteArray text = BbSummary::PrepareText(program);
    const Words words;
    int nLine = 0;
    bool bOpen = false;
    int nField = -1;
    Block block;
    const auto at = [&](qsizetype i, const QByteArray& word) { return text.mid(i, word.size()) == word; };
    bool bOk = true;
    for (qsizetype i = 0; i < text.size() && bOk;) {
        if (at(i, "/*")) {
            const qsizetype nEnd = text.indexOf("*/", i + 2);
            const qsizetype nStop = nEnd < 0 ? text.size() : nEnd + 2;
            // Line breaks inside the comment still count, so later errors name the right line. An
            // unclosed comment runs to the end of the text.
            nLine += int(text.mid(i, nStop - i).count('\n'));
            i = nStop;
        } else if (at(i, "//")) {
            const qsizetype nEnd = text.indexOf('\n', i);
            // Stops on the line break, not past it, so the branch for '\n' below counts the line.
            i = nEnd < 0 ? text.size() : nEnd;
        } else if (at(i, words.begin)) {
            if (bOpen) {
                lineError(nLine, QStringLiteral("“开始”无“结束”配对！"));
                bOk = false;
            }
            bOpen = true;
            block = Block();
            // Makes text between the begin word and the first keyword an error, not a continuation
            // of the previous block's last field.
            nField = -1;
            i += words.begin.size();
        } else if (at(i, words.end)) {
            if (!bOpen) {
                lineError(nLine, QStringLiteral("“结束”无“开始”配对！"));
                bOk = false;
            } else {
                bOk = SearchBlock(block, refs);
            }
            bOpen = false;
            i += words.end.size();
        } else {
            int nKeyword = -1;
            for (int k = 0; k < 5 && nKeyword < 0; ++k)
                if (at(i, words.keywords[k]))
                    nKeyword = k;
            if (nKeyword >= 0) {
                nField = nKeyword;
                // A keyword given twice goes on filling the same field, and errors then name its
                // last line: "年度 2001; 年度 2003" reads as "2001;2003".
                block.lines[nField] = nLine;
                i += words.keywords[nKeyword].size();
                continue;
            }
            // Stepping over both bytes keeps i at the start of a character; from the middle of
            // one, a word could match across two characters.
            const qsizetype nChar = uchar(text[i]) >= 0x80 ? 2 : 1;
            if (text[i] == '\n') {
                ++nLine;
            } else if (text[i] != ' ') {
                if (nField < 0) {
                    lineError(nLine, QStringLiteral("无先导词！"));
                    bOk = false;
                } else {
                    block.fields[nField] += text.mid(i, nChar);
                }
            }
            i += nChar;
        }
    }
    // Done after an error as well, and over the whole list, including references the caller had in
    // it beforehand.
    removeRepeats(refs);
    return bOk;
}

// Listed folders may overlap, giving a folder twice; the repeated references this leads to are
// dropped at the end of RunProgram.
QStringList CBbSummaryRun::Folders(const QByteArray& field) const
{
    QStringList folders;
    for (QString item : items(field)) {
        item.replace(u'\\', u'/');
        // The length test keeps "/" itself from becoming empty.
        if (item.size() > 1 && item.endsWith(u'/'))
            item.chop(1);
        if (QDir::isRelativePath(item))
            item = GetPathFolder(m_strDataFile) + u'/' + item;
        const QString folder = ResolvePathCase(QDir::cleanPath(item));
        folders.append(folder);
        addSubFolders(folder, folders);
    }
    return folders;
}

// Empty fields take the open report's own values first.
bool CBbSummaryRun::SearchBlock(Block block, QStringList& refs)
{
    const QByteArray defaults[5] = {ToGbk(m_strDataExt), ToGbk(GetPathFolder(m_strDataFile)),
                                    ToGbk(m_strDataFile.left(m_strDataFile.size() - 4).right(4)),
                                    QByteArray::number(m_doc.ReportNo()), ToGbk(m_doc.SubNo())};
    for (int k = 0; k < 5; ++k)
        if (block.fields[k].isEmpty())
            block.fields[k] = defaults[k];
    const QString ext = FromGbk(block.fields[FIELD_EXT]);
    for (const QString& folder : Folders(block.fields[FIELD_FOLDERS])) {
        for (const QString& item : items(block.fields[FIELD_YEARS])) {
            QString first, last;
            splitRange(item, first, last);
            // A single year passes as a range with equal ends. "2003:2001" and "99" are refused.
            if (first.size() != 4 || last.size() != 4 || !allDigits(first) || !allDigits(last) ||
                first.toInt() > last.toInt()) {
                lineError(block.lines[FIELD_YEARS], QStringLiteral("年度错误！"));
                return false;
            }
            for (QString year = first; year.toInt() <= last.toInt();) {
                const QString file = ResolvePathCase(folder + u'/' + year + u'.' + ext);
                const QFileInfo info(file);
                // Years without a file are passed over silently, so a wide range costs no
                // messages. False comes back only for an error in the program.
                if (info.exists() && !info.isDir() && !SearchFile(file, block, refs))
                    return false;
                if (!StepTrailingNumber(year, true))
                    break;
            }
        }
    }
    return true;
}

// False means an error in the program and ends the run. A file that can't be opened or read gives
// a message and true, so the search goes on with the next one.
bool CBbSummaryRun::SearchFile(const QString& strFile, const Block& block, QStringList& refs)
{
    Database db;
    if (!OpenDatabase(&db, strFile)) {
        ShowMessage(QStringLiteral("打开数据库%1失败！").arg(strFile), Msg::IconInformation);
        return true;
    }
    const QString ownSub = m_doc.SubNo();
    const QString ownLast = ownSub.section(u'\\', -1);
    for (const QString& item : items(block.fields[FIELD_MOTHERS])) {
        QString first, last;
        splitRange(item, first, last);
        // The tests for empty catch ":5" and "5:", which allDigits would let through.
        if (first.isEmpty() || last.isEmpty() || !allDigits(first) || !allDigits(last) ||
            first.toLongLong() > last.toLongLong()) {
            lineError(block.lines[FIELD_MOTHERS], QStringLiteral("母表号错误！"));
            return false;
        }
        // One look per child pattern over the whole range, not one per number:
        // a range of millions would hold the window for an hour. The tables go
        // by number, then by pattern, as a walk number by number lists them.
        const QStringList patterns = FromGbk(block.fields[FIELD_CHILDREN]).split(u';');
        std::map<qlonglong, QList<QStringList>> found; // children by number, per pattern
        for (qsizetype p = 0; p < patterns.size(); ++p) {
            // Each "." becomes the report's whole child path and "#XH" its last part: for a report
            // "A\3", "B\#XH" searches for "B\3". The upper case matches what PrepareText makes of
            // the program. SQL's LIKE wildcards work in the pattern.
            QString pattern = patterns[p].trimmed().replace(u'.', ownSub);
            if (!ownLast.isEmpty())
                pattern.replace(QStringLiteral("#XH"), ownLast);
            if (pattern.isEmpty())
                continue;
            CBbCatalogArray rows;
            try {
                CBbCatalogEntry::LoadList(QStringLiteral("Where nNo Between ? And ? And rtrim(sSubNo) Like ? "
                                                         "Order By nNo,rtrim(sSubNo)"),
                                          {first.toLongLong(), last.toLongLong(), pattern}, rows, &db);
            } catch (const DatabaseError& e) {
                ShowMessage(QStringLiteral("读取数据库%1失败！\n").arg(strFile) + e.message(),
                            Msg::IconInformation);
                // Drops what was found for this range; references from earlier ranges of the file
                // are already in refs and stay.
                return true;
            }
            for (const CBbCatalogEntry& row : std::as_const(rows)) {
                QList<QStringList>& children = found[row.nNo];
                // Gives the number one list per pattern, so index p is valid even if earlier
                // patterns found nothing for it.
                children.resize(patterns.size());
                children[p].append(row.sSubNo);
            }
        }
        for (const auto& [n, children] : found) {
            // The first number keeps its typed form: "007:009" yields 007, 8 and 9.
            const QString no = n == first.toLongLong() ? first : QString::number(n);
            for (const QStringList& subs : children)
                for (const QString& sub : subs)
                    refs.append(strFile + u'\\' + no + u'\\' + sub);
        }
    }
    return true;
}

CBbTableRef CBbSummaryRun::MakeTarget() const
{
    CBbTableRef target;
    target.SetTable(TargetName(), m_doc.Data().nRowNum, m_doc.Data().nColNum,
                    BbCompute::LayerTexts(m_doc, BbCompute::ValueLayer(m_doc)));
    return target;
}

QString CBbSummaryRun::TargetName() const
{
    if (!m_doc.SavesToDatabase())
        return m_doc.IsChild() ? m_doc.ChildPath() : m_doc.FilePath();
    // A report without a number yet has no name to show, so the text is empty.
    if (m_doc.ReportNo() <= 0)
        return {};
    return m_doc.SubNo().isEmpty() ? m_doc.Data().sNa : m_doc.Data().sNa + u'\\' + m_doc.SubNo();
}

// Every summary starts from the report's values as they are, so that a
// summary stopped by a No leaves nothing behind for the next one to count
// again.
bool CBbSummaryRun::Summarize(const QString& strSources, const BbSummarySettings& settings,
                              CBbTableRef& target)
{
    const QStringList refs = BbSummary::SplitSources(strSources);
    if (refs.isEmpty()) {
        ShowMessage(QStringLiteral("无可汇总的报表！"), Msg::IconError);
        return false;
    }
    target = MakeTarget();
    if (settings.bClear) {
        const QList<BbPair>& formats = m_doc.Data().arrNumFormat;
        // Needs both a number format and a number text, so labels and text cells keep their
        // contents.
        for (int i = 0; i < target.m_aCell.size(); ++i)
            if (formats.value(i).first >= 0 && IsNumberText(target.m_aCell[i], -1, -1))
                target.m_aCell[i].clear();
    }
    if (!m_doc.SavesToDatabase() || m_doc.ReportNo() < 0 || m_doc.SubNo().isEmpty()) {
        ShowMessage(QStringLiteral("目标表号有误！"), Msg::IconError);
        return false;
    }
    // On false the target may already hold some sources, so the caller must use it only when the
    // result is true.
    for (const QString& ref : refs)
        if (!AddSource(ref, settings, target))
            return false;
    return true;
}

bool CBbSummaryRun::AddSource(const QString& strRef, const BbSummarySettings& settings, CBbTableRef& target)
{
    CBbTableRef source;
    // Yes leaves this source out and goes on; No ends the whole summary. A reference without a
    // data file is not even tried.
    if (!namesItsDataFile(strRef) || !source.LoadReport(strRef, m_doc.DataFile()))
        return ShowMessage(strRef + QStringLiteral("\n无法打开此报表！继续吗？"),
                           Msg::YesNo | Msg::IconQuestion) == Msg::IdYes;
    if (source.m_nRows != target.m_nRows || source.m_nCols != target.m_nCols) {
        const QString text = QStringLiteral("源 报 表：") + strRef +
                             QStringLiteral("\n\t%1行\t%2栏\n").arg(source.m_nRows).arg(source.m_nCols) +
                             QStringLiteral("目标报表：") + TargetName() +
                             QStringLiteral("\n\t%1行\t%2栏\n").arg(target.m_nRows).arg(target.m_nCols) +
                             QStringLiteral("本报表和目标报表的行、栏不相等，\n\t本报表参与汇总吗？");
        // Yes adds the rows and columns both tables have. No does not skip just this source but
        // stops the summary.
        if (ShowMessage(text, Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
            return false;
    }
    // A report file's cells are whole cell strings; its numbers are part 0 without codes.
    for (QString& text : source.m_aCell)
        text = CleanCellText(source, text);
    // With scale 3 a source value of 5000 adds 5. The sum is cut to nDecimals after each source,
    // not once at the end.
    AddScaled(target, source, m_doc.Data().arrNumFormat, settings.nScale, settings.nDecimals);
    return true;
}
