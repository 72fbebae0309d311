// libFuzzer target for the report-file readers: any bytes, read as a .QRX
// and as a .BSJ file (whole and header only), must give a clear refusal or a
// report whose arrays fit its counts and whose lengths and scales lie in their
// ranges, never a crash or a huge allocation.
//
// Build with clang as fuzz/ArchiveFuzz.cpp says, target ReportFileFuzz.
// Run: build-fuzz/fuzz/ReportFileFuzz -max_total_time=600 corpus-report/
// With REPORT_FUZZ_SEED set to a folder, real report files are written there
// first as seeds.
#include "platform/Message.h"
#include "report/QkbbData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace {
struct Fixture
{
    QTemporaryDir dir;

    Fixture()
    {
        SetMessageHandler(
            [](const QString&, unsigned flags, const QString&) { return DefaultMessageAnswer(flags); });
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "ReportFileFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

void check(bool bOk)
{
    if (!bOk)
        std::abort();
}

// What every reader of a report relies on after a successful read.
void checkConsistent(const CQkbbData& data, bool bWhole)
{
    check(data.nRowNum > 0 && data.nRowNum <= kMaxReportRows);
    check(data.nColNum > 0 && data.nColNum <= kMaxReportCols);
    check(data.arrCellText.size() == data.CellCount());
    if (!bWhole)
        return;
    check(data.arrAlign.size() == data.CellCount() && data.arrNumFormat.size() == data.CellCount());
    check(data.arrLineStyle.size() == data.GridCount() && data.arrLineColor.size() == data.GridCount());
    check(data.arrColWidth.size() == data.nColNum && data.arrRowHeight.size() == data.nRowNum);
    check(data.nLpFact >= 10 && data.nLpFact <= 400 && data.nScrFact > 0 && data.nScrFact <= 400);
    const auto inRange = [](int n) { return n >= 0 && n <= kMaxReportLength; };
    check(std::all_of(data.arrColWidth.begin(), data.arrColWidth.end(), inRange));
    check(std::all_of(data.arrRowHeight.begin(), data.arrRowHeight.end(), inRange));
    for (int n : {data.rectBound.left, data.rectBound.top, data.rectBound.right, data.rectBound.bottom,
                  data.sizePaper.first, data.sizePaper.second})
        check(inRange(n));
}

CQkbbData seedReport()
{
    CQkbbData data;
    data.nRowNum = 2;
    data.nColNum = 2;
    data.arrCellText = {"a\x01sum(B1)\x01", "\xD6\xD0", "", "x\x01\x01\x01v"};
    data.arrAlign = {{1, 0}, {}, {4, 4}, {}};
    data.arrSpanFrom.fill({}, 4);
    data.arrSpanTo.fill({}, 4);
    data.arrBackColor.fill(0xFFFFFF, 4);
    data.arrNumFormat.fill({2, 2}, 4);
    data.arrLineStyle.fill({1, 1}, 9);
    data.arrLineColor.fill({0, 0}, 9);
    data.arrColWidth = {200, 300};
    data.arrRowHeight = {60, 60};
    data.arrRanges = {{0, 0, 1, 1}};
    data.arrColBreaks = {1};
    data.sWritePsd = QStringLiteral("pw");
    data.varList.Add(CQkVar("#a", "1", 4, "n"));
    return data;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fixture();
    if (const char* seed = std::getenv("REPORT_FUZZ_SEED")) {
        CQkbbData data = seedReport();
        const QDir folder(QString::fromLocal8Bit(seed));
        data.WriteFile(folder.filePath(QStringLiteral("seed.QRX")));
        data.WriteFile(folder.filePath(QStringLiteral("seed.BSJ")));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    for (const char* name : {"input.QRX", "input.BSJ"}) {
        const QString path = f.dir.filePath(QString::fromLatin1(name));
        {
            QFile file(path);
            check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(reinterpret_cast<const char*>(data), qint64(size));
        }
        CQkbbData report;
        if (report.ReadFile(path, false))
            checkConsistent(report, name[6] == 'Q');
        CQkbbData header;
        header.ReadFile(path, true);
    }
    return 0;
}
