// The application's extension points that reach the modules, and the common
// schema of a year data file. Modules are always visited in registration order.
#include "shell/QkApp.h"

#include "common/DbAccess.h"
#include "common/SysCsTabRow.h"
#include "platform/Transaction.h"
#include "shell/MonthStartArray.h"
#include "module/QkDataType.h"

namespace {
// Creates and fills the common tables of a year data file, and merges what the modules contribute
// to rights, log operations, transfer items and code references. CreateSystemTables has to run
// before InitSystemTables, which inserts into the tables it made. Most other methods walk
// m_listDataTypes and either collect from each module or stop at the first decisive answer. Where
// lists are merged without duplicates, the earlier entry wins, so the order of tables and modules
// matters.
struct NamedCode
{
    const char* code;
    const char* name;
};

// 0001 has to stay first: InitSystemTables skips the first code when it gives operator 102 his
// rights.
const NamedCode kSharedRights[] = {
    {"0001", "系统管理"},         {"0006", "数据备份"},     {"0003", "数据关系检测"},
    {"0004", "数据关系主题操纵"}, {"0005", "特殊打印设置"}, {"0007", "SQL语言数据维护"},
    {"0012", "导出文档"},
};

struct LogName
{
    int code;
    const char* name;
};

// The codes passed to CQkLogTask, such as 8 and 9 after a compaction, are named here. These
// entries come before the modules' own, so a module reusing a code does not change its name.
const LogName kFrameworkLogOperations[] = {
    {0, "操作员注册"},       {1, "结束工作"},     {2, "年度文件信息"},     {3, "口令更改"},
    {5, "建新年度数据文件"}, {6, "年末转账"},     {7, "设置业务月"},       {19, "设置相关账套"},
    {8, "整理数据文件"},     {9, "整理日志文件"}, {10, "操作员管理"},      {11, "操作日志清理"},
    {12, "新建文档"},        {13, "打开文档"},    {14, "文档模板"},        {15, "文档属性"},
    {16, "文档页面设置"},    {17, "打印文档"},    {18, "套打页面设置"},    {22, "数据备份"},
    {23, "数据恢复"},        {29, "导出文档"},    {30, "SQL语言数据维护"},
};

// SYSTAB is not in this list, so CopySystemTables leaves that table of the target to others.
const char* const kCopiedTables[] = {
    "OPR",           "PWR",           "QKFONT",         "QKPAGESET", "FIELDWIDTH", "QkFormList",
    "QkFormFormula", "QkFormTopWord", "QkFormHeadNote", "SysCsTab",  "QKVAR"};

const char* const kSystemTables[] = {
    ("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),\t\tAN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),T13 "
     "CHAR(8))"),
    "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))",
    "CREATE Index SYSCSTAB On SysCsTab(CS)",
};

// Run in order, each table before its index. PSDHASH is added as a separate step and so ends up
// last in OPR, where HashLegacyPasswords also puts it in a file that lacks it.
const char* const kOperatorTables[] = {
    "CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
    "ALTER TABLE OPR ADD COLUMN PSDHASH CHAR(100)",
    "CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))",
    "CREATE INDEX PWR ON PWR(OPNO)",
    "CREATE TABLE QkFormList(nFlag Long,nForm Long,\t\tsFna Char(200),nOpen Long,nTopNum Long)",
    "CREATE TABLE QkFormFormula(nFlag Long,nForm Long,\t\tnCol Long,nType Long,nFact Long,nLess Long,nMore "
    "Long,\t\tsFormula Char(200))",
    "CREATE TABLE QkFormTopWord(nFlag Long,nForm Long,\t\tnCol1 Long,nRow1 Long,nCol2 Long,nRow2 Long,sWords "
    "Char(100))",
    "CREATE TABLE QkFormHeadNote(nFlag Long,nForm Long,bIsTail Long,\t\tnRow Long,nColPecent Long,bIsUse "
    "Long,bIsSystem Long,sNote Char(20),sWords Char(200))",
    "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)",
    "Create Index QKVAR On QKVAR(nSoft,nNo)",
};

// Removes every later entry whose code equals an earlier one, from both lists.
template <typename Code> void removeLaterDuplicates(QList<Code>& codes, QStringList& names)
{
    // Both lists must run parallel. Going down from the end keeps the positions still to be
    // visited unchanged by a removal: codes 1,2,1,1 lose index 3, then index 2, leaving 1,2.
    for (qsizetype i = 0; i < codes.size(); ++i)
        for (qsizetype j = codes.size() - 1; j > i; --j)
            if (codes[j] == codes[i]) {
                codes.removeAt(j);
                names.removeAt(j);
            }
}

// The table and column names come from the modules, never from an operator;
// they are checked against the schema before they reach a statement.
bool isSchemaName(Database* pDb, const QString& strTable, const QString& strColumn)
{
    return TableExists(pDb, strTable) && FieldExists(pDb, strTable, strColumn);
}
} // namespace

