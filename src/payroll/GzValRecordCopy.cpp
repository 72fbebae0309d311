#include "payroll/GzValRecord.h"

#include "common/QkNumber.h"
#include "payroll/GzMenRecord.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QHash>
#include <QSet>

#include <bitset>
#include <vector>

namespace {
// The items of the formats "1" to "9" as bits: an item number is that of a
// text of at most two characters (COL, gzCol.KNO), -9 to 99.
constexpr int kLowestItem = -9;
constexpr int kItemsPerFormat = 109;
using FormatItems = std::bitset<10 * kItemsPerFormat>;

// The bit of format and item; -1 for any other.
int itemBit(char format, qint64 nItem)
{
    if (format < '1' || format > '9' || nItem < kLowestItem || nItem >= kLowestItem + kItemsPerFormat)
        return -1;
    return (format - '0') * kItemsPerFormat + int(nItem - kLowestItem);
}

char formatOf(QByteArrayView format)
{
    format = TrimRight(format);
    return format.size() == 1 ? format.front() : 0;
}

// The items of pDb that are not carried.
FormatItems uncarriedItems(Database* pDb)
{
    FormatItems items;
    Statement stmt = pDb->prepare(
        QStringLiteral("Select FMT,CAST(KNO As INTEGER) From gzCol Where RTrim(COPY)<>'1' Or COPY Is Null"));
    while (stmt.step())
        if (const int nBit = itemBit(formatOf(stmt.utf8Value(0)), stmt.longValue(1)); nBit >= 0)
            items.set(size_t(nBit));
    return items;
}

// The values of each employee, by format and item; the employees numbered
// as they come.
class HeldValues
{
public:
    int employee(QByteArrayView code)
    {
        const auto it = m_ids.constFind(code.toByteArray());
        if (it != m_ids.cend())
            return *it;
        m_ids.insert(code.toByteArray(), int(m_codes.size()));
        m_codes.push_back(code.toByteArray());
        m_items.emplace_back();
        return int(m_codes.size()) - 1;
    }
    const QByteArray& code(int nEmployee) const { return m_codes[size_t(nEmployee)]; }
    // False when the value was there already.
    bool insert(int nEmployee, char format, qint64 nItem)
    {
        const int nBit = itemBit(format, nItem);
        if (nBit < 0)
            return true;
        if (m_items[size_t(nEmployee)].test(size_t(nBit)))
            return false;
        m_items[size_t(nEmployee)].set(size_t(nBit));
        return true;
    }

private:
    QHash<QByteArray, int> m_ids;
    std::vector<QByteArray> m_codes;
    std::vector<FormatItems> m_items;
};

// The values pDb holds for a month.
void readHeld(Database* pDb, const QString& strMonth, HeldValues& held)
{
    Statement stmt =
        pDb->prepare(QStringLiteral("Select KNO,FMT,CAST(COL As INTEGER) From GzVal Where TT=?"));
    stmt.bind(1, strMonth);
    while (stmt.step())
        held.insert(held.employee(TrimRight(stmt.utf8Value(0))), formatOf(stmt.utf8Value(1)),
                    stmt.longValue(2));
}

// A value to copy, its texts kept apart: departments and texts by their
// place in lists of their own (a text's -1 when it is null).
struct CarriedValue
{
    int nEmployee;
    int nDept;
    char format;
    qint64 nCol;
    double dMy;
    int nText;
};

// The place of text in texts, nLast when it is the text there (values in a
// row mostly have the same department, and no text), added when bSearch
// finds it nowhere else either.
int placeOf(std::vector<QByteArray>& texts, QByteArrayView text, int& nLast, bool bSearch)
{
    if (nLast >= 0 && texts[size_t(nLast)] == text)
        return nLast;
    for (size_t i = 0; bSearch && i < texts.size(); ++i)
        if (texts[i] == text)
            return nLast = int(i);
    texts.push_back(text.toByteArray());
    return nLast = int(texts.size()) - 1;
}
// The values go in some at a time: one insert of many rows finds its place
// in the table and its indexes once, where one a value did so for each.
constexpr size_t kRowsPerInsert = 32;
constexpr int kInsertColumns = 7;

QString insertSql(size_t nRows)
{
    QString sql = QStringLiteral("Insert Into GzVal (TT,KNO,DW,FMT,COL,My,Sy) Values ");
    for (size_t r = 0; r < nRows; ++r)
        sql += r == 0 ? QStringLiteral("(?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?)");
    return sql;
}

// A format's one-character text, which lasts as long as the program.
const char* formatText(char format)
{
    static constexpr const char* kTexts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return format >= '1' && format <= '9' ? kTexts[format - '1'] : "";
}
} // namespace

