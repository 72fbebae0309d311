#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One employee in one month (a GzMen row). An employee is his code across
// the months: a code occurs at most once a month and carries one name in
// every month; department, format and bank account belong to the month.
// Writes make every check inside the transaction of their changes, so that
// another program cannot change what they checked before they write, and a
// refusal (an error box, shown after the transaction) leaves the file as it
// was.
struct GzMenRecord
{
    QString strCode;   // KNO, digits, the employee code length wide
    QString strDept;   // DW
    QString strFormat; // Fmt
    QString strName;   // NA, at most 20 GBK bytes
    QString strBank;   // BANK, at most 30 GBK bytes
    QString strMonth;  // TT, "01" to "12"

    static constexpr int kNameBytes = 20; // GBK bytes of NA
    static constexpr int kBankBytes = 30; // GBK bytes of BANK

    bool operator==(const GzMenRecord& other) const = default;
    void Clear() { *this = GzMenRecord(); }

    // Changes the employee strOldCode of the record's month to this record:
    // bank account in this month, name in every month, code in every month
    // (with his values), department and format in this month.
    bool Modify(const QString& strOldCode, Database* pDb) const;
    // For the edit dialog, whose code was fitted to nCodeLength digits:
    // Modify of the employee as the dialog read him (opened), and Insert,
    // each refused when the file no longer holds him so or the code length
    // is no longer nCodeLength (another program changed them since).
    bool ModifyAsOpened(const GzMenRecord& opened, int nCodeLength, Database* pDb) const;
    bool InsertFitted(int nCodeLength, Database* pDb) const;
    // Deletes the employee of a month in which he has no values. pListed,
    // when given, is he as the clerk's list read him: refused when he no
    // longer stands so.
    static bool Delete(const QString& strMonth, const QString& strCode, Database* pDb,
                       const GzMenRecord* pListed = nullptr);
    // "" while the employee of this month and code still has this record's
    // name, department and format; else the refusal for a list that read
    // him so (another program may have given his code to someone else).
    QString ChangedSinceListed(Database* pDb) const;
    bool Insert(Database* pDb) const;
    bool Load(const QString& strMonth, const QString& strCode, Database* pDb);

    // The employees of a month in code order, restricted to a department and
    // a format when they are not empty. Return the size of arr afterwards.
    static int LoadMonth(const QString& strMonth, const QString& strDept, const QString& strFormat,
                         QList<GzMenRecord>& arr, Database* pDb);
    static int LoadForDepartments(const QString& strMonth, const QStringList& depts, const QString& strFormat,
                                  QList<GzMenRecord>& arr, Database* pDb);
    // The months that have employees, ascending.
    static int LoadMonths(QStringList& months, Database* pDb);
    // Each code of the department once, with his row of his latest month
    // there (name, bank, format).
    int LoadDepartmentPeople(const QString& strDept, QList<GzMenRecord>& arr, Database* pDb) const;
    // Latest month, its lowest department and that one's lowest format as
    // one text of five characters; "" without employees.
    static QString GetDefaultSelection(Database* pDb);

    // Inserts the employees of month strFrom of pFrom as month strTo of pTo,
    // each checked as Insert does (a refused one is skipped and the copy
    // goes on), in one transaction. Returns the number read; the codes
    // inserted are appended to pInserted when given. The refusals are
    // appended to pRefusals, for the caller to show once its transaction
    // has ended, or shown at once without it. With nFitTo, each code is
    // fitted to that many digits (FitCode), for a file of another length.
    static int CopyMonth(const QString& strFrom, const QString& strTo, Database* pFrom, Database* pTo,
                         QStringList* pInserted = nullptr, QStringList* pRefusals = nullptr, int nFitTo = 0);
    // strCode given or rid of leading zeros to have nLength digits, as a
    // change of the code length rewrites it; as it is when its digits after
    // the leading zeros are more than nLength, or nLength is 0.
    static QString FitCode(const QString& strCode, int nLength);
    // Deletes the values of (month, employee, format).
    static void ClearMonthValues(const QString& strCode, const QString& strFormat, const QString& strMonth,
                                 Database* pDb);

    // The largest code plus 1, nWidth digits wide.
    static QString NextCode(int nWidth, Database* pDb);
    // The employee code length (SysCsTab 9120/1): 2 without the row, 4 when
    // it holds no positive number.
    static int GetCodeLength(Database* pDb);
    // The digits of the largest code; 0 without employees.
    static int GetLongestCodeLength(Database* pDb);
    // Rewrites every code of GzMen and GzVal to nLength digits (cutting or
    // padding leading zeros) and stores the length, at once.
    static bool ChangeCodeLength(int nLength, Database* pDb);

private:
    bool modify(const QString& strOldCode, const GzMenRecord* pOpened, int nCodeLength, Database* pDb) const;
    static QString codeLengthRefusal(int nCodeLength, Database* pDb);
    QString modifyRefusal(const GzMenRecord& stored, const QString& strOldCode, Database* pDb) const;
    void applyModify(const GzMenRecord& stored, const QString& strOldCode, Database* pDb) const;
};

using GzMenRecordArray = QList<GzMenRecord>;