// Expects a file without these tables, since the statements are plain CREATEs. The modules come
// last, when the common tables already exist. Their CreateTables is also called at each login, so
// it has to cope with tables that are already there.
void CQkApp::CreateSystemTables(Database* pDb)
{
    for (const char* sql : kSystemTables)
        pDb->execute(QString::fromUtf8(sql));
    try {
        CSysCsTabRow row;
        // The major version is padded to four characters: 3 and 12 give "3   12". StampVersionRows
        // compares against text built the same way, so the two formats must stay alike.
        row.Set(CS_VERSION, 1, QStringLiteral("0"),
                QStringLiteral("%1%2").arg(GetDbMajorVersion(), -4).arg(GetDbMinorVersion()));
        row.Insert(row, pDb);
    } catch (const DatabaseError&) {
        // The version row is written without fail-on-error: login rewrites it.
    }
    for (const char* sql : kOperatorTables)
        pDb->execute(QString::fromUtf8(sql));
    if (m_pageSetHooks.createTables)
        m_pageSetHooks.createTables(pDb);
    for (CQkDataType* pType : m_listDataTypes)
        pType->CreateTables(pDb);
}

// Fills freshly created tables with one SYSTAB row, two operators, their rights and the default
// month starts, then lets the modules add their rows.
void CQkApp::InitSystemTables(Database* pDb, int nYear)
{
    pDb->execute(
        QStringLiteral("INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) \t\tVALUES('××单位','×××',?,0,'031',"
                       "'×××','')"),
        {nYear});
    // IsAdminCommandEnabled knows the manager by this number, 101, and not by a right. PSDHASH
    // stays unset for both operators until HashLegacyPasswords fills it at login.
    pDb->execute(QStringLiteral("INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','管理员','')"));
    pDb->execute(QStringLiteral("INSERT INTO OPR(OPNO,NA,PSD) VALUES('102','×××','')"));
    pDb->execute(QStringLiteral("INSERT INTO PWR(OPNO,PWR) VALUES('101','0001')"));
    QStringList codes, names;
    GetRightList(&codes, &names);
    // Starts at 1 to leave out 0001, which only operator 101 receives. Operator 102 gets all the
    // other shared and module rights.
    for (qsizetype i = 1; i < codes.size(); ++i)
        pDb->execute(QStringLiteral("INSERT INTO PWR(OPNO,PWR) VALUES('102',?)"), {codes[i]});
    CMonthStartArray::ResetDefaults(pDb, nYear);
    for (CQkDataType* pType : m_listDataTypes)
        pType->InitTables(pDb, nYear);
}

// Lists the framework's rights first, then those the modules share, then each module's own. The
// two lists stay parallel, and the caller's earlier contents are dropped.
void CQkApp::GetRightList(QStringList* pCodes, QStringList* pNames)
{
    pCodes->clear();
    pNames->clear();
    for (const NamedCode& right : kSharedRights) {
        pCodes->append(QString::fromUtf8(right.code));
        pNames->append(QString::fromUtf8(right.name));
    }
    for (CQkDataType* pType : m_listDataTypes) {
        QStringList codes, names;
        pType->GetSharedRights(&codes, &names);
        *pCodes += codes;
        *pNames += names;
    }
    // Done before the modules' own rights are added, so those are not compared with the shared
    // ones.
    removeLaterDuplicates(*pCodes, *pNames);
    for (CQkDataType* pType : m_listDataTypes) {
        QStringList codes, names;
        pType->GetRights(&codes, &names);
        // Puts the module type in front of a two-digit code: type 3 and "05" give "10305", cut to
        // "0305". Adding 100 keeps the leading zero for types below 10, and four characters fit
        // the PWR column.
        for (QString& code : codes)
            code = QStringLiteral("%1%2").arg(pType->m_nType + 100).arg(code).right(4);
        *pCodes += codes;
        *pNames += names;
    }
}

