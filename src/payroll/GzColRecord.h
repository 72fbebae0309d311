#pragma once

#include <QList>
#include <QString>

class CQkFormTemplate;
class Database;

// One salary item of a format (a gzCol row). The format field names the
// format for Modify, Delete, Insert and ClearValues. Writes are checked as
// GzFmtRecord's are; the columns of the item in the templates of the payroll
// document types follow in the same transaction.
struct GzColRecord
{
    QString strCode;    // KNO, "01" to "96"
    QString strName;    // NA, at most 20 GBK bytes: the column caption
    QString strFormat;  // FMT
    QString strFormula; // FLA, empty for an input item
    QString strCopy;    // COPY, "1" carried into the next month and year
    int nStr = 0;       // bSTR: 1 text item, 0 number item

    bool operator==(const GzColRecord& other) const = default;
    void Clear() { *this = GzColRecord(); }

    bool IsText() const { return nStr != 0; }
    // Whether other holds what a list or dialog shows of this item: its
    // name, kind, formula and copy flag.
    bool ShowsAs(const GzColRecord& other) const;
    int Number() const;
    // The template column text for the item: "<name>/NUMBER/RIGHT/0/0/" or
    // "<name>/MDBSTRING/LEFT/0/0/", a "/" of the name written "／".
    QString ColumnText() const;

    // pOpened, when given, is the item as the clerk's list read it: another
    // program may have changed it or given its number to another item since.
    bool Modify(const QString& strOldCode, Database* pDb, const GzColRecord* pOpened = nullptr) const;
    // pListed, when given, is the item as the clerk's list read it: refused
    // when it no longer stands so.
    bool Delete(const QString& strCode, Database* pDb, const GzColRecord* pListed = nullptr) const;
    // "" while this record's format and number still hold the item as shown
    // (ShowsAs); else the refusal for a list that read it so.
    QString ChangedSinceListed(Database* pDb) const;
    bool Insert(Database* pDb) const;
    // The same, giving the refusal's text instead of showing it, for a
    // caller that tells it once its own write has ended.
    QString InsertOrRefuse(Database* pDb) const;
    bool Load(const QString& strFormat, const QString& strCode, Database* pDb);

    // Every item code once, with the attributes of the lowest format that
    // has it, in code order; returns the number appended.
    static int LoadAllCodes(QList<GzColRecord>& arr, Database* pDb);
    // The items of a format in code order; returns the number appended.
    static int LoadFormat(const QString& strFormat, QList<GzColRecord>& arr, Database* pDb);
    // Deletes the item's values of every month.
    void ClearValues(const QString& strCode, Database* pDb) const;

private:
    void insertTemplateColumns(Database* pDb) const;
    void moveTemplateColumns(int m, bool bNewKind, Database* pDb) const;
    void renameTemplateCaptions(const QString& strOldName, Database* pDb) const;
    void removeTemplateColumns(int n, Database* pDb) const;
    bool loadTemplate(CQkFormTemplate& form, int nFlag, Database* pDb) const;
    static void saveColumnsAndBlocks(CQkFormTemplate& form);
};

using GzColRecordArray = QList<GzColRecord>;
