#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Parameter groups of SysCsTab, in the year data file or in the parameters file.
enum SysCsGroup
{
    CS_GENERAL = 0,
    CS_MONTH_START = 4,
    CS_FIND_WORDS = 1000,
    CS_FRAME_STATE = 1201,
    CS_DOC_PARAMS = 9000,
    CS_DLG_PLACEMENT = 9001,
    CS_LIST_PRINT = 9002,
    CS_CHECK_TOPICS = 9005,
    CS_BACKUP_PLACE = 9006,
    CS_STRUCT_FOLDER = 9009,
    CS_REPORT_EXCHANGE = 9010,
    CS_PAY_CODE_LENGTH = 9120,
    CS_PAY_TAX_RATES = 9121,
    CS_VERSION = 9133,
    CS_TEXT_IMPORT_FOLDER = 9139,
};

class CSysCsTabRow;
using CSysCsTabRowArray = QList<CSysCsTabRow>;

// One row of SysCsTab (Cs, CsN, CsNa, CsVal): settings identified by a group
// number and a number inside the group. The table has no key; a writer that
// replaces a row deletes it first. CsNa and CsVal hold at most 200 GBK bytes.
//
// Operations that take a database use the row's bound one when given nullptr;
// with neither, reads return -1 and writes do nothing. Database errors throw.
class CSysCsTabRow
{
public:
    CSysCsTabRow();
    explicit CSysCsTabRow(Database* pDb);
    CSysCsTabRow(const CSysCsTabRow& other);
    CSysCsTabRow& operator=(const CSysCsTabRow& other);

    void Set(int nCs, int nCsN, const QString& strCsNa, const QString& strCsVal);
    void Clear();

    QString GetValue(int nCs, int nCsN); // "" when there is no row
    double GetDouble(int nCs, int nCsN); // -1 when empty, 0 when not a number
    int Read(int nCs, int nCsN, CSysCsTabRow* pOut, Database* pDb = nullptr);
    int ReadAll(int nCs, CSysCsTabRowArray* pOut, Database* pDb = nullptr);
    int ReadValues(int nCs, int nCsN, QStringList* pOut, Database* pDb = nullptr);

    void Insert(const CSysCsTabRow& row, Database* pDb = nullptr);
    void Delete(int nCs, int nCsN, Database* pDb = nullptr);
    void UpdateValue(int nCs, int nCsN, const QString& strVal, Database* pDb = nullptr);
    // Delete and Insert in one transaction, so a failing insert loses nothing.
    void Replace(const CSysCsTabRow& row, Database* pDb = nullptr);

    // Ordered lists: rows sharing Cs, CsN and CsNa = nKey, each CsVal led by
    // its position in "%3d", so text order is list order (at most 1000).
    void WriteList(int nCs, int nCsN, int nKey, const QStringList* pValues, Database* pDb);
    int ReadList(int nCs, int nCsN, int nKey, QStringList* pOut, Database* pDb = nullptr);
    void DeleteList(int nCs, int nCsN, int nKey, Database* pDb = nullptr);
    // DeleteList and WriteList in one transaction.
    void ReplaceList(int nCs, int nCsN, int nKey, const QStringList* pValues, Database* pDb);

    Database* m_pDb = nullptr; // not copied
    int m_nCs = 0;
    int m_nCsN = 0;
    QString m_strCsNa;
    QString m_strCsVal;

private:
    Database* database(Database* pDb) const { return pDb ? pDb : m_pDb; }
    int readRows(Database* pDb, const QString& strSql, const QVariantList& params, CSysCsTabRowArray* pOut);
};
