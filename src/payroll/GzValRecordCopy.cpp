#include "payroll/GzValRecord.h"

#include "common/QkNumber.h"
#include "payroll/GzColRecord.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QHash>

namespace {
// The items of pDb that are not carried, as "format/number".
QSet<QString> uncarriedItems(Database* pDb)
{
    QSet<QString> items;
    Statement stmt = pDb->prepare(QStringLiteral(
        "Select RTrim(FMT),CAST(KNO As INTEGER) From gzCol Where RTrim(COPY)<>'1' Or COPY Is Null"));
    while (stmt.step())
        items.insert(stmt.textValue(0) + u'/' + QString::number(stmt.longValue(1)));
    return items;
}

// The values pDb holds for a month, as "employee/format/number".
QSet<QString> heldValues(Database* pDb, const QString& strMonth)
{
    QSet<QString> held;
    Statement stmt = pDb->prepare(
        QStringLiteral("Select RTrim(KNO),RTrim(FMT),CAST(COL As INTEGER) From GzVal Where TT=?"));
    stmt.bind(1, strMonth);
    while (stmt.step())
        held.insert(stmt.textValue(0) + u'/' + stmt.textValue(1) + u'/' + QString::number(stmt.longValue(2)));
    return held;
}
} // namespace

// Values of departments that exist and of formats 1 to 9 only, as the copy
// walks departments and formats.
void GzValRecord::CopyCarriedValues(const QString& strFrom, const QString& strTo, Database* pFrom,
                                    Database* pTo, const QStringList& employees)
{
    const QSet<QString> uncarried = uncarriedItems(pFrom);
    const QSet<QString> wanted(employees.begin(), employees.end());
    QSet<QString> held = heldValues(pTo, strTo);
    Statement read =
        pFrom->prepare(QStringLiteral("Select RTrim(KNO),RTrim(DW),RTrim(FMT),CAST(COL As INTEGER),My,Sy "
                                      "From GzVal Where TT=? And DW In (Select KNO From gzDw) "
                                      "And FMT In ('1','2','3','4','5','6','7','8','9')"));
    read.bind(1, strFrom);
    Transaction trans(*pTo);
    Statement write =
        pTo->prepare(QStringLiteral("Insert Into GzVal (TT,KNO,DW,FMT,COL,My,Sy) Values (?,?,?,?,?,?,?)"));
    write.bind(1, strTo);
    while (read.step()) {
        const QString code = read.textValue(0), format = read.textValue(2);
        const int nCol = int(read.longValue(3));
        const QString item = format + u'/' + QString::number(nCol);
        if (!wanted.contains(code) || uncarried.contains(item))
            continue;
        const QString key = code + u'/' + item;
        if (held.contains(key))
            continue;
        held.insert(key);
        write.reset();
        write.bind(2, code);
        write.bind(3, read.textValue(1));
        write.bind(4, format);
        write.bind(5, GetZeroPaddedText(nCol, 2));
        write.bind(6, read.doubleValue(4));
        write.bindValue(7, read.value(5));
        write.exec();
    }
    trans.commit();
}
