/*
 * Checks how a report is written to and read from its .QRX and .BSJ files. Expected bytes are put
 * together by hand in Bytes, so an error shared by writer and reader still shows. The tests cover
 * the exact layout, the round trip, length prefixes, damaged input, values brought into range,
 * passwords and writes that fail. MessageRecorder collects the messages shown, and each test works
 * in a temporary folder of its own.
 */
#include "platform/MessageRecorder.h"
#include "report/QkbbData.h"
#include "report/ReportPassword.h"

#include "support/FileSizeLimit.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {
// The archive encoding written out by hand, independent of the writer.
struct Bytes
{
    QByteArray data;

    Bytes& i32(qint32 v)
    {
        // Lowest byte first. The cast to unsigned keeps the shift free of sign bits, so -1 gives
        // four bytes of 0xFF.
        for (int n = 0; n < 4; ++n)
            data += char((quint32(v) >> (8 * n)) & 0xFF);
        return *this;
    }
    Bytes& ints(std::initializer_list<qint32> values)
    {
        for (qint32 v : values)
            i32(v);
        return *this;
    }
    // One length byte and then the text. From 255 on the format needs a longer prefix, which this
    // helper does not build.
    Bytes& text(const QByteArray& s)
    {
        data += char(s.size()); // below 255 in these fixtures
        data += s;
        return *this;
    }
};

