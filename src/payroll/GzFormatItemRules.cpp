/*
 * Holds what the format and item lists may do: proposes and checks numbers, names and formulas,
 * deletes, pastes and clears, and logs what was done. The SQL for a single row is mostly left to
 * GzFmtRecord and GzColRecord. Pasted entries go through the same checks as typed ones. A paste
 * reads from the source file, writes within one transaction on m_pDb and gathers its refusals on
 * the way; the log entry and the refusals' box come after that transaction has ended.
 */
#include "payroll/GzFormatItemRules.h"

#include "common/DbAccess.h"
#include "common/ListClipText.h"
#include "common/QkLogTask.h"
#include "common/QkNumber.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDataType.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzItemEvaluator.h"
#include "payroll/GzSettingsTexts.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

namespace {
// "code name：", the head of a refusal's line.
QString named(const QString& strCode, const QString& strName)
{
    return QStringLiteral("%1 %2：").arg(strCode, strName);
}

// These cap the proposed numbers. CheckFormat spells out its limit as '9', and CheckItem's message
// names 96, so a new limit must be changed there too.
const int kLastFormat = 9;
const int kLastItem = 96;

void writeItemLog(const QString& strNote)
{
    CQkLogTask(CGzDataType::kType, CGzDataType::LOG_ITEMS, strNote);
}
} // namespace

int GzFormatItemRules::ProposeFormatNumber() const
{
    // One more than the highest number, gaps not filled: 1, 2 and 5 give 6, and an empty table
    // gives 1. Once 9 is in use, 10 is cut back to 9, a taken number that the insert then refuses.
    const int n =
        QueryScalarInt(m_pDb, QStringLiteral("Select iif(Count(*)>0,1+Max(Val(KNO)),1) From GzFmt"));
    return std::min(n, kLastFormat);
}

int GzFormatItemRules::ProposeItemNumber(const QString& strFormat) const
{
    // Counted within the one format, so two formats can both be offered the same item number.
    const int n = QueryScalarInt(
        m_pDb, QStringLiteral("Select iif(Count(*)>0,1+Max(Val(KNO)),1) From gzCol Where FMT=?"),
        {strFormat});
    return std::min(n, kLastItem);
}

GzFormatItemRules::Check GzFormatItemRules::CheckFormat(const QString& strNumber, const QString& strName)
{
    // The length is tested first, so that an empty text is never indexed. "01" fails on its
    // length, a full-width digit on its character value.
    if (strNumber.size() != 1 || strNumber[0] < u'1' || strNumber[0] > u'9')
        return {Field::Number, QStringLiteral("格式号必须是１～９之一!")};
    if (strName.isEmpty())
        return {Field::Name, QStringLiteral("格式名不能为空!")};
    return {};
}

GzFormatItemRules::Check GzFormatItemRules::CheckItem(QString& strNumber, const QString& strName)
{
    // Text that is no number becomes 0 and so fails the range test.
    const int n = StrToIntDef(strNumber, 0);
    if (n < 1 || n > kLastItem)
        return {Field::Number, QStringLiteral("序号必须是 1～96之一!")};
    if (strName.isEmpty())
        return {Field::Name, QStringLiteral("名称不能为空!")};
    // Reached only when both checks have passed, so a refused number stays as it was typed; "7"
    // becomes "07".
    PadNumberText(strNumber, 2, true);
    return {};
}

GzFormatItemRules::Check GzFormatItemRules::CheckItemFormula(const QString& strFormula)
{
    // PrepareFormula gets a copy, and the function search reads that copy, so the item's formula
    // is left as typed. When PrepareFormula returns false there is nothing to search, and the
    // formula passes.
    QString strText = strFormula;
    int nLabel = 0;
    if (!CGzItemEvaluator::PrepareFormula(strText, &nLabel))
        return {};
    const QString strName = CCaculateChild::FindUnknownFunction(strText);
    if (strName.isEmpty())
        return {};
    return {Field::Formula, QStringLiteral("公式中的函数“") + strName + QStringLiteral("”不存在！")};
}

