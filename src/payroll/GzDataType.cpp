/*
 * Describes the payroll module to the application and carries its data into a new file.
 * TransferItem copies formats, items and departments first, then the employees of one month, then
 * the values of those employees. Employees refused on the way are held in m_transferRefusals, pass
 * to m_transferTold when TransferItemEnded reports a commit, and are shown by TransferEnded.
 * Default page settings and formula calls are answered here as well.
 */
#include "payroll/GzDataType.h"

#include "forms/QkPageSet.h"
#include "formula/CaculateChild.h"
#include "payroll/GzFormulaFunctions.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzTables.h"
#include "payroll/GzValRecord.h"
#include "common/DbAccess.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"

#include <algorithm>

void CGzDataType::Setup()
{
    m_nType = kType;
    m_nResourceId = kResourceId;
    m_strLabel = QStringLiteral("工资");
}

void CGzDataType::CreateTables(Database* pDb)
{
    GzTables::CreateTables(pDb);
}

void CGzDataType::GetRights(QStringList* pCodes, QStringList* pNames)
{
    *pCodes << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("03") << QStringLiteral("04")
            << QStringLiteral("05") << QStringLiteral("06") << QStringLiteral("07") << QStringLiteral("08")
            << QStringLiteral("09") << QStringLiteral("10");
    *pNames << QStringLiteral("工资表格式和工资项目") << QStringLiteral("部门与员工")
            << QStringLiteral("员工代码长度") << QStringLiteral("工资表编辑") << QStringLiteral("工资表查询")
            << QStringLiteral("工资表汇总") << QStringLiteral("复制往月工资信息")
            << QStringLiteral("工资发放单") << QStringLiteral("个人年度工资表")
            << QStringLiteral("个人所得税税率表");
}

// Codes and names pair by position, not by value: LOG_FORMATS is 3 but comes first, as its name
// does. A new operation needs its entry at the same place in both lists.
void CGzDataType::GetLogOperations(QList<int>* pCodes, QStringList* pNames)
{
    *pCodes << LOG_FORMATS << LOG_ITEMS << LOG_DEPARTMENTS << LOG_EMPLOYEES << LOG_TAX_RATES;
    *pNames << QStringLiteral("工资表格式") << QStringLiteral("工资项目") << QStringLiteral("部门管理")
            << QStringLiteral("员工表") << QStringLiteral("个人所得税税率表");
}

void CGzDataType::InitTables(Database* pDb, int)
{
    for (int nFlag : {145, 146, 147, 148}) {
        // A fresh object for each flag: GetDefaultPageSet leaves PageCopies alone for 148, which
        // would otherwise keep the 0 set for 147.
        CQkPageSet pageSet;
        GetDefaultPageSet(nFlag, QStringLiteral("0"), &pageSet);
        CQkPageSet::SaveDefaults(pDb, nFlag, pageSet);
    }
}

void CGzDataType::GetDefaultPageSet(int nFlag, const QString&, CQkPageSet* pPageSet)
{
    static const QList<int> tables = {145, 146, 147, 170, 171, 172, 177, 178, 179};
    // A flag outside this list, other than 148, returns with the caller's page set untouched.
    if (nFlag != 148 && !tables.contains(nFlag))
        return;
    pPageSet->PageRow = 22;
    pPageSet->PageWidth = 2100;
    pPageSet->PageLength = 2970;
    pPageSet->PageBottom = 150;
    if (nFlag != 148)
        pPageSet->PageCopies = 0;
    pPageSet->m_lfText.lfHeight = nFlag == 148 ? -10 : -12;
}

void CGzDataType::GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables)
{
    *pCodes << 0;
    *pNames << QStringLiteral("工资信息");
    *pTables << QStringLiteral("GzFmt");
}