// The sample most tests start from: six cells in row order, with values that differ where a mix-up
// of fields or indexes should show.
CQkbbData twoByThree()
{
    CQkbbData data;
    data.nRowNum = 2;
    data.nColNum = 3;
    // Holds a cell with two parts, an empty one and one with bytes above 0x7F.
    data.arrCellText = {"a",
                        "b\x01"
                        "f",
                        "",
                        "\xD6\xD0",
                        "e",
                        "z"};
    data.arrAlign = {{1, 0}, {}, {}, {}, {}, {4, 4}};
    // Only the last cell is in a span, from (1, 1) to (2, 1), matching its alignment codes 4 and
    // 4.
    data.arrSpanFrom = {{}, {}, {}, {}, {}, {1, 1}};
    data.arrSpanTo = {{}, {}, {}, {}, {}, {2, 1}};
    data.arrBackColor.fill(0xFFFFFF, 6);
    data.arrBackColor[2] = 0xFF;
    data.arrNumFormat.fill({2, 2}, 6);
    // Lines belong to grid points, not cells: (2 + 1) * (3 + 1) = 12 of them.
    data.arrLineStyle.fill({1, 1}, 12);
    data.arrLineStyle[5] = {2, 0};
    data.arrLineColor.fill({0, 0}, 12);
    data.arrColWidth = {200, 300, 400};
    data.arrRowHeight = {60, 70};
    data.nLpFact = 90;
    data.nScrFact = 120;
    data.nCurCol = 2;
    data.nCurRow = 1;
    data.nSelMode = SEL_CELLS;
    data.rectSel = {0, 0, 2, 1};
    data.arrRanges = {{0, 0, 1, 1}};
    data.arrRowBreaks = {1};
    data.varList.Add(CQkVar("#a", "sum(A1:B2)", 4, "合计"));
    return data;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from this helper only; the calling test goes on after a failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class ReportFiles : public ::testing::Test
{
protected:
    TempDir dir;
    MessageRecorder messages;
};

TEST_F(ReportFiles, QrxIsWrittenByteForByte)
{
    const QString path = dir.file("report.QRX");
    CQkbbData data = twoByThree();
    ASSERT_TRUE(data.WriteFile(path));

    Bytes b;
    // The mark comes first, then the two passwords, here empty, and then the counts with the
    // columns before the rows.
    b.text("Qkbb-> 1.0").text("").text("").ints({3, 2});
    for (const QByteArray& cell : data.arrCellText)
        b.text(cell);
    // Alignment and span ends are interleaved cell by cell, while colours and number formats each
    // follow as a run over all cells.
    for (int t = 0; t < 6; ++t)
        b.ints({data.arrAlign[t].first, data.arrAlign[t].second, data.arrSpanFrom[t].first,
                data.arrSpanFrom[t].second, data.arrSpanTo[t].first, data.arrSpanTo[t].second});
    for (int t = 0; t < 6; ++t)
        b.i32(data.arrBackColor[t]);
    for (int t = 0; t < 6; ++t)
        b.ints({2, 2});
    for (const BbPair& p : data.arrLineStyle)
        b.ints({p.first, p.second});
    for (int g = 0; g < 12; ++g)
        b.ints({0, 0});
    // Column widths come before row heights, in the same order as the counts.
    b.ints({200, 300, 400, 60, 70});
    // The two scales, the current cell, five numbers for the text selection with the mode in the
    // middle, and the selected rectangle.
    b.ints({90, 120, 2, 1, 0, 0, SEL_CELLS, 0, 0, 0, 0, 2, 1});
    // A count of ranges, then four numbers for each.
    b.ints({1, 0, 0, 1, 1});
    b.ints({200, 250, 200, 200, 1, 2, 1, 1, 2100, 2970});
    // The 1, 1 in the middle is the count and the value of the row breaks; the last 1 counts the
    // variables that follow.
    b.ints({0, 1, 1, 0, 1});
    // The note is two characters in memory and four bytes in the file, two for each in GBK.
    b.text("#a").text("sum(A1:B2)").i32(4).text("\xBA\xCF\xBC\xC6");
    // Hex with blanks makes the first differing byte easy to find in a failure message.
    EXPECT_EQ(readBytes(path).toHex(' '), b.data.toHex(' '));
}

TEST_F(ReportFiles, QrxRoundTripsEveryField)
{
    const QString path = dir.file("round.qrx");
    CQkbbData data = twoByThree();
    data.bIsRowFirst = 3;
    // Landscape, wider than high. The file holds the sides the other way round, and the reader has
    // to give them back as set here.
    data.sizePaper = {2970, 2100};
    data.rectBound = {100, 110, 120, 130};
    data.rectStatic = {0, 1, 0, 0};
    data.arrColBreaks = {0, 2};
    data.nTextScroll = 1;
    data.nCaretPos = 2;
    data.nSelStart = 1;
    data.nSelEnd = 2;
    ASSERT_TRUE(data.WriteFile(path));
    // Item 22 holds the paper upright.
    EXPECT_TRUE(readBytes(path).contains(Bytes().ints({2100, 2970}).data));

    CQkbbData back;
    ASSERT_TRUE(back.ReadFile(path, false));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(back.IsSameBbInfo4(&data));
    EXPECT_TRUE(back.IsSameBbInfo5(&data));
    EXPECT_TRUE(back.IsSameBbInfo3(&data));
    EXPECT_TRUE(back.IsSameBbInfo2(&data));
    EXPECT_TRUE(back.IsSameBbInfo1(&data));
    EXPECT_TRUE(back.IsSameVarList(&data));
    EXPECT_EQ(back.sizePaper, BbPair({2970, 2100}));
    EXPECT_EQ(back.arrRanges, data.arrRanges);
    EXPECT_EQ(back.rectSel, data.rectSel);
    EXPECT_EQ((QList<int>{back.nCurCol, back.nCurRow, back.nTextScroll, back.nCaretPos, back.nSelMode,
                          back.nSelStart, back.nSelEnd}),
              (QList<int>{2, 1, 1, 2, SEL_CELLS, 1, 2}));
}

// Up to 254 the length is one byte. From 255 a byte FF leads a two-byte length, and from 65534 FF
// FF FF leads a four-byte one, low byte first: 300 is 0x012C, hence ff 2c 01. 65534 would fit in
// two bytes but already takes the long form.
TEST_F(ReportFiles, TextLengthPrefixes)
{
    struct Case
    {
        int nLength;
        QByteArray prefix;
    } cases[] = {
        {254, QByteArray::fromHex("fe")},
        {255, QByteArray::fromHex("ffff00")},
        {300, QByteArray::fromHex("ff2c01")},
        {65533, QByteArray::fromHex("fffdff")},
        {65534, QByteArray::fromHex("fffffffeff0000")},
        {70000, QByteArray::fromHex("ffffff70110100")},
    };
    // This kind of file has no mark and no passwords: it begins with the two counts, 8 bytes, and
    // holds only the cell texts after them.
    const QString path = dir.file("child.bsj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLength);
        CQkbbData data;
        data.nRowNum = data.nColNum = 1;
        data.arrCellText = {QByteArray(c.nLength, 'x')};
        ASSERT_TRUE(data.WriteFile(path));
        const QByteArray bytes = readBytes(path);
        EXPECT_EQ(bytes.mid(8, c.prefix.size()).toHex(), c.prefix.toHex());
        EXPECT_EQ(bytes.size(), 8 + c.prefix.size() + c.nLength);
        CQkbbData back;
        ASSERT_TRUE(back.ReadFile(path, false));
        EXPECT_EQ(back.arrCellText, data.arrCellText);
    }
}

TEST_F(ReportFiles, RefusedFilesChangeNothing)
{
    // The expected messages are part of each case: an empty file and an unknown extension are
    // refused without one. The four cases for b.QRX get their bytes further down, by index, so the
    // order of the list matters.
    struct Case
    {
        const char* name;
        const char* file;
        QByteArray bytes;
        QStringList messages;
    } cases[] = {
        {"another version",
         "a.QRX",
         Bytes().text("Qkbb-> 1.1").text("pw").text("pw").data,
         {QStringLiteral("非泓岳丰报表软件！")}},
        {"mark in other case",
         "a.QRX",
         Bytes().text("qkbb-> 1.0").data,
         {QStringLiteral("非泓岳丰报表软件！")}},
        {"no columns, nothing more read",
         "a.BSJ",
         Bytes().i32(0).data + "\xFF",
         {QStringLiteral("空文件！")}},
        {"no rows", "a.BSJ", Bytes().ints({2, -1}).data, {QStringLiteral("空文件！")}},
        {"empty file", "a.QRX", QByteArray(), {}},
        {"truncated cells", "a.BSJ", Bytes().ints({2, 2}).text("a").data, {QStringLiteral("打开文档失败。")}},
        {"counts beyond the file", "a.BSJ", Bytes().ints({60, 900}).data, {QStringLiteral("打开文档失败。")}},
        {"too many rows",
         "a.BSJ",
         Bytes().ints({1, 901}).data + QByteArray(901, '\0'),
         {QStringLiteral("打开文档失败。")}},
        {"text longer than the file",
         "a.BSJ",
         Bytes().ints({1, 1}).data + QByteArray::fromHex("ffffffffffff7f"),
         {QStringLiteral("打开文档失败。")}},
        {"huge range count", "b.QRX", QByteArray(), {QStringLiteral("打开文档失败。")}},
        {"column too wide to draw", "b.QRX", QByteArray(), {QStringLiteral("打开文档失败。")}},
        {"negative row height", "b.QRX", QByteArray(), {QStringLiteral("打开文档失败。")}},
        {"paper beyond any size", "b.QRX", QByteArray(), {QStringLiteral("打开文档失败。")}},
        {"other extension", "a.TXT", Bytes().ints({1, 1}).text("a").data, {}},
    };
    // A whole report whose range count (item 19) claims far more than follows.
    CQkbbData one;
    // With a single cell the offsets below stay simple: one column width, one row height and 2 * 2
    // grid points.
    one.nRowNum = one.nColNum = 1;
    one.arrCellText = {"x"};
    ASSERT_TRUE(one.WriteFile(dir.file("b.QRX")));
    QByteArray damaged = readBytes(dir.file("b.QRX"));
    // Header 13, counts 8, cell 2, cell attributes 36, 4 grid points 64, sizes 8,
    // scales 8, current cell 8, text selection 20, rectSel 16.
    const qsizetype nRanges = 13 + 8 + 2 + 36 + 64 + 8 + 8 + 8 + 20 + 16;
    // Kept undamaged, so that each later case differs from a good file in one value only.
    const QByteArray whole = damaged;
    damaged.replace(nRanges, 4, Bytes().i32(0x7FFFFFFF).data);
    cases[9].bytes = damaged;
    // Once the fault: a width above 21,474,836 overflowed the pixel arithmetic.
    const qsizetype nWidth = 13 + 8 + 2 + 36 + 64, nPaper = nRanges + 4 + 16 + 16;
    const struct
    {
        qsizetype nAt;
        // The width is at 123, the only row height 4 bytes after it, and the second side of the
        // paper 4 bytes after the first.
        int nValue;
    } patches[] = {{nWidth, 21474837}, {nWidth + 4, -1}, {nPaper + 4, kMaxReportLength + 1}};
    for (int i = 0; i < 3; ++i)
        cases[10 + i].bytes =
            QByteArray(whole).replace(patches[i].nAt, 4, Bytes().i32(patches[i].nValue).data);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        writeBytes(dir.file(c.file), c.bytes);
        // The report is filled beforehand, so a reader that stored anything before it refused the
        // file would be noticed. The first case carries passwords of its own for that reason:
        // "kept" must survive them.
        CQkbbData data = twoByThree();
        data.sWritePsd = QStringLiteral("kept");
        EXPECT_FALSE(data.ReadFile(dir.file(c.file), false));
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(data.sWritePsd, "kept");
        EXPECT_EQ(data.nRowNum, 2);
        EXPECT_EQ(data.arrCellText, twoByThree().arrCellText);
    }
}