QStringList GzFormatItemRules::DeleteFormats(const QStringList& codes) const
{
    QStringList deleted;
    // Formats are deleted one by one, each in its own transaction: if 2 of 1, 2 and 3 still has
    // items, 1 and 3 go and only they are returned and logged.
    for (const QString& code : codes)
        if (GzFmtRecord().Delete(code, m_pDb))
            deleted.append(code);
    if (!deleted.isEmpty())
        writeItemLog(CodesNote(QStringLiteral("删除工资格式："), deleted));
    return deleted;
}

namespace {
// The refusal for the first listed item another program has changed since;
// "" when all stand.
QString changedItem(const QList<GzColRecord>& listed, Database* pDb)
{
    for (const GzColRecord& item : listed)
        if (QString strChanged = item.ChangedSinceListed(pDb); !strChanged.isEmpty())
            return strChanged;
    return {};
}

void showChangedItem(const QString& strRefusal)
{
    ShowMessage(strRefusal, Msg::IconWarning);
}
} // namespace

QStringList GzFormatItemRules::DeleteItems(const QList<GzColRecord>& listed) const
{
    QStringList deleted;
    // The listed record goes along as the last argument, beside its code. An item whose Delete
    // returns false is left out of the result, and the loop goes on.
    for (const GzColRecord& item : listed)
        if (item.Delete(item.strCode, m_pDb, &item))
            deleted.append(item.strCode);
    // The log entry names the first item's format for them all, so the list must come from one
    // format. Something was deleted here, so first() has an item to give.
    if (!deleted.isEmpty())
        writeItemLog(CodesNote(
            QStringLiteral("删除格式“") + listed.first().strFormat + QStringLiteral("”下的项目："), deleted));
    return deleted;
}

// One pasted format with its items, checked as typed ones are, all or
// nothing; the refusals, a bad item a line each, none when pasted. The
// engine's refusal ends the whole paste, naming the format and item it came
// at.
QStringList GzFormatItemRules::pasteFormat(const GzFmtRecord& format, Database& src) const
{
    if (const Check check = CheckFormat(format.strCode, format.strName); !check.strMessage.isEmpty())
        return {check.strMessage};
    // Asked before the items are read and before anything is written; InsertOrRefuse counts the
    // code again after its insert.
    if (RowExists(m_pDb, QStringLiteral("Select 1 From GzFmt Where KNO=?"), {format.strCode}))
        return {QStringLiteral("格式号重复!")};
    GzColRecordArray items;
    GzColRecord::LoadFormat(format.strCode, items, &src);
    QStringList badItems;
    // Every item is checked before the first write, so the clerk learns of all the bad ones at
    // once. The loop variable is a plain reference because the check rewrites the item's number,
    // and the padded number is the one inserted.
    for (GzColRecord& item : items)
        if (const QString strBad = checkPastedItem(item); !strBad.isEmpty())
            badItems.append(named(item.strCode, item.strName) + strBad);
    if (!badItems.isEmpty())
        return badItems;
    const QString strFormat = named(format.strCode, format.strName);
    // Where the paste has got to, for the catch below. It is moved on before each insert, so an
    // error at item 05 of format 3 is headed by both their codes and names.
    QString strAt = strFormat;
    try {
        // Lies within PasteFormats' transaction. A refusal returns without the commit and takes
        // back this format and its items alone; the formats pasted before it remain.
        Transaction trans(*m_pDb);
        if (const QString strRefusal = format.InsertOrRefuse(m_pDb); !strRefusal.isEmpty())
            return {strRefusal};
        for (const GzColRecord& item : std::as_const(items)) {
            const QString strItem = named(item.strCode, item.strName);
            strAt = strFormat + strItem;
            if (const QString strRefusal = item.InsertOrRefuse(m_pDb); !strRefusal.isEmpty())
                return {strItem + strRefusal};
        }
        trans.commit();
    } catch (const DatabaseError& e) {
        // Thrown on with the same code and detail, only the text being longer. It leaves
        // PasteFormats before its commit, so the formats already pasted in this run go as well.
        throw DatabaseError::WithText(e.code(), strAt + e.message(), e.detail());
    }
    return {};
}

