/*
 * Builds report documents on disk, edits them through CQkbbDoc and judges what a killed or
 * finished save left behind. Cells carry their own first position, or one uniform digit, as text,
 * so a check can tell from the stored cells alone whether a save was whole. Two paths insert rows
 * into a mother report with children, once in the year file and once in loose files; the third
 * fills one child from another. A set-up builds the old state, the run opens and saves it, and the
 * check loads it afresh, without the run's document.
 */
#include "crash/HarnessApp.h"
#include "crash/WritePaths.h"

#include "report/BbCalcRun.h"
#include "report/BbDataType.h"
#include "report/BbSummaryRun.h"
#include "report/BbTableRefOps.h"
#include "report/BbUndoRecord.h"
#include "report/QkbbData.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"
#include "platform/MessageRecorder.h"

#include <QDir>
#include <QDirIterator>

namespace {
using namespace Harness;

// layoutOf() works out the number of past runs from the rows beyond kRows, so the set-ups must
// build exactly this many.
constexpr int kRows = 300;
constexpr int kCols = 12;
constexpr int kReport = 5;
// The order matters to the summary path: the first child is the one written to, the second the one
// read.
const QStringList kSubs = {QStringLiteral("3"), QStringLiteral("4")};
// Relative to the folder and with forward slashes, since strayFiles() compares them with the names
// that relativeFilePath() returns.
const QStringList kChildFiles = {QStringLiteral("M.BSJ"), QStringLiteral("M/a.BSJ"),
                                 QStringLiteral("M/sub/b.BSJ")};

// A mother report whose cell (r, c) reads "r,c", or of number cells
// without texts.
CQkbbData mother(bool bLabels = true)
{
    CQkbbData data;
    data.sNa = data.sTableName = QStringLiteral("工资汇总");
    data.nRowNum = kRows;
    data.nColNum = kCols;
    data.arrRowHeight.fill(60, kRows);
    data.arrColWidth.fill(200, kCols);
    data.ResetFormats();
    // Row by row: cell (r, c) lands at index r * kCols + c, the order in which layoutOf() reads it
    // back. Cell (2, 0) is number 24 and begins with "2,0".
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            data.arrCellText.append(bLabels ? QByteArray::number(r) + ',' + QByteArray::number(c) + "\x01\x01"
                                            : QByteArray("\x01\x01\x01"));
    return data;
}

// A child whose cells all read text, or "v r,c" when text is empty.
CQkbbData child(const QByteArray& text = {})
{
    CQkbbData data;
    data.nRowNum = kRows;
    data.nColNum = kCols;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            data.arrCellText.append(text.isEmpty() ? "v" + QByteArray::number(r) + ',' + QByteArray::number(c)
                                                   : text);
    return data;
}

// The year file has to exist before it can be opened, and the report tables go in through the
// connection just opened. pDb is left open for the caller, who writes the reports through it.
void makeReportYear(HarnessApp& app, const QString& folder, Database* pDb)
{
    MakeYear(app, YearFile(folder, 2024), 2024, 0);
    OpenStrict(*pDb, YearFile(folder, 2024));
    CBbDataType().CreateTables(pDb);
}

// Every run inserts two rows before row 2 of the mother: after k runs row r
// (r >= 2) of the first layout stands at r + 2k in the mother and in each
// child. "" when data is such a layout (the mother's when rows is 0),
// *pRows its row count.
QString layoutOf(const QString& what, const CQkbbData& data, const QByteArray& prefix, int rows, int* pRows)
{
    // With 302 rows k is 1: the cell once at (2, 0) must now stand at (4, 0) and still begin with
    // "2,0", and the last cell, (301, 11), must begin with "299,11". An odd surplus is rounded
    // down here, so the remainder test below has to refuse it: 301 rows would give k = 0.
    const int k = (data.nRowNum - kRows) / 2;
    const auto cell = [&](int r, int c) { return data.arrCellText.value(r * data.nColNum + c); };
    const bool whole =
        data.nColNum == kCols && data.nRowNum >= kRows && (data.nRowNum - kRows) % 2 == 0 &&
        data.arrCellText.size() == data.nRowNum * kCols && cell(2 + 2 * k, 0).startsWith(prefix + "2,0") &&
        cell(data.nRowNum - 1, kCols - 1)
            .startsWith(prefix + QByteArray::number(kRows - 1) + ',' + QByteArray::number(kCols - 1)) &&
        (rows == 0 || data.nRowNum == rows);
    *pRows = data.nRowNum;
    return whole ? QString()
                 : QStringLiteral("%1: %2 rows, %3 cells (the mother has %4)")
                       .arg(what)
                       .arg(data.nRowNum)
                       .arg(data.arrCellText.size())
                       .arg(rows);
}

// Each call adds two rows to whatever is stored, 300 to 302 to 304, so the checks ask for a
// consistent surplus and not for one fixed count.
bool insertAndSave(CQkbbDoc& doc)
{
    doc.ChangeRowsCols(true, 0, 2, 0, 2);
    return doc.save();
}

// --- a report in the year file with two children: rows inserted, saved ---
void setUpReportDb(HarnessApp& app, const QString& folder)
{
    Database db;
    makeReportYear(app, folder, &db);
    // The mother and both children are written under one transaction, so the old state is complete
    // once it commits.
    Transaction trans(db);
    mother().SaveToDatabase(kReport, QString(), false, &db);
    for (const QString& sub : kSubs)
        child().WriteBbInfo6(kReport, sub, true, &db);
    trans.commit();
}

bool runReportDb(HarnessApp& app, const QString&)
{
    MessageRecorder rec;
    CQkbbDoc doc;
    // The year file is not opened here: the path is marked as logging in, so the application
    // already has it open.
    doc.SetSource(app.YearFile().GetDatabase(), 1, kReport, QString(), false);
    return doc.onOpenDocument(QString()) && insertAndSave(doc);
}

QString checkReportDb(HarnessApp&, const QString& folder, bool completed)
{
    if (QString error = YearAndLogOpen(folder); !error.isEmpty())
        return error;
    Database db;
    OpenStrict(db, YearFile(folder, 2024));
    CQkbbData stored;
    int rows = 0;
    if (!stored.LoadFromDatabase(kReport, QString(), false, &db))
        return QStringLiteral("the report does not load");
    // The mother is judged with 0, which accepts any valid row count, and leaves her own count in
    // rows. The children must then match it: a mother of 302 rows beside a child of 300 is a save
    // that was only half done.
    QString error = layoutOf(QStringLiteral("report 5"), stored, {}, 0, &rows);
    for (const QString& sub : kSubs) {
        CQkbbData data;
        int childRows = 0;
        if (!data.LoadFromDatabase(kReport, sub, true, &db))
            return QStringLiteral("child %1 does not load").arg(sub);
        error = FirstError({error, layoutOf(QStringLiteral("child ") + sub, data, "v", rows, &childRows)});
    }
    // A killed run may leave the 300 rows it started from; a completed one must have grown them.
    return FirstError({error, completed && rows == kRows ? QStringLiteral("no rows inserted") : QString()});
}

// --- a report in files, M.QRX with child files beside and below it ---
void setUpReportFiles(HarnessApp& app, const QString& folder)
{
    Database db;
    makeReportYear(app, folder, &db);
    mother().WriteFile(folder + QStringLiteral("/M.QRX"));
    // Writing a file does not create its directory. mkpath() makes M as well as M/sub, which the
    // last two children need.
    QDir(folder).mkpath(QStringLiteral("M/sub"));
    for (const QString& name : kChildFiles)
        child().WriteFile(folder + u'/' + name);
}

bool runReportFiles(HarnessApp&, const QString& folder)
{
    MessageRecorder rec;
    CQkbbDoc doc;
    // No database and no report number: the document comes from the path given to
    // onOpenDocument().
    doc.SetSource(nullptr, 0, -1, QString(), false);
    return doc.onOpenDocument(folder + QStringLiteral("/M.QRX")) && insertAndSave(doc);
}

// Files of the folder that no path made (lock files stay by design):
// temporaries of a save.
QStringList strayFiles(const QString& folder)
{
    QStringList known = kChildFiles;
    known << QStringLiteral("M.QRX") << QStringLiteral("2024.gzd") << QStringLiteral("2024_gzd.slg")
          << QStringLiteral(".harness-start");
    QStringList stray;
    // Hidden files are listed too, so a temporary whose name starts with a dot is not missed. That
    // is also why .harness-start has to be among the known names.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString name = QDir(folder).relativeFilePath(files.next());
        if (!known.contains(name) && !name.endsWith(QStringLiteral(".lock")))
            stray.append(name);
    }
    return stray;
}