bool CGzDataType::TransferItem(int nGroup, int nItem, Database* pSrc, Database* pDst,
                               const std::function<void(const QString&)>& status)
{
    m_transferRefusals.clear();
    if (nGroup != 0 || nItem != 0)
        return true;
    const CopyStatus rowStatus = [&status](const QString& strKeys) {
        if (status)
            status(strKeys);
    };
    // The engine's refusal goes on to the transfer, which names it.
    const auto copy = [&](const QString& strTable, const QStringList& keys) {
        QString strError;
        if (CopyTableRows(pSrc, pDst, strTable, rowStatus, keys, &strError))
            return true;
        // A failure with a text leaves as an exception; one without a text returns false, which
        // stops the tables after it and ends TransferItem with false.
        if (!strError.isEmpty())
            throw DatabaseError::WithText(-1, strError);
        return false;
    };
    if (!copy(QStringLiteral("GzFmt"), {QStringLiteral("KNO")}) ||
        !copy(QStringLiteral("GzCol"), {QStringLiteral("FMT"), QStringLiteral("KNO")}) ||
        !copy(QStringLiteral("GzDw"), {QStringLiteral("KNO")}))
        return false;
    // The first two characters of the selection are the month. With none there are no employees to
    // carry, and the item still succeeds with the three tables copied.
    const QString strMonth = GzMenRecord::GetDefaultSelection(pSrc).left(2);
    if (strMonth.isEmpty())
        return true;
    // Codes made longer or shorter in the new year since: last year's are
    // fitted to them, so that one employee is not carried a second time.
    const int nLength = GzMenRecord::GetCodeLength(pDst);
    // 0 when both files use the same code length. With 3 in the source and 4 in the target it is
    // 4; with 4 in both it is 0.
    const int nFitTo = nLength != GzMenRecord::GetCodeLength(pSrc) ? nLength : 0;
    QStringList inserted;
    GzMenRecord::CopyMonth(strMonth, QStringLiteral("01"), pSrc, pDst, &inserted, &m_transferRefusals,
                           nFitTo);
    // Must follow CopyMonth, which is handed the list inserted to fill: values are carried for
    // that list, under codes fitted with the same nFitTo.
    GzValRecord::CopyCarriedValues(strMonth, QStringLiteral("01"), pSrc, pDst, inserted, nFitTo);
    return true;
}

void CGzDataType::TransferItemEnded(bool bCommitted)
{
    // Refusals of an item that was rolled back are dropped, since none of its employees were
    // carried over.
    if (bCommitted)
        m_transferTold += m_transferRefusals;
    m_transferRefusals.clear();
}

void CGzDataType::TransferEnded()
{
    showRefusals(m_transferTold);
    m_transferTold.clear();
}

// A transfer repeated, or into a year whose 01 already has people, refuses
// many employees for one reason: one message tells how many, with the
// first few reasons.
void CGzDataType::showRefusals(const QStringList& refusals)
{
    if (refusals.isEmpty())
        return;
    // With 7 refusals the heading says 7, five reasons follow and a line of dots closes the text;
    // with exactly 5 all are listed and there are no dots.
    constexpr qsizetype kShown = 5;
    QString strText = QStringLiteral("%1名员工未结转：").arg(refusals.size());
    for (qsizetype i = 0; i < std::min(kShown, refusals.size()); ++i)
        strText += u'\n' + refusals[i];
    if (refusals.size() > kShown)
        strText += QStringLiteral("\n……");
    ShowMessage(strText, Msg::IconWarning);
}

bool CGzDataType::HasFunction(const QString& strName) const
{
    return GzFormulaFunctions::Has(strName);
}

int CGzDataType::CallFunction(CCaculate* pEval, const QString& strName, const QString& strArgs,
                              QString* pResult, int* pType)
{
    // The payroll functions need a CCaculateChild; for another evaluator the cast gives null and
    // the result is 0, with pResult and pType not written.
    auto* pChild = dynamic_cast<CCaculateChild*>(pEval);
    return pChild ? GzFormulaFunctions::Call(pChild, strName, strArgs, pResult, pType) : 0;
}