TEST_F(ReportFiles, ReadersBringScalesIntoRange)
{
    struct Case
    {
        int nLp, nScr, nLpRead, nScrRead;
    } cases[] = {{5, 0, 10, 100}, {1000, -5, 400, 100}, {80, 150, 80, 150}, {80, 401, 80, 100}};
    // The two scales are treated differently. The first goes to the nearest limit, 5 to 10 and
    // 1000 to 400; the second falls back to 100 when out of range, so 401 gives 100 and not 400.
    // The writer stores the values as they are, which leaves the correction to the reader.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLp);
        CQkbbData data = twoByThree();
        data.nLpFact = c.nLp;
        data.nScrFact = c.nScr;
        ASSERT_TRUE(data.WriteFile(dir.file("s.QRX")));
        CQkbbData back;
        ASSERT_TRUE(back.ReadFile(dir.file("s.QRX"), false));
        EXPECT_EQ(back.nLpFact, c.nLpRead);
        EXPECT_EQ(back.nScrFact, c.nScrRead);
    }
}

// Regression: a selection stored to 2^31 - 1 hung the window that opened it,
// every selection loop running to the stored corner.
TEST_F(ReportFiles, ReadersBringTheSelectionIntoTheGrid)
{
    CQkbbData data = twoByThree();
    data.nCurCol = 99;
    data.nCurRow = -3;
    data.nSelMode = SEL_CELLS;
    // The first corner is the last cell of the grid, so after clipping only that cell remains: {2,
    // 1, 2, 1}.
    data.rectSel = {2, 1, 0x7FFFFFFF, 0x7FFFFFFF};
    data.arrRanges = {{-5, 0, 0x7FFFFFFF, 1}, {0, 1, 1, 1}};
    data.nCaretPos = -1;
    ASSERT_TRUE(data.WriteFile(dir.file("s.QRX")));
    CQkbbData back;
    ASSERT_TRUE(back.ReadFile(dir.file("s.QRX"), false));
    // An empty string means that no rule of the report is broken.
    EXPECT_EQ(back.checkInvariants(), QString());
    // Column 99 goes to the last column, 2, and row -3 to the first, 0.
    EXPECT_EQ(std::pair(back.nCurCol, back.nCurRow), std::pair(2, 0));
    EXPECT_EQ(back.rectSel, (BbRect{2, 1, 2, 1}));
    EXPECT_EQ(back.arrRanges, (QList<BbRect>{{0, 0, 2, 1}, {0, 1, 1, 1}}));
    EXPECT_EQ(back.nSelMode, SEL_CELLS);

    // A mode that is none of the known ones is read as no selection.
    data.nSelMode = 7;
    ASSERT_TRUE(data.WriteFile(dir.file("s.QRX")));
    ASSERT_TRUE(back.ReadFile(dir.file("s.QRX"), false));
    EXPECT_EQ(back.nSelMode, SEL_NONE);
}

