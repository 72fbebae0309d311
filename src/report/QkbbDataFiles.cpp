// CQkbbData in report files (.QRX, .BSJ); layout in QkbbData.h.
#include "report/QkbbData.h"

#include "common/BakStream.h"
#include "common/QkPathName.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "report/ReportFileSet.h"
#include "report/ReportPassword.h"

#include <QBuffer>
#include <QFile>

#include <initializer_list>

namespace {
// Turns a report into the bytes of a report file and back. A .QRX image holds header, cell texts,
// formats, view state, paper and variables; a .BSJ image holds just the two counts and the cell
// texts. Neither carries field names or offsets, so the readers have to take the values in exactly
// the order in which the writers put them. Saving builds the image in memory and hands it to
// ReportFileSet. Loading fills a scratch object, which replaces this one after the read has
// succeeded; a refusal is either a false return or a BakFormatError caught in ReadFile.
constexpr qint64 kCellAttrBytes = 3 * 8 + 4 + 8; // alignment and spans, background, number format
constexpr qint64 kGridBytes = 8 + 8;             // line codes, line colours
constexpr qint64 kRectBytes = 16;
constexpr qint64 kMinVarBytes = 1 + 1 + 4 + 1; // three empty texts and the type

const QString kOpenFailed = QStringLiteral("打开文档失败。");

void writePair(BakWriter& ar, const BbPair& p)
{
    ar.writeInt(p.first);
    ar.writeInt(p.second);
}

void writeRect(BakWriter& ar, const BbRect& r)
{
    ar.writeInt(r.left);
    ar.writeInt(r.top);
    ar.writeInt(r.right);
    ar.writeInt(r.bottom);
}

// The first int is taken in a statement of its own: it has to leave the stream before the second
// one.
BbPair readPair(BakReader& ar)
{
    const int a = ar.readInt();
    return {a, ar.readInt()};
}

BbRect readRect(BakReader& ar)
{
    BbRect r;
    r.left = ar.readInt();
    r.top = ar.readInt();
    r.right = ar.readInt();
    r.bottom = ar.readInt();
    return r;
}

// Refuses a count whose elements of nBytes each cannot be in the rest of the
// file, before anything is sized by it.
void checkFits(const BakReader& ar, qint64 nCount, qint64 nBytes)
{
    // Dividing the rest of the file avoids multiplying a count read from it, which could overflow.
    // With 10 bytes left and 4 per element, 10 / 4 = 2, so a count of 3 is refused.
    if (nCount > ar.remaining() / nBytes)
        throw BakFormatError();
}

// Refuses a length (0.1 mm) a report cannot have.
void checkLengths(std::initializer_list<int> lengths)
{
    for (int n : lengths)
        if (n < 0 || n > kMaxReportLength)
            throw BakFormatError();
}

void checkLengths(const QList<int>& lengths)
{
    // The braces select the initializer_list overload above, so the range rule stands in one
    // place.
    for (int n : lengths)
        checkLengths({n});
}

// A counted list of ints (page breaks); a count of 0 or less reads none.
void readIntList(BakReader& ar, QList<int>& list)
{
    // With no elements the list stays as the caller passed it; it is not cleared.
    const int n = ar.readInt();
    if (n <= 0)
        return;
    checkFits(ar, n, 4);
    list.resize(n);
    for (int& v : list)
        v = ar.readInt();
}

void writeIntList(BakWriter& ar, const QList<int>& list)
{
    ar.writeInt(int(list.size()));
    for (int v : list)
        ar.writeInt(v);
}

// Gives the paper size in the order the file keeps it. The integer division leaves 0 and 1 alone
// and swaps for 2 and 3: {2970, 2100} with bIsRowFirst 2 is written as 2100, 2970. ReadAll swaps
// back under the same condition, so the two tests must stay alike.
BbPair upright(const CQkbbData& data)
{
    return data.bIsRowFirst / 2 != 0 ? BbPair{data.sizePaper.second, data.sizePaper.first} : data.sizePaper;
}
} // namespace

