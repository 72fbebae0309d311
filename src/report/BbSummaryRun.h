#pragma once

#include "formula/BbTableRef.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CQkbbDoc;
class Database;

// The summary settings a report keeps before its summary program.
struct BbSummarySettings
{
    int nScale = 0;    // 0..6: sources divided by 10^nScale
    int nDecimals = 2; // 0..6
    int bClear = 1;    // empty the target's numbers first
    bool IsDefault() const { return nScale == 0 && nDecimals == 2 && bClear == 1; }
};

// The summary program of a report (汇总程序) and the summary it drives.
//
// A program (GBK, any case) holds blocks 开始 ... 结束; in a block the
// keywords 文件, 账套位置, 年度, 母表号 and 子表号 start their values, which
// run up to the next keyword and lose their blanks and line breaks. "//" and
// "/*" comments are skipped anywhere. Each block searches account-set
// folders (and every folder below them, symbolic links not followed), year
// data files and the catalogue of each for child tables to add.
//
// Stored form (sSumProgram): the program alone for the default settings,
// else three digits (scale, decimals, clear), ESC and the program; the
// default program is stored as the empty text.
namespace BbSummary {
// Command ReportSummary: a child table that may change, in the data file with a
// number above 0.
bool IsEnabled(const CQkbbDoc& doc);
// The seven scale names, by index.
QString ScaleName(int nScale);
// The program shown for a report without one, lines ended by "\r\n".
QByteArray DefaultProgram(const QString& strDataExt);
// Upper case (double-byte characters kept), "\n" line ends, blanks for tabs.
QByteArray PrepareText(const QByteArray& program);
void ReadStored(const QByteArray& stored, QByteArray& program, BbSummarySettings& settings);
// The program with its settings prefix unless the settings are the defaults.
QByteArray WithSettings(const QByteArray& program, const BbSummarySettings& settings);
// Stores text (WithSettings) unless it equals stored, after the question
// "汇总程序被改变，认可吗？" with bAsk: counter C9 set, trimmed, and empty
// when it is the default program. True when stored.
bool StoreProgram(CQkbbDoc& doc, const QByteArray& text, const QByteArray& stored, bool bAsk,
                  const QString& strDataExt);
// The references of a source list: one a line, blank lines dropped, leading
// blanks trimmed, repeats (case ignored) dropped.
QStringList SplitSources(const QString& strList);
} // namespace BbSummary

// One run of a program for one report, or one summary into it. Messages go
// through ShowMessage.
class CBbSummaryRun
{
public:
    // strDataFile: the open year data file; a relative account-set folder
    // is taken from that file's folder.
    CBbSummaryRun(const CQkbbDoc& doc, const QString& strDataFile, const QString& strDataExt);

    // Appends the references the program's blocks find; false after the
    // message of the error that ended the run (what was found stays).
    bool RunProgram(const QByteArray& program, QStringList& refs);

    // The target: the report's value layer, codes removed, as a fresh table.
    CBbTableRef MakeTarget() const;
    // A whole summary of the source list into a fresh target; false (after
    // its message) when the list is empty, the report is no child table of
    // the data file, or a question was answered No.
    bool Summarize(const QString& strSources, const BbSummarySettings& settings, CBbTableRef& target);
    // One source added; false when the summary is to stop.
    bool AddSource(const QString& strRef, const BbSummarySettings& settings, CBbTableRef& target);
    // The target's description: name and child path, or the file.
    QString TargetName() const;

private:
    struct Block
    {
        QByteArray fields[5]; // 文件, 账套位置, 年度, 母表号, 子表号
        int lines[5] = {};
    };
    bool SearchBlock(Block block, QStringList& refs);
    QStringList Folders(const QByteArray& field) const;
    bool SearchFile(const QString& strFile, const Block& block, QStringList& refs);

    const CQkbbDoc& m_doc;
    QString m_strDataFile;
    QString m_strDataExt;
};
