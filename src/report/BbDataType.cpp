/*
 * Registers the report module's properties and supplies its rights, transfer items and default
 * formula variables. The variables sit in two constant tables that addVars copies into a list: the
 * first goes in for any data file, the second just when the file is open and has the table BmYs.
 * TransferItem hands the single item announced by GetTransferItems to TransferReports.
 */
#include "report/BbDataType.h"

#include "common/DbAccess.h"
#include "formula/QkVarList.h"
#include "report/BbTableRefOps.h"

namespace {
// One row of the variable tables. Expressions may use other variables: #y2 for child 2 works out
// 3*(2-1)+1 and 3*2, giving the period 4:6.
struct DefaultVar
{
    const char* name;
    const char* exp;
    // 4 goes with number or condition expressions such as col(), 5 with texts such as dir(), 100
    // with cell contents read by get().
    int type;
    const char* note;
};

// The report variables in the order the variables list shows them; the
// expressions are templates the operator completes.
const DefaultVar kDefaultVars[] = {
    {"#z", "zw()", 5, "当前年度文件名"},
    {"#z1", "zw()+\"\\..\\\"+str(#n-1)+right(zw(),4)", 5, "上年年度文件名"},
    {"#z2", "\"账套路径\"+right(zw(),9)", 5, "某一账套的当前年度文件名"},
    {"#d", "dir()", 5, "当前报表名"},
    {"#d1", "#z1+str(dir(),len(zw()))", 5, "上年此表名(数据库格式的报表用)"},
    {"#c", "col()", 4, "当前表栏"},
    {"#r", "row()", 4, "当前表行"},
    {"#n", "val(left(right(zw(),8),4))", 4, "当前年"},
    {"#y", "dirn()", 4, "当前月(此级表序号为月份数)"},
    {"#h", "dirn(1)", 4, "当前表号(一级子表用)"},
    {"#m", "day(#n,#y)", 4, "当前月的月末日"},
    {"#ymd", "str(#n)+\"年 \"+#y+\"月 \"+#m+日", 5, "年、月、月末日，常用于负债表"},
    {"#ym", "str(#n)+\"年 \"+#y+月", 5, "年、月，常用于月报表的报告期"},
    {"#u", "char(col())+row()", 5, "当前单元格坐标"},
    {"#t", "get(#u)", 100, "当前单元格内容"},
    {"#tc", "get(参照栏号+row())", 100, "取参照栏中对应单元格的内容"},
    {"#tr", "get(char(col())+参照行号)", 100, "取参照行中对应单元格的内容"},
    {"#sr", "sum(char(col())+起始行号+:+char(col())+终止行号)", 4, "起止行固定纵向求和"},
    {"#sc", "sum(起始栏号+row()+:+终止栏号+row())", 4, "起止栏固定横向求和"},
    {"#v", "char(horz())+vert()", 5, "组函数当前单元格坐标"},
    {"#k", "len(trim(get(#v)))=0", 4, "组函数当前单元格内容为空"},
    {"#y1", "\"1:\"+dirt()", 5, "第一期至当期(取累计数时常用于作报告期)"},
    {"#y2", "str(3*(dirn()-1)+1)+\":\"+str(3*dirn())", 5, "季报报告期变量(当前表号为季数)"},
    {"#ty", "iif(#y<10,num(#y),iif(#y=10,\"十\",\"十\"+right(num(#y),2)))", 5, "月份转换变量"},
    {"#jc", "iif(dir(2)=zw(),1,iif(dir(3)=zw(),2,iif(dir(4)=zw(),3,4)))", 4, "子表级次(1、2、3、4)"},
};

// Only with a data file that has the unit table BmYs.
const DefaultVar kUnitVars[] = {
    {"#dw", "iif(bbxh(1)<=2,dwzm(9,bbxh(1),bbxh(2),bbxh(3),bbxh(4),bbxh(5),bbxh(6)),\" \")", 5,
     "由子表序号产生的单位代码"},
    {"#dwa", "iif(bbxh(1)>2,co(),dwzma(#dw))", 5, "编表单位名称"},
};

void addVars(CQkVarList* pList, const auto& vars)
{
    // The literals are decoded as UTF-8, so the Chinese notes come out right only if the compiler
    // stores them in that encoding.
    for (const DefaultVar& v : vars)
        pList->Add(
            CQkVar(QString::fromUtf8(v.name), QString::fromUtf8(v.exp), v.type, QString::fromUtf8(v.note)));
}
} // namespace

void CBbDataType::Setup()
{
    m_nType = kType;
    m_nResourceId = kResourceId;
    m_strLabel = QStringLiteral("报表");
    InstallReportLoader();
}

void CBbDataType::GetRights(QStringList* pCodes, QStringList* pNames)
{
    *pCodes << QStringLiteral("03") << QStringLiteral("04");
    *pNames << QStringLiteral("导出报表") << QStringLiteral("载入报表");
}

void CBbDataType::GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables)
{
    // The three lists run in parallel and must grow together. Code 0 is the item TransferItem acts
    // on, and its tables share one string, separated by a space.
    pCodes->append(0);
    pNames->append(QStringLiteral("报表表样"));
    pTables->append(QStringLiteral("bbInfo bbInfo1"));
}

bool CBbDataType::TransferItem(int nGroup, int nItem, Database* pSrc, Database* pDst,
                               const std::function<void(const QString&)>& pStatus)
{
    if (nGroup == 0 && nItem == 0)
        TransferReports(pSrc, pDst, pStatus);
    // Other group and item pairs do nothing and still count as done; failures of the transfer
    // arrive as exceptions, not as false.
    return true;
}

void CBbDataType::GetDefaultVariables(CQkVarList* pList, Database* pYearFile)
{
    AddDefaultVariables(pList, pYearFile);
}

void CBbDataType::AddDefaultVariables(CQkVarList* pList, Database* pDb)
{
    addVars(pList, kDefaultVars);
    // The open check comes first so that a null or closed database is not queried.
    if (pDb && pDb->isOpen() && TableExists(pDb, QStringLiteral("BmYs")))
        addVars(pList, kUnitVars);
}