// ReadHeader takes these three texts in the same order, and accepts the file only if the bytes of
// the first equal kReportVersionMark.
void CQkbbData::WriteHeader(BakWriter& ar) const
{
    ar.writeText(ToGbk(sCopyRight));
    ar.writeText(ToGbk(StoredReportPassword(sWritePsd)));
    ar.writeText(ToGbk(StoredReportPassword(sReadPsd)));
}

void CQkbbData::WriteCells(BakWriter& ar) const
{
    if (nRowNum < 0 || nColNum < 0) {
        ShowMessage(QStringLiteral("空文件，不予存盘"), Msg::Ok);
        return;
    }
    // Columns come before rows, and ReadCells relies on that.
    ar.writeInt(nColNum);
    ar.writeInt(nRowNum);
    // value(t) yields an empty text past the end of the array, so the number of texts agrees with
    // the two counts even if arrCellText is short.
    for (int t = 0; t < CellCount(); ++t)
        ar.writeText(arrCellText.value(t));
}

// The order of these writes is the file format. A value added, dropped or moved here needs the
// same change at the same place in ReadAll, or whatever follows it is read out of step.
void CQkbbData::WriteAll(BakWriter& ar) const
{
    WriteHeader(ar);
    WriteCells(ar);
    const int nCells = qMax(0, CellCount()), nGrid = qMax(0, GridCount());
    for (int t = 0; t < nCells; ++t) {
        writePair(ar, arrAlign.value(t));
        writePair(ar, arrSpanFrom.value(t));
        writePair(ar, arrSpanTo.value(t));
    }
    // Colours and number formats are blocks of their own after the alignment and span block;
    // merging these loops with the one above would change the layout.
    for (int t = 0; t < nCells; ++t)
        ar.writeInt(arrBackColor.value(t));
    for (int t = 0; t < nCells; ++t)
        writePair(ar, arrNumFormat.value(t));
    for (int g = 0; g < nGrid; ++g)
        writePair(ar, arrLineStyle.value(g));
    for (int g = 0; g < nGrid; ++g)
        writePair(ar, arrLineColor.value(g));
    for (int c = 0; c < nColNum; ++c)
        ar.writeInt(arrColWidth.value(c));
    for (int r = 0; r < nRowNum; ++r)
        ar.writeInt(arrRowHeight.value(r));
    ar.writeInt(nLpFact);
    ar.writeInt(nScrFact);
    // Column before row, unlike the usual row and column order.
    writePair(ar, {nCurCol, nCurRow});
    for (int v : {nTextScroll, nCaretPos, nSelMode, nSelStart, nSelEnd})
        ar.writeInt(v);
    writePair(ar, {rectSel.left, rectSel.top});
    writePair(ar, {rectSel.right, rectSel.bottom});
    ar.writeInt(int(arrRanges.size()));
    for (const BbRect& r : arrRanges)
        writeRect(ar, r);
    writeRect(ar, rectBound);
    writeRect(ar, rectStatic);
    writePair(ar, upright(*this));
    writeIntList(ar, arrColBreaks);
    writeIntList(ar, arrRowBreaks);
    ar.writeInt(bIsRowFirst);
    ar.writeInt(varList.GetCount());
    for (int n = 0; n < varList.GetCount(); ++n) {
        const CQkVar var = varList.GetAt(n);
        ar.writeText(ToGbk(var.m_strName));
        ar.writeText(ToGbk(var.m_strExp));
        ar.writeInt(var.m_nType);
        ar.writeText(ToGbk(var.m_strNote));
    }
}

