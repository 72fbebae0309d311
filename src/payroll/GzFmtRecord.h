#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One salary table format (a GzFmt row). Writes are checked: a refusal shows
// its message in an error box and changes nothing; the change and everything
// it carries into items, employees, values and the payroll form templates
// run in one transaction. Database errors throw and roll back.
struct GzFmtRecord
{
    QString strCode; // KNO, "1" to "9"
    QString strName; // Na, at most 40 GBK bytes

    bool operator==(const GzFmtRecord& other) const = default;
    void Clear() { *this = GzFmtRecord(); }

    // Renumbers and renames the format strOldCode to this record; the
    // templates of its number follow (their page rows keep the old number).
    // pOpened, when given, is the format as the clerk's list read it.
    bool Modify(const QString& strOldCode, Database* pDb, const GzFmtRecord* pOpened = nullptr) const;
    // Deletes a format without items or employees, and its templates.
    bool Delete(const QString& strCode, Database* pDb) const;
    bool Insert(Database* pDb) const;
    // The same, giving the refusal's text instead of showing it, for a
    // caller that tells it once its own write has ended.
    QString InsertOrRefuse(Database* pDb) const;
    bool Load(const QString& strCode, Database* pDb);

    // Appends every format in code order; returns the number appended.
    static int LoadAll(QList<GzFmtRecord>& arr, Database* pDb);
    // "code name" per format, for a combo box.
    static QStringList ComboTexts(Database* pDb);
};

using GzFmtRecordArray = QList<GzFmtRecord>;