QString checkReportFiles(HarnessApp&, const QString& folder, bool completed)
{
    if (QString error = YearAndLogOpen(folder); !error.isEmpty())
        return error;
    {
        // The next open finishes or undoes a save that was cut short.
        MessageRecorder rec;
        // The result is not looked at, because the reads below decide. The block ends the
        // document's life before the files are read directly.
        CQkbbDoc doc;
        doc.SetSource(nullptr, 0, -1, QString(), false);
        doc.onOpenDocument(folder + QStringLiteral("/M.QRX"));
    }
    CQkbbData stored;
    int rows = 0;
    if (!stored.ReadFile(folder + QStringLiteral("/M.QRX"), false))
        return QStringLiteral("M.QRX does not read");
    QString error = layoutOf(QStringLiteral("M.QRX"), stored, {}, 0, &rows);
    for (const QString& name : kChildFiles) {
        CQkbbData data;
        int childRows = 0;
        if (!data.ReadFile(folder + u'/' + name, false))
            return name + QStringLiteral(" does not read");
        error = FirstError({error, layoutOf(name, data, "v", rows, &childRows)});
    }
    // Temporaries count as an error only after a completed run; a killed one may leave some.
    const QStringList stray = completed ? strayFiles(folder) : QStringList();
    return FirstError(
        {error, completed && rows == kRows ? QStringLiteral("no rows inserted") : QString(),
         stray.isEmpty() ? QString() : QStringLiteral("left after a save: ") + stray.join(u' ')});
}

