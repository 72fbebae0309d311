#pragma once

#include "platform/Statement.h"

struct GzMenRecord;
class Database;

// The checked insert of employees into one file, its statements prepared
// once, so that a month copy of thousands of employees stays quick. Checks
// come first and a refused employee is not written: his code must be free
// in his month and carry his name in every other month, and his format and
// department must exist. Refusals show their message and answer false.
class GzMenInserter
{
public:
    explicit GzMenInserter(Database* pDb);
    bool Insert(const GzMenRecord& rec);

private:
    bool check(const GzMenRecord& rec);

    Statement m_months; // per month: rows and greatest name of a code
    Statement m_format;
    Statement m_dept;
    Statement m_insert;
};