// A pasted item passes the checks a typed one does; its number written
// with two digits.
QString GzFormatItemRules::checkPastedItem(GzColRecord& item)
{
    if (const Check check = CheckItem(item.strCode, item.strName); !check.strMessage.isEmpty())
        return check.strMessage;
    return CheckItemFormula(item.strFormula).strMessage;
}

// nullopt means that no paste was begun; an empty list means that it ran and stored nothing.
std::optional<QStringList> GzFormatItemRules::PasteFormats(const ListClipContent& clip) const
{
    if (clip.keys.isEmpty())
        return std::nullopt;
    if (IsSameDataFile(clip.strSource, m_pDb->path())) {
        ShowMessage(QStringLiteral("不能就地粘贴！"), Msg::Ok);
        return std::nullopt;
    }
    Database src;
    if (!OpenDatabase(&src, clip.strSource))
        return std::nullopt;
    // A format stands or falls with its items. Every refusal is told once
    // the write has ended, naming its format: a box standing within it would
    // keep every other program from the file.
    QStringList pasted, refusals;
    {
        Transaction trans(*m_pDb);
        for (const QString& key : clip.keys) {
            GzFmtRecord format;
            // A format deleted from the source since it was copied is passed over without a
            // refusal.
            if (!format.Load(key, &src))
                continue;
            const QString strFormat = named(format.strCode, format.strName);
            const QStringList formatRefusals = pasteFormat(format, src);
            for (const QString& strRefusal : formatRefusals)
                refusals.append(strFormat + strRefusal);
            if (formatRefusals.isEmpty())
                pasted.append(key);
        }
        trans.commit();
    }
    // Logged before the box: what was stored stays logged if the program ends meanwhile.
    writeItemLog(CodesNote(QStringLiteral("复制工资表格式："), pasted));
    ShowRefusals(refusals);
    return pasted;
}

std::optional<QStringList> GzFormatItemRules::PasteItems(const ListClipContent& clip,
                                                         const QString& strFormat) const
{
    // The first key is the source format, the others its item numbers: "2", "05", "07" stand for
    // items 05 and 07 of format 2. Fewer than two keys therefore hold no item.
    if (clip.keys.size() < 2)
        return std::nullopt;
    const QString strSourceFormat = clip.keys.first();
    // Within one file, items may still be copied from one format to another; only the same format
    // in the same file is refused.
    if (strSourceFormat == strFormat && IsSameDataFile(clip.strSource, m_pDb->path())) {
        ShowMessage(QStringLiteral("不能就地粘贴！"), Msg::Ok);
        return std::nullopt;
    }
    Database src;
    if (!OpenDatabase(&src, clip.strSource))
        return std::nullopt;
    GzColRecordArray items;
    if (GzColRecord::LoadFormat(strSourceFormat, items, &src) == 0) {
        ShowMessage(QStringLiteral("源对象已不存在!"), Msg::IconError);
        return std::nullopt;
    }
    // All that is needed is in items by now. The source may be the very file written to below, so
    // it is closed before the transaction begins.
    src.close();
    // All items or none, as a format's paste; refusals are told once the
    // write has ended, each naming its item.
    QStringList pasted, refusals;
    {
        Transaction trans(*m_pDb);
        for (const QString& code : clip.keys.mid(1)) {
            // Keys are matched with the codes as the source holds them, so this comes before
            // checkPastedItem pads the number.
            const auto it = std::find_if(items.begin(), items.end(),
                                         [&code](const GzColRecord& r) { return r.strCode == code; });
            if (it == items.end())
                continue;
            // Copied before the erase, which ends the iterator's use. With the item gone from the
            // list, a key that occurs twice finds nothing the second time and is skipped.
            GzColRecord item = *it;
            items.erase(it);
            item.strFormat = strFormat;
            const QString strItem = named(item.strCode, item.strName);
            if (const QString strBad = checkPastedItem(item); !strBad.isEmpty()) {
                refusals.append(strItem + strBad);
                continue;
            }
            const QString strRefusal = item.InsertOrRefuse(m_pDb);
            if (strRefusal.isEmpty()) {
                pasted.append(code);
            } else if (!GzFmtRecord().Load(strFormat, m_pDb)) {
                refusals.append(strRefusal); // gone meanwhile: said once
                break;
            } else {
                refusals.append(strItem + strRefusal);
            }
        }
        trans.commit();
    }
    writeItemLog(
        CodesNote(QStringLiteral("在“") + strFormat + QStringLiteral("”格式中粘贴下列项目："), pasted));
    ShowRefusals(refusals);
    return pasted;
}

