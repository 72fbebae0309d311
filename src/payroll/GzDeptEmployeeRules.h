#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;
struct GzDwRecord;
struct GzEmployeeClip;
struct GzMenRecord;

// What the departments-and-employees dialog decides and writes, without its
// widgets: the checks of the edit dialogs, deleting, clearing and pasting
// with the record operations of the data layer, and the log entries (all
// under 601; employee deletions and pastes are not logged). Refusals are
// shown in message boxes; database errors throw.
class GzDeptEmployeeRules
{
public:
    explicit GzDeptEmployeeRules(Database* pDb) : m_pDb(pDb) {}

    // Departments: codes 01 to 99.
    static constexpr int kMaxDepartments = 99;

    // Which field of an edit dialog a check refused.
    enum class Field
    {
        None,
        Code,
        Name,
        Format,
        Department
    };
    struct Check
    {
        Field field = Field::None;
        QString strMessage; // the error box's text when refused
    };

    // Code 1 to 99, rewritten with two digits; name right-trimmed, not empty.
    static Check CheckDepartment(QString& strCode, QString& strName);
    // Code a number of at least 1, rewritten nLength digits wide; name
    // right-trimmed, not empty; a format and a department chosen.
    static Check CheckEmployee(QString& strCode, QString& strName, int nLength, const QString& strFormat,
                               const QString& strDept);
    static QString NameTooLongMessage();

    // Deletes the listed departments one by one, each only where it still
    // stands as listed, each refusal shown; logs the codes deleted when
    // there are any and returns them.
    QStringList DeleteDepartments(const QList<GzDwRecord>& listed) const;
    // Deletes the listed employees (each as the list read him, in his month)
    // that have no values there and still stand as listed, each refusal
    // shown; returns the codes deleted. Not logged.
    QStringList DeleteEmployees(const QList<GzMenRecord>& listed) const;
    // Delete the month's values of (department or employee, format), all or
    // none; logged. The employees carry their month and format. False, after
    // a refusal, when another program has changed a listed one since the
    // list read it.
    bool ClearDepartmentValues(const QList<GzDwRecord>& listed, const QString& strFormat,
                               const QString& strMonth) const;
    bool ClearEmployeeValues(const QList<GzMenRecord>& listed) const;

    // Whether the clip may be pasted into strMonth of this file: not into
    // the month it came from in the same file ("不能执行同月同库复制！"), and
    // only when its employee lines are complete.
    bool CanPaste(const GzEmployeeClip& clip, const QString& strMonth) const;
    // Inserts the clip's employees into (department, format, month), codes
    // fitted to the employee code length, in one transaction; each refused
    // one is skipped and its refusal shown after. step runs before each
    // employee, written once the write has ended, before the refusals are
    // told. Returns the codes inserted. Not logged.
    QStringList PasteEmployees(const GzEmployeeClip& clip, const QString& strDept, const QString& strFormat,
                               const QString& strMonth, const std::function<void()>& step,
                               const std::function<void()>& written = {}) const;

    static void LogNewDepartments(const QStringList& codes);
    static void LogNewEmployees(const QStringList& codes);
    // Log a changed record; nothing when it did not change.
    static void LogDepartmentChange(const GzDwRecord& before, const GzDwRecord& after);
    static void LogEmployeeChange(const GzMenRecord& before, const GzMenRecord& after);

private:
    Database* m_pDb;
};