// Values of departments that exist and of formats 1 to 9 only, as the copy
// walks departments and formats. A month's values come employee by
// employee, so the employee is looked up once for each run of his values.
// They are written some thousands at a time: a write between two steps of
// the reading makes its cursor find its place again.
void GzValRecord::CopyCarriedValues(const QString& strFrom, const QString& strTo, Database* pFrom,
                                    Database* pTo, const QStringList& employees, int nFitTo)
{
    const FormatItems uncarried = uncarriedItems(pFrom);
    const QSet<QString> wanted(employees.begin(), employees.end());
    HeldValues held;
    readHeld(pTo, strTo, held);
    Statement read = pFrom->prepare(QStringLiteral("Select KNO,DW,FMT,CAST(COL As INTEGER),My,Sy "
                                                   "From GzVal Where TT=? And DW In (Select KNO From gzDw) "
                                                   "And FMT In ('1','2','3','4','5','6','7','8','9')"));
    read.bind(1, strFrom);
    Transaction trans(*pTo);
    Statement writeMany = pTo->prepare(insertSql(kRowsPerInsert));
    Statement writeOne = pTo->prepare(insertSql(1));
    QList<QByteArray> itemCodes;
    for (int n = 0; n < 100; ++n)
        itemCodes.append(GetZeroPaddedText(n, 2).toLatin1());
    constexpr size_t kBatch = 4096;
    std::vector<CarriedValue> batch;
    batch.reserve(kBatch);
    std::vector<QByteArray> depts, texts;
    const QByteArray month = strTo.toUtf8();
    // The texts are bound where they lie, to stay there until the insert runs.
    const auto bindRow = [&](Statement& write, int nFirst, const CarriedValue& v) {
        write.bindUtf8(nFirst, month.constData());
        write.bindUtf8(nFirst + 1, held.code(v.nEmployee).constData());
        write.bindUtf8(nFirst + 2, depts[size_t(v.nDept)].constData());
        write.bindUtf8(nFirst + 3, formatText(v.format));
        if (v.nCol >= 0 && v.nCol < 100)
            write.bindUtf8(nFirst + 4, itemCodes[v.nCol].constData());
        else
            write.bind(nFirst + 4, GetZeroPaddedText(int(v.nCol), 2));
        write.bind(nFirst + 5, v.dMy);
        if (v.nText < 0)
            write.bindNull(nFirst + 6);
        else
            write.bindUtf8(nFirst + 6, texts[size_t(v.nText)].constData());
    };
    const auto writeBatch = [&] {
        size_t i = 0;
        for (; i + kRowsPerInsert <= batch.size(); i += kRowsPerInsert) {
            writeMany.reset();
            for (size_t r = 0; r < kRowsPerInsert; ++r)
                bindRow(writeMany, int(r) * kInsertColumns + 1, batch[i + r]);
            writeMany.exec();
        }
        for (; i < batch.size(); ++i) {
            writeOne.reset();
            bindRow(writeOne, 1, batch[i]);
            writeOne.exec();
        }
        batch.clear();
        texts.clear();
    };
    QByteArray lastCode; // as read, blanks and all
    bool bWanted = false;
    int nEmployee = -1, nLastDept = -1, nLastText = -1;
    while (read.step()) {
        if (read.utf8Value(0) != lastCode || lastCode.isNull()) {
            lastCode = read.utf8Value(0).toByteArray();
            QByteArrayView code = TrimRight(QByteArrayView(lastCode));
            QByteArray fitted; // only for a transfer between code lengths
            if (nFitTo > 0) {
                fitted = GzMenRecord::FitCode(QString::fromUtf8(code), nFitTo).toUtf8();
                code = fitted;
            }
            bWanted = wanted.contains(QString::fromUtf8(code));
            nEmployee = held.employee(code);
        }
        const char format = formatOf(read.utf8Value(2));
        const qint64 nCol = read.longValue(3);
        const int nBit = itemBit(format, nCol);
        if (!bWanted || (nBit >= 0 && uncarried.test(size_t(nBit))) || !held.insert(nEmployee, format, nCol))
            continue;
        if (texts.empty())
            nLastText = -1;
        const int nText = read.isNull(5) ? -1 : placeOf(texts, read.utf8Value(5), nLastText, false);
        batch.push_back({nEmployee, placeOf(depts, TrimRight(read.utf8Value(1)), nLastDept, true), format,
                         nCol, read.doubleValue(4), nText});
        if (batch.size() == kBatch)
            writeBatch();
    }
    writeBatch();
    trans.commit();
}