TEST_F(ReportFiles, PasswordsTravelAsHashesAndHeaderOnlyReadsThem)
{
    CQkbbData data = twoByThree();
    // '_' is in neither the hash's base64 nor its scheme name, so a hash
    // never holds these passwords by chance.
    data.sWritePsd = QStringLiteral("W_1");
    data.sReadPsd = QStringLiteral("R_1");
    ASSERT_TRUE(data.WriteFile(dir.file("p.QRX")));
    const QByteArray bytes = readBytes(dir.file("p.QRX"));
    EXPECT_FALSE(bytes.contains("W_1"));
    EXPECT_FALSE(bytes.contains("R_1"));

    CQkbbData header;
    // The second argument stops the reader after the passwords; the row count checked below
    // therefore stays 0.
    ASSERT_TRUE(header.ReadFile(dir.file("p.QRX"), true));
    EXPECT_TRUE(IsReportPasswordHash(header.sWritePsd));
    EXPECT_TRUE(IsReportPasswordHash(header.sReadPsd));
    EXPECT_TRUE(CheckReportPassword(header.sWritePsd, QStringLiteral("W_1")));
    EXPECT_TRUE(CheckReportPassword(header.sReadPsd, QStringLiteral("R_1")));
    EXPECT_EQ(header.nRowNum, 0);

    // A file of the old program with clear passwords still opens with them.
    writeBytes(dir.file("old.QRX"),
               Bytes().text("Qkbb-> 1.0").text("abc").text("").ints({1, 1}).text("x").data);
    CQkbbData old;
    ASSERT_TRUE(old.ReadFile(dir.file("old.QRX"), true));
    // The check takes a stored hash or a stored clear password alike, and compares the clear one
    // with regard to case.
    EXPECT_TRUE(CheckReportPassword(old.sWritePsd, QStringLiteral("abc")));
    EXPECT_FALSE(CheckReportPassword(old.sWritePsd, QStringLiteral("ABC")));
}

