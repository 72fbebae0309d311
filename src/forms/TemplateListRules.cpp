/*
 * Presents the entries of a module's document types as one run of rows and changes the stored
 * templates behind them in the working data file. Refresh rebuilds the added entries from the file
 * and then the row arrays; it has to run before rows can be read and after each change. Adding and
 * copying both load a template with its page settings, pick a number, store the pair through
 * storeCopy and refresh. The entries live in the CQkDocType objects themselves, so a refresh
 * changes what other holders of those objects see.
 */
#include "forms/TemplateListRules.h"

#include "common/DbAccess.h"
#include "common/QkCommandIds.h"
#include "common/QkDbset.h"
#include "common/QkLogTask.h"
#include "forms/FormCommandIds.h"
#include "forms/QkDocType.h"
#include "forms/QkFormTemplate.h"
#include "forms/QkPageSet.h"
#include "platform/CommandIds.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

#include <utility>

namespace {
constexpr int kLogTemplate = 14; // 文档模板
// Tested for before it is prepended, so that a copy of a copy carries it once.
const QString kCopyPrefix = QStringLiteral("复件_");

// Data-file names written with either separator and in any case name one file.
bool isSameFile(QString a, QString b)
{
    a.replace(u'\\', u'/');
    b.replace(u'\\', u'/');
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// For messages; the clipboard key made by GetKey has a space instead.
QString keyText(int nFlag, int nForm)
{
    return QStringLiteral("%1-%2").arg(nFlag).arg(nForm);
}
} // namespace

// The row arrays stay empty until the first Refresh.
CQkTemplateListRules::CQkTemplateListRules(QList<CQkDocType*> types, Database* pDb,
                                           std::function<bool(const QString&)> hasRight)
    : m_types(std::move(types)), m_pDb(pDb), m_hasRight(std::move(hasRight))
{
}

void CQkTemplateListRules::purgeAddedEntries()
{
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (CQkDocType* pType : std::as_const(m_types))
        if (pType->m_bStoredTemplates)
            for (qsizetype i = pType->m_arrEntries.size() - 1; i >= 0; --i)
                if (pType->m_arrEntries[i].m_bStored)
                    pType->m_arrEntries.removeAt(i);
}

void CQkTemplateListRules::loadAddedEntries(CQkDocType* pType)
{
    // The type's last entry serves as the pattern for the added ones, so the list must not be
    // empty; Refresh checks that before calling.
    CQkDocEntry model = pType->m_arrEntries.last();
    // Marks the entry as one that purgeAddedEntries may remove and the operator may delete.
    model.m_bStored = true;
    QK_Dbset rs(1, 0, 1, m_pDb);
    rs.m_aLongName = {QStringLiteral("nForm")};
    rs.m_aTextName = {QStringLiteral("Expr1000")};
    for (rs.Open(QStringLiteral(
                     "Select Trim(sFna),nForm From QkFormList Where nFlag=? And nOpen<>0 Order By nForm"),
                 {pType->m_nFlag});
         !rs.IsEOF(); rs.MoveNext()) {
        model.m_nForm = int(rs.m_aLong[0]);
        QString name = rs.m_aText[0];
        // One leading tab in the stored name is not shown.
        if (name.startsWith(u'\t'))
            name.remove(0, 1);
        model.m_strName = model.m_strDesc = name;
        const int nAt = pType->FindEntry(model.m_nForm);
        if (nAt < 0) {
            pType->m_arrEntries.append(model);
        } else {
            // A stored template can belong to an entry the type already has. That entry keeps its
            // own m_bStored, so a built-in one does not become deletable or get purged.
            const bool bStored = pType->m_arrEntries[nAt].m_bStored;
            pType->m_arrEntries[nAt] = model;
            pType->m_arrEntries[nAt].m_bStored = bStored;
        }
    }
}

void CQkTemplateListRules::Refresh()
{
    // A read the file refuses (another program holds it) leaves the entries
    // as they were: the rows shown must keep the entries behind them.
    QList<QList<CQkDocEntry>> before;
    // One saved list per type, in the order of m_types, which the restore below relies on.
    for (const CQkDocType* pType : std::as_const(m_types))
        before.append(pType->m_arrEntries);
    try {
        purgeAddedEntries();
        for (CQkDocType* pType : std::as_const(m_types))
            if (pType->m_bStoredTemplates && !pType->m_arrEntries.isEmpty())
                loadAddedEntries(pType);
    } catch (const DatabaseError&) {
        for (qsizetype i = 0; i < m_types.size(); ++i)
            m_types[i]->m_arrEntries = before[i];
        // Passed on to the caller. The row arrays have not been cleared at this point, so they
        // still match the restored entries.
        throw;
    }
    m_arrFlag.clear();
    m_arrForm.clear();
    // Rows are numbered type by type in this order; GetEntry and GetEntryPosition count the same
    // way.
    for (CQkDocType* pType : std::as_const(m_types))
        for (CQkDocEntry& entry : pType->m_arrEntries) {
            m_arrFlag.append(pType->m_nFlag);
            m_arrForm.append(entry.m_nForm);
            // Without a hasRight function every entry is enabled.
            entry.m_bEnabled = !m_hasRight || m_hasRight(entry.m_strRight);
        }
}

CQkDocType* CQkTemplateListRules::GetEntry(int nRow, CQkDocEntry* pEntry) const
{
    for (CQkDocType* pType : m_types) {
        // nRow is counted down to an index within the type: with types of 3 and 2 entries, row 4
        // becomes index 1 of the second. A negative row matches nothing.
        if (nRow >= 0 && nRow < pType->m_arrEntries.size()) {
            if (pEntry)
                *pEntry = pType->m_arrEntries[nRow];
            return pType;
        }
        nRow -= int(pType->m_arrEntries.size());
    }
    return nullptr;
}

int CQkTemplateListRules::GetEntryPosition(int nFlag, int nForm) const
{
    int nBase = 0;
    for (CQkDocType* pType : m_types) {
        // When the flag fits but the number is not found, the search goes on, as a later type may
        // have the same flag.
        if (pType->m_nFlag == nFlag)
            if (const int nAt = pType->FindEntry(nForm); nAt >= 0)
                return nBase + nAt;
        nBase += int(pType->m_arrEntries.size());
    }
    return -1;
}

// Paste splits this text at the space again. A row outside the list gives "-1 -1".
QString CQkTemplateListRules::GetKey(int nRow) const
{
    return QStringLiteral("%1 %2").arg(GetFlag(nRow)).arg(GetForm(nRow));
}

// The entry looked at is that of the first selected row; with nothing selected pType is null,
// which disables the commands that need an entry.
bool CQkTemplateListRules::IsCommandAllowed(int nId, const QList<int>& selectedRows) const
{
    const int nSelected = int(selectedRows.size());
    CQkDocEntry entry;
    CQkDocType* pType = nSelected ? GetEntry(selectedRows.first(), &entry) : nullptr;
    switch (nId) {
    case QkCmd::NewItem:
        return nSelected == 1 && pType && entry.m_bEnabled && !entry.m_bNoNew;
    case QkCmd::OpenItem:
    case FormCmd::DocProperties:
        return pType && entry.m_bEnabled;
    // The clipboard names one template; a row whose documents choose theirs
    // has none of its own (卸出文档结构 carries them).
    case Cmd::EditCopy:
        return pType && entry.m_bEnabled && !pType->ChoosesTemplate(entry);
    case QkCmd::DeleteItem:
        // Several rows are allowed whatever they are, because DeleteTemplates passes over the
        // built-in ones; a single row must be an added entry.
        return nSelected > 1 || (nSelected == 1 && pType && entry.m_bStored);
    case FormCmd::AddTemplate:
        return nSelected == 1 && pType && pType->MakesCopies();
    case FormCmd::ExportStructure:
        return nSelected > 0;
    case Cmd::EditCut:
        return false;
    // Commands not listed here are left enabled.
    default:
        return true;
    }
}

CQkDocType* CQkTemplateListRules::findType(int nFlag) const
{
    for (CQkDocType* pType : m_types)
        if (pType->m_nFlag == nFlag)
            return pType;
    return nullptr;
}

// Only stored headers count as taken, not entries without one, so callers start after the type's
// last entry. If that is 5 and 6 and 7 are stored, the result is 8.
int CQkTemplateListRules::freeNumber(int nFlag, int nFrom) const
{
    while (CQkFormTemplate::IsStored(m_pDb, nFlag, nFrom))
        ++nFrom;
    return nFrom;
}

bool CQkTemplateListRules::storeCopy(CQkFormTemplate& t, const CQkPageSet& set, const QString& strWhat)
{
    const QString key = QString::number(t.nForm);
    // Both text checks come before the first write, so a refusal leaves the key's old content in
    // place. The page settings are checked only if the template passes.
    QString message = t.CheckTexts();
    if (message.isEmpty())
        message = set.CheckTexts(key);
    if (!message.isEmpty()) {
        ShowMessage(strWhat.isEmpty() ? message : strWhat + QStringLiteral("\n\n　　") + message,
                    Msg::IconError);
        return false;
    }
    // Deletion, template and page settings are committed together. The deletion must come before
    // Save, or the key would have two headers.
    Transaction trans(*m_pDb);
    CQkFormTemplate::Delete(t.nFlag, t.nForm, m_pDb);
    t.Save();
    set.Save(m_pDb, t.nFlag, key);
    trans.commit();
    return true;
}

int CQkTemplateListRules::AddTemplate(int nRow)
{
    CQkDocType* pType = GetEntry(nRow, nullptr);
    if (!pType || pType->m_arrEntries.isEmpty())
        return -1;
    // The row only selects the type; what gets copied is the type's last entry, whichever row was
    // chosen.
    const int nLast = pType->m_arrEntries.last().m_nForm;
    CQkFormTemplate t;
    t.SetKey(m_pDb, pType->m_nFlag, nLast);
    // An entry whose template was never stored has nothing to copy.
    if (t.Load() == 0)
        return -1;
    CQkPageSet set;
    set.Load(m_pDb, pType->m_nFlag, QString::number(nLast), pType->Context());

    // Changed after loading, so the content comes from nLast while storeCopy writes template and
    // page settings under the new number.
    t.nForm = freeNumber(pType->m_nFlag, nLast + 1);
    if (!t.sFna.startsWith(kCopyPrefix))
        t.sFna.prepend(kCopyPrefix);
    // A nonzero nOpen is what makes loadAddedEntries pick the template up as an added entry.
    t.nOpen = 1;
    if (!storeCopy(t, set))
        return -1;
    // The new entry has a row only after this, so the position is looked up last.
    Refresh();
    CQkLogTask(kLogTemplate, QStringLiteral("增加文档模板：") + t.sFna);
    return GetEntryPosition(t.nFlag, t.nForm);
}

QList<int> CQkTemplateListRules::DeleteTemplates(const QList<int>& selectedRows)
{
    // Unless the operator agrees, the selection comes back unchanged.
    if (ShowMessage(QStringLiteral("真的要删除文档模扳吗？"), Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return selectedRows;
    QList<int> kept;
    int nDeleted = 0;
    for (int nRow : selectedRows) {
        CQkDocEntry entry;
        CQkDocType* pType = GetEntry(nRow, &entry);
        // Built-in entries are passed over and stay selected.
        if (pType && entry.m_bStored) {
            CQkFormTemplate::Delete(pType->m_nFlag, entry.m_nForm, m_pDb);
            CQkLogTask(kLogTemplate, QStringLiteral("删除文档模板：") + entry.m_strName);
            ++nDeleted;
        } else {
            // Counts off the rows deleted above this one, which needs selectedRows ascending. With
            // 2, 3 and 5 selected and only 3 an added entry, 2 stays 2 and 5 becomes 4.
            kept.append(nRow - nDeleted);
        }
    }
    // Kept until after the loop, since the selected row numbers refer to the entries as they were
    // before the deletion.
    Refresh();
    return kept;
}

QList<int> CQkTemplateListRules::Paste(const QStringList& keys, const QString& strSource)
{
    Database source;
    Database* pSource = m_pDb;
    // Pasting within the working file reads through the connection already open.
    if (!isSameFile(strSource, m_pDb->path())) {
        if (!OpenDatabase(&source, strSource)) {
            ShowMessage(QStringLiteral("打开数据文件“%1”失败，无法粘帖！").arg(strSource), Msg::IconError);
            return {};
        }
        pSource = &source;
    }
    QList<int> rows;
    for (const QString& key : keys) {
        // "12 3" gives flag 12 and number 3. A key without exactly two numbers is skipped, and so
        // is one whose copy fails; the remaining keys are still pasted.
        const QStringList numbers = key.split(u' ', Qt::SkipEmptyParts);
        bool bFlag = false, bForm = false;
        const int nFlag = numbers.value(0).toInt(&bFlag);
        const int nForm = numbers.value(1).toInt(&bForm);
        int nNewForm = nForm;
        if (numbers.size() != 2 || !bFlag || !bForm || !CopyTemplate(nFlag, nForm, pSource, &nNewForm))
            continue;
        if (const int nRow = GetEntryPosition(nFlag, nNewForm); nRow >= 0)
            rows.append(nRow);
    }
    return rows;
}

bool CQkTemplateListRules::CopyTemplate(int nFlag, int nForm, Database* pSource, int* pnNewForm)
{
    *pnNewForm = nForm;
    if (!pSource || !pSource->isOpen()) {
        ShowMessage(QStringLiteral("打开数据文件失败，无法粘帖！"), Msg::IconError);
        return false;
    }
    // Within one file the copy gets a new number; from another file it keeps its number, replacing
    // what is there if the operator agrees.
    const bool bSameFile = isSameFile(pSource->path(), m_pDb->path());
    CQkFormTemplate t;
    t.SetKey(pSource, nFlag, nForm);
    if (t.Load() == 0) {
        ShowMessage(QStringLiteral("源文档模板(%1)尚未存在盘，无法粘帖！").arg(keyText(nFlag, nForm)),
                    Msg::IconError);
        return false;
    }
    // May be null when no type has the flag; the page settings are then loaded without a context.
    const CQkDocType* pOwner = findType(nFlag);
    CQkPageSet set;
    set.Load(pSource, nFlag, QString::number(nForm), pOwner ? pOwner->Context() : nullptr);

    // An entry or a stored header under the key: the copy replaces it.
    CQkFormTemplate existing;
    existing.SetKey(m_pDb, nFlag, nForm);
    const int nAt = pOwner ? pOwner->FindEntry(nForm) : -1;
    const bool bStored = existing.LoadHeader() == 1;
    bool bReplace = false;
    // Not asked within one file, where the key is bound to exist, being the source itself.
    if (!bSameFile && (nAt >= 0 || bStored)) {
        // The name shown in the list is preferred; the stored header's serves when the key has no
        // entry.
        const QString name = nAt >= 0 ? pOwner->m_arrEntries[nAt].m_strName : existing.sFna;
        if (ShowMessage(QStringLiteral("〔%1〕已存在，覆盖吗？").arg(name), Msg::YesNo | Msg::IconQuestion) !=
            Msg::IdYes)
            return false;
        // Replacing skips the type checks below, which apply to a template that would be new here.
        bReplace = true;
    }
    if (!bReplace) {
        CQkDocType* pType = nullptr;
        // The type must have an entry numbered 0 under this flag; if several do, the last one is
        // used.
        for (CQkDocType* p : std::as_const(m_types))
            if (p->m_nFlag == nFlag && p->FindEntry(0) >= 0)
                pType = p;
        if (!pType) {
            ShowMessage(QStringLiteral("系统不能接受该种文档模扳：%1！").arg(keyText(nFlag, nForm)),
                        Msg::IconError);
            return false;
        }
        if (!pType->MakesCopies()) {
            ShowMessage(QStringLiteral("系统不能产生该种文档模扳(%1)的复件！").arg(keyText(nFlag, nForm)),
                        Msg::IconError);
            return false;
        }
        if (bSameFile)
            *pnNewForm = freeNumber(nFlag, pType->m_arrEntries.last().m_nForm + 1);
    }
    // Redirects the loaded template from the source to the working file; Save then writes it
    // there.
    t.SetKey(m_pDb, nFlag, *pnNewForm);
    // A copy from another file keeps its name, as it does not stand beside its original.
    if (bSameFile && !t.sFna.startsWith(kCopyPrefix))
        t.sFna.prepend(kCopyPrefix);
    // Set even if the source had 0, so that the copy is listed as a stored template.
    t.nOpen = 1;
    // The caller must not see a newly picked number when nothing was stored under it.
    if (!storeCopy(t, set)) {
        *pnNewForm = nForm;
        return false;
    }
    // Paste asks for the copy's row right after this returns, so the entries must be up to date by
    // then.
    Refresh();
    CQkLogTask(kLogTemplate,
               QStringLiteral("从") + pSource->path() + QStringLiteral("粘贴文档模板：") + t.sFna);
    return true;
}
