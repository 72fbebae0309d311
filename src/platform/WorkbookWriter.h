#pragma once

#include "platform/WorkbookSheet.h"

#include <QString>

#include <deque>

// An Excel workbook (.xlsx) built in memory and written by libxlsxwriter, in
// the place of Excel's automation. save() checks every step, the closing of
// the workbook included, and writes through a temporary file beside the
// target that replaces it only when complete: a failed save leaves an earlier
// file of that name as it was and no temporary file behind.
class WorkbookWriter
{
public:
    // Adds a sheet. An empty name gives Excel's "Sheet<n>". The reference
    // stays valid while the writer lives.
    WorkbookSheet& addSheet(const QString& strName = {});
    WorkbookSheet& sheet(int nIndex) { return m_sheets[size_t(nIndex)]; }
    int sheetCount() const { return int(m_sheets.size()); }

    // Writes the workbook to strPath. False with errorText() set on any
    // failure (a bad sheet name, a cell beyond Excel's limits, a text too
    // long, a full disk, a folder that cannot be written).
    bool save(const QString& strPath);
    const QString& errorText() const { return m_strError; }

private:
    bool writeTo(const QString& strFile);

    std::deque<WorkbookSheet> m_sheets;
    QString m_strError;
};