TEST_F(ReportFiles, FileWithoutVariablesGetsTheGeneralDefaults)
{
    CQkbbData data = twoByThree();
    // An empty list is written as such; the three variables come from the reader.
    data.varList.Clear();
    ASSERT_TRUE(data.WriteFile(dir.file("v.QRX")));
    CQkbbData back;
    ASSERT_TRUE(back.ReadFile(dir.file("v.QRX"), false));
    ASSERT_EQ(back.varList.GetCount(), 3);
    EXPECT_EQ(back.varList.GetAt(0).m_strName, "#z");
}

TEST_F(ReportFiles, FailedWriteKeepsTheOldFile)
{
    const QString path = dir.file("keep.QRX");
    CQkbbData data = twoByThree();
    ASSERT_TRUE(data.WriteFile(path));
    const QByteArray before = readBytes(path);
    // The folder does not exist, so the file cannot even be created, and the message is about the
    // name and not about the disk.
    EXPECT_FALSE(data.WriteFile(dir.file("missing/folder/x.QRX")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无效的文件名。")});
    EXPECT_EQ(readBytes(path), before);

    // A full disk is named with the file, also when it took part of a
    // write, written at once (a large file) or from the buffer (a small one).
    for (const qsizetype nText : {100000, 0}) {
        data.arrCellText[0] = QByteArray(nText, 'x');
        {
            // The large text gets 100 bytes more than the old file's size, so part of it can be
            // written before the limit is met. The small report is longer than 64 bytes and fails
            // in its turn. The limit ends with this block, before the checks that follow.
            FileSizeLimit full(nText ? before.size() + 100 : 64);
            EXPECT_FALSE(data.WriteFile(path));
        }
        // EFBIG is the system's error for a write beyond the file size limit, and its text must
        // reach the message.
        EXPECT_EQ(messages.last(),
                  QStringLiteral("保存文档失败。\n") + path + u'\n' + qt_error_string(EFBIG));
        EXPECT_EQ(readBytes(path), before);
        // No partly written file may be left beside the old one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.QRX"});
    }
}