// The mark is compared as raw bytes, before any conversion could alter it. Both passwords are kept
// in the form in which they were stored.
bool CQkbbData::ReadHeader(BakReader& ar)
{
    const QByteArray mark = ar.readText();
    sCopyRight = FromGbk(mark);
    if (mark != kReportVersionMark) {
        ShowMessage(QStringLiteral("非泓岳丰报表软件！"), Msg::Ok);
        return false;
    }
    sWritePsd = FromGbk(ar.readText());
    sReadPsd = FromGbk(ar.readText());
    return true;
}

// An empty report is refused with its own message and a false return, while counts above the
// limits throw and get the general message in ReadFile.
bool CQkbbData::ReadCells(BakReader& ar)
{
    nColNum = ar.readInt();
    if (nColNum <= 0) {
        ShowMessage(QStringLiteral("空文件！"), Msg::Ok);
        return false;
    }
    nRowNum = ar.readInt();
    if (nRowNum <= 0) {
        ShowMessage(QStringLiteral("空文件！"), Msg::Ok);
        return false;
    }
    if (nRowNum > kMaxReportRows || nColNum > kMaxReportCols)
        throw BakFormatError();
    // A text takes at least one byte, even an empty one, so more cells than remaining bytes means
    // a damaged file.
    checkFits(ar, CellCount(), 1);
    arrCellText.resize(CellCount());
    for (QByteArray& cell : arrCellText)
        cell = ar.readText();
    return true;
}

bool CQkbbData::ReadAll(BakReader& ar)
{
    // The cells follow the header directly, and a refused header stops the read before they are
    // touched.
    if (!ReadHeader(ar) || !ReadCells(ar))
        return false;
    const int nCells = CellCount(), nGrid = GridCount();
    // One element of the whole block's size: this throws unless the fixed-size part fits in the
    // rest of the file. For 2 rows and 3 columns the cells alone take 6 * 36 = 216 bytes. Both
    // counts are above 0 here, so the size is never a zero divisor.
    checkFits(ar, 1, nCells * kCellAttrBytes + nGrid * kGridBytes + (nRowNum + nColNum) * 4);
    // The range loops below read as many values as their arrays have elements, so the sizes must
    // be set before them.
    SizeAttributes();
    for (int t = 0; t < nCells; ++t) {
        arrAlign[t] = readPair(ar);
        arrSpanFrom[t] = readPair(ar);
        arrSpanTo[t] = readPair(ar);
    }
    DropSpansOutsideTheGrid();
    for (int& v : arrBackColor)
        v = ar.readInt();
    for (BbPair& p : arrNumFormat)
        p = readPair(ar);
    KeepNumFormatsInRange();
    for (BbPair& p : arrLineStyle)
        p = readPair(ar);
    for (BbPair& p : arrLineColor)
        p = readPair(ar);
    for (int& v : arrColWidth)
        v = ar.readInt();
    for (int& v : arrRowHeight)
        v = ar.readInt();
    checkLengths(arrColWidth);
    checkLengths(arrRowHeight);
    nLpFact = ar.readInt();
    nScrFact = ar.readInt();
    const BbPair cur = readPair(ar);
    nCurCol = cur.first;
    nCurRow = cur.second;
    for (int* p : {&nTextScroll, &nCaretPos, &nSelMode, &nSelStart, &nSelEnd})
        *p = ar.readInt();
    const BbPair selFrom = readPair(ar), selTo = readPair(ar);
    rectSel = {selFrom.first, selFrom.second, selTo.first, selTo.second};
    if (const int n = ar.readInt(); n > 0) {
        checkFits(ar, n, kRectBytes);
        arrRanges.resize(n);
        for (BbRect& r : arrRanges)
            r = readRect(ar);
    }
    // Cursor, selection and ranges come from the file unchecked, so this has to wait until the
    // last of them is read.
    KeepViewStateInTheGrid();
    rectBound = readRect(ar);
    rectStatic = readRect(ar);
    sizePaper = readPair(ar);
    checkLengths({rectBound.left, rectBound.top, rectBound.right, rectBound.bottom, sizePaper.first,
                  sizePaper.second});
    readIntList(ar, arrColBreaks);
    readIntList(ar, arrRowBreaks);
    bIsRowFirst = ar.readInt();
    if (const int n = ar.readInt(); n > 0) {
        // Seven bytes is the least a variable can take, so 100 variables need at least 700 bytes
        // to be left.
        checkFits(ar, n, kMinVarBytes);
        // These three numbers belong to the list and are not in the file; they are carried over
        // Clear() so that the variables read are added under the same ones.
        const int nSoft = varList.m_nSoft, nNo = varList.m_nNo, nThird = varList.m_nThird;
        varList.Clear();
        varList.m_nSoft = nSoft;
        varList.m_nNo = nNo;
        varList.m_nThird = nThird;
        for (int i = 0; i < n; ++i) {
            CQkVar var;
            var.m_strName = FromGbk(ar.readText());
            var.m_strExp = FromGbk(ar.readText());
            var.m_nType = ar.readInt();
            var.m_strNote = FromGbk(ar.readText());
            varList.Add(var);
        }
    }
    // A count of 0 or less leaves the variables the object already had; the defaults come in only
    // when there are none.
    if (varList.GetCount() == 0)
        varList.SetDefaults();
    // The size is read before bIsRowFirst, so it can be turned only now.
    if (bIsRowFirst / 2 != 0)
        sizePaper = {sizePaper.second, sizePaper.first};
    ClampScales();
    return true;
}

