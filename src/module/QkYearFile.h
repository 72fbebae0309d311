#pragma once

#include <QString>

class Database;

// What a module may know of the year data file logged into: its connection,
// its year, its unit and the operator working in it. Nothing here opens,
// closes or re-keys the file; the application does that at login.
class CQkYearFile
{
public:
    virtual ~CQkYearFile() = default;

    // The file's connection; closed while no file is logged into. The module
    // reads and writes through it, the application owns it.
    virtual Database* GetDatabase() const = 0;
    virtual int GetYear() const = 0;
    virtual QString GetUnitName() const = 0;
    virtual QString GetSupervisor() const = 0;
    virtual QString GetOperatorNo() const = 0;
    virtual QString GetOperatorName() const = 0;

protected:
    CQkYearFile() = default;
    CQkYearFile(const CQkYearFile&) = default;
    CQkYearFile& operator=(const CQkYearFile&) = default;
};