// Calls visit for each table and column that the modules name for strKind and that exist in this
// file; the others are passed over. When visit returns false the whole walk ends, including the
// modules not yet asked.
void CQkApp::forEachCodeReference(
    Database* pDb, const QString& strKind,
    const std::function<bool(const QString&, const QString&, const QString&)>& visit)
{
    for (CQkDataType* pType : m_listDataTypes) {
        QStringList tables, columns, conditions;
        pType->GetCodeReferences(strKind, &tables, &columns, &conditions);
        // A module may give fewer conditions than tables; value(i) then yields an empty one.
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (isSchemaName(pDb, tables[i], columns.value(i)) &&
                !visit(tables[i], columns[i], conditions.value(i)))
                return;
    }
}

// Tells whether no module's table refers to the code. A number in pnCode takes precedence over
// strCode. With no reference to check, the answer is true.
bool CQkApp::IsCodeUnused(Database* pDb, const QString& strKind, const QString& strCode, const int* pnCode)
{
    const QVariant value = pnCode ? QVariant(*pnCode) : QVariant(strCode);
    bool unused = true;
    forEachCodeReference(
        pDb, strKind, [&](const QString& table, const QString& column, const QString& condition) {
            // The condition is appended as it stands, so it must bring its own leading space and
            // "and": " and F=1" gives "where C=? and F=1".
            const QString sql =
                QStringLiteral("SELECT COUNT(*) from %1 where %2=?").arg(table, column) + condition;
            unused = QueryScalarInt(pDb, sql, {value}) == 0;
            // The first table that uses the code settles the answer and ends the walk.
            return unused;
        });
    return unused;
}

void CQkApp::RenameCodeReferences(Database* pDb, const QString& strKind, const QString& strOld,
                                  const QString& strNew, const int* pnOld, const int* pnNew)
{
    const QVariant oldValue = pnOld ? QVariant(*pnOld) : QVariant(strOld);
    // The new value is numeric only when both numbers are given; otherwise strNew is bound.
    const QVariant newValue = pnOld && pnNew ? QVariant(*pnNew) : QVariant(strNew);
    // The caller's transaction, or this one, holds every update: none or all.
    Transaction trans(*pDb);
    forEachCodeReference(
        pDb, strKind, [&](const QString& table, const QString& column, const QString& condition) {
            // %2 stands twice in the text and one argument fills both places. The bound values
            // follow the question marks: new first, then old.
            pDb->execute(QStringLiteral("update %1 set %2=? where %2=?").arg(table, column) + condition,
                         {newValue, oldValue});
            return true;
        });
    trans.commit();
}

// Each module receives the same page set, so a later one works on what earlier ones left in it.
void CQkApp::GetDefaultPageSet(int nFlag, const QString& strFieldMode, CQkPageSet* pPageSet)
{
    for (CQkDataType* pType : m_listDataTypes)
        pType->GetDefaultPageSet(nFlag, strFieldMode, pPageSet);
}

// Goes on after a failed table and returns the name of the first one that failed, or an empty
// string. The result covers only kCopiedTables, not the modules' own copying.
QString CQkApp::CopySystemTables(Database* pSrc, Database* pDst)
{
    QString failed;
    for (const char* table : kCopiedTables)
        if (!CopyTableRows(pSrc, pDst, QString::fromUtf8(table), {}, {}) && failed.isEmpty())
            failed = QString::fromUtf8(table);
    for (CQkDataType* pType : m_listDataTypes)
        pType->CopyTables(pSrc, pDst);
    return failed;
}

