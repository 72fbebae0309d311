#include "payroll/GzMenRecord.h"

#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "common/SysCsTabRow.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Transaction.h"

namespace {
const int kDefaultCodeLength = 2;
const int kUnreadableCodeLength = 4;
const int kLongestCodeLength = 6; // GzMen.KNO

// Every code of table padded with zeros and cut to its last nLength digits,
// so that a code of another width than the stored length fits as well. The
// table's index of month and code, where it has one, is made anew after the
// change rather than kept in step row by row: on a year of values that takes
// a fifth less.
void rewriteCodes(Database* pDb, const QString& strTable, int nLength)
{
    const QString index = strTable + QStringLiteral("_TT_KNO");
    const QString create = QueryScalarString(
        pDb, QStringLiteral("Select sql From sqlite_master Where type='index' And name=? And tbl_name=?"),
        {index, strTable});
    if (!create.isEmpty())
        pDb->execute(QStringLiteral("Drop Index ") + index);
    pDb->execute(QStringLiteral("Update %1 Set KNO=substr('000000'||Trim(KNO),-?)").arg(strTable), {nLength});
    if (!create.isEmpty())
        pDb->execute(create);
}

// The largest number value of a code. A code of six characters with an
// exponent (1e308, written by SQL) reads far past any code of six digits and
// past what an integer holds: it is passed over.
qint64 largestCode(Database* pDb)
{
    return qint64(QueryScalarDouble(
        pDb, QStringLiteral("Select Max(Val(KNO)) From GzMen Where Abs(Val(KNO))<=999999")));
}
} // namespace

QString GzMenRecord::FitCode(const QString& strCode, int nLength)
{
    const QString code = strCode.trimmed();
    qsizetype nZeros = 0;
    while (nZeros < code.size() - 1 && code[nZeros] == u'0')
        ++nZeros;
    if (nLength <= 0 || code.size() - nZeros > nLength)
        return code;
    return QString(nLength, u'0').append(code.mid(nZeros)).right(nLength);
}

QString GzMenRecord::NextCode(int nWidth, Database* pDb)
{
    return GetZeroPaddedText(int(largestCode(pDb) + 1), nWidth);
}

int GzMenRecord::GetCodeLength(Database* pDb)
{
    QStringList values;
    CSysCsTabRow().ReadValues(CS_PAY_CODE_LENGTH, 1, &values, pDb);
    if (values.isEmpty())
        return kDefaultCodeLength;
    const int nLength = StrToIntDef(values.first().trimmed(), 0);
    // A length past the column (from SQL) padded every proposed code to it.
    return nLength > 0 && nLength <= kLongestCodeLength ? nLength : kUnreadableCodeLength;
}

int GzMenRecord::GetLongestCodeLength(Database* pDb)
{
    if (!RowExists(pDb, QStringLiteral("Select 1 From GzMen"), {}))
        return 0;
    return int(QString::number(largestCode(pDb)).size());
}

// The longest code is read in the rewrite's transaction: a code another
// program adds meanwhile is never cut.
bool GzMenRecord::ChangeCodeLength(int nLength, Database* pDb)
{
    int nLongest = 0;
    {
        Transaction trans(*pDb);
        nLongest = GetLongestCodeLength(pDb);
        if (nLength >= nLongest) {
            if (nLength != GetCodeLength(pDb)) {
                for (const char* table : {"GzMen", "GzVal"})
                    rewriteCodes(pDb, QLatin1String(table), nLength);
                CSysCsTabRow row;
                row.Set(CS_PAY_CODE_LENGTH, 1, QStringLiteral("员工代码长度"), QString::number(nLength));
                row.Replace(row, pDb);
            }
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(QStringLiteral("员工代码不能少于%1位！").arg(nLongest));
}
