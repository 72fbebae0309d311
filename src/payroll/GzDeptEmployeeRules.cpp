/*
 * Holds the checks and the grouped writes for departments and employees: deleting, clearing a
 * month's values, pasting from a clip and logging. Records come in as a list showed them, and
 * deleting or clearing hands them on to be compared with the database, so that a change made
 * elsewhere refuses the write. The Check functions also normalise the caller's strings, so what
 * passed the check is what should be stored. Clearing is all or nothing, while deleting and
 * pasting go record by record and return the codes that succeeded.
 */
#include "payroll/GzDeptEmployeeRules.h"

#include "common/QkLogTask.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "payroll/GzDataType.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenInserter.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzSettingsTexts.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

namespace {
void writeDepartmentLog(const QString& strNote)
{
    CQkLogTask(CGzDataType::kType, CGzDataType::LOG_DEPARTMENTS, strNote);
}

// Clears each listed record in one transaction, none when another program
// has changed one since it was listed; that refusal is shown once the file
// is free again.
template <typename Record, typename Clear>
bool clearAsListed(const QList<Record>& listed, Database* pDb, const Clear& clear)
{
    // An empty text from the lambda means success, any other text is the refusal. All records are
    // checked before the first is cleared, so a change found in the last one stops the work before
    // anything is cleared.
    return WriteOrRefuse(pDb, [&] {
        for (const Record& r : listed)
            if (QString strRefusal = r.ChangedSinceListed(pDb); !strRefusal.isEmpty())
                return strRefusal;
        for (const Record& r : listed)
            clear(r);
        return QString();
    });
}

// What the employee dialog refuses, for a pasted row: the clipboard is any
// program's text. The code is already fitted to the code length.
QString pastedEmployeeRefusal(GzMenRecord& r, int nLength)
{
    if (!IsAllDigits(r.strCode))
        return QStringLiteral("代码不能为空或小于1!");
    // CheckEmployee works on r itself: it trims the name and pads the code, and the caller then
    // inserts r in that form. The byte limits below therefore measure the name without its
    // trailing blanks.
    const QString strRefusal =
        GzDeptEmployeeRules::CheckEmployee(r.strCode, r.strName, nLength, r.strFormat, r.strDept).strMessage;
    if (!strRefusal.isEmpty())
        return strRefusal;
    // The limit counts GBK bytes, not characters: a Chinese character takes two, so a name of five
    // of them counts as 10.
    if (GbkLength(r.strName) > GzMenRecord::kNameBytes)
        return GzDeptEmployeeRules::NameTooLongMessage();
    if (GbkLength(r.strBank) > GzMenRecord::kBankBytes)
        return QStringLiteral("银行账号不能超过%1个字节").arg(GzMenRecord::kBankBytes);
    return {};
}

template <typename Record> QStringList listedCodes(const QList<Record>& listed)
{
    QStringList codes;
    for (const Record& r : listed)
        codes.append(r.strCode);
    return codes;
}
} // namespace

GzDeptEmployeeRules::Check GzDeptEmployeeRules::CheckDepartment(QString& strCode, QString& strName)
{
    // Text that is no number becomes 0 and is refused by the same range test. "7" passes and is
    // padded to two places at the end; a refused code is left as typed.
    const int n = StrToIntDef(strCode, 0);
    if (n < 1 || n > kMaxDepartments)
        return {Field::Code, QStringLiteral("代码必须是 01～99之一!")};
    // Trimming comes before the empty test, so a name of blanks only is refused too. The caller's
    // string stays trimmed even then.
    strName = TrimRight(strName);
    if (strName.isEmpty())
        return {Field::Name, QStringLiteral("名称不能为空!")};
    PadNumberText(strCode, 2, true);
    return {};
}

QString GzDeptEmployeeRules::NameTooLongMessage()
{
    return QStringLiteral("姓名不能超过%1个字节").arg(GzMenRecord::kNameBytes);
}

GzDeptEmployeeRules::Check GzDeptEmployeeRules::CheckEmployee(QString& strCode, QString& strName, int nLength,
                                                              const QString& strFormat,
                                                              const QString& strDept)
{
    // Tests run in the order code, name, format, department, and the first failure is the one
    // returned. The code is padded before the last two tests, so a missing format or department
    // still leaves the caller with a trimmed name and a padded code.
    if (strCode.isEmpty() || StrToIntDef(strCode, 0) < 1)
        return {Field::Code, QStringLiteral("代码不能为空或小于1!")};
    strName = TrimRight(strName);
    if (strName.isEmpty())
        return {Field::Name, QStringLiteral("姓名不能为空!")};
    PadNumberText(strCode, nLength, true);
    if (strFormat.isEmpty())
        return {Field::Format, QStringLiteral("未选择工资表格式!")};
    if (strDept.isEmpty())
        return {Field::Department, QStringLiteral("未选择部门!")};
    return {};
}

QStringList GzDeptEmployeeRules::DeleteDepartments(const QList<GzDwRecord>& listed) const
{
    QStringList deleted;
    // Each department is deleted by a call of its own, with the listed record as the state to
    // compare against. One refusal does not stop the rest, and the log names only those really
    // deleted.
    for (const GzDwRecord& dept : listed)
        if (dept.Delete(dept.strCode, m_pDb, &dept))
            deleted.append(dept.strCode);
    if (!deleted.isEmpty())
        writeDepartmentLog(CodesNote(QStringLiteral("删除部门："), deleted));
    return deleted;
}