bool GzFormatItemRules::ClearItemValues(const QList<GzColRecord>& listed) const
{
    QString strChanged;
    {
        // The check and the clearing share one transaction, and all the items are checked before
        // the first is cleared: one changed item leaves every value as it was.
        Transaction trans(*m_pDb);
        strChanged = changedItem(listed, m_pDb);
        if (strChanged.isEmpty()) {
            for (const GzColRecord& item : listed)
                item.ClearValues(item.strCode, m_pDb);
            trans.commit();
        }
    }
    // The box waits until the block above has ended the transaction, so the file is not held while
    // it stands open.
    if (!strChanged.isEmpty()) {
        showChangedItem(strChanged);
        return false;
    }
    QStringList codes;
    for (const GzColRecord& item : listed)
        codes.append(item.strCode);
    // An empty list gets this far, since changedItem finds nothing in it; value(0) then gives an
    // empty record, where first() would need an item.
    writeItemLog(CodesNote(QStringLiteral("清空格式“") + listed.value(0).strFormat +
                               QStringLiteral("”下的下列项目的全年数据："),
                           codes));
    return true;
}

// Tells only how the items stand at the moment of asking. ClearItemValues asks again inside its
// own transaction and does not rely on this answer.
bool GzFormatItemRules::ListedItemsStand(const QList<GzColRecord>& listed) const
{
    const QString strChanged = changedItem(listed, m_pDb);
    if (!strChanged.isEmpty())
        showChangedItem(strChanged);
    return strChanged.isEmpty();
}

void GzFormatItemRules::LogNewFormats(const QStringList& codes)
{
    if (!codes.isEmpty())
        writeItemLog(CodesNote(QStringLiteral("新增工资表格式："), codes));
}

void GzFormatItemRules::LogNewItems(const QStringList& codes)
{
    if (!codes.isEmpty())
        writeItemLog(CodesNote(QStringLiteral("新增工资表项目："), codes));
}

void GzFormatItemRules::LogFormatChange(const GzFmtRecord& before, const GzFmtRecord& after)
{
    // Code and name are both compared, so a format saved without a change leaves no entry. The
    // four texts go in through one arg call, which leaves a "%1" within a name alone; chained
    // calls would replace it.
    if (before != after)
        writeItemLog(QStringLiteral("修改工资表格式：%1 %2 为 %3 %4")
                         .arg(before.strCode, before.strName, after.strCode, after.strName));
}

void GzFormatItemRules::LogItemChange(const GzColRecord& before, const GzColRecord& after)
{
    // Only number and name are written out, so a change to another field that the comparison
    // covers shows the same texts on both sides.
    if (before != after)
        writeItemLog(QStringLiteral("修改工资表项目：%1 %2 为 %3 %4")
                         .arg(before.strCode, before.strName, after.strCode, after.strName));
}
