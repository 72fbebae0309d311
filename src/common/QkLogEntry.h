#pragma once

#include <QList>
#include <QString>

class CQkLogEntry;
using CQkLogEntryArray = QList<CQkLogEntry>;

// One row of QkLog as the log viewer shows it.
class CQkLogEntry
{
public:
    CQkLogEntry() = default;
    CQkLogEntry(const CQkLogEntry&) = default;
    CQkLogEntry& operator=(const CQkLogEntry&) = default;
    virtual ~CQkLogEntry();

    int nTask = 0;
    QString sOp;     // operator label
    QString sT;      // yyyymmddhhmmss
    int nTaskID = 0; // operation code
    QString sOpName; // name of the code, looked up when read
    QString sNote;
};
