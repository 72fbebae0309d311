#pragma once

#include "platform/Statement.h"

#include <QSet>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

struct GzMenRecord;
class Database;

// The checked insert of employees into one file, its statements prepared
// once, so that a month copy of thousands of employees stays quick. Checks
// come first and a refused employee is not written: his code must be free
// in his month and carry his name in every other month, and his format and
// department must exist, checked in the insert's transaction. Refusals show
// their message and answer false.
class GzMenInserter
{
public:
    explicit GzMenInserter(Database* pDb);
    // For inserting many: reads once which codes every month holds, under
    // which names, and the formats and departments, so that an employee
    // they show to be fine needs no query of his own. Anything else is
    // checked by the queries, which give the refusal its text. Valid while
    // nothing but this inserter writes the employees.
    void ReadAll();
    // Free in his month, his name in every other, his format and
    // department there: what the queries would find, known from ReadAll.
    bool KnownFine(const GzMenRecord& rec) const;
    bool Insert(const GzMenRecord& rec);
    // Insert without the box: the refusal's text, "" when inserted. Within
    // a caller's transaction the refusal can wait until that one ends.
    QString InsertOrRefuse(const GzMenRecord& rec);
    // As InsertOrRefuse, the refusal naming the employee first ("01 张三："):
    // among many refusals its own text names only who holds the code.
    QString InsertOrRefuseNamed(const GzMenRecord& rec);
    static QString NamePrefix(const GzMenRecord& rec);

private:
    struct CodeUse
    {
        quint16 nMonths = 0; // bit n: month n holds the code
        std::string name;    // UTF-8, right-trimmed: the name of its first row
        bool bOneName = true;
    };
    // Codes as UTF-8, looked up by views.
    struct CodeHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view code) const { return std::hash<std::string_view>()(code); }
    };

    // The refusal's text; "" when rec may be inserted.
    QString refusal(const GzMenRecord& rec);
    void insert(const GzMenRecord& rec);
    QString insertOrTableRefusal(const GzMenRecord& rec);
    void remember(std::string_view code, int nMonth, std::string_view name);

    Database* m_pDb;
    Statement m_months; // per month: rows and greatest name of a code
    Statement m_format;
    Statement m_dept;
    Statement m_insert;
    bool m_bReadAll = false;
    // By the code with its Latin letters in lower case, as the case-blind
    // columns compare it.
    std::unordered_map<std::string, CodeUse, CodeHash, std::equal_to<>> m_codes;
    QSet<QString> m_formats, m_depts; // Latin letters in lower case
};
