#include "report/BbTableRefOps.h"

#include "common/BbUtil.h"
#include "common/QkNumber.h"
#include "common/QkPathName.h"
#include "common/QkString.h"
#include "formula/BbTableRef.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/PathCase.h"
#include "report/ReportFileSet.h"
#include "report/ReportText.h"

#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {
bool fileExists(const QString& strPath)
{
    return QFileInfo::exists(ResolvePathCase(QString(strPath).replace(u'\\', u'/')));
}

// A report file read as opening the report reads it: under the lock of its
// set, which first finishes or undoes a save that was interrupted, so the
// file agrees with the rest of its set. A child without a mother file
// belongs to no set.
bool readReportFile(const QString& strRef, bool bChild, CQkbbData& data)
{
    const QString mother = bChild ? CBbUtil().FindMotherFile(strRef) : strRef;
    std::optional<ReportFileLock> lock;
    if (!mother.isEmpty() && !lock.emplace(mother).isHeld())
        return false;
    return fileExists(strRef) && data.ReadFile(strRef, false);
}

// A data file that opens but holds no report tables, or fails while it is
// read, cannot be read any more than one that will not open.
bool loadFromDataFile(const QString& strRef, Database* pYearFile, CQkbbData& data)
{
    try {
        return data.LoadFromOtherFile(strRef, pYearFile);
    } catch (const DatabaseError&) {
        return false;
    }
}

// The value of a number text as "%lf" reads it; false for any other text.
bool readNumber(const QString& text, double& value)
{
    if (!IsNumberText(text, -1, -1))
        return false;
    value = StrToDouble(text);
    return true;
}
} // namespace

bool LoadReportTable(const QString& strRef, Database* pYearFile, int& nRows, int& nCols, QStringList& cells)
{
    CQkbbData scratch;
    const QString ext = GetPathExt(strRef);
    if (ext == QLatin1String("QRX") || ext == QLatin1String("BSJ")) {
        if (!readReportFile(strRef, ext == QLatin1String("BSJ"), scratch))
            return false;
    } else if (!ext.isEmpty()) {
        return false;
    } else if (!loadFromDataFile(strRef, pYearFile, scratch)) {
        return false;
    }
    nRows = scratch.nRowNum;
    nCols = scratch.nColNum;
    cells.clear();
    cells.reserve(scratch.arrCellText.size());
    for (const QByteArray& cell : scratch.arrCellText)
        cells.append(CellBytesToText(cell));
    return true;
}

void InstallReportLoader()
{
    CBbTableRef::SetLoader(LoadReportTable);
}

QString CleanCellText(const CBbTableRef& ref, const QString& strText)
{
    return HasCodedCells(ref) ? CleanCodedCellText(strText) : strText;
}

bool HasCodedCells(const CBbTableRef& ref)
{
    return GetPathExt(ref.m_strRef) == QLatin1String("QRX");
}

QString CleanCodedCellText(const QString& strText)
{
    QString text = strText.left(strText.indexOf(QChar(CELL_PART_SEPARATOR)));
    int nLimit = int(ToGbk(text).size());
    CBbUtil().CutFormattedText(text, nLimit);
    return text;
}

void AddScaled(CBbTableRef& target, const CBbTableRef& source, const QList<BbPair>& numFormats, int nScale,
               int nDecimals)
{
    const int nRows = qMin(target.m_nRows, source.m_nRows);
    const int nCols = qMin(target.m_nCols, source.m_nCols);
    const double dFactor = std::pow(10.0, -nScale);
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nCols; ++c) {
            const int t = r * target.m_nCols + c;
            if (numFormats.value(t).first < 0)
                continue;
            double dSource = 0;
            double dTarget = 0;
            if (!readNumber(source.m_aCell.value(r * source.m_nCols + c), dSource) ||
                !readNumber(target.m_aCell.value(t), dTarget))
                continue;
            target.m_aCell[t] =
                FormatNumber(dTarget + dSource * dFactor, 0, 0, nDecimals, false).remove(u',');
        }
    }
}
