#include "payroll/GzMenInserter.h"

#include "payroll/GzMenRecord.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/EngineError.h"
#include "platform/Transaction.h"

#include <algorithm>

namespace {
bool exists(Statement& stmt, const QString& strCode)
{
    stmt.reset();
    stmt.bind(1, strCode);
    const bool found = stmt.step();
    stmt.reset();
    return found;
}

bool isUpperLatin(char c)
{
    return c >= 'A' && c <= 'Z';
}

// code as the case-blind columns compare it: Latin letters in lower case.
// The view of code itself where that changes nothing, else of folded.
std::string_view caseBlind(std::string_view code, std::string& folded)
{
    if (std::none_of(code.begin(), code.end(), isUpperLatin))
        return code;
    folded.assign(code);
    for (char& c : folded)
        if (isUpperLatin(c))
            c = char(c + ('a' - 'A'));
    return folded;
}

QString caseBlind(const QString& strCode)
{
    if (std::none_of(strCode.begin(), strCode.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; }))
        return strCode;
    QString folded = strCode;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

// "01" to "12" as 1 to 12; 0 for anything else.
int monthNumber(int nSize, int c0, int c1)
{
    if (nSize != 2 || c0 < '0' || c0 > '1' || c1 < '0' || c1 > '9')
        return 0;
    const int n = (c0 - '0') * 10 + (c1 - '0');
    return n <= 12 ? n : 0;
}

int monthNumber(std::string_view month)
{
    return monthNumber(int(month.size()), month.empty() ? 0 : month[0], month.size() < 2 ? 0 : month[1]);
}

int monthNumber(const QString& strMonth)
{
    return strMonth.size() == 2 ? monthNumber(2, strMonth[0].unicode(), strMonth[1].unicode()) : 0;
}

QSet<QString> readCodes(Database* pDb, const QString& strSql)
{
    QSet<QString> codes;
    Statement stmt = pDb->prepare(strSql);
    while (stmt.step())
        codes.insert(caseBlind(stmt.textValue(0)));
    return codes;
}
} // namespace

GzMenInserter::GzMenInserter(Database* pDb)
    : m_pDb(pDb),
      m_months(pDb->prepare(QStringLiteral("Select TT,Count(*),Max(RTrim(NA)) From GzMen Where %1 And KNO=? "
                                           "Group By TT Order By TT")
                                .arg(AllMonths()))),
      m_format(pDb->prepare(QStringLiteral("Select 1 From GzFmt Where KNO=?"))),
      m_dept(pDb->prepare(QStringLiteral("Select 1 From gzDw Where KNO=?"))),
      m_insert(pDb->prepare(QStringLiteral("Insert Into GzMen (KNO,DW,Fmt,NA,TT,BANK) Values (?,?,?,?,?,?)")))
{
}

// One pass over the table, in the order of its rows: quicker than a query
// per code through the month-led index.
void GzMenInserter::ReadAll()
{
    m_bReadAll = true;
    m_codes.clear();
    m_formats = readCodes(m_pDb, QStringLiteral("Select KNO From GzFmt"));
    m_depts = readCodes(m_pDb, QStringLiteral("Select KNO From gzDw"));
    Statement stmt = m_pDb->prepare(QStringLiteral("Select TT,KNO,NA From GzMen"));
    while (stmt.step())
        if (const int nMonth = monthNumber(view(stmt.utf8Value(0))); nMonth > 0)
            remember(view(stmt.utf8Value(1)), nMonth, view(TrimRight(stmt.utf8Value(2))));
}

bool GzMenInserter::Insert(const GzMenRecord& rec)
{
    const QString strRefusal = InsertOrRefuse(rec);
    return strRefusal.isEmpty() || RefuseWrite(strRefusal);
}