// Codes above 99 mark items shared between modules, told apart by their last two digits; only the
// first module to name one keeps it. Type 2 with 105 yields 2105, and a later type 3 with 205 is
// dropped, as both end in 5.
void CQkApp::GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables)
{
    pCodes->clear();
    pNames->clear();
    pTables->clear();
    QString sharedSeen;
    for (CQkDataType* pType : m_listDataTypes) {
        QList<int> codes;
        QStringList names, tables;
        pType->GetTransferItems(&codes, &names, &tables);
        for (qsizetype i = 0; i < codes.size();) {
            if (codes[i] > 99) {
                // The spaces around the number keep 5 from being found inside 15.
                const QString key = QStringLiteral(" %1 ").arg(codes[i] % 100);
                if (sharedSeen.contains(key)) {
                    codes.removeAt(i);
                    names.removeAt(i);
                    tables.removeAt(i);
                    // The removal has moved the next item to index i, so i must not advance.
                    continue;
                }
                sharedSeen += key;
            }
            // The type goes into the thousands, so equal codes from different modules stay apart
            // as long as they are below 1000.
            codes[i] += pType->m_nType * 1000;
            ++i;
        }
        *pCodes += codes;
        *pNames += names;
        *pTables += tables;
    }
}

// Unlike GetRightList, this does not clear the lists first: entries the caller already has take
// part in the duplicate check and win. Returns the resulting number of codes.
int CQkApp::GetLogOperations(QList<int>* pCodes, QStringList* pNames)
{
    for (const LogName& op : kFrameworkLogOperations) {
        pCodes->append(op.code);
        pNames->append(QString::fromUtf8(op.name));
    }
    for (CQkDataType* pType : m_listDataTypes)
        pType->GetSharedLogOperations(pCodes, pNames);
    removeLaterDuplicates(*pCodes, *pNames);
    return int(pCodes->size());
}

// One refusal is enough, and the modules after it are not asked. Without modules the change is
// allowed.
bool CQkApp::CanChangeMonthStart(int nCsN, const QString& strNew, const QString& strOld)
{
    for (CQkDataType* pType : m_listDataTypes)
        if (!pType->CanChangeMonthStart(nCsN, strNew, strOld))
            return false;
    return true;
}

void CQkApp::OnMonthStartChanged(int nCsN, const QString& strNew, const QString& strOld)
{
    for (CQkDataType* pType : m_listDataTypes)
        pType->OnMonthStartChanged(nCsN, strNew, strOld);
}

// A result of 0 means the module does not handle the function, and the next one is tried. The
// first other result is returned unchanged, so for a name known to two modules the earlier one
// answers.
int CQkApp::CallFunction(CCaculate* pEval, const QString& strName, const QString& strArgs, QString* pResult,
                         int* pType)
{
    for (CQkDataType* pModule : m_listDataTypes)
        if (const int result = pModule->CallFunction(pEval, strName, strArgs, pResult, pType); result != 0)
            return result;
    return 0;
}

bool CQkApp::KnowsFunction(const QString& strName) const
{
    return std::any_of(m_listDataTypes.begin(), m_listDataTypes.end(),
                       [&strName](const CQkDataType* pModule) { return pModule->HasFunction(strName); });
}

// The list is not cleared here; the same one passes through all modules.
void CQkApp::GetSecretColumns(Database* pDb, QStringList* pColumns)
{
    for (CQkDataType* pModule : m_listDataTypes)
        pModule->GetSecretColumns(pDb, pColumns);
}

// Cleared once here and then handed from module to module, so each must append and not replace.
void CQkApp::GetSpecialPrintItems(int nMode, int nItem, QList<int>* pIds, QStringList* pNames, Database* pDb)
{
    pIds->clear();
    pNames->clear();
    for (CQkDataType* pType : m_listDataTypes)
        pType->GetSpecialPrintItems(nMode, nItem, pIds, pNames, pDb);
}

// No module can stop an event from reaching the ones after it.
void CQkApp::BroadcastToModules(int nEvent, const QString& strText)
{
    for (CQkDataType* pType : m_listDataTypes)
        pType->OnBroadcast(nEvent, strText);
}

// Does nothing while no saveDefaults hook is set. The hook runs once per id, in the order given,
// so a repeated id is saved again.
void CQkApp::InitPageSets(Database* pDb, const QList<int>& ids)
{
    if (!m_pageSetHooks.saveDefaults)
        return;
    for (int id : ids)
        m_pageSetHooks.saveDefaults(pDb, id, *this);
}