QStringList GzDeptEmployeeRules::DeleteEmployees(const QList<GzMenRecord>& listed) const
{
    QStringList deleted;
    // Every record brings its own month, and a refused one is left out of the returned codes
    // without ending the loop.
    for (const GzMenRecord& person : listed)
        if (GzMenRecord::Delete(person.strMonth, person.strCode, m_pDb, &person))
            deleted.append(person.strCode);
    return deleted;
}

bool GzDeptEmployeeRules::ClearDepartmentValues(const QList<GzDwRecord>& listed, const QString& strFormat,
                                                const QString& strMonth) const
{
    // The one format and month apply to all listed departments. The log entry is written only
    // after the whole clearing has succeeded.
    if (!clearAsListed(listed, m_pDb, [&](const GzDwRecord& dept) {
            GzDwRecord::ClearMonthValues(dept.strCode, strFormat, strMonth, m_pDb);
        }))
        return false;
    writeDepartmentLog(CodesNote(QStringLiteral("清空下列部门") + strMonth + QStringLiteral("月份的数据："),
                                 listedCodes(listed)));
    return true;
}

bool GzDeptEmployeeRules::ClearEmployeeValues(const QList<GzMenRecord>& listed) const
{
    if (!clearAsListed(listed, m_pDb, [&](const GzMenRecord& person) {
            GzMenRecord::ClearMonthValues(person.strCode, person.strFormat, person.strMonth, m_pDb);
        }))
        return false;
    // Each employee was cleared in the format and month of its own record, but the note names only
    // the month of the first, so the list should be of one month. value(0) gives a default record
    // for an empty list, where at(0) would be out of range.
    writeDepartmentLog(
        CodesNote(QStringLiteral("清空下列员工") + listed.value(0).strMonth + QStringLiteral("月份的数据："),
                  listedCodes(listed)));
    return true;
}

bool GzDeptEmployeeRules::CanPaste(const GzEmployeeClip& clip, const QString& strMonth) const
{
    // Only the pair of same month and same file is refused with a message: month "03" may be
    // pasted into "04" of the same file, or into "03" of another. An incomplete or empty clip
    // gives false without a message.
    if (clip.strMonth == strMonth && IsSameDataFile(clip.strSource, m_pDb->path())) {
        ShowMessage(QStringLiteral("不能执行同月同库复制！"), Msg::IconError);
        return false;
    }
    return clip.bComplete && !clip.people.isEmpty();
}

// One transaction, so that the code length the codes are fitted to is the
// one they are stored under; the refusals are shown once it has ended.
QStringList GzDeptEmployeeRules::PasteEmployees(const GzEmployeeClip& clip, const QString& strDept,
                                                const QString& strFormat, const QString& strMonth,
                                                const std::function<void()>& step,
                                                const std::function<void()>& written) const
{
    QStringList inserted, refusals;
    {
        // The inner block ends the transaction before the written callback runs and before a
        // message can wait for the user.
        Transaction trans(*m_pDb);
        const int nLength = GzMenRecord::GetCodeLength(m_pDb);
        GzMenInserter inserter(m_pDb);
        for (const GzMenRecord& person : clip.people) {
            // Runs for each person before the checks, so refused people count as steps too. It
            // runs inside the open transaction and should stay short.
            if (step)
                step();
            GzMenRecord r = person;
            // Code, department, format and month are replaced by those of the target; the other
            // fields stay as they were in the clip.
            r.strCode = FitEmployeeCode(person.strCode, nLength);
            r.strDept = strDept;
            r.strFormat = strFormat;
            r.strMonth = strMonth;
            // The prefix is made from person, not from r, so the refusal names the employee as
            // copied, before the code was fitted.
            if (const QString strBad = pastedEmployeeRefusal(r, nLength); !strBad.isEmpty())
                refusals.append(GzMenInserter::NamePrefix(person) + strBad);
            else if (const QString strRefusal = inserter.InsertOrRefuseNamed(r); strRefusal.isEmpty())
                inserted.append(r.strCode);
            else
                refusals.append(strRefusal);
        }
        // Refused people do not undo the others: everyone accepted is committed together.
        trans.commit();
    }
    if (written)
        written();
    ShowRefusals(refusals);
    return inserted;
}

void GzDeptEmployeeRules::LogNewDepartments(const QStringList& codes)
{
    if (!codes.isEmpty())
        writeDepartmentLog(CodesNote(QStringLiteral("新增部门："), codes, u';'));
}

void GzDeptEmployeeRules::LogNewEmployees(const QStringList& codes)
{
    if (!codes.isEmpty())
        writeDepartmentLog(CodesNote(QStringLiteral("新增员工："), codes, u';'));
}

void GzDeptEmployeeRules::LogDepartmentChange(const GzDwRecord& before, const GzDwRecord& after)
{
    // The arg overload taking several strings fills all places in one pass, so a name that itself
    // contains "%1" is not substituted again. An edit that leaves the record equal writes no
    // entry.
    if (before != after)
        writeDepartmentLog(QStringLiteral("修改部门：%1 %2为 %3 %4")
                               .arg(before.strCode, before.strName, after.strCode, after.strName));
}

void GzDeptEmployeeRules::LogEmployeeChange(const GzMenRecord& before, const GzMenRecord& after)
{
    // The note shows only code, name and bank account, so a change in another compared field is
    // logged with the same values on both sides.
    if (before != after)
        writeDepartmentLog(QStringLiteral("修改%1月份员工：%2 %3 %4为 %5 %6 %7")
                               .arg(before.strMonth, before.strCode, before.strName, before.strBank,
                                    after.strCode, after.strName, after.strBank));
}
