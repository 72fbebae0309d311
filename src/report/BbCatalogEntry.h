#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class Database;
class CBbCatalogEntry;

using CBbCatalogArray = QList<CBbCatalogEntry>;

// One row of the report catalogue bbInfo7: a mother report (empty child
// path) or a child table (the report's number and a path of positive decimal
// numbers joined by "\", at most 15 characters).
//
// Everything of one report in a year data file: its bbInfo to bbInfo5 rows
// and mother catalogue row, its child tables' bbInfo6 and catalogue rows, and
// its variables in QKVAR (module 3, the report's number). Renaming,
// renumbering, deleting and copying each run as one transaction on those
// rows, so a failure leaves the catalogue and the report tables as they were.
class CBbCatalogEntry
{
public:
    CBbCatalogEntry() = default;
    CBbCatalogEntry(int no, const QString& subNo, const QString& name, const QString& reportNo);
    virtual ~CBbCatalogEntry() = default;
    CBbCatalogEntry(const CBbCatalogEntry&) = default;
    CBbCatalogEntry& operator=(const CBbCatalogEntry&) = default;

    void Clear();
    // Same number and byte-for-byte equal texts.
    bool IsSame(const CBbCatalogEntry& other) const;

    // False, the entry unchanged, when there is no row (nNo, sSubNo).
    bool Load(int no, const QString& subNo, Database* pDb);
    // Index of the first element (no, subNo), copied into this entry; -1 when none.
    int FindIn(int no, const QString& subNo, const CBbCatalogArray& arr);
    // Appends the rows selected by strCondition (a Where and Order clause
    // with "?" for each of params, or empty) in the engine's order; returns
    // the array's count.
    static int LoadList(const QString& strCondition, const QVariantList& params, CBbCatalogArray& arr,
                        Database* pDb);

    // Renames or renumbers the row old to this entry's number, path, name and
    // 上报表号, carrying the change into the report tables and QKVAR. False
    // without a message when a child would move to another report or become a
    // mother (or the reverse); false after "该子表已存在！",
    // "修改成目标表号后表号超长！" or "该报表已存在！" with nothing changed.
    // When old has a name, it is checked within the write to still stand as
    // listed: false after ChangedMessage() when another program has renamed,
    // renumbered or deleted it since.
    bool Save(const CBbCatalogEntry& old, Database* pDb) const;
    // Deletes a mother report with everything of it, or a child table with its
    // descendants and their values.
    static void Delete(int no, const QString& subNo, Database* pDb);
    // True when the row (nNo, sSubNo) still carries the name sNa and, when
    // the entry was read with one, the save count: tables of one name (the
    // months of a report) can take each other's paths.
    bool StandsIn(Database* pDb) const;
    // Deletes this table as a list showed it, checked within the deletion:
    // false, nothing deleted, when another program has since renamed,
    // renumbered or deleted it and another table may hold its number.
    bool DeleteListed(Database* pDb) const;
    // "“name”已被其他用户修改或删除，请重新选择！"
    QString ChangedMessage() const;
    enum class CopyResult
    {
        Copied,
        NoSource,   // the source report cannot be read
        NotWritten, // the destination refused it, after its message
    };
    // Copies report nSrcNo with its child tables and values from pSrc into
    // pDst: under the same number when pDst has none, else under one more than
    // the greatest there, named "复件_" + name, the name cut (whole
    // characters) to fit the 60 bytes of a name.
    static CopyResult CopyReport(int nSrcNo, int* pnNewNo, Database* pDst, Database* pSrc);
    // The number a new report takes: one above the highest, or, past the four
    // digits the report dialogs take, the lowest free one.
    static int NextReportNo(Database* pDb);
    // Copies the catalogue rows below (nSrcNo, sSrcSubNo) to below
    // (nDstNo, sDstSubNo), without values; paths over 15 characters are left
    // out, existing rows get the source's name and 上报表号. False, nothing
    // copied, when pListed (the destination as a list showed it) no longer
    // stands there, checked within the write.
    static bool CopyChildStructure(int nSrcNo, const QString& sSrcSubNo, int nDstNo, const QString& sDstSubNo,
                                   Database* pDst, Database* pSrc, const CBbCatalogEntry* pListed = nullptr);

    int nNo = 0;
    QString sSubNo;
    QString sNa;
    QString srptNo;                   // 上报表号
    std::optional<qint64> nSaveCount; // as read from the catalogue (ReportSaveCount)

private:
    QString moveChild(const CBbCatalogEntry& old, Database* pDb) const;
    QString renumberMother(const CBbCatalogEntry& old, Database* pDb) const;
    bool standsAsListed(Database* pDb) const;
};

// Splits a report key "5\3\2" into the number 5 and the child path "3\2"; an
// empty key gives -1 and an empty path.
void SplitReportKey(const QString& strKey, int* pnNo, QString* psSubNo);

// True when any child table of the report has values.
bool HasChildValues(int nNo, Database* pDb);