// --- a summary of child 4 into child 3, saved ---
void setUpSummary(HarnessApp& app, const QString& folder)
{
    Database db;
    makeReportYear(app, folder, &db);
    Transaction trans(db);
    // Child 3 reads 1 throughout and child 4 reads 7, so a finished summary shows as child 3
    // reading 7 throughout.
    mother(false).SaveToDatabase(kReport, QString(), false, &db);
    child("1").WriteBbInfo6(kReport, kSubs[0], true, &db);
    child("7").WriteBbInfo6(kReport, kSubs[1], true, &db);
    trans.commit();
}

bool runSummary(HarnessApp& app, const QString& folder)
{
    MessageRecorder rec;
    InstallReportLoader();
    CQkbbDoc doc;
    doc.SetSource(app.YearFile().GetDatabase(), 1, kReport, kSubs[0], false);
    if (!doc.onOpenDocument(QString()))
        return false;
    const QString year = YearFile(folder, 2024);
    CBbSummaryRun summary(doc, year, QStringLiteral("gzd"));
    CBbTableRef target;
    // The source is named as year file, report and child, ending in \5\4. The 5 is written out
    // here and has to follow kReport if that changes.
    if (!summary.Summarize(year + QStringLiteral("\\5\\") + kSubs[1], {}, target))
        return false;
    // Summarize() puts its result in target. The cells reach the document only through
    // ReplaceLayers(), which must therefore come before the save.
    const int nLayer = BbCompute::ValueLayer(doc);
    doc.ReplaceLayers(nLayer, {{nLayer, BbCompute::CellBytes(target.m_aCell)}}, UNDO_BLOCK_TEXT);
    return doc.save();
}

// "" when every cell of the child reads one of texts, all the same.
QString childReads(Database* pDb, const QString& sub, const QStringList& texts)
{
    CQkbbData data;
    if (!data.LoadFromDatabase(kReport, sub, true, pDb))
        return QStringLiteral("child %1 does not load").arg(sub);
    QStringList seen;
    for (const QByteArray& cell : data.arrCellText) {
        // Takes what follows the last character 1: fields x, y and 7 joined by it give 7, and a
        // cell without the separator gives its whole text.
        const QString text = CellBytesToText(cell).section(QChar(1), -1);
        if (!seen.contains(text))
            seen.append(text);
    }
    // Exactly one distinct text is allowed, so a mix of 1 and 7 fails although both may be
    // permitted, and so does a child without cells. The count must be the full 300 * 12 = 3600.
    return seen.size() == 1 && texts.contains(seen[0]) && data.arrCellText.size() == kRows * kCols
               ? QString()
               : QStringLiteral("child %1 reads %2").arg(sub, seen.mid(0, 4).join(QStringLiteral(" / ")));
}

QString checkSummary(HarnessApp&, const QString& folder, bool completed)
{
    if (QString error = YearAndLogOpen(folder); !error.isEmpty())
        return error;
    Database db;
    OpenStrict(db, YearFile(folder, 2024));
    // A killed run may leave child 3 at all 1 or all 7. Child 4 is only read by the summary and
    // must hold 7 in either case.
    return FirstError({childReads(&db, kSubs[0],
                                  completed ? QStringList{QStringLiteral("7")}
                                            : QStringList{QStringLiteral("1"), QStringLiteral("7")}),
                       childReads(&db, kSubs[1], {QStringLiteral("7")})});
}
} // namespace

QList<WritePath> ReportWritePaths()
{
    // All three log in: two runs use the year file the application has open, and all three checks
    // also read the operation log.
    return {
        {"reportdb", setUpReportDb, runReportDb, checkReportDb, true},
        {"reportfiles", setUpReportFiles, runReportFiles, checkReportFiles, true},
        {"summary", setUpSummary, runSummary, checkSummary, true},
    };
}
