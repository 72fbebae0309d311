#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Database;

// text with Jet's Like wildcards (* ? # [) made literal, for a pattern built
// around a value.
QString LikeLiteral(const QString& text);

// A piece of SQL with the values its "?" marks stand for, in order.
struct QkSqlClause
{
    QString strText;
    QVariantList params;
};

// How one field of a coded table is edited. Nothing in this program reads the
// three numbers; they are kept as the subclass gives them.
struct CQkFieldSpec
{
    QString strCaption;
    QString strInputType; // input type specification, e.g. "NUMBER 1 13"
    int nArg1 = 0;
    int nArg2 = 0;
    int nArg3 = 0;
};

// The layout parsed from a subclass's field list.
struct QkFieldLayout
{
    QString strTable;
    int nLongs = 0;
    int nDoubles = 0;
    int nTexts = 0;
    int nCodeField = -1;  // index among the Text values
    int nNameField = -1;  // index among the Text values
    int nLevelField = -1; // index among all fields (a Long field)
    QString strSeparator; // of the code's levels
    QStringList names;    // without their prefixes
    QList<bool> keys;     // one per field
};

// One record of a coded table: a subclass names its table and fields, and
// this class builds the statements that load the record, test whether other
// tables still refer to it and decide whether it may be deleted. Hierarchical
// codes have levels joined by a separator (101-01-03).
//
// Fields are ordered Long, Double, Text, and the value arrays follow that
// order. A field name may carry one prefix:
//   "#"              a key field, compared in the condition and in IsSame
//   "#" sep "#"      a key Text field holding the hierarchical code ("#-#KNO")
//   "?"              the name field (Text)
//   "|"              the level field (Long)
// Only the first code, name and level field count.
//
// Every value goes into the statements as a bound parameter; table and field
// names come from the subclass's constants.
class CQkData
{
public:
    CQkData() = default;
    virtual ~CQkData() = default;
    CQkData(const CQkData&) = default;
    CQkData& operator=(const CQkData&) = default;

    // A new record of the same class, for the copies CheckDelete loads.
    virtual std::unique_ptr<CQkData> CreateObject() const { return std::make_unique<CQkData>(); }

    virtual void Clear();
    virtual void GetFields(QString& strTable, QStringList& names) const;
    virtual void BindFields() {}
    // Queries, each a table name followed by its condition.
    virtual void GetReferenceChecks(QList<QkSqlClause>& queries) const;
    virtual void RenameReferences(Database* pDb, const CQkData* pOld);
    virtual void GetFieldSpecs(QList<CQkFieldSpec>& specs) const;
    virtual void PrepareSave(Database* pDb, CQkData* pRec, const CQkData* pOther);
    // 1 may be deleted; 0 may not (*pMsg tells why when it can); 2 is
    // referenced but the only record below its parent, or a top-level record
    // with records below it.
    virtual int CheckDelete(Database* pDb, QString* pMsg) const;
    virtual bool IsSame(const CQkData* pOther) const;
    // nMode 0: the record; 1: the record and everything below it; 2: the
    // records one level below it. "" when there is no condition.
    virtual QkSqlClause BuildWhere(int nMode) const;
    virtual QkSqlClause BuildOrderBy(int nMode) const;
    virtual bool IsReferenced(Database* pDb) const { return IsReferencedExcept(pDb, {}); }
    // Skips the reference queries on the tables named in except (case ignored).
    virtual bool IsReferencedExcept(Database* pDb, const QStringList& except) const;

    void Copy(const CQkData* pFrom);
    QkFieldLayout ParseFieldList() const;
    // Loads the first matching row into the record; the number of matching
    // rows, 0 when none or when the statement fails (after its message).
    int Load(Database* pDb, int nMode, bool bOrder);

    // The code of the record, "" without a code field.
    QString GetCode() const;

    QList<long> m_aLong;
    QList<double> m_aDouble;
    QStringList m_aText;
    QList<unsigned> m_aFlag; // free for the subclass
};
