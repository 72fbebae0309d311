// Document structures: the template list's export of stored templates into
// another file and their import from one.
#include "forms/TemplateListRules.h"

#include "common/QkDbset.h"
#include "forms/QkDocType.h"
#include "forms/QkFormTemplate.h"
#include "forms/QkPageSet.h"
#include "platform/Message.h"

#include <utility>

namespace {
const QString kIndent = QStringLiteral("\n\n　　");

// How a message names a structure of the file: its name and key.
QString structureText(const CQkFormTemplate& t)
{
    return QStringLiteral("%1(%2-%3)").arg(t.sFna, QString::number(t.nFlag), QString::number(t.nForm));
}
} // namespace

int CQkTemplateListRules::ExportStructures(const QList<int>& rows, Database* pTo)
{
    int nCount = 0;
    for (int nRow : rows) {
        CQkDocEntry entry;
        const CQkDocType* pType = GetEntry(nRow, &entry);
        if (!pType)
            continue;
        // A row whose documents choose their template carries every one of them.
        for (int nForm : pType->TemplateNumbers(entry)) {
            CQkFormTemplate t;
            t.SetKey(m_pDb, pType->m_nFlag, nForm);
            if (t.Load() == 0)
                continue;
            CQkPageSet set;
            set.Load(m_pDb, t.nFlag, QString::number(t.nForm), pType->Context());
            t.SetKey(pTo, t.nFlag, t.nForm);
            if (t.Save() && set.Save(pTo, t.nFlag, QString::number(t.nForm)))
                ++nCount;
        }
    }
    if (nCount == 0)
        ShowMessage(QStringLiteral("没有卸出文档结构！"), Msg::IconError);
    return nCount;
}

bool CQkTemplateListRules::ImportStructures(Database* pFrom)
{
    // A file may hold a key twice; it is offered once.
    QList<std::pair<int, int>> keys;
    QK_Dbset rs(2, 0, 0, pFrom);
    rs.m_aLongName = {QStringLiteral("nFlag"), QStringLiteral("nForm")};
    for (rs.Open(QStringLiteral("Select Distinct nFlag,nForm From QkFormList Order By nFlag,nForm"));
         !rs.IsEOF(); rs.MoveNext())
        keys.append({int(rs.m_aLong[0]), int(rs.m_aLong[1])});
    if (keys.isEmpty()) {
        ShowMessage(QStringLiteral("没有可载入的文档结构！"), Msg::IconError);
        return false;
    }
    int nStored = 0;
    for (const auto& [nFlag, nForm] : std::as_const(keys))
        nStored += importStructure(pFrom, nFlag, nForm) ? 1 : 0;
    Refresh();
    return nStored > 0;
}

bool CQkTemplateListRules::importStructure(Database* pFrom, int nFlag, int nForm)
{
    CQkFormTemplate t;
    t.SetKey(pFrom, nFlag, nForm);
    if (t.Load() == 0)
        return false;
    CQkDocType* pType = findType(nFlag);
    CQkPageSet set;
    set.Load(pFrom, nFlag, QString::number(nForm), pType ? pType->Context() : nullptr);
    const QString what = structureText(t);

    int nNumber = nForm;
    const int nAt = pType ? pType->FindEntry(nForm) : -1;
    CQkFormTemplate existing;
    existing.SetKey(m_pDb, nFlag, nForm);
    if (existing.LoadHeader() == 1 || nAt >= 0) {
        const QString name = nAt >= 0 ? pType->m_arrEntries[nAt].m_strName : existing.sFna;
        switch (ShowMessage(name + kIndent + QStringLiteral("已存在，覆盖吗？"),
                            Msg::YesNoCancel | Msg::IconQuestion)) {
        case Msg::IdYes:
            // A built-in entry stays built in, an added one added.
            t.nOpen = nAt >= 0 ? int(pType->m_arrEntries[nAt].m_bStored) : existing.nOpen;
            break;
        case Msg::IdNo:
            nNumber = appendCopyEntry(pType, name);
            if (nNumber < 0)
                return false;
            t.nOpen = 1;
            break;
        default:
            return false;
        }
    } else if (t.nOpen != 0 && pType && nForm >= 1 && nForm <= pType->m_nChosenForms) {
        // An added template under a number the type's documents choose would
        // be opened in their place; as a copy it would be opened by none.
        nNumber = appendCopyEntry(pType, t.sFna);
        if (nNumber < 0)
            return false;
    }
    t.SetKey(m_pDb, nFlag, nNumber);
    return storeCopy(t, set, what);
}

int CQkTemplateListRules::appendCopyEntry(CQkDocType* pType, const QString& strName)
{
    if (pType && !pType->MakesCopies()) {
        ShowMessage(strName + kIndent + QStringLiteral("系统不能产生该种文档模扳的复件！"), Msg::IconWarning);
        return -1;
    }
    if (!pType || pType->m_arrEntries.isEmpty()) {
        ShowMessage(strName + kIndent + QStringLiteral("文档模扳异常！"), Msg::IconWarning);
        return -1;
    }
    // Marked added, so that the next refresh rebuilds it from the stored copy.
    CQkDocEntry copy = pType->m_arrEntries.last();
    copy.m_nForm = freeNumber(pType->m_nFlag, copy.m_nForm + 1);
    copy.m_bStored = true;
    pType->m_arrEntries.append(copy);
    return copy.m_nForm;
}