// The extension decides the content: any but these two gives an empty image.
QByteArray CQkbbData::FileImage(const QString& strPath) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    BakWriter ar(&buffer);
    const QString ext = GetPathExt(strPath);
    if (ext == u"QRX")
        WriteAll(ar);
    else if (ext == u"BSJ")
        WriteCells(ar);
    // The writer must pass on what it may still hold before the buffer's bytes are taken.
    ar.flush();
    return buffer.data();
}

bool CQkbbData::WriteFile(const QString& strPath)
{
    ReportFileSet set(strPath);
    set.Add(strPath, FileImage(strPath));
    const ReportFileSet::Result result = set.Commit();
    if (result != ReportFileSet::Saved)
        ShowMessage(set.ResultText(result));
    return result == ReportFileSet::Saved;
}

bool CQkbbData::ReadFile(const QString& strPath, bool bHeaderOnly, QByteArray* pDigest)
{
    const QString path = ResolvePathCase(QString(strPath).replace(u'\\', u'/'));
    QFile disk(path);
    if (!disk.open(QIODevice::ReadOnly)) {
        ShowMessage(kOpenFailed);
        return false;
    }
    QByteArray bytes = disk.readAll();
    // The digest covers the bytes as they are on disk and is set even if the content is refused
    // afterwards; it stays untouched when the file cannot be opened.
    if (pDigest)
        *pDigest = ReportFileSet::Digest(bytes);
    if (bytes.isEmpty())
        return false;
    // QBuffer works on bytes itself, not on a copy, so bytes must live as long as file.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const QString ext = GetPathExt(path);
    // A header can be read whatever the extension, but a full read needs it to choose the layout.
    if (!bHeaderOnly && ext != u"QRX" && ext != u"BSJ")
        return false;
    // Read into a scratch copy so that a refused or damaged file changes nothing.
    CQkbbData scratch;
    // Starting from the current values lets a header or .BSJ read, which sets few members, hand
    // the others back unchanged.
    scratch.AssignWithVariables(*this);
    try {
        BakReader ar(&file);
        const bool bRead = bHeaderOnly     ? scratch.ReadHeader(ar)
                           : ext == u"QRX" ? scratch.ReadAll(ar)
                                           : scratch.ReadCells(ar);
        // The reader that returned false has already shown its message, so none is added here.
        if (!bRead)
            return false;
    } catch (const BakFormatError&) {
        ShowMessage(kOpenFailed);
        return false;
    }
    AssignWithVariables(scratch);
    return true;
}
