/*
 * Loads, checks and changes the dates that divide a year into business months. A change passes
 * CheckNewDate twice: on freshly loaded rows before the modules are asked, then on rows loaded
 * again inside the write transaction. After that the modules are told, the row is updated and the
 * transaction committed; the array and the log follow the commit. Array positions count from 0 and
 * CsN from 1, so a complete calendar has December's start at position 11 and the end date at 12.
 */
#include "shell/MonthStartArray.h"

#include "common/DbAccess.h"
#include "common/QkDate.h"
#include "common/QkDbset.h"
#include "common/QkLogTask.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "shell/QkApp.h"

namespace {
const char* const kMonthNumerals[] = {"一", "二", "三", "四", "五",   "六",
                                      "七", "八", "九", "十", "十一", "十二"};

bool isEightDigits(const QString& text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

void CMonthStartArray::Load(Database* pDb)
{
    clear();
    QK_Dbset rs(1, 0, 2, pDb);
    rs.m_aLongName = {QStringLiteral("CSN")};
    rs.m_aTextName = {QStringLiteral("Expr1001"), QStringLiteral("Expr1002")};
    for (rs.Open(QStringLiteral("Select CSN,RTrim(CsNa),RTrim(CsVal) From SysCsTab Where CS=4 Order By CSN"));
         !rs.IsEOF(); rs.MoveNext())
        append({int(rs.m_aLong[0]), rs.m_aText[0], rs.m_aText[1]});
}

void CMonthStartArray::ResetDefaults(Database* pDb, int nYear)
{
    Transaction trans(*pDb);
    pDb->execute(QStringLiteral("Delete From SysCsTab Where CS=4"));
    // Year and month are joined as one number: for 2024 and n = 3, 2024 * 100 + 3 = 202403, and
    // the added "01" gives 20240301.
    for (int n = 1; n <= 12; ++n)
        pDb->execute(QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,?,?,?)"),
                     {n, QString::fromUtf8(kMonthNumerals[n - 1]) + QStringLiteral("月起始日"),
                      QStringLiteral("%1%2").arg(nYear * 100 + n).arg(QStringLiteral("01"))});
    pDb->execute(QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,13,'十二月结束日',?)"),
                 {QString::number(nYear) + QStringLiteral("1231")});
    trans.commit();
}

int CMonthStartArray::CountValidRows(Database* pDb)
{
    return QueryScalarInt(pDb,
                          QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Len(RTrim(CsVal))=8"));
}

QString CMonthStartArray::CheckNewDate(int nRow, const QString& strDate, int nYear, bool* pbUnchanged) const
{
    *pbUnchanged = false;
    // With no such row, as in an empty calendar, there is nothing to store or to tell, so it
    // passes as unchanged.
    if (nRow < 0 || nRow >= size()) {
        *pbUnchanged = true;
        return {};
    }
    if (!isEightDigits(strDate))
        return QStringLiteral("设置无效,时期应为8位数字!");
    const CMonthStartRow& row = at(nRow);
    // Comes before the range checks, so entering the stored date again brings no message even if
    // that date would now fail them.
    if (strDate == row.m_strDate) {
        *pbUnchanged = true;
        return {};
    }
    const int year = strDate.left(4).toInt();
    const int month = strDate.mid(4, 2).toInt();
    const int day = strDate.mid(6, 2).toInt();
    // Only the two ends may leave the year: for 2024, position 0 may take 20231226 and position 12
    // may take 20250105, if their neighbours allow it.
    const int lowYear = nRow == 0 ? nYear - 1 : nYear;
    const int highYear = nRow == 12 ? nYear + 1 : nYear;
    if (year < lowYear || year > highYear)
        return QStringLiteral("所设置的年份无效!");
    if (month < 1 || month > 12)
        return QStringLiteral("设置无效\n月份应为01～12");
    const int days = GetDaysInMonth(year, month);
    if (day < 1 || day > days)
        return QStringLiteral("设置无效\n%1年%2月份的有效时期范围是1日～%3日").arg(year).arg(month).arg(days);
    // The end date has no row after it, so only the start before it limits it. Equal dates are
    // refused too, here and below.
    if (row.m_nCsN == 13) {
        if (nRow >= 1 && strDate <= at(nRow - 1).m_strDate)
            return QStringLiteral("设置无效\n12月结束日已小于或等于12月份起始日!");
        return {};
    }
    if (nRow + 1 < size() && strDate >= at(nRow + 1).m_strDate)
        return row.m_nCsN == 12 ? QStringLiteral("设置无效\n12月份起始日已大于或等于所设置的年终日!")
                                : QStringLiteral("设置无效\n本月份起始日已大于或等于所设置的下月起始!");
    // A start must also lie after the preceding month's start.
    if (nRow > 0 && strDate <= at(nRow - 1).m_strDate)
        return QStringLiteral("设置无效\n本月份起始日已小于或等于上月起始日!");
    return {};
}

// Checked against the calendar as the file holds it, inside the write:
// another program may have moved a neighbouring date since it was read.
bool CMonthStartArray::ChangeMonthStart(CQkApp& app, Database* pDb, int nRow, const QString& strDate,
                                        int nYear)
{
    Load(pDb);
    bool unchanged = false;
    QString refusal = CheckNewDate(nRow, strDate, nYear, &unchanged);
    if (refusal.isEmpty() && !unchanged) {
        const CMonthStartRow& row = at(nRow);
        if (!app.CanChangeMonthStart(row.m_nCsN, strDate, row.m_strDate))
            return false;
    }
    QString old;
    if (refusal.isEmpty() && !unchanged) {
        Transaction trans(*pDb);
        // This replaces the rows, so a reference taken before it would dangle; row is fetched
        // again afterwards.
        Load(pDb);
        refusal = CheckNewDate(nRow, strDate, nYear, &unchanged);
        if (refusal.isEmpty() && !unchanged) {
            CMonthStartRow& row = (*this)[nRow];
            old = row.m_strDate;
            // Told inside the transaction and before the commit: if this throws, the stored date
            // stays as it was.
            app.OnMonthStartChanged(row.m_nCsN, strDate, old);
            pDb->execute(QStringLiteral("Update SysCsTab Set CsVal=? Where CS=4 And Csn=?"),
                         {strDate, row.m_nCsN});
            trans.commit();
            row.m_strDate = strDate;
        }
    }
    // The transaction has ended by here, so the message does not hold the write open while it is
    // shown.
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, Msg::Ok);
        return false;
    }
    if (unchanged)
        return false;
    CQkLogTask(7, QStringLiteral("修改业务月") + old + QStringLiteral("为：") + strDate);
    return true;
}