// An employee not known to be fine is checked in the transaction of his
// insert, so that another program's insert or change of the same code waits
// for it or is seen by it.
QString GzMenInserter::InsertOrRefuse(const GzMenRecord& rec)
{
    if (KnownFine(rec))
        return insertOrTableRefusal(rec);
    Transaction trans(*m_pDb);
    QString strRefusal = refusal(rec);
    if (strRefusal.isEmpty())
        strRefusal = insertOrTableRefusal(rec);
    if (strRefusal.isEmpty())
        trans.commit();
    return strRefusal;
}

QString GzMenInserter::InsertOrRefuseNamed(const GzMenRecord& rec)
{
    const QString strRefusal = InsertOrRefuse(rec);
    const QString strName = NamePrefix(rec);
    return strRefusal.isEmpty() || strRefusal.startsWith(strName) ? strRefusal : strName + strRefusal;
}

QString GzMenInserter::NamePrefix(const GzMenRecord& rec)
{
    // A pasted code or name may be any length: cut, the refusal's reason
    // stays on its line of the box.
    const auto cut = [](const QString& text) { return text.size() > 10 ? text.left(9) + u'…' : text; };
    return QStringLiteral("%1 %2：").arg(cut(rec.strCode), cut(rec.strName));
}

// A row the table refuses (a name or bank account too long for its field) is
// refused alone, naming the employee, as the checks above refuse theirs: a
// paste keeps the others.
QString GzMenInserter::insertOrTableRefusal(const GzMenRecord& rec)
{
    try {
        insert(rec);
    } catch (const DatabaseError& e) {
        if (!IsRowRefusedCode(e.code()))
            throw;
        return NamePrefix(rec) + e.message();
    }
    return {};
}

void GzMenInserter::insert(const GzMenRecord& rec)
{
    m_insert.reset();
    m_insert.bind(1, rec.strCode);
    m_insert.bind(2, rec.strDept);
    m_insert.bind(3, rec.strFormat);
    m_insert.bind(4, rec.strName);
    m_insert.bind(5, rec.strMonth);
    m_insert.bind(6, rec.strBank);
    m_insert.exec();
    if (m_bReadAll)
        remember(rec.strCode.toStdString(), monthNumber(rec.strMonth), rec.strName.toStdString());
}

bool GzMenInserter::KnownFine(const GzMenRecord& rec) const
{
    const int nMonth = monthNumber(rec.strMonth);
    if (!m_bReadAll || nMonth == 0 || !m_formats.contains(caseBlind(rec.strFormat)) ||
        !m_depts.contains(caseBlind(rec.strDept)))
        return false;
    std::string folded;
    const std::string code = rec.strCode.toStdString();
    const auto it = m_codes.find(caseBlind(code, folded));
    return it == m_codes.end() || ((it->second.nMonths & (1u << nMonth)) == 0 && it->second.bOneName &&
                                   it->second.name == rec.strName.toStdString());
}

void GzMenInserter::remember(std::string_view code, int nMonth, std::string_view name)
{
    std::string folded;
    const std::string_view key = caseBlind(code, folded);
    auto it = m_codes.find(key);
    if (it == m_codes.end())
        it = m_codes.emplace(std::string(key), CodeUse{0, std::string(name), true}).first;
    else if (it->second.name != name)
        it->second.bOneName = false;
    it->second.nMonths |= quint16(1u << nMonth);
}

QString GzMenInserter::refusal(const GzMenRecord& rec)
{
    m_months.reset();
    m_months.bind(1, rec.strCode);
    QString strRefusal;
    while (strRefusal.isEmpty() && m_months.step()) {
        const QString month = m_months.textValue(0), name = m_months.textValue(2);
        if (month == rec.strMonth)
            strRefusal = QStringLiteral("本月份%1已使用该代码,修改失败!").arg(name);
        else if (name != rec.strName)
            strRefusal = QStringLiteral("%1月份%2已使用该代码,修改失败!").arg(month, name);
    }
    m_months.reset();
    if (strRefusal.isEmpty() && !exists(m_format, rec.strFormat))
        strRefusal = QStringLiteral("无此工资表格式!");
    if (strRefusal.isEmpty() && !exists(m_dept, rec.strDept))
        strRefusal = QStringLiteral("无此部门!");
    return strRefusal;
}
